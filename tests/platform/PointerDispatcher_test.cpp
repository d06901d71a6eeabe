/*
 * Feeds presses, moves and releases at stage pixels to a stage's PointerDispatcher and checks
 * which clips hear them. Most tests set handlers that write a line to a shared log, then compare
 * the whole log, so that order, target and position are checked together. A press settles which
 * clip may be tapped, a release goes to whatever lies under the pointer, and a tap follows only
 * when both found the same clip. Further tests cover lost grabs, drags, clips removed or deleted
 * in the middle of a press, and handlers that listen to the whole stage. Tests that take a clip
 * off the stage delete it themselves.
 */
#include "platform/Clip.h"
#include "platform/Screen.h"
#include "platform/Stage.h"
#include "platform/StageView.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QTouchEvent>

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A clip that draws itself in a box of its own, as self-drawing widgets do.
class Box : public Clip {
public:
    // The own bounds are the area that takes the pointer, in the clip's own coordinates. A plain
    // Clip such as the group has none here, so only its children can be hit.
    Box(const QString& name, const QRectF& own) : Clip(QStringLiteral("Box")) {
        SetName(name);
        SetOwnBounds(own);
    }
};

// A small page on a stage, in stage pixels:
//   back   (0,0)-(400,300), the page's background
//   left   (20,20)-(120,120), with its child label (30,30)-(60,60)
//   right  (200,20)-(300,120), partly covered by top (250,20)-(350,120)
//   group  at (0,400) scaled by 2, with its child cell (0,400)-(100,500)
class PlatformPointer : public ::testing::Test {
public:
    // The order of adding is the stacking order: top is added after right and so covers it where
    // they overlap, from x 250 to 300.
    PlatformPointer() {
        root->SetName(QStringLiteral("root"));
        stage.SetRoot(root);
        back = Add(root, "back", {0, 0, 400, 300}, {0, 0});
        left = Add(root, "left", {0, 0, 100, 100}, {20, 20});
        // The label stands at its parent's origin and is offset by its own bounds instead: left at
        // (20,20) plus bounds from (10,10) puts it at (30,30) on the stage.
        label = Add(left, "label", {10, 10, 30, 30}, {0, 0});
        right = Add(root, "right", {0, 0, 100, 100}, {200, 20});
        top = Add(root, "top", {0, 0, 100, 100}, {250, 20});
        group = new Clip(QStringLiteral("Group"));
        group->SetName(QStringLiteral("group"));
        group->SetPosition(0, 400);
        group->SetScale(2);
        root->AddChild(group);
        cell = Add(group, "cell", {0, 0, 50, 50}, {0, 0});
    }

    // The rectangle is in the new clip's own coordinates, the position in those of its parent.
    static Box* Add(Clip* parent, const char* name, QRectF own, QPointF pos) {
        auto* b = new Box(QString::fromLatin1(name), own);
        b->SetPosition(pos.x(), pos.y());
        parent->AddChild(b);
        return b;
    }

    PointerDispatcher& Pointer() { return stage.Dispatcher(); }
    QString TargetAt(QPointF p) {
        Clip* c = Pointer().HitTest(p);
        return c ? c->Name() : QStringLiteral("-");
    }

    // Records "type clip<target@x,y" for every handler call.
    void Log(Clip* clip, PointerType type, std::function<void(PointerEvent&)> also = {}) {
        // A clip holds one handler for each type, so logging the same clip and type again replaces
        // the earlier handler, along with any extra step it had.
        clip->SetHandler(type, [this, type, also](PointerEvent& e) {
            // Indexed by the value of PointerType, so the names must stay in the order of that
            // enum.
            static const char* kNames[] = {"press", "move", "release", "tap"};
            log << QStringLiteral("%1 %2<%3@%4,%5")
                       .arg(QString::fromLatin1(kNames[int(type)]), e.CurrentTarget()->Name(), e.Target()->Name())
                       .arg(e.StagePos().x())
                       .arg(e.StagePos().y());
            // The extra step runs after the line is logged, so a handler that stops the event is
            // still seen in the log.
            if (also) also(e);
        });
    }
    void LogAll(Clip* clip) {
        for (PointerType t : {PointerType::Press, PointerType::Move, PointerType::Release, PointerType::Tap})
            Log(clip, t);
    }
    void Tap(QPointF p) {
        Pointer().Press(p);
        Pointer().Release(p);
    }

    Stage stage;
    // Created by its initializer, so it exists before the constructor's body hands it to the stage
    // and hangs the page on it.
    Clip* root = new Clip(QStringLiteral("Root"));
    Box* back;
    Box* left;
    Box* label;
    Box* right;
    Box* top;
    Clip* group;
    Box* cell;
    QStringList log;
};

// One point and the clip expected there, after an optional change to the page; an empty setup
// leaves the page as built.
struct HitCase {
    const char* name;
    std::function<void(PlatformPointer&)> setup;
    QPointF point;
    const char* target;  // "-" for none
};
// GoogleTest finds this by argument type and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class PlatformPointerHit : public PlatformPointer, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlatformPointerHit, FindsTheTargetByTheAppsRules) {
    const HitCase& c = GetParam();
    if (c.setup) c.setup(*this);
    EXPECT_EQ(TargetAt(c.point), QString::fromLatin1(c.target));
}

// Nothing lies at (390,390): the background ends at y 300 and the group starts at y 400. In the
// scaled group, (90,490) is (45,45) to the cell, inside its 50 units, while (110,490) is (55,45)
// and misses. The names become parts of test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformPointerHit,
    ::testing::Values(
        HitCase{"Background", {}, {5, 5}, "back"},
        HitCase{"NothingThere", {}, {390, 390}, "-"},
        HitCase{"TopmostOfTwoOverlapping", {}, {260, 50}, "top"},
        HitCase{"LowerOneBesideTheOverlap", {}, {210, 50}, "right"},
        HitCase{"HiddenIsSkipped", [](PlatformPointer& f) { f.top->SetVisible(false); }, {260, 50}, "right"},
        HitCase{"MouseOffIsSkipped", [](PlatformPointer& f) { f.top->SetMouseEnabled(false); }, {260, 50}, "right"},
        HitCase{"OpacityZeroStillTakesIt", [](PlatformPointer& f) { f.top->SetAlpha(0); }, {260, 50}, "top"},
        HitCase{"ChildAboveParent", {}, {35, 35}, "label"},
        HitCase{"ParentArtBesideTheChild", {}, {100, 100}, "left"},
        HitCase{"HiddenParentHidesItsChildren", [](PlatformPointer& f) { f.left->SetVisible(false); }, {35, 35}, "back"},
        HitCase{"ChildUnderTransparentParentStillTakesIt", [](PlatformPointer& f) { f.left->SetAlpha(0); }, {35, 35},
                "label"},
        HitCase{"MouseOffChildFallsToParent", [](PlatformPointer& f) { f.label->SetMouseEnabled(false); }, {35, 35},
                "left"},
        HitCase{"ChildrenOffMakesParentTheTarget", [](PlatformPointer& f) { f.left->SetMouseChildren(false); },
                {35, 35}, "left"},
        HitCase{"ChildrenOffCountsChildrenOutsideParentArt",
                [](PlatformPointer& f) {
                    // Moved here, the label covers (120,120)-(150,150) on the stage, beyond left's
                    // own art, which ends at 120. The point (145,145) can therefore reach left
                    // only through its child.
                    f.label->SetPosition(90, 90);
                    f.left->SetMouseChildren(false);
                },
                {145, 145}, "left"},
        HitCase{"ScaledParentCell", {}, {90, 490}, "cell"},
        HitCase{"ScaledParentBesideTheCell", {}, {110, 490}, "-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformPointer, TheTopmostClipBlocksWhatLiesBeneathWithoutAHandler) {
    // The clip beneath has a tap handler and the one above has none, yet the tap goes to the upper
    // one and bubbles to the root, passing right by.
    Log(right, PointerType::Tap);
    Log(root, PointerType::Tap);
    Tap({260, 50});
    EXPECT_EQ(log, QStringList{"tap root<top@260,50"});
}

TEST_F(PlatformPointer, HandlersBubbleFromTheTargetToTheRootUnlessStopped) {
    // The casts give the list a single element type; a braced list of Box and Clip pointers would
    // not compile in this loop. The target stays the label in each line of the log while the
    // current target climbs.
    for (Clip* c : {static_cast<Clip*>(label), static_cast<Clip*>(left), root}) Log(c, PointerType::Press);
    Pointer().Press({35, 35});
    EXPECT_EQ(log, (QStringList{"press label<label@35,35", "press left<label@35,35", "press root<label@35,35"}));
    Pointer().Release({35, 35});

    log.clear();
    // Replaces left's handler with one that logs and then stops the event. The root's handler is
    // still set, so its missing line shows that the bubbling ended.
    Log(left, PointerType::Press, [](PointerEvent& e) { e.StopPropagation(); });
    Pointer().Press({35, 35});
    EXPECT_EQ(log, (QStringList{"press label<label@35,35", "press left<label@35,35"}));
}

// Where the pointer goes down and up, and the lines expected in the log; an empty list means no
// tap.
struct TapCase {
    const char* name;
    QPointF press;
    QPointF release;
    QStringList taps;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class PlatformPointerTap : public PlatformPointer, public ::testing::WithParamInterface<TapCase> {};

TEST_P(PlatformPointerTap, ATapIsPressAndReleaseOnTheSameTarget) {
    const TapCase& c = GetParam();
    Log(root, PointerType::Tap);
    Pointer().Press(c.press);
    // Passes through the midpoint, as in (225,70) between (210,30) and (240,110). Only taps are
    // logged, so this move leaves no line of its own.
    Pointer().Move((c.press + c.release) / 2);
    Pointer().Release(c.release);
    EXPECT_EQ(log, c.taps);
}

// A child and its parent count as different targets: a press on the label at (35,35) released on
// left at (100,100) is no tap, though both events bubble through left. A tap carries the position
// of the release, not of the press.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformPointerTap,
    ::testing::Values(TapCase{"SamePoint", {210, 50}, {210, 50}, {"tap root<right@210,50"}},
                      TapCase{"MovedWithinTheTarget", {210, 30}, {240, 110}, {"tap root<right@240,110"}},
                      TapCase{"PressOnOneReleaseOnAnother", {210, 50}, {100, 100}, {}},
                      TapCase{"PressOnChildReleaseOnParent", {35, 35}, {100, 100}, {}},
                      TapCase{"PressOnNothingReleaseOnAClip", {390, 390}, {210, 50}, {}},
                      TapCase{"PressOnAClipReleaseOnNothing", {210, 50}, {390, 390}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformPointer, ReleaseGoesToTheClipUnderThePointerNotToThePressedOne) {
    // Logging at the root alone is enough, since events bubble up to it and the line still names
    // the real target. No tap line follows, because press and release found different clips.
    LogAll(root);
    Pointer().Press({210, 50});
    Pointer().Move({100, 100});
    Pointer().Release({100, 100});
    EXPECT_EQ(log, (QStringList{"press root<right@210,50", "move root<left@100,100", "release root<left@100,100"}));
}

TEST_F(PlatformPointer, SettingAHandlerTwiceFiresItOnce) {
    int first = 0;
    int second = 0;
    right->SetHandler(PointerType::Tap, [&](PointerEvent&) { ++first; });
    right->SetHandler(PointerType::Tap, [&](PointerEvent&) { ++second; });
    Tap({210, 50});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    right->ClearHandler(PointerType::Tap);
    Tap({210, 50});
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(right->HasHandler(PointerType::Tap));
}

TEST_F(PlatformPointer, AReleaseHandlerThatRemovesTheTargetEndsTheTap) {
    Log(root, PointerType::Tap);
    Log(right, PointerType::Tap);
    // The release is delivered before the tap, so the clip is already off the stage when the tap
    // would be due. Neither it nor the root may then hear one.
    right->SetHandler(PointerType::Release, [this](PointerEvent&) { right->RemoveFromParent(); });
    Tap({210, 50});
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
    // Removed from its parent, the clip is no longer part of the stage's tree, so the test deletes
    // it.
    delete right;
}

TEST_F(PlatformPointer, ATargetDeletedBetweenPressAndReleaseIsNoTap) {
    Log(root, PointerType::Tap);
    Log(root, PointerType::Release);
    Pointer().Press({210, 50});
    // The dispatcher must forget the pressed clip here. The release at the same point then finds
    // the background, which lay beneath, and cannot match the press.
    delete right;
    Pointer().Release({210, 50});
    EXPECT_EQ(log, QStringList{"release root<back@210,50"});
}

TEST_F(PlatformPointer, ALostGrabIsAReleaseAtTheLastPositionAndNeverATap) {
    LogAll(root);
    Pointer().Press({210, 50});
    Pointer().Move({100, 100});
    log.clear();
    // A cancel takes no position: the release is sent where the last move was, at (100,100), and
    // so to left.
    Pointer().CancelGrab();
    EXPECT_EQ(log, QStringList{"release root<left@100,100"});
    EXPECT_FALSE(Pointer().IsPressed());

    log.clear();
    // With no press under way, a second cancel must send nothing, or handlers would hear two
    // releases for one press.
    Pointer().CancelGrab();
    EXPECT_TRUE(log.isEmpty());

    // Still on the pressed clip when the grab is lost: a release, but no tap.
    Pointer().Press({210, 50});
    log.clear();
    Pointer().CancelGrab();
    EXPECT_EQ(log, QStringList{"release root<right@210,50"});
    // The next press and release on it is a tap again.
    log.clear();
    Tap({210, 50});
    EXPECT_EQ(log, (QStringList{"press root<right@210,50", "release root<right@210,50", "tap root<right@210,50"}));
}

TEST_F(PlatformPointer, ALostGrabEndsADragAsAReleaseDoes) {
    // As the pages do: a press starts the drag and the release ends it where the clip stands.
    QPointF droppedAt;
    // The clip stands at (200,20) and is pressed at (210,50), so the drag keeps an offset of
    // (10,30). The move to (230,60) therefore leaves it at (220,30).
    right->SetHandler(PointerType::Press, [this](PointerEvent&) { right->StartDrag(); });
    right->SetHandler(PointerType::Release, [this, &droppedAt](PointerEvent&) {
        right->StopDrag();
        droppedAt = right->pos();
    });
    Log(root, PointerType::Tap);
    Pointer().Press({210, 50});
    Pointer().Move({230, 60});
    Pointer().CancelGrab();
    EXPECT_EQ(droppedAt, QPointF(220, 30));
    EXPECT_FALSE(right->IsDragged());
    EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
    // A drag left running would carry the clip along with this move.
    Pointer().Move({400, 400});
    EXPECT_EQ(right->pos(), QPointF(220, 30));
}

// The window's own ways of losing the grab reach the dispatcher as a cancel.
struct LostGrabCase {
    const char* name;
    std::function<void(StageView&)> lose;
};

void PrintTo(const LostGrabCase& c, std::ostream* os) { *os << c.name; }

class PlatformPointerLostGrab : public PlatformPointer, public ::testing::WithParamInterface<LostGrabCase> {};

TEST_P(PlatformPointerLostGrab, EndsThePressWithoutATap) {
    ViewScreen screen(QSizeF(400, 600));
    StageView view(stage, screen);
    LogAll(root);
    // The press goes straight to the dispatcher, not through the view, so the view has to cancel
    // it on the stage's dispatcher without having seen it begin.
    Pointer().Press({210, 50});
    log.clear();
    GetParam().lose(view);
    EXPECT_EQ(log, QStringList{"release root<right@210,50"});
    EXPECT_FALSE(Pointer().IsPressed());
}

// Each event is delivered with sendEvent, which returns after it has been handled, so the release
// is already logged when the test looks. The touch event goes to the viewport, where a scroll
// area's widget takes touches, and the other two go to the view itself.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformPointerLostGrab,
    ::testing::Values(
        LostGrabCase{"FocusOut", [](StageView& v) {
            QFocusEvent e(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(&v, &e);
        }},
        LostGrabCase{"WindowDeactivated", [](StageView& v) {
            QEvent e(QEvent::ActivationChange);
            QCoreApplication::sendEvent(&v, &e);
        }},
        LostGrabCase{"TouchCancelled", [](StageView& v) {
            QTouchEvent e(QEvent::TouchCancel);
            QCoreApplication::sendEvent(v.viewport(), &e);
        }}),
    [](const auto& info) { return std::string(info.param.name); });

// One drag: the clip is pressed, moved once and released where the move ended.
struct DragCase {
    const char* name;
    const char* clip;  // path from the root
    QPointF press;
    QPointF move;
    QPointF expectedPos;  // in the parent's coordinates
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class PlatformPointerDrag : public PlatformPointer, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PlatformPointerDrag, ADragKeepsThePressOffsetWithoutBounds) {
    const DragCase& c = GetParam();
    Clip* dragged = root->Find(QString::fromLatin1(c.clip));
    ASSERT_NE(dragged, nullptr);
    dragged->SetHandler(PointerType::Press, [dragged](PointerEvent&) { dragged->StartDrag(); });
    // Taken before the press, while the clip still stands at its starting place. Mapping it back
    // after the move shows whether the same spot is under the pointer, at whatever scale the
    // parent has.
    const QPointF grip = dragged->mapFromScene(c.press);
    Pointer().Press(c.press);
    ASSERT_TRUE(dragged->IsDragged());
    Pointer().Move(c.move);
    EXPECT_EQ(dragged->pos(), c.expectedPos);
    // The point of the clip that was pressed stays under the pointer.
    EXPECT_EQ(dragged->mapToScene(grip), c.move);
    // Nothing calls StopDrag here; the release at the same point must leave the clip where the
    // move put it.
    Pointer().Release(c.move);
    EXPECT_EQ(dragged->pos(), c.expectedPos);
}

// The expected position is the pointer less the offset of the press: (510,80) less (10,30) is
// (500,50), and (-3000,5000) gives (-3010,4970), as nothing holds a clip to the stage.
INSTANTIATE_TEST_SUITE_P(Platform, PlatformPointerDrag,
    ::testing::Values(
        DragCase{"OnTheStage", "right", {210, 50},
                 {510, 80}, {500, 50}},
        DragCase{"FarOffTheStage", "right", {210, 50},
                 {-3000, 5000}, {-3010, 4970}},
        // The cell's parent is scaled by 2: a 100 pixel move is 50 units of the parent.
        DragCase{"UnderAScaledParent", "group/cell", {20, 420},
                 {120, 620}, {50, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformPointer, ADragEndsFromCodeOrWhenTheClipIsRemoved) {
    right->SetHandler(PointerType::Press, [this](PointerEvent&) { right->StartDrag(); });
    Pointer().Press({210, 50});
    Pointer().Move({220, 60});
    // Stopped with the button still down: the clip stays at (220,60) less (10,30), that is
    // (210,30), through the later move.
    right->StopDrag();
    EXPECT_FALSE(right->IsDragged());
    Pointer().Move({400, 400});
    EXPECT_EQ(right->pos(), QPointF(210, 30));
    Pointer().Release({400, 400});

    // The clip now starts at (210,30), so this point is on it and still left of top, which would
    // take the press from x 250 on.
    Pointer().Press({215, 35});
    ASSERT_TRUE(right->IsDragged());
    root->RemoveChild(right);
    EXPECT_EQ(Pointer().Dragged(), nullptr);
    delete right;
    // The clip is deleted by now, so these two calls would reach freed memory if the dispatcher
    // still held it as dragged or pressed.
    Pointer().Move({0, 0});
    Pointer().Release({0, 0});
}

TEST_F(PlatformPointer, AStageHandlerHearsEveryMoveAndReleaseAfterTheTargetWhereverTheyLand) {
    LogAll(right);
    const auto listen = [this](PointerType type, const char* what) {
        // The handler sits on left, yet hears events that land elsewhere. Over nothing the event
        // has no target, so that is checked before its name is read; the current target is still
        // left.
        left->SetStageHandler(type, [this, what](PointerEvent& e) {
            log << QStringLiteral("%1 %2<%3@%4,%5")
                       .arg(QString::fromLatin1(what), e.CurrentTarget()->Name(),
                            e.Target() ? e.Target()->Name() : QStringLiteral("-"))
                       .arg(e.StagePos().x())
                       .arg(e.StagePos().y());
        });
    };
    listen(PointerType::Move, "stage-move");
    listen(PointerType::Release, "stage-release");
    listen(PointerType::Release, "stage-release");  // set twice, heard once
    EXPECT_TRUE(left->HasStageHandler(PointerType::Move));
    Pointer().Press({210, 50});
    Pointer().Move({220, 60});
    Pointer().Move({900, 900});  // over nothing at all
    Pointer().Release({220, 60});
    // The order is part of the check: the target's own handler comes first, then the stage
    // handler, and the tap only after both have heard the release. At (900,900) right hears
    // nothing and left still does.
    EXPECT_EQ(log, QStringList({"press right<right@210,50", "move right<right@220,60", "stage-move left<right@220,60",
                                "stage-move left<-@900,900", "release right<right@220,60",
                                "stage-release left<right@220,60", "tap right<right@220,60"}));

    log.clear();
    left->ClearStageHandler(PointerType::Move);
    left->ClearStageHandler(PointerType::Tap);  // one it lacks: nothing changes
    Pointer().Press({0, 0});
    Pointer().Move({5, 5});
    // A lost grab reaches stage handlers too, as a release at the last move, (5,5). The two moves
    // leave no line, since that handler was cleared.
    Pointer().CancelGrab();
    EXPECT_EQ(log, QStringList({"stage-release left<back@5,5"}));

    // Taken off the stage, the clip hears nothing more.
    log.clear();
    root->RemoveChild(left);
    Pointer().Press({0, 0});
    Pointer().Release({0, 0});
    EXPECT_TRUE(log.isEmpty());
    // Asked of the dispatcher itself, and before the clip is deleted, to show that removal from
    // the stage dropped the entry.
    EXPECT_FALSE(Pointer().HasStageHandler(left, PointerType::Release));
    delete left;
}

TEST_F(PlatformPointer, AStageHandlerMayEndItsOwnListening) {
    int heard = 0;
    right->SetStageHandler(PointerType::Move, [&](PointerEvent&) {
        ++heard;
        // The handler removes itself while it is running, so the dispatcher must withstand a
        // change to its listeners in the middle of a call. The count is raised first, so nothing
        // captured is used after the removal.
        right->ClearStageHandler(PointerType::Move);
    });
    Pointer().Press({0, 0});
    Pointer().Move({1, 1});
    Pointer().Move({2, 2});
    Pointer().Release({2, 2});
    EXPECT_EQ(heard, 1);
}

}  // namespace

