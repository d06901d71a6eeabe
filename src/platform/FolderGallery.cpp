/*
 * Stores pictures as PNG files in one folder and lets the user pick an image through a file
 * dialog. Add encodes the picture, makes the folder, writes a temporary file there and renames it
 * to a free name; a step that fails leaves a trace line and returns false. Browse returns at once
 * and answers through callbacks sharing one flag, so at most one of them runs.
 */
#include "FolderGallery.h"

#include "DeviceClock.h"
#include "ImageCodec.h"
#include "Trace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <memory>

namespace {

// How many names a picture tries before it gives up (each already taken).
constexpr int kNameTries = 1000;

}  // namespace

FolderGallery::FolderGallery(QString folder, const DeviceClock& clock, Trace& trace)
    : folder_(std::move(folder)), clock_(clock), trace_(trace) {}

QString FolderGallery::DefaultFolder() {
    // Without a Pictures location the result is empty, which SupportsAdd refuses.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return pictures.isEmpty() ? QString() : QDir(pictures).filePath(QStringLiteral("DayTiles"));
}

bool FolderGallery::SupportsAdd() const {
    if (folder_.isEmpty()) return false;
    // The folder is made on the first picture: until then its nearest existing parent decides.
    QFileInfo at(QDir::cleanPath(QDir(folder_).absolutePath()));
    // Climbs to the nearest path that exists: with only /home/a present, /home/a/b/c is judged by
    // /home/a. The root is its own parent, which ends the climb.
    while (!at.exists()) {
        const QString parent = at.absolutePath();
        if (parent == at.absoluteFilePath()) return false;
        at = QFileInfo(parent);
    }
    return at.isDir() && at.isWritable();
}

bool FolderGallery::Add(const QImage& picture) {
    const QByteArray png = ImageCodec::EncodePng(picture);
    // Tested before the folder is touched, so a picture that cannot be encoded creates nothing on
    // disk.
    if (png.isEmpty()) {
        trace_.Line(QStringLiteral("gallery: the picture could not be encoded"));
        return false;
    }
    if (!SupportsAdd() || !QDir().mkpath(folder_)) {
        trace_.Line(QStringLiteral("gallery: cannot write to %1").arg(folder_));
        return false;
    }
    const QDir dir(folder_);
    // Written whole under a temporary name first, so a picture is never seen half-written.
    QString written;
    {
        // Made in the target folder itself, so the final rename stays within one directory.
        QTemporaryFile file(dir.filePath(QStringLiteral(".picture-XXXXXX")));
        if (!file.open() || file.write(png) != png.size() || !file.flush()) {
            trace_.Line(QStringLiteral("gallery: could not write a picture: %1").arg(file.errorString()));
            return false;
        }
        written = file.fileName();
        // Only a complete file outlives this block; after a failed write the destructor deletes
        // it.
        file.setAutoRemove(false);
    }
    const QString stamp = clock_.Now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int i = 0; i < kNameTries; ++i) {
        // The counter also moves on past a taken name and is not reset, so two pictures within one
        // second get 001 and 002.
        const QString name = QStringLiteral("DayTiles-%1-%2.png").arg(stamp).arg(++counter_, 3, 10, QLatin1Char('0'));
        // Renaming never replaces a file that is there already: a taken name tries the next.
        if (QFile::rename(written, dir.filePath(name))) return true;
    }
    // Automatic removal is off by now, so the temporary file has to be deleted by hand.
    QFile::remove(written);
    trace_.Line(QStringLiteral("gallery: no free picture name in %1").arg(folder_));
    return false;
}

bool FolderGallery::SupportsBrowse() const {
    // The dialog is a widget, which needs a QApplication and not just a QGuiApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void FolderGallery::Browse(QObject* context, Picked picked, Canceled canceled) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("DayTiles"), pictures);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Images of every kind the decoder reads, shown together.
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(suffix);
    dialog->setNameFilter(QStringLiteral("Images (%1)").arg(patterns.join(' ')));
    QPointer<QObject> guard = context;
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [guard, answered, picked](const QString& file) {
        if (*answered || !guard) return;
        *answered = true;
        if (picked) picked(PictureSource{file, {}});
    });
    // Also emitted when the dialog is accepted: once a file has been reported, the shared flag
    // keeps this from cancelling as well.
    QObject::connect(dialog, &QDialog::finished, dialog, [guard, answered, canceled](int) {
        if (*answered || !guard) return;
        *answered = true;
        if (canceled) canceled();
    });
    dialog->open();
}
