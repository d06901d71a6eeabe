/*
 * Drives the drawing page through scripted taps and strokes, then checks the pixels of its board
 * bitmap and the files left in storage. The import tests set what the gallery or camera will
 * return, tap the button and advance one frame, because a picked picture reaches the board only
 * then. The planner tests open a dialog, choose a month and a day and confirm, after which the
 * board is laid on paper and stored as a picture, a thumbnail and a note. Open() comes before
 * every use of the page.
 */
#include "DrawingBoardFixture.h"
#include "ScriptedPictures.h"
#include "pages/tools/OrientationFit.h"
#include "pages/tools/PlannerEntry.h"
#include "pages/tools/SaveToPlanner2.h"
#include "platform/FilledRect.h"
#include "platform/TextField.h"

namespace {

// Opaque and saved as PNG, which is lossless, so a pixel read back from the board can be compared
// exactly. A flat colour also stays the same inside the picture when it is scaled.
constexpr QRgb kPicture = 0xFF20C040;

class DrawingPictures : public DrawingBoard {
protected:
    // A picture file of one colour, with a one-pixel frame of another so its edges can be found.
    QString PictureFile(QSize size, const QString& name = "picked.png") {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(kPicture);
        const QString path = QDir(pictures.path()).filePath(name);
        // EXPECT rather than ASSERT, since ASSERT may only stand in a function that returns void.
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    // Whether the board holds the picked picture's colour at a point.
    bool Picture(QPointF p) const { return page->boardbitmapdata.pixel(p.toPoint()) == kPicture; }
    // Probes the centre and two opposite corners, two pixels inside and two outside. The margin
    // keeps the probes off the edge itself, where a fractional place is rounded or blended.
    void ExpectPlacedAt(const QRectF& at) {
        EXPECT_TRUE(Picture(at.center()));
        EXPECT_TRUE(Picture(at.topLeft() + QPointF(2, 2)));
        EXPECT_TRUE(Picture(at.bottomRight() - QPointF(2, 2)));
        EXPECT_FALSE(Picture(at.topLeft() - QPointF(2, 2)));
        EXPECT_FALSE(Picture(at.bottomRight() + QPointF(2, 2)));
    }
    // Removed with its files when the fixture is destroyed, so each test starts with an empty
    // folder. A second PictureFile of the same name overwrites the first.
    QTemporaryDir pictures;
};

// The expected side depends on the mask's shape. Square goes by height and SmallWide (60 x 40) by
// width, which for a picture kept whole inside the mask holds only while the mask's width is 1 to
// 1.5 times its height.
struct ImportCase {
    const char* name;
    QSize picture;
    bool byWidth;  // fitted to the mask's width, else to its height
};
class DrawingImports : public DrawingPictures, public ::testing::WithParamInterface<ImportCase> {};
TEST_P(DrawingImports, APictureIsFittedCentredInTheMaskWindowOverTheDrawing) {
    const ImportCase& c = GetParam();
    for (const bool camera : {false, true}) {
        SCOPED_TRACE(camera ? "camera" : "gallery");
        Open();
        Stroke({1, 300}, {700, 300});  // under the picture, and beyond it on the wide board
        (camera ? h->Capturing() : h->Browsing()).SetNext(PickOutcome::File(PictureFile(c.picture)));
        Tap(camera ? "camera" : "importpic");
        h->Advance(16);
        const QRectF mask = page->MaskArea();
        // The window is the mask's, measured from the pad, which stands away from the page origin.
        EXPECT_EQ(mask, C("mymask")->Bounds().translated(-C("pad")->Bounds().topLeft()));
        // At a zero origin, page and pad coordinates would agree, and the check above could not
        // tell them apart.
        ASSERT_NE(page->BoardOrigin(), QPointF());
        // For Wide (400 x 100) the scale is the mask's width / 400, so the picture is drawn as
        // wide as the mask and a quarter of that high. The scale has no upper limit: small
        // pictures are enlarged too.
        const double s = c.byWidth ? mask.width() / c.picture.width() : mask.height() / c.picture.height();
        const QSizeF drawn = QSizeF(c.picture) * s;
        const QRectF at(mask.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
        EXPECT_EQ(page->ImportPlace(QSizeF(c.picture)), at);
        ExpectPlacedAt(at);
        // The drawing stays where the picture does not cover it.
        if (at.left() > 5) {
            // The stroke starts at x = 1, so x = 2 shows ink only when the picture begins further
            // right, hence the condition.
            EXPECT_TRUE(Inked(2, 300));
        }
        EXPECT_TRUE(h->Traces().Lines().isEmpty());
        EXPECT_EQ(h->Sounds().Played(), QStringList{"PaperSound"});
    }
}
INSTANTIATE_TEST_SUITE_P(Drawing, DrawingImports,
                         ::testing::Values(ImportCase{"Wide", {400, 100}, true}, ImportCase{"Tall", {100, 400}, false},
                                           ImportCase{"Square", {300, 300}, false},
                                           ImportCase{"SmallWide", {60, 40}, true},
                                           ImportCase{"LargeTall", {1500, 3000}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingPictures, WithoutGalleryOrCameraTheLibraryPictureIsPlacedAtOnce) {
    for (const char* button : {"importpic", "camera"}) {
        SCOPED_TRACE(button);
        Open();
        // The fallback is under test only while the gallery reports that it cannot browse, so
        // nothing here scripts a pick.
        ASSERT_FALSE(h->Svc().gallery.SupportsBrowse());
        Tap(button);
        // A separate instance of the library clip, used just to measure the size that the
        // placement must start from.
        Clip library(Harness::Assets(), "RandomImage");
        const QRectF at = page->ImportPlace(library.Bounds(&library).size());
        ASSERT_FALSE(at.isEmpty());
        // Wider than tall: fitted to the window's width.
        EXPECT_DOUBLE_EQ(at.width(), page->MaskArea().width());
        // No frame is advanced after the tap, so the picture must already be drawn. Only opacity
        // is checked here, as the library picture has no single known colour.
        EXPECT_EQ(qAlpha(page->boardbitmapdata.pixel(at.center().toPoint())), 255);
        EXPECT_EQ(qAlpha(page->boardbitmapdata.pixel((at.topLeft() - QPointF(3, 3)).toPoint())), 0);
    }
}

TEST_F(DrawingPictures, ACancelOrAPictureThatWillNotDecodeLeavesOnlyATrace) {
    Open();
    Stroke({100, 100}, {200, 100});
    const QImage before = page->boardbitmapdata.copy();
    h->Browsing().SetNext(PickOutcome::Cancel());
    Tap("importpic");
    h->Capturing().SetNext(PickOutcome::Cancel());
    Tap("camera");
    h->Advance(16);
    const QString broken = QDir(pictures.path()).filePath("broken.png");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts with the PNG signature and goes on with junk, so the file looks like a picture but
    // cannot be decoded.
    f.write("\x89PNG\r\n\x1a\n not a picture");
    f.close();
    h->Browsing().SetNext(PickOutcome::File(broken));
    Tap("importpic");
    h->Advance(16);
    // A cancelled camera leaves the same words as a cancelled gallery. The order is that of the
    // three taps.
    EXPECT_EQ(h->Traces().Lines(), (QStringList{"browse canceled", "browse canceled", "image failed to load"}));
    EXPECT_EQ(page->boardbitmapdata, before);
}

TEST_F(DrawingPictures, UndoAfterAStrokeAndAnImportTakesBothAwayButNotAnImportAlone) {
    Open();
    // A default outcome, not a next one, because the picture is picked twice below.
    h->Browsing().SetDefault(PickOutcome::File(PictureFile({300, 300})));
    Tap("importpic");
    h->Advance(16);
    const QPointF middle = page->MaskArea().center();
    ASSERT_TRUE(Picture(middle));
    Tap("undo");
    EXPECT_TRUE(Picture(middle));  // no undo point stands

    // Wipes the first import, or the middle would already hold the picture's colour and the second
    // import would prove nothing.
    page->boardbitmapdata.fill(Qt::transparent);
    Stroke({100, 100}, {200, 100});
    Tap("importpic");
    h->Advance(16);
    ASSERT_TRUE(Picture(middle));
    // The undo point dates from before the stroke, so going back to it also drops the import laid
    // on afterwards.
    Tap("undo");
    EXPECT_FALSE(Picture(middle));
    EXPECT_FALSE(Inked(150, 100));
}

TEST_F(DrawingPictures, APictureDecodedAfterTheNextStrokeLandsOverIt) {
    Open();
    h->Browsing().SetNext(PickOutcome::File(PictureFile({300, 300})));
    Tap("importpic");
    // Not yet decoded: a stroke through the middle comes first.
    const QPointF middle = page->MaskArea().center();
    Stroke(middle - QPointF(50, 0), middle + QPointF(50, 0));
    EXPECT_FALSE(Picture(middle));
    h->Advance(16);
    EXPECT_TRUE(Picture(middle));
}

// --- saving into the planner

TEST_F(DrawingToPlanner, ThePlannerButtonOpensTheDialogAfreshOverTheVeil) {
    Open();
    Tap("planer");
    ASSERT_EQ(Dialog()->ParentClip(), page);
    EXPECT_EQ(page->ChildClips().back(), Dialog());
    // Measured in page coordinates: (512, 384) is the middle of a 1024 x 768 page.
    const QRectF back = Dialog()->Child("back")->Bounds(page);
    EXPECT_DOUBLE_EQ(back.center().x(), 512);
    EXPECT_DOUBLE_EQ(back.center().y(), 384);
    h->Advance(550);
    EXPECT_DOUBLE_EQ(page->backgroundsprite->Alpha(), 0.5);
    // Gives the dialog a choice to forget; without it the -1 checks after reopening would pass
    // even if nothing were reset.
    Choose(3, 7);
    Tap("savetoplaner/no");
    EXPECT_EQ(h->Traces().Lines(), QStringList{"no"});
    EXPECT_EQ(Dialog()->ParentClip(), nullptr);
    EXPECT_TRUE(Files().isEmpty());
    // The next opening has no month and no day.
    Tap("planer");
    EXPECT_EQ(Dialog()->ReturnSelectedMonth(), -1);
    EXPECT_EQ(Dialog()->ReturnSelectedDay(), -1);
    EXPECT_EQ(Dialog()->ReturnText(), SaveToPlanner2::kPlaceholder);
}

// A value of -1 stands for a part that is not chosen.
struct RefusedCase {
    const char* name;
    int month, day;
};
class DrawingRefusedSaves : public DrawingToPlanner, public ::testing::WithParamInterface<RefusedCase> {};
TEST_P(DrawingRefusedSaves, WithoutAMonthOrADayNothingIsWrittenAndTheDialogStays) {
    Open();
    Tap("planer");
    Choose(GetParam().month, GetParam().day);
    Tap("savetoplaner/writetext");
    ASSERT_NE(Dialog()->writetext, nullptr);
    Dialog()->writetext->Type("cat");
    // Drops the sounds of the earlier taps, so the empty list below speaks for the refused yes
    // alone.
    h->Sounds().Clear();
    Tap("savetoplaner/yes");
    EXPECT_EQ(h->Traces().Lines(), QStringList{"you need to select a valid day, month"});
    EXPECT_TRUE(h->Sounds().Played().isEmpty());
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_EQ(Dialog()->ParentClip(), page);
    EXPECT_EQ(Dialog()->ReturnSelectedMonth(), GetParam().month > 0 ? GetParam().month : -1);
    EXPECT_EQ(Dialog()->ReturnSelectedDay(), GetParam().day > 0 ? GetParam().day : -1);
    EXPECT_EQ(Dialog()->ReturnText(), "cat");
    // Completed, the same dialog saves.
    Choose(GetParam().month > 0 ? 0 : 5, GetParam().day > 0 ? 0 : 9);
    Tap("savetoplaner/yes");
    EXPECT_EQ(Dialog()->ParentClip(), nullptr);
    EXPECT_EQ(Files().size(), 3);
}
INSTANTIATE_TEST_SUITE_P(Drawing, DrawingRefusedSaves,
                         ::testing::Values(RefusedCase{"Nothing", -1, -1}, RefusedCase{"OnlyADay", -1, 9},
                                           RefusedCase{"OnlyAMonth", 5, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingToPlanner, YesWritesTheDaysThreeFilesFromTheBoardOnPaper) {
    Open();
    // An earlier entry of the day is replaced whole.
    const PlannerDay march7 = *PlannerDay::Of(3, 7);
    ASSERT_TRUE(h->Storage().Write(PlannerEntry::NoteFile(march7), "old note"));
    Tap("red");
    Stroke({0, 0}, {200, 0});  // along the board's top edge
    page->boardbitmapdata.setPixel(300, 300, qRgba(10, 20, 200, 128));
    Tap("planer");
    Choose(3, 7);
    EXPECT_FALSE(C("savetoplaner/warning")->Visible());
    h->Sounds().Clear();
    Tap("savetoplaner/yes");
    EXPECT_EQ(h->Sounds().Played(), QStringList{"UN_Droplet"});
    EXPECT_EQ(Files(), (QStringList{"p_3_7.png", "p_3_7_thumb.png", "s_3_7_string.txt"}));
    // Nothing was typed, so the prompt text itself is stored, and no part of the old note remains.
    EXPECT_EQ(h->Storage().ReadText(PlannerEntry::NoteFile(march7)), std::optional<QString>("Write your text here"));
    EXPECT_EQ(Dialog()->ParentClip(), nullptr);
    EXPECT_EQ(page->backgroundsprite->ParentClip(), nullptr);

    const QImage picture = QImage::fromData(*h->Storage().Read(PlannerEntry::PictureFile(march7)), "PNG");
    Clip item(Harness::Assets(), "ItemDialog");
    const QSize size = PlannerEntry::PictureSize(item.Find("itemdialog/blue")->OwnBounds().size());
    ASSERT_EQ(picture.size(), size);
    // The board is wider than tall: it fills the width from the top edge, and the paper shows below.
    const double s = double(size.width()) / page->BoardSize().width();
    // The stroke ran from x = 0 to 200, so its middle lies at 100 times the scale. Colours are
    // compared with thresholds because scaling may blend ink with paper.
    const QColor top = picture.pixel(int(100 * s), 1);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.green(), 100);
    const QColor below = picture.pixel(size.width() / 2, size.height() - 3);
    EXPECT_EQ(qAlpha(below.rgba()), 255);
    EXPECT_GT(below.lightness(), 230);  // the paper
    const QImage thumbnail = QImage::fromData(*h->Storage().Read(PlannerEntry::ThumbnailFile(march7)), "PNG");
    EXPECT_EQ(thumbnail.size(), QSize(106, 98));
    // Row 90 of 98 is near the bottom, so the thumbnail too must be opaque down there.
    EXPECT_EQ(qAlpha(thumbnail.pixel(50, 90)), 255);
}

TEST_F(DrawingToPlanner, ATallBoardFillsTheEntrysHeightCentredAcross) {
    Open();
    // A tall or square drawing, as a board of other proportions would hold: placed by the height.
    for (const QSize board : {QSize(300, 600), QSize(400, 400)}) {
        SCOPED_TRACE(board.width());
        // By height, 300 x 600 scales by 441 / 600 = 0.735 to 220.5 wide, starting at x = 128.25.
        // The 400 x 400 board becomes 441 wide and starts at x = 18.
        const QSize size(477, 441);
        page->boardbitmapdata = QImage(board, QImage::Format_ARGB32);
        page->boardbitmapdata.fill(kPicture);
        const QImage picture = page->EntryPicture(size);
        const QRectF at = OrientationFit::Place(QSizeF(board), QSizeF(size), OrientationFit::Align::TopCentred);
        EXPECT_DOUBLE_EQ(at.height(), 441);
        EXPECT_DOUBLE_EQ(at.center().x(), 477 / 2.0);
        EXPECT_EQ(picture.pixel(at.center().toPoint()), kPicture);
        // Both probes lie three pixels beside the picture and three below its top, so they fall on
        // the paper at its left and right.
        EXPECT_NE(picture.pixel((at.topLeft() - QPointF(3, -3)).toPoint()), kPicture);
        EXPECT_NE(picture.pixel((at.topRight() + QPointF(3, 3)).toPoint()), kPicture);
    }
}

TEST_F(DrawingToPlanner, AFailedEntryWriteStopsThereAndStillClosesTheDialog) {
    Open();
    // The picture is written first, then the thumbnail, then the note. Failing the second shows
    // that the first file is kept and the third is not attempted.
    h->Faults().FailWrites(PlannerEntry::ThumbnailFile(*PlannerDay::Of(3, 7)));
    Tap("planer");
    Choose(3, 7);
    Tap("savetoplaner/yes");
    EXPECT_EQ(Files(), QStringList{"p_3_7.png"});
    EXPECT_EQ(Dialog()->ParentClip(), nullptr);
    EXPECT_FALSE(h->Traces().Lines().isEmpty());
}

}  // namespace
