/*
 * Maps a calendar day to three file names and moves that day's picture, thumbnail and note between
 * memory and AppStorage. Writing, reading, testing and deleting all go through the same name
 * functions, so they agree on the files. No name holds a year, so 7 March is one entry whatever
 * the year. Nothing is cached here: each query asks storage again.
 */
#include "PlannerEntry.h"

#include "OrientationFit.h"
#include "platform/AppStorage.h"
#include "platform/ClipPicture.h"
#include "platform/ImageCodec.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace {

constexpr int kMonths = 12;
constexpr int kMaxDay = 31;
constexpr std::array<int, kMonths> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFebruary = 2;

// Numbers are not padded, and the underscore keeps days apart: 11 January gives "1_11", 1 November
// "11_1".
QString Stem(PlannerDay day) { return QStringLiteral("%1_%2").arg(day.Month()).arg(day.Day()); }

}  // namespace

std::optional<PlannerDay> PlannerDay::Of(int month, int day) {
    // The day is held against 31 whatever the month, so Of(2, 31) yields a day; real month lengths
    // come from DaysInMonth.
    if (month < 1 || month > kMonths || day < 1 || day > kMaxDay) return std::nullopt;
    return PlannerDay(month, day);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
    if (month < 1 || month > kMonths) return 0;
    // The table holds 28 for February: 2024 gives 29, 1900 gives 28.
    if (month == kFebruary && IsLeapYear(year)) return kDays[kFebruary - 1] + 1;
    return kDays[size_t(month - 1)];
}

QString PlannerEntry::PictureFile(PlannerDay day) { return QStringLiteral("p_") + Stem(day) + QStringLiteral(".png"); }
QString PlannerEntry::ThumbnailFile(PlannerDay day) {
    return QStringLiteral("p_") + Stem(day) + QStringLiteral("_thumb.png");
}
QString PlannerEntry::NoteFile(PlannerDay day) { return QStringLiteral("s_") + Stem(day) + QStringLiteral("_string.txt"); }

QSize PlannerEntry::PictureSize(QSizeF blue) {
    // 530.9 x 490.2 becomes 530 x 490; a negative side becomes 0, which Thumbnail treats as
    // nothing to draw.
    return QSize(std::max(0, int(std::floor(blue.width()))), std::max(0, int(std::floor(blue.height()))));
}

QImage PlannerEntry::Thumbnail(const Clip& panel, QSizeF blue) {
    QImage thumbnail(kThumbnailSize, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    const QSize region = PictureSize(blue);
    if (region.isEmpty()) return thumbnail;
    // The panel at its own size, then squeezed: the two factors differ unless blue is 106 : 98.
    const QImage drawn = PictureOf(panel, region);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A region of 530 x 490 shrinks by 0.2 both ways; one of 530 x 980 by 0.2 across and 0.1 down.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(kThumbnailSize)), drawn);
    painter.end();
    return thumbnail;
}

bool PlannerEntry::Write(AppStorage& storage, PlannerDay day, const QImage& picture, const QImage& thumbnail,
                         const QString& note) {
    const QByteArray picturePng = ImageCodec::EncodePng(picture);
    // An image that encodes to nothing returns before storage is asked to write, so an older file
    // of that name stays.
    if (picturePng.isEmpty() || !storage.Write(PictureFile(day), picturePng)) return false;
    const QByteArray thumbnailPng = ImageCodec::EncodePng(thumbnail);
    if (thumbnailPng.isEmpty() || !storage.Write(ThumbnailFile(day), thumbnailPng)) return false;
    return storage.Write(NoteFile(day), note.toUtf8());
}

bool PlannerEntry::Remove(AppStorage& storage, PlannerDay day) {
    // AppStorage::Remove returns false for a missing file, so absence is tested first; otherwise a
    // day without a note could not be removed successfully.
    for (const QString& name : {PictureFile(day), ThumbnailFile(day), NoteFile(day)})
        if (storage.Exists(name) && !storage.Remove(name)) return false;
    return true;
}

bool PlannerEntry::Exists(const AppStorage& storage, PlannerDay day) { return storage.Exists(PictureFile(day)); }

bool PlannerEntry::HasThumbnail(const AppStorage& storage, PlannerDay day) {
    return storage.Exists(ThumbnailFile(day));
}

QImage PlannerEntry::ReadPicture(const AppStorage& storage, PlannerDay day, QSizeF area) {
    const auto bytes = storage.Read(PictureFile(day));
    if (!bytes) return {};
    return ImageCodec::DecodeNow(PictureSource{{}, *bytes}, OrientationFit::DrawnIn(area));
}

QString PlannerEntry::ReadNote(const AppStorage& storage, PlannerDay day) {
    return storage.ReadText(NoteFile(day)).value_or(QString());
}
