/*
 * Exercises the drawing page from its opening state through strokes, erasing, colours, undo and
 * clearing to storing, reloading and taking snapshots. Results are read from pixels of
 * boardbitmapdata, from the stored PNG or from the gallery picture. A press begins a stroke, each
 * move stamps the brush along the way from the last point, and the release ends the stroke and may
 * add one last stamp. Undo depends on undoflag, which a move or a confirmed clear sets and an undo
 * resets. Going back writes the board to storage, where the next visit finds it.
 */
#include "DrawingBoardFixture.h"
#include "platform/BitmapView.h"
#include "platform/ClipPicture.h"
#include "platform/FilledRect.h"

#include <QBuffer>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST_F(DrawingBoard, FirstVisitOpensAnEmptyBoardWithTheBlackPen) {
    Open();
    EXPECT_EQ(h->PageClass(), "DrawingPage");
    const QRectF pad = C("pad")->Bounds();
    EXPECT_EQ(page->BoardSize(), QSize(int(pad.width()), int(pad.height())));
    EXPECT_EQ(page->BoardOrigin(), pad.topLeft());
    // The drawing and its second image must agree in size and both start fully transparent.
    for (const QImage* board : {&page->boardbitmapdata, &page->boardbitmapdatabuffer}) {
        EXPECT_EQ(board->size(), page->BoardSize());
        EXPECT_TRUE(board->hasAlphaChannel());
        EXPECT_EQ(board->pixel(10, 10), 0u);
    }
    EXPECT_FALSE(page->erasermode);
    EXPECT_FALSE(page->undoflag);
    // The dimmed tool is the one in use, so 0.3 on the pen and 1.0 on the eraser mean that the pen
    // is chosen.
    EXPECT_DOUBLE_EQ(C("pen")->Alpha(), 0.3);
    EXPECT_DOUBLE_EQ(C("eraser")->Alpha(), 1.0);
    EXPECT_TRUE(C("pentick")->Visible());
    EXPECT_FALSE(C("erasertick")->Visible());
    for (const char* tick : {"blacktick", "purpletick", "orangetick", "greentick", "bluetick", "redtick", "whitetick",
                             "yellowtick", "pinktick"})
        EXPECT_EQ(C(tick)->Visible(), QLatin1String(tick) == QLatin1String("blacktick")) << tick;
    EXPECT_EQ(page->cursor->ClassName(), "Cursor");
    EXPECT_EQ(h->Sounds().Played(), QStringList{"PaperSound"});
    EXPECT_DOUBLE_EQ(h->Sounds().Events().front().volume, 0.1);
    EXPECT_TRUE(h->Sounds().Missing().isEmpty());
    EXPECT_TRUE(h->Traces().Lines().isEmpty());
    // The board is shown above the pad at 0.9 and the frame lets presses through to the pad.
    EXPECT_DOUBLE_EQ(page->boardbitmap->Alpha(), DrawingPage::kBoardOpacity);
    EXPECT_EQ(h->StageScene().Dispatcher().HitTest(h->ToStage(origin + QPointF(3, 3))), C("pad"));
}

TEST_F(DrawingBoard, StackingPutsTheBoardUnderTheFrameAndTheButtons) {
    Open();
    QStringList order;
    for (const Clip* c : page->ChildClips()) order << c->Name();
    const qsizetype board = order.indexOf("boardbitmap");
    ASSERT_GE(board, 0);
    // The list is compared from the board to the end, so any clip newly added on top must be
    // entered here as well.
    EXPECT_EQ(order.mid(board), (QStringList{"boardbitmap", "frame", "eraser", "pen", "clear", "save", "importpic",
                                             "planer", "back", "camera", "undo"}));
    for (const char* below : {"pad", "mymask", "black", "pink", "blacktick", "pentick"})
        EXPECT_LT(order.indexOf(below), board) << below;
}

// The cases fit a run of at least ten stamps, with more added once the gaps would exceed 4 units.
// The spacing is the distance divided by the count: 100 units give 25 stamps 4 apart.
struct StampCase {
    const char* name;
    QPointF last, next;
    int count;
    double spacing;
};
// Needs no harness, because StrokeStamps works from two points alone and is called without a page.
class DrawingStamps : public ::testing::TestWithParam<StampCase> {};
TEST_P(DrawingStamps, AMoveStampsFromTheLastPointAndNotTheNewOne) {
    const StampCase& c = GetParam();
    const std::vector<QPointF> points = DrawingPage::StrokeStamps(c.last, c.next);
    ASSERT_EQ(int(points.size()), c.count);
    EXPECT_EQ(points.front(), c.last);
    for (size_t i = 1; i < points.size(); ++i) {
        const QPointF d = points[i] - points[i - 1];
        EXPECT_NEAR(std::hypot(d.x(), d.y()), c.spacing, 1e-9) << i;
    }
    // One more step past the last stamp must land on the new point: from 10 to 12 the last stamp
    // is at 11.8, and 0.2 more gives 12. With a single stamp, size() - 2 would wrap around, so the
    // starting point is used.
    const QPointF end = points.back() + (points.back() - (points.size() > 1 ? points[points.size() - 2] : c.last));
    if (c.spacing > 0) {
        EXPECT_NEAR(std::hypot(end.x() - c.next.x(), end.y() - c.next.y()), 0, 1e-9);
    }
}
// Forty units still fit ten stamps exactly 4 apart; at 41 the gap would be 4.1, so there are
// eleven. The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Drawing, DrawingStamps,
                         ::testing::Values(StampCase{"TwoUnits", {10, 10}, {12, 10}, 10, 0.2},
                                           StampCase{"FortyOneUnits", {0, 0}, {41, 0}, 11, 41.0 / 11},
                                           StampCase{"AHundredUnits", {5, 5}, {5, 105}, 25, 4},
                                           StampCase{"FortyUnitsDiagonal", {0, 0}, {24, 32}, 10, 4},
                                           StampCase{"SamePoint", {7, 9}, {7, 9}, 10, 0},
                                           StampCase{"FromAFraction", {3.5, 0.25}, {3, 0}, 10, 0.05590169943749474}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingBoard, TheEraserClearsTwentyUnitSquaresFromTheLastPointNeverTheNewOne) {
    Open();
    // Erasing leaves no mark on an empty board, so the board starts full of opaque ink and the
    // test looks for pixels that lost it.
    page->boardbitmapdata.fill(kInk);
    Tap("eraser");
    // A move of 2 units: ten squares from x 100 to 101.8, none at 102; no square on release.
    Press({100, 100});
    Move({102, 100});
    Release({150, 150});
    // The square at 100 covers 90 to 109 both ways, so row 109 is cleared and row 110 stays. The
    // last one, at 101.8, moves the right edge to 110.
    EXPECT_FALSE(Inked(90, 90));
    EXPECT_FALSE(Inked(110, 109));
    EXPECT_TRUE(Inked(111, 100));  // a square at 102 would have cleared x 92 to 111
    EXPECT_TRUE(Inked(89, 100));
    EXPECT_TRUE(Inked(100, 110));
    EXPECT_TRUE(Inked(150, 150));
    // Erasing with a move sets an undo point just as drawing does.
    EXPECT_TRUE(page->undoflag);
}

struct EndCase {
    const char* name;
    bool eraser;
    QPointF press;
    QPointF release;  // board position of the release; equal to press: a tap
    // Whether the pressed point changes: ink appears with the pen, or disappears with the eraser.
    bool stamped;
};
class DrawingEnds : public DrawingBoard, public ::testing::WithParamInterface<EndCase> {};
// The release position is cut to whole numbers and compared with the last point as it was. A press
// at 200.5 released at 200.5 compares 200 with 200.5, so nothing is stamped.
TEST_P(DrawingEnds, AReleaseOnTheLastWholePointStampsOnceWithThePen) {
    const EndCase& c = GetParam();
    Open();
    if (c.eraser) {
        page->boardbitmapdata.fill(kInk);
        Tap("eraser");
    }
    Press(c.press);
    Release(c.release);
    const bool changed = c.eraser ? !Inked(int(c.press.x()), int(c.press.y())) : Inked(int(c.press.x()), int(c.press.y()));
    EXPECT_EQ(changed, c.stamped);
    // A tap without a move can leave a dot, yet it sets no undo point of its own.
    EXPECT_FALSE(page->undoflag);
    EXPECT_FALSE(page->mousedown);
}
INSTANTIATE_TEST_SUITE_P(Drawing, DrawingEnds,
                         ::testing::Values(EndCase{"PenWhole", false, {200, 200}, {200, 200}, true},
                                           EndCase{"PenFractionX", false, {200.5, 200}, {200.5, 200}, false},
                                           EndCase{"PenFractionY", false, {200, 200.25}, {200, 200.25}, false},
                                           EndCase{"PenElsewhere", false, {200, 200}, {260, 200}, false},
                                           EndCase{"EraserWhole", true, {200, 200}, {200, 200}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingBoard, AStrokeEndsOnItsLastPointOnlyWhenReleasedThere) {
    for (const bool releasedThere : {true, false}) {
        SCOPED_TRACE(releasedThere);
        Open();
        Press({100, 300});
        Move({200, 300});  // stamps up to x 196: the brush reaches 202
        // 200.7, 300.2 is cut to 200, 300, which is the last point, so one more stamp lands at 200
        // and covers x 205. Released at 240 the stroke ends with the stamp at 196, which reaches
        // only 202.
        Release(releasedThere ? QPointF(200.7, 300.2) : QPointF(240, 300));
        EXPECT_TRUE(Inked(100, 300));
        EXPECT_TRUE(Inked(150, 300));
        EXPECT_TRUE(Inked(202, 300));
        EXPECT_EQ(Inked(205, 300), releasedThere);
        // The next press starts afresh: the release stopped the stroke.
        EXPECT_FALSE(page->mousedown);
        // A move without a press must draw nothing.
        Move({300, 300});
        EXPECT_FALSE(Inked(300, 300));
    }
}

TEST_F(DrawingBoard, LeavingThePadAndComingBackJoinsThePointsWithOneRun) {
    Open();
    Press({100, 100});
    Move({150, 100});
    h->Move(C("undo")->Centre().x(), C("undo")->Centre().y());  // not over the pad: not seen
    Move({150, 200});
    Release({150, 200});
    // The pad still holds 150, 100 as the last point, so the run goes straight down through 150,
    // 150. A run from the press point at 100, 100 would instead pass through 125, 150.
    EXPECT_TRUE(Inked(150, 150));
    EXPECT_FALSE(Inked(125, 150));
}

TEST_F(DrawingBoard, DuringAStrokeOnlyBlackCameraAndBackTakeInput) {
    Open();
    // The other eight colours are switched off during a stroke; black is not among them.
    const QStringList off = {"save", "clear", "eraser", "purple", "orange", "green", "blue", "red",
                             "white", "yellow", "pink", "pen", "importpic", "planer", "undo"};
    const QStringList live = {"black", "camera", "back"};
    Press({300, 300});
    for (const QString& name : off) EXPECT_FALSE(C(name)->MouseEnabled()) << name.toStdString();
    for (const QString& name : live) EXPECT_TRUE(C(name)->MouseEnabled()) << name.toStdString();
    // The pad takes no second press while the stroke lasts.
    EXPECT_FALSE(C("pad")->HasHandler(PointerType::Press));
    Move({310, 300});
    Release({310, 300});
    // The release must switch everything on again, or the tools would stay dead after the first
    // stroke.
    for (const QString& name : off + live) EXPECT_TRUE(C(name)->MouseEnabled()) << name.toStdString();
    EXPECT_TRUE(C("pad")->HasHandler(PointerType::Press));
}

TEST_F(DrawingBoard, ALostGrabOrAReleaseOffThePageEndsTheStroke) {
    Open();
    Press({300, 300});
    Move({320, 300});
    // The stroke loses its pointer without any release. The page must still finish it, or the
    // buttons would stay off and later moves would go on drawing.
    h->StageScene().Dispatcher().CancelGrab();
    EXPECT_FALSE(page->mousedown);
    EXPECT_TRUE(C("undo")->MouseEnabled());
    Move({400, 300});
    EXPECT_FALSE(Inked(400, 300));

    Press({300, 400});
    Move({320, 400});
    h->ReleaseStage(QPointF(-50, -50));  // beyond every clip
    EXPECT_FALSE(page->mousedown);
    EXPECT_TRUE(C("pad")->HasHandler(PointerType::Press));
}

TEST_F(DrawingBoard, AColourTappedWithTheEraserWaitsForThePen) {
    Open();
    Tap("eraser");
    EXPECT_TRUE(page->erasermode);
    EXPECT_DOUBLE_EQ(C("eraser")->Alpha(), 0.3);
    EXPECT_DOUBLE_EQ(C("pen")->Alpha(), 1.0);
    EXPECT_TRUE(C("erasertick")->Visible());
    EXPECT_FALSE(C("pentick")->Visible());
    // The tick moves at once, but the tool stays the eraser; the colour is only remembered.
    Tap("red");
    EXPECT_TRUE(page->erasermode);
    EXPECT_TRUE(C("redtick")->Visible());
    EXPECT_FALSE(C("blacktick")->Visible());
    Stroke({100, 100}, {200, 100});
    // The board was empty and the eraser is still in use, so a stroke leaves no ink.
    EXPECT_FALSE(Inked(150, 100));
    Tap("pen");
    EXPECT_FALSE(page->erasermode);
    EXPECT_DOUBLE_EQ(C("pen")->Alpha(), 0.3);
    Stroke({100, 100}, {200, 100});
    // The pen picks up the colour chosen while the eraser was in use, without a second tap on red.
    const QColor red = QColor::fromRgba(page->boardbitmapdata.pixel(150, 100));
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 100);
    const QStringList played = h->Sounds().Played();
    // One for each of the three taps, on eraser, red and pen; the two strokes add none.
    EXPECT_EQ(played.count("UN_Droplet"), 3);
    for (const auto& e : h->Sounds().Events()) {
        if (e.name == "UN_Droplet") {
            EXPECT_DOUBLE_EQ(e.volume, 0.3);
        }
    }
}

struct ColourCase {
    const char* button;
    const char* brush;
};
class DrawingColours : public DrawingBoard, public ::testing::WithParamInterface<ColourCase> {};
TEST_P(DrawingColours, EachPotTicksItselfAndPaintsWithItsBrush) {
    Open();
    Tap(GetParam().button);
    // The cursor clip shows the brush that will paint, so its class tells which colour is active.
    EXPECT_EQ(page->cursor->ClassName(), GetParam().brush);
    for (const char* tick : {"blacktick", "purpletick", "orangetick", "greentick", "bluetick", "redtick", "whitetick",
                             "yellowtick", "pinktick"})
        EXPECT_EQ(C(tick)->Visible(), QString::fromLatin1(tick) == QString::fromLatin1(GetParam().button) + "tick");
    Press({50, 50});
    Release({50, 50});
    // One brush centred on the point: its own middle pixel lands there.
    Clip brush(Harness::Assets(), GetParam().brush);
    // The brush is drawn alone at 14 by 14, so its middle is pixel 7, 7. Centred on 50, 50 its
    // corner lies at 43, 43, and that middle pixel falls on the point pressed.
    const QImage art = PictureOf(brush, QSize(14, 14)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(page->boardbitmapdata.pixel(50, 50), art.pixel(7, 7));
    // Without this, two transparent pixels would compare equal even if nothing had been painted.
    EXPECT_EQ(qAlpha(art.pixel(7, 7)), 255);
}
INSTANTIATE_TEST_SUITE_P(Drawing, DrawingColours,
                         ::testing::Values(ColourCase{"black", "Cursor"}, ColourCase{"purple", "Cursor2"},
                                           ColourCase{"orange", "Cursor3"}, ColourCase{"green", "Cursor4"},
                                           ColourCase{"blue", "Cursor5"}, ColourCase{"red", "Cursor6"},
                                           ColourCase{"white", "Cursor7"}, ColourCase{"yellow", "Cursor8"},
                                           ColourCase{"pink", "Cursor9"}),
                         [](const auto& info) { return std::string(info.param.button); });

// Steps: "a" and "b" two strokes in different places, "t" a tap without a move elsewhere,
// "u" undo, "c" clear and yes. The board is probed on both strokes and the tap.
struct UndoCase {
    const char* name;
    const char* steps;
    // Whether ink is expected at the middle of each stroke and at the tap once all steps are done.
    bool a, b, t;
};
class DrawingUndo : public DrawingBoard, public ::testing::WithParamInterface<UndoCase> {};
// A press or a confirmed clear takes the state to go back to, but a press alone does not make undo
// available; a move or the clear does that.
TEST_P(DrawingUndo, UndoGoesBackToTheLastPressOrClearOnce) {
    Open();
    for (const char* s = GetParam().steps; *s; ++s) {
        switch (*s) {
        case 'a': Stroke({100, 100}, {200, 100}); break;
        case 'b': Stroke({100, 300}, {200, 300}); break;
        case 't':
            Press({400, 400});
            Release({400, 400});
            break;
        // Tapped even when no undo point stands, in which case the board must stay as it is.
        case 'u': Tap("undo"); break;
        case 'c':
            Tap("clear");
            Tap("eraserdialog/yes");
            break;
        }
    }
    EXPECT_EQ(Inked(150, 100), GetParam().a);
    EXPECT_EQ(Inked(150, 300), GetParam().b);
    EXPECT_EQ(Inked(400, 400), GetParam().t);
    // Only the sound of opening is heard; strokes, undo and clearing are silent.
    EXPECT_EQ(h->Sounds().Played(), QStringList{"PaperSound"});
}
// In atu the tap's press takes a new state while the flag from the stroke still stands, so undo
// removes the dot and keeps the stroke. In autu the first undo reset the flag and the tap does not
// set it, so the second undo does nothing and the dot stays.
INSTANTIATE_TEST_SUITE_P(Drawing, DrawingUndo,
                         ::testing::Values(UndoCase{"RightAfterOpening", "u", false, false, false},
                                           UndoCase{"OneStroke", "au", false, false, false},
                                           UndoCase{"TwoUndosUndoOnce", "abuu", true, false, false},
                                           UndoCase{"ClearThenUndo", "abcu", true, true, false},
                                           UndoCase{"ClearStrokeUndo", "acbu", false, false, false},
                                           UndoCase{"TapAfterUndoMakesNoPoint", "autu", false, false, true},
                                           UndoCase{"TapAfterAStrokeIsUndoneWithIt", "atu", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingBoard, TheClearDialogAsksOverAVeilThatTakesEveryPress) {
    Open();
    // A dot without a move: a drawing with no undo point.
    Press({150, 100});
    Release({150, 100});
    ASSERT_TRUE(Inked(150, 100));
    ASSERT_FALSE(page->undoflag);
    // From here to the end of the test nothing may be heard, which the empty list near the end
    // relies on.
    h->Sounds().Clear();
    Tap("clear");
    Clip* dialog = page->eraserdialog;
    // The dialog and its veil are on the page only while the question stands; having no parent
    // means closed.
    ASSERT_EQ(dialog->ParentClip(), page);
    ASSERT_EQ(page->backgroundsprite->ParentClip(), page);
    const QList<Clip*> kids = page->ChildClips();
    // The dialog must be the topmost clip with the veil just beneath it: any control above the
    // veil would still take presses.
    EXPECT_EQ(kids.back(), dialog);
    EXPECT_EQ(kids[kids.size() - 2], page->backgroundsprite);
    const QRectF box = dialog->Bounds();
    EXPECT_DOUBLE_EQ(box.center().x(), 512);
    EXPECT_DOUBLE_EQ(box.center().y(), 384);
    // The veil starts clear, is part of the way at 250 ms and has reached 0.5 by 550 ms.
    EXPECT_DOUBLE_EQ(page->backgroundsprite->Alpha(), 0);
    h->Advance(250);
    EXPECT_GT(page->backgroundsprite->Alpha(), 0.1);
    EXPECT_LT(page->backgroundsprite->Alpha(), 0.45);
    h->Advance(300);
    EXPECT_DOUBLE_EQ(page->backgroundsprite->Alpha(), 0.5);

    // Presses outside the dialog reach nothing: not a colour, not the pad, not back.
    Tap("purple");
    Tap("back");
    Press({600, 100});
    Move({650, 100});
    Release({650, 100});
    EXPECT_TRUE(C("blacktick")->Visible());
    EXPECT_FALSE(page->mousedown);
    EXPECT_FALSE(Inked(630, 100));
    EXPECT_EQ(h->PageClass(), "DrawingPage");

    // No: nothing changes, no undo point stands, nothing heard.
    Tap("eraserdialog/no");
    EXPECT_EQ(dialog->ParentClip(), nullptr);
    EXPECT_EQ(page->backgroundsprite->ParentClip(), nullptr);
    EXPECT_TRUE(Inked(150, 100));
    // The dot set no undo point, and neither did opening the dialog and answering no, so undo must
    // leave the dot alone.
    Tap("undo");
    EXPECT_TRUE(Inked(150, 100));
    EXPECT_FALSE(page->undoflag);

    // Yes: the board is empty and undo brings it back.
    Tap("clear");
    Tap("eraserdialog/yes");
    EXPECT_EQ(dialog->ParentClip(), nullptr);
    EXPECT_FALSE(Inked(150, 100));
    // Clearing sets the undo point that the dot lacked, so this undo brings the dot back.
    EXPECT_TRUE(page->undoflag);
    EXPECT_TRUE(h->Sounds().Played().isEmpty());
    Tap("undo");
    EXPECT_TRUE(Inked(150, 100));
}

TEST_F(DrawingBoard, BackStoresTheBoardAndTheNextVisitShowsItPixelForPixel) {
    Open();
    Tap("orange");
    Stroke({20, 30}, {300, 400});
    // Half-transparent pixels keep their colour and alpha as they are.
    page->boardbitmapdata.setPixel(5, 6, qRgba(200, 10, 30, 77));
    // A format that multiplies colour by alpha would lose this pixel: at alpha 1 even the 3
    // becomes 3/255, which rounds to 0.
    page->boardbitmapdata.setPixel(7, 6, qRgba(1, 2, 3, 1));
    // A copy of its own, to compare with after the page has been left.
    const QImage drawn = page->boardbitmapdata.copy();
    Tap("back");
    EXPECT_EQ(h->AddressText(), "/page01b?" + kQuery);
    EXPECT_EQ(h->PageClass(), "Page01B");
    // The decoder may pick another pixel format, and images of different formats do not compare
    // equal, so both sides are brought to ARGB32.
    const QImage stored = Stored().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(stored.size(), drawn.size());
    EXPECT_TRUE(stored.hasAlphaChannel());
    EXPECT_EQ(stored, drawn);

    h->Address().Set("notepad?" + kQuery);
    // Setting the address makes a new page in the same harness, so the pointer has to be fetched
    // again.
    page = dynamic_cast<DrawingPage*>(h->Root().CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->boardbitmapdata, drawn);
    // The stored drawing is no undo point.
    Tap("undo");
    // Undo right after opening must not empty the board that was just read.
    EXPECT_EQ(page->boardbitmapdata, drawn);
    EXPECT_TRUE(h->Traces().Lines().isEmpty());
}

// A visit that reads the bytes last stored or read shows the drawing kept from then; a file
// changed in between, by another copy of the app or by hand, is read as it now is.
TEST_F(DrawingBoard, TheNextVisitShowsTheStoredFileAsItIsNow) {
    Open();
    Stroke({20, 30}, {300, 400});
    const QImage drawn = page->boardbitmapdata.copy();
    Tap("back");
    struct Case {
        const char* name;
        QRgb corner;  // a pixel written into the file behind the page's back; 0 for none
    };
    QImage want = drawn;  // what the file holds
    // Unchanged and changed files take turns, so a drawing kept from an earlier visit is tried
    // both when it still matches the file and when it does not. Each changed corner stays in the
    // file for the case after it.
    for (const Case& c : {Case{"as stored", 0u}, Case{"changed", qRgba(9, 200, 40, 255)}, Case{"as read", 0u},
                          Case{"changed again", qRgba(1, 2, 3, 4)}, Case{"as read again", 0u}}) {
        SCOPED_TRACE(c.name);
        if (c.corner != 0) {
            want.setPixel(0, 0, c.corner);
            // A failed assertion inside Store would only return from Store; this wrapper ends the
            // test too.
            ASSERT_NO_FATAL_FAILURE(Store(want));
        }
        Open();
        EXPECT_EQ(page->boardbitmapdata, want);
        Tap("back");
        // Going back must not put an older kept drawing over the changed file.
        EXPECT_EQ(Stored().convertToFormat(QImage::Format_ARGB32), want);
        EXPECT_TRUE(h->Traces().Lines().isEmpty());
    }
}

TEST_F(DrawingBoard, BackWithAnEmptyBoardStoresAFullyTransparentPicture) {
    Open();
    Tap("back");
    const QImage stored = Stored().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(stored.size(), page->BoardSize());
    // Every seventh pixel each way is sampled, and the first bad one ends the test instead of
    // filling the log.
    for (int y = 0; y < stored.height(); y += 7)
        for (int x = 0; x < stored.width(); x += 7) ASSERT_EQ(stored.pixel(x, y), 0u) << x << "," << y;
}

// Leaving a board as it was read keeps the stored file as it is; a board changed in any way, or
// read from a picture of another size, is stored anew.
TEST_F(DrawingBoard, BackStoresTheBoardOnlyWhenItIsNotTheStoredDrawing) {
    Open();
    const QSize board = page->BoardSize();
    // Holds the one pixel that must survive in all three cases.
    QImage drawing(board, QImage::Format_ARGB32);
    drawing.fill(Qt::transparent);
    drawing.setPixel(5, 6, qRgba(200, 10, 30, 77));
    struct Case {
        const char* name;
        QSize size;
        bool drawOn;
        // Whether going back should replace the bytes of the file, even where the pixels are the
        // same.
        bool storedAnew;
    };
    // The picture 3 units wider loses its right edge on the board, so the board no longer equals
    // the file and is stored, although nothing was drawn.
    for (const Case& c : {Case{"left as read", board, false, false}, Case{"drawn on", board, true, true},
                          Case{"of another size", board + QSize(3, 0), false, true}}) {
        SCOPED_TRACE(c.name);
        QImage picture(c.size, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        picture.setPixel(5, 6, qRgba(200, 10, 30, 77));
        // Stored without compression: the app's own encoding of the same pixels is smaller.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG", 100));
        QFile f(QDir(folder.path()).filePath(DrawingPage::kNotepadImage));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
        // Closing flushes the bytes, so the page opened next reads the whole file.
        f.close();
        Open();
        if (c.drawOn) Stroke({20, 30}, {300, 400});
        Tap("back");
        ASSERT_EQ(h->PageClass(), "Page01B");
        // Bytes are compared, not pixels: the app's encoding of the same drawing differs from this
        // one, so equal bytes show that the file was left alone.
        EXPECT_EQ(*h->Storage().Read(DrawingPage::kNotepadImage) != png, c.storedAnew);
        const QImage stored = Stored().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(stored.size(), board);
        EXPECT_EQ(stored.pixel(5, 6), drawing.pixel(5, 6));
        EXPECT_TRUE(h->Traces().Lines().isEmpty());
    }
}

TEST_F(DrawingBoard, AStoredPictureOfAnotherSizeIsDrawnUnscaledFromTheCorner) {
    // One picture larger than the board, which is cut off, and one smaller, which leaves the rest
    // of the board empty.
    for (const QSize size : {QSize(2000, 2000), QSize(40, 30)}) {
        SCOPED_TRACE(size.width());
        QImage big(size, QImage::Format_ARGB32);
        big.fill(Qt::transparent);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if ((x + y) % 5 == 0) big.setPixel(x, y, qRgba(x % 256, y % 256, 90, 128 + (x % 100)));
        Store(big);
        Open();
        const QSize board = page->BoardSize();
        // The point 4, 1 is a painted one, as 4 + 1 divides by 5, with alpha 128 + 4 = 132. The
        // point 39, 29 is the last pixel of the small picture, and the last two lie near the
        // board's far edges.
        for (const QPoint p : {QPoint(0, 0), QPoint(4, 1), QPoint(39, 29), QPoint(board.width() - 1, board.height() - 1),
                               QPoint(board.width() - 3, 100)}) {
            // Points beyond the small picture must be transparent on the board, and pixel() may
            // not be asked for them.
            const QRgb want = big.rect().contains(p) ? big.pixel(p) : 0u;
            EXPECT_EQ(page->boardbitmapdata.pixel(p), want) << p.x() << "," << p.y();
        }
        EXPECT_TRUE(h->Traces().Lines().isEmpty());
    }
}

TEST_F(DrawingBoard, AStoredDrawingThatCannotBeDecodedLeavesATraceAndAnEmptyBoard) {
    QDir().mkpath(folder.path());
    QFile f(QDir(folder.path()).filePath(DrawingPage::kNotepadImage));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG not really");
    f.close();
    Open();
    // One trace and no more; the page still opens, with an empty board.
    EXPECT_EQ(h->Traces().Lines(), QStringList{"image failed to load"});
    EXPECT_EQ(page->boardbitmapdata.pixel(0, 0), 0u);
    // The file stays until back replaces it with the board.
    EXPECT_EQ(h->Storage().Read(DrawingPage::kNotepadImage), std::optional<QByteArray>("\x89PNG not really"));
    Tap("back");
    // The board, though empty, now replaces the unreadable bytes with a picture that decodes.
    EXPECT_EQ(Stored().size(), page->BoardSize());
}

TEST_F(DrawingBoard, AFailedWriteLeavesATraceKeepsTheLastDrawingAndStillLeavesThePage) {
    Open();
    Stroke({100, 100}, {200, 100});
    Tap("back");
    const QImage kept = Stored();
    ASSERT_FALSE(kept.isNull());

    h->Address().Set("notepad?" + kQuery);
    page = dynamic_cast<DrawingPage*>(h->Root().CurrentPage());
    ASSERT_NE(page, nullptr);
    Stroke({100, 300}, {200, 300});
    // Set only after the first drawing is stored, so there is an earlier file for the failed write
    // to spare.
    h->Faults().FailWrites(DrawingPage::kNotepadImage);
    // Takes away the traces so far, so the next call returns only those made by going back.
    h->Traces().TakeNew();
    Tap("back");
    EXPECT_EQ(h->PageClass(), "Page01B");
    const QStringList traces = h->Traces().TakeNew();
    ASSERT_EQ(traces.size(), 1);
    EXPECT_TRUE(traces.front().contains(DrawingPage::kNotepadImage));
    // A failed write must leave the earlier file whole, neither cut short nor removed.
    EXPECT_EQ(Stored(), kept);

    // The next visit shows the drawing of the last visit that was stored.
    h->Faults().Heal();
    h->Address().Set("notepad?" + kQuery);
    page = dynamic_cast<DrawingPage*>(h->Root().CurrentPage());
    ASSERT_NE(page, nullptr);
    // The first stroke is there and the second is not: a drawing that never reached the file must
    // not return from memory.
    EXPECT_TRUE(Inked(150, 100));
    EXPECT_FALSE(Inked(150, 300));
}

TEST_F(DrawingBoard, AFailedWriteLeavesATraceAndStillLeavesThePage) {
    // A folder of the file's name: no user, root included, can write the file.
    ASSERT_TRUE(QDir().mkpath(QDir(folder.path()).filePath(QString(DrawingPage::kNotepadImage) + "/keep")));
    Open();
    Stroke({100, 100}, {200, 100});
    Tap("back");
    EXPECT_EQ(h->PageClass(), "Page01B");
    // The count covers the whole visit, so opening with a folder in the file's place adds no trace
    // of its own.
    EXPECT_EQ(h->Traces().Lines().size(), 1);
    EXPECT_TRUE(h->Traces().Lines().front().contains(DrawingPage::kNotepadImage));
    EXPECT_TRUE(QFileInfo(QDir(folder.path()).filePath(QString(DrawingPage::kNotepadImage) + "/keep")).isDir());
}

TEST_F(DrawingBoard, LeavingDuringAStrokeDrawsNothingMore) {
    Open();
    Press({100, 100});
    Move({150, 100});
    // Read after the page is left, so the page object has to outlive its time as the current page.
    DrawingPage* left = page;
    // Called directly to keep the pointer down; Tap would send a press and a release of its own.
    left->GoBack();  // as back, which stays live during a stroke, does
    EXPECT_EQ(h->PageClass(), "Page01B");
    const QImage before = left->boardbitmapdata.copy();
    // A point 100 units below the last one: a page still listening would stamp a run down to it
    // and change the image.
    h->MoveStage(h->ToStage(origin + QPointF(150, 200)));
    h->ReleaseStage(h->ToStage(origin + QPointF(150, 200)));
    EXPECT_EQ(left->boardbitmapdata, before);
    // The release no longer reaches the page, so its stroke is never ended.
    EXPECT_TRUE(left->mousedown);
}

}  // namespace

namespace {

QStringList GalleryPictures(const Harness& h) {
    return QDir(h.GalleryFolder()).entryList(QStringList{"*.png"}, QDir::Files, QDir::Name);
}

TEST_F(DrawingBoard, TwoQuickTapsOnSaveMakeOneSnapshotOfThePageAloneAtDesignSize) {
    // A screen of another size and shape than the page, so a picture taken at screen size would
    // fail the size check below.
    Open({1280, 800});
    Stroke({100, 100}, {300, 100});
    h->Sounds().Clear();
    Tap("save");
    // The page drops to opacity 0 at the tap and is back at 1 after 550 ms.
    EXPECT_DOUBLE_EQ(page->Alpha(), 0);
    h->Advance(200);
    // Falls within the first fade, so it must add neither a second picture nor a second sound.
    Tap("save");
    // Every other control stays live during the fade.
    Tap("green");
    EXPECT_TRUE(C("greentick")->Visible());
    h->Advance(250);
    // At 450 ms nothing is written yet; the picture appears between then and 550 ms.
    EXPECT_TRUE(GalleryPictures(*h).isEmpty());
    h->Advance(100);
    EXPECT_DOUBLE_EQ(page->Alpha(), 1);
    const QStringList pictures = GalleryPictures(*h);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(h->Sounds().Played().count("CameraSound"), 1);
    EXPECT_DOUBLE_EQ(h->Sounds().Events().front().volume, 0.1);
    // The save button must be back after the fade, though the picture is taken without it.
    EXPECT_TRUE(C("save")->Visible());

    const QImage photo(QDir(h->GalleryFolder()).filePath(pictures.front()));
    ASSERT_EQ(photo.size(), QSize(1024, 768));
    // The stroke is in it at the board's 0.9 over the paper, the back button is, save is not.
    const QColor ink = photo.pixel((origin + QPointF(200, 100)).toPoint());
    // Pure black at 0.9 over white gives about 26. Above 20 shows the paper coming through, and
    // below 120 shows that the stroke is there.
    EXPECT_LT(ink.value(), 120);
    EXPECT_GT(ink.value(), 20);
    const QColor back = photo.pixel(C("back")->Bounds().center().toPoint());
    EXPECT_EQ(back, QColor(0xFF, 0xFF, 0xFF)) << back.name().toStdString();  // the arrow's white
    // Thirty units below the middle of the save button; a light pixel there is paper and not the
    // button.
    const QPoint saveAt = (C("save")->Bounds().center() + QPointF(0, 30)).toPoint();
    EXPECT_GT(QColor(photo.pixel(saveAt)).lightness(), 200) << "save is in the picture";

    // After the fade save takes taps again.
    Tap("save");
    h->Advance(600);
    EXPECT_EQ(GalleryPictures(*h).size(), 2);
}

TEST_F(DrawingBoard, ASnapshotIsStillTakenWhenThePageIsLeftDuringTheFade) {
    Open();
    Tap("save");
    h->Advance(100);
    Tap("back");
    EXPECT_EQ(h->PageClass(), "Page01B");
    // The fade runs on after its page has been left, and the picture is still written at its end,
    // once.
    h->Advance(500);
    EXPECT_EQ(GalleryPictures(*h).size(), 1);
}

}  // namespace

namespace {

TEST_F(DrawingBoard, TheDayChangeWatchLeavesTheBoardAlone) {
    Open();
    Stroke({100, 100}, {200, 100});
    // The clock moves to the next day, and the wait of 61 seconds lets a check made once a minute
    // take place.
    h->Clock().Set(h->Clock().Now().addDays(1));
    h->Advance(61000);
    // No parent means the question is not on screen, so the drawing is not interrupted.
    EXPECT_EQ(h->Root().resettime->ParentClip(), nullptr);
    EXPECT_EQ(h->PageClass(), "DrawingPage");
    EXPECT_TRUE(Inked(150, 100));
    // Back on the home menu it asks, a minute later.
    Tap("back");
    h->Advance(61000);
    EXPECT_NE(h->Root().resettime->ParentClip(), nullptr);
}

}  // namespace
