#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

class AppStorage;
class Clip;

// The calendar day of a planner entry: a month from 1 to 12 and a day from 1 to 31, whatever the
// year. It is made only from numbers in those ranges, so a file name built from it is always one
// of the planner's own.
class PlannerDay {
public:
    static std::optional<PlannerDay> Of(int month, int day);
    int Month() const { return month_; }
    int Day() const { return day_; }
    bool operator==(const PlannerDay&) const = default;

private:
    PlannerDay(int month, int day) : month_(month), day_(day) {}
    int month_;
    int day_;
};

// Divisible by 4 and not by 100, or divisible by 400.
bool IsLeapYear(int year);
// The days of a month (1 to 12) in a year: February has 29 in a leap year; 0 for another month.
int DaysInMonth(int month, int year);

// What the planner keeps for one day: a picture, a thumbnail of the item panel and a note, three
// files in app storage ("p_3_7.png", "p_3_7_thumb.png", "s_3_7_string.txt" for 7 March). A day
// has an entry when its picture exists; it shows as filled on the month board when its thumbnail
// exists; the note is read only together with the picture.
class PlannerEntry {
public:
    static constexpr QSize kThumbnailSize{106, 98};

    static QString PictureFile(PlannerDay day);
    static QString ThumbnailFile(PlannerDay day);
    static QString NoteFile(PlannerDay day);

    // The picture's size for a picture area (the panel's blue) of this size: cut to whole pixels.
    static QSize PictureSize(QSizeF blue);
    // The thumbnail: a 106 x 98 opaque white bitmap into which the panel, in its own coordinates,
    // is drawn from its origin with the region of blue's size squeezed to fit.
    static QImage Thumbnail(const Clip& panel, QSizeF blue);

    // Writes the picture (PNG with its transparency), the thumbnail and the note (UTF-8), in
    // this order, each whole; stops at the first that cannot be written, leaving what was
    // written before in place. Returns whether all three were written.
    static bool Write(AppStorage& storage, PlannerDay day, const QImage& picture, const QImage& thumbnail,
                      const QString& note);
    // Deletes the picture, the thumbnail and the note, in this order, each only when present;
    // stops at the first that cannot be deleted. Returns whether none of the three is left.
    static bool Remove(AppStorage& storage, PlannerDay day);

    static bool Exists(const AppStorage& storage, PlannerDay day);
    static bool HasThumbnail(const AppStorage& storage, PlannerDay day);
    // The stored picture, decoded at once, no larger than drawn in an area of this size; null
    // when it is missing or does not decode.
    static QImage ReadPicture(const AppStorage& storage, PlannerDay day, QSizeF area);
    // The note as stored; empty when the note file is missing.
    static QString ReadNote(const AppStorage& storage, PlannerDay day);
};
