/*
 * Checks how a planner entry is named, written, read back and removed, and the calendar rules it
 * rests on. The Entries tests work on a FaultyStorage over a fresh temporary folder, so a write or
 * removal of one named file can be made to fail and the folder examined afterwards. The last test
 * builds a small clip tree, renders a thumbnail from it and samples pixels.
 */
#include "FaultyStorage.h"
#include "Printers.h"
#include "RecordingTrace.h"
#include "pages/tools/PlannerEntry.h"
#include "platform/BitmapClip.h"
#include "platform/ImageCodec.h"

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {

// Dereferences the result of Of without a check, so pass a month of 1 to 12 and a day of 1 to 31;
// anything else has no value to dereference.
PlannerDay Day(int month, int day) { return *PlannerDay::Of(month, day); }

struct NameCase {
    int month, day;
    const char *picture, *thumbnail, *note;
};

class EntryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryNames, MonthFirstWithoutLeadingZeros) {
    const NameCase& c = GetParam();
    const PlannerDay d = Day(c.month, c.day);
    EXPECT_EQ(PlannerEntry::PictureFile(d), QString::fromLatin1(c.picture));
    EXPECT_EQ(PlannerEntry::ThumbnailFile(d), QString::fromLatin1(c.thumbnail));
    EXPECT_EQ(PlannerEntry::NoteFile(d), QString::fromLatin1(c.note));
}

// One-digit and two-digit values are mixed so that padding or swapped parts would show: month 3,
// day 7 must give p_3_7.png, not p_03_07.png or p_7_3.png.
INSTANTIATE_TEST_SUITE_P(Days, EntryNames,
                         ::testing::Values(NameCase{3, 7, "p_3_7.png", "p_3_7_thumb.png", "s_3_7_string.txt"},
                                           NameCase{12, 25, "p_12_25.png", "p_12_25_thumb.png", "s_12_25_string.txt"},
                                           NameCase{1, 1, "p_1_1.png", "p_1_1_thumb.png", "s_1_1_string.txt"},
                                           NameCase{2, 29, "p_2_29.png", "p_2_29_thumb.png", "s_2_29_string.txt"},
                                           NameCase{10, 31, "p_10_31.png", "p_10_31_thumb.png", "s_10_31_string.txt"}),
                         [](const auto& info) {
                             // GoogleTest wants a unique name of letters and digits for each case,
                             // hence M3D7.
                             return "M" + std::to_string(info.param.month) + "D" + std::to_string(info.param.day);
                         });

TEST(PlannerDay, OnlyMonthsOneToTwelveAndDaysOneToThirtyOne) {
    // Each pair has one part out of range and the other within it, so a failure points to a single
    // bound.
    for (const auto& [m, d] : std::vector<std::pair<int, int>>{
             {0, 1}, {13, 1}, {1, 0}, {1, 32}, {-1, 5}, {5, -1}, {INT_MIN, 1}, {1, INT_MAX}})
        EXPECT_FALSE(PlannerDay::Of(m, d)) << m << "/" << d;
    EXPECT_TRUE(PlannerDay::Of(12, 31));
    // 31 April is a day number the board never offers, but it names files like any other.
    EXPECT_TRUE(PlannerDay::Of(4, 31));
}

struct FebruaryCase {
    int year;
    int days;
};

class February : public ::testing::TestWithParam<FebruaryCase> {};

TEST_P(February, HasTwentyNineDaysInLeapYearsOnly) {
    EXPECT_EQ(DaysInMonth(2, GetParam().year), GetParam().days);
    // The leap year answer is derived from the same expected length, so the two functions cannot
    // drift apart unnoticed.
    EXPECT_EQ(IsLeapYear(GetParam().year), GetParam().days == 29);
}

// 2000 and 2100 test the century rule: 2000 divides by 400 and is a leap year, 2100 divides by 100
// but not by 400 and is not.
INSTANTIATE_TEST_SUITE_P(Years, February,
                         ::testing::Values(FebruaryCase{2000, 29}, FebruaryCase{2016, 29}, FebruaryCase{2017, 28},
                                           FebruaryCase{2100, 28}, FebruaryCase{2024, 29}, FebruaryCase{2026, 28}),
                         [](const auto& info) { return "Y" + std::to_string(info.param.year); });

TEST(DaysInMonth, TheOtherMonths) {
    // Indexed by month minus one. February's 0 is a filler that the loop skips, since its length
    // depends on the year.
    const int days[] = {31, 0, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m)
        if (m != 2) {
            EXPECT_EQ(DaysInMonth(m, 2026), days[m - 1]) << m;
        }
    // A month outside 1 to 12 has 0 days, so a loop over its days does nothing.
    EXPECT_EQ(DaysInMonth(0, 2026), 0);
    EXPECT_EQ(DaysInMonth(13, 2026), 0);
}

class Entries : public ::testing::Test {
protected:
    // Colours rows 0 to 9 and leaves the rest transparent, so (5, 5) tests the colour and (5, 20)
    // the alpha.
    QImage Picture(QColor colour) {
        QImage image(40, 30, QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels, so it has to be filled before the band is
        // drawn.
        image.fill(Qt::transparent);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 40; ++x) image.setPixelColor(x, y, colour);
        return image;
    }
    QImage Thumb(QColor colour) {
        QImage image(PlannerEntry::kThumbnailSize, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
    QString Folder(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // Declared before storage, as is trace, because members are initialised in declaration order
    // and storage is built from both.
    QTemporaryDir dir;
    RecordingTrace trace;
    FaultyStorage storage{dir.path(), trace};
    const PlannerDay march7 = Day(3, 7);
};

TEST_F(Entries, WriteAndReadBack) {
    ASSERT_TRUE(PlannerEntry::Write(storage, march7, Picture(Qt::red), Thumb(Qt::white), QStringLiteral("عيد ميلاد ماما")));
    EXPECT_TRUE(PlannerEntry::Exists(storage, march7));
    EXPECT_TRUE(PlannerEntry::HasThumbnail(storage, march7));
    EXPECT_EQ(PlannerEntry::ReadNote(storage, march7), QStringLiteral("عيد ميلاد ماما"));
    // The note is the bare UTF-8 bytes.
    EXPECT_EQ(*storage.Read("s_3_7_string.txt"), QStringLiteral("عيد ميلاد ماما").toUtf8());
    const QImage picture = PlannerEntry::ReadPicture(storage, march7, QSizeF(40, 30));
    ASSERT_EQ(picture.size(), QSize(40, 30));
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(5, 20).alpha(), 0) << "the transparency is kept";
    // Month and day swapped must be a different entry.
    EXPECT_FALSE(PlannerEntry::Exists(storage, Day(7, 3)));
}

TEST_F(Entries, AnEmptyNoteIsAFileOfZeroBytes) {
    ASSERT_TRUE(PlannerEntry::Write(storage, march7, Picture(Qt::red), Thumb(Qt::white), QString()));
    // Asserted first because the next line dereferences the optional. It also tells an empty file
    // from a missing one.
    ASSERT_TRUE(storage.Read("s_3_7_string.txt"));
    EXPECT_TRUE(storage.Read("s_3_7_string.txt")->isEmpty());
    // QString compares null and empty as equal, so this check alone would also pass with no file
    // at all.
    EXPECT_EQ(PlannerEntry::ReadNote(storage, march7), QString());
}

TEST_F(Entries, AFailedWriteStopsThereAndLeavesWholeFiles) {
    // Listed in the order Write stores them; the expectations below rely on the index being that
    // order.
    const QStringList files = {"p_3_7.png", "p_3_7_thumb.png", "s_3_7_string.txt"};
    for (int failing = 0; failing < 3; ++failing) {
        SCOPED_TRACE(files[failing].toStdString());
        // Lifts the failure set in the previous round, otherwise the old entry could not be
        // written in full.
        storage.Heal();
        ASSERT_TRUE(PlannerEntry::Write(storage, march7, Picture(Qt::red), Thumb(Qt::red), QStringLiteral("old")));
        storage.FailWrites(files[failing]);
        EXPECT_FALSE(PlannerEntry::Write(storage, march7, Picture(Qt::blue), Thumb(Qt::blue), QStringLiteral("new")));
        // The files before the failing one are new, the failing one and those after it old.
        const QImage picture = PlannerEntry::ReadPicture(storage, march7, QSizeF(40, 30));
        // With failing = 1, the thumbnail write fails: the picture is already blue, while the
        // thumbnail is still red and the note still "old".
        EXPECT_EQ(picture.pixelColor(5, 5), QColor(failing > 0 ? Qt::blue : Qt::red));
        const QImage thumb = ImageCodec::DecodeNow(PictureSource{{}, *storage.Read(files[1])});
        EXPECT_EQ(thumb.pixelColor(50, 50), QColor(failing > 1 ? Qt::blue : Qt::red));
        // The note is written last, so it stays old whichever of the three writes fails.
        EXPECT_EQ(PlannerEntry::ReadNote(storage, march7), QStringLiteral("old"));
    }
}

TEST_F(Entries, RemoveTakesEachPresentFileAndStopsAtAFailure) {
    // Nothing stored: nothing changes.
    EXPECT_TRUE(PlannerEntry::Remove(storage, march7));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // Only the note and the thumbnail: both go.
    storage.WriteText("s_3_7_string.txt", "a note");
    storage.Write("p_3_7_thumb.png", ImageCodec::EncodePng(Thumb(Qt::white)));
    // A neighbouring day, whose file must survive the removal.
    storage.WriteText("s_3_8_string.txt", "another day");
    EXPECT_TRUE(PlannerEntry::Remove(storage, march7));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"s_3_8_string.txt"});

    // A picture that cannot be deleted keeps the entry whole.
    ASSERT_TRUE(PlannerEntry::Write(storage, march7, Picture(Qt::red), Thumb(Qt::white), QStringLiteral("x")));
    // As removal stops at the first failure, finding the other two files still there shows that
    // the picture is deleted before them.
    storage.FailRemoves("p_3_7.png");
    EXPECT_FALSE(PlannerEntry::Remove(storage, march7));
    EXPECT_TRUE(storage.Exists("p_3_7.png"));
    EXPECT_TRUE(storage.Exists("p_3_7_thumb.png"));
    EXPECT_TRUE(storage.Exists("s_3_7_string.txt"));
    storage.Heal();
    EXPECT_TRUE(PlannerEntry::Remove(storage, march7));
    EXPECT_FALSE(PlannerEntry::Exists(storage, march7));
}

TEST_F(Entries, AMissingPictureOrOneThatDoesNotDecodeReadsAsNone) {
    EXPECT_TRUE(PlannerEntry::ReadPicture(storage, march7, QSizeF(40, 30)).isNull());
    // The file exists this time but its bytes are no image; the caller gets the same null image as
    // for a missing file.
    storage.Write("p_3_7.png", "not a picture");
    EXPECT_TRUE(PlannerEntry::ReadPicture(storage, march7, QSizeF(40, 30)).isNull());
    EXPECT_EQ(PlannerEntry::ReadNote(storage, march7), QString());
}

TEST(PlannerThumbnail, SqueezesTheBlueRegionOfThePanelOntoWhite) {
    // A panel whose picture area is 212 x 98: red on the left half, transparent on the right,
    // and a blue strip beyond the area that the thumbnail cuts off.
    Clip panel;
    auto* picture = new BitmapClip;
    QImage image(212, 98, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 98; ++y)
        for (int x = 0; x < 106; ++x) image.setPixelColor(x, y, Qt::red);
    picture->SetImage(image);
    panel.AddChild(picture);
    auto* beyond = new BitmapClip;
    QImage strip(50, 98, QImage::Format_ARGB32);
    strip.fill(Qt::blue);
    beyond->SetImage(strip);
    // Starts exactly at the right edge of the 212 wide area.
    beyond->SetPosition(212, 0);
    panel.AddChild(beyond);
    // Position, scale and opacity are set to values that would shift, enlarge or fade the result
    // if the panel's own transform or alpha were applied.
    panel.SetPosition(300, 200);
    panel.SetScale(2);
    panel.SetAlpha(0.3);

    const QImage thumb = PlannerEntry::Thumbnail(panel, QSizeF(212, 98));
    // 212 is squeezed to 106 while the height stays 98, so thumbnail x stands for panel x * 2: 20
    // samples 40, in the red half, and 90 samples 180, in the transparent half.
    ASSERT_EQ(thumb.size(), QSize(106, 98));
    EXPECT_FALSE(thumb.hasAlphaChannel());
    EXPECT_EQ(thumb.pixelColor(20, 50), QColor(Qt::red)) << "the panel's own opacity plays no part";
    EXPECT_EQ(thumb.pixelColor(90, 50), QColor(Qt::white));
    // Samples panel x 208, still inside the area. Had the full width of 262 been squeezed in, x
    // 104 would stand for about 257 and be blue.
    EXPECT_EQ(thumb.pixelColor(104, 50), QColor(Qt::white)) << "beyond the area is cut off";
}

}  // namespace
