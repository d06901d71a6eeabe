/*
 * Adds pictures to a gallery in a temporary folder and reads the folder back to see which files
 * appeared and what they hold. The harness supplies the clock that dates the file names and the
 * traces where a failed gallery leaves word. The other tests cover folders that can't be used and
 * the separate question of browsing.
 */
#include "Harness.h"
#include "platform/FolderGallery.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QImage Picture(QColor colour) {
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(FolderGallery, AddsEachPictureAsANewPngNamedFromTheTimeAndACounter) {
    Harness h;
    QTemporaryDir dir;
    FolderGallery gallery(dir.filePath("Pictures/DayTiles"), h.Clock(), h.Traces());
    EXPECT_TRUE(gallery.SupportsAdd());
    // A picture already there under the first name is kept; the next name is taken.
    QDir().mkpath(gallery.Folder());
    // The name matches the harness's clock, 2026-12-26 10:00:00, with the counter at 001, so the
    // first picture added collides with it and must move on to 002.
    QFile taken(QDir(gallery.Folder()).filePath("DayTiles-20261226-100000-001.png"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("mine");
    taken.close();

    EXPECT_TRUE(gallery.Add(Picture(Qt::red)));
    EXPECT_TRUE(gallery.Add(Picture(Qt::blue)));
    // Hidden files are listed too, so a leftover of that kind would fail the exact comparison.
    // Sorting by name puts the older file at 0 and the blue picture at 2.
    const QStringList files = QDir(gallery.Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(files, (QStringList{"DayTiles-20261226-100000-001.png", "DayTiles-20261226-100000-002.png",
                                  "DayTiles-20261226-100000-003.png"}));
    QFile kept(QDir(gallery.Folder()).filePath(files[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "mine");
    const QImage second(QDir(gallery.Folder()).filePath(files[2]));
    EXPECT_EQ(second.size(), QSize(32, 24));
    EXPECT_EQ(second.pixelColor(3, 3), QColor(Qt::blue));
}

TEST(FolderGallery, AFolderThatCannotBeMadeIsNoGallery) {
    Harness h;
    QTemporaryDir dir;
    QFile file(dir.filePath("a-file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A plain file stands where the parent folder should be, so no folder can be made below it.
    FolderGallery gallery(dir.filePath("a-file/DayTiles"), h.Clock(), h.Traces());
    EXPECT_FALSE(gallery.SupportsAdd());
    EXPECT_FALSE(gallery.Add(Picture(Qt::red)));
    EXPECT_FALSE(h.Traces().TakeNew().isEmpty());
    EXPECT_FALSE(FolderGallery(QString(), h.Clock(), h.Traces()).SupportsAdd());
}

}  // namespace

namespace {

TEST(FolderGallery, OffscreenThereIsNoFileDialogToBrowseWith) {
    Harness h;
    QTemporaryDir dir;
    // This is the same path as in the adding test, where adding is supported: the two abilities
    // are answered separately.
    FolderGallery gallery(dir.filePath("Pictures/DayTiles"), h.Clock(), h.Traces());
    EXPECT_FALSE(gallery.SupportsBrowse());
}

}  // namespace
