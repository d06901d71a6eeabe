// Pointer faults on every page: the grab lost in the middle of a drag or a stroke, a second
// finger on the glass, a pointer that comes in from outside the window already pressed. None
// may leave a drag stuck to the pointer or a control switched off.
#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "platform/StageView.h"
#include "routes/RouteTable.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kQuery = "language=english&audio=english&season=fall&autocorrect=true";
constexpr int kTargetsAPage = 4;
constexpr int kSettleMs = 2500;

enum class Fault { LostGrab, SecondTouch, SecondFingerStays, PressedOutside };

struct FaultCase {
    QString route;
    Fault fault;
};
std::string NameOf(const FaultCase& c) {
    static const char* faults[] = {"LostGrab", "SecondTouch", "SecondFingerStays", "PressedOutside"};
    return c.route.toStdString() + "_" + faults[int(c.fault)];
}
void PrintTo(const FaultCase& c, std::ostream* os) { *os << NameOf(c); }

// Every shown clip of the page, and those that answer a press (tiles, the drawing pad).
void Walk(Clip* clip, QList<QPointer<Clip>>& shown, QList<Clip*>& pressable) {
    if (!clip || !clip->Visible()) return;
    shown << clip;
    if (clip->MouseEnabled() && clip->HasHandler(PointerType::Press)) pressable << clip;
    if (clip->MouseChildren())
        for (Clip* c : clip->ChildClips()) Walk(c, shown, pressable);
}

class PointerFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        h.Start();
        h.Address().Set(GetParam().route + "?" + kQuery);
        h.Advance(1500);
        view = std::make_unique<StageView>(h.StageScene(), h.ScreenSurface());
        view->resize(1024, 768);
        view->show();
        // One touch screen for the whole run, held by a static pointer: Qt keeps its devices.
        static QPointingDevice* screen = QTest::createTouchDevice();
        touch = screen;
    }
    // Touch points at stage pixels, as the screen hands them to the view.
    QTest::QTouchEventWidgetSequence Touch() { return QTest::touchEvent(view->viewport(), touch); }

    void Fault(QPointF at) {
        const QPointF away = at + QPointF(90, 60);
        const QPointF elsewhere(700, 600);
        switch (GetParam().fault) {
        case Fault::LostGrab:
            h.PressStage(at);
            h.Advance(50);
            h.MoveStage(at + QPointF(30, 20));
            h.Advance(50);
            h.MoveStage(away);
            h.StageScene().Dispatcher().CancelGrab();
            break;
        case Fault::SecondTouch:
            Touch().press(0, at.toPoint());
            EXPECT_TRUE(h.StageScene().Dispatcher().IsPressed()) << "the touch reaches the page";
            h.Advance(50);
            Touch().move(0, (at + QPointF(30, 20)).toPoint());
            // A second finger lands elsewhere, moves and lifts while the first still holds.
            Touch().stationary(0).press(1, elsewhere.toPoint());
            h.Advance(50);
            Touch().stationary(0).move(1, (elsewhere + QPointF(-200, -300)).toPoint());
            Touch().stationary(0).release(1, (elsewhere + QPointF(-200, -300)).toPoint());
            h.Advance(50);
            Touch().move(0, away.toPoint());
            Touch().release(0, away.toPoint());
            break;
        case Fault::SecondFingerStays:
            // The first finger lifts while a second one, put down later, stays and wanders over
            // the page, then lifts on the first one's target.
            Touch().press(0, at.toPoint());
            Touch().stationary(0).press(1, elsewhere.toPoint());
            h.Advance(50);
            Touch().release(0, away.toPoint()).stationary(1);
            h.Advance(50);
            Touch().move(1, at.toPoint());
            h.Advance(50);
            Touch().release(1, at.toPoint());
            break;
        case Fault::PressedOutside: {
            // Pressed outside the window: the view sees the pointer come in held, then let go.
            QTest::mouseMove(view->viewport(), at.toPoint());
            QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &move);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view->viewport(), &release);
            break;
        }
        }
    }

    Harness h;
    std::unique_ptr<StageView> view;
    QPointingDevice* touch = nullptr;
};

TEST_P(PointerFaults, NoDragStaysStuckAndNoControlStaysOff) {
    Page* page = h.Root().CurrentPage();
    ASSERT_NE(page, nullptr);
    QList<QPointer<Clip>> shown;
    QList<Clip*> pressable;
    Walk(page, shown, pressable);
    QList<QPointer<Clip>> enabled;
    for (const QPointer<Clip>& c : shown)
        if (c->MouseEnabled()) enabled << c;
    // A few of what answers a press, spread over the page's list.
    QList<QPointer<Clip>> targets;
    for (int i = 0; i < kTargetsAPage && i < pressable.size(); ++i)
        targets << pressable[i * pressable.size() / std::min<int>(kTargetsAPage, pressable.size())];
    const QString address = h.AddressText();
    for (const QPointer<Clip>& target : targets) {
        if (!target || h.Root().CurrentPage() != page) break;
        SCOPED_TRACE(target->Name().toStdString());
        Fault(h.CentreOf(target));
        h.Advance(kSettleMs);
        EXPECT_FALSE(h.StageScene().Dispatcher().IsPressed());
        EXPECT_EQ(h.StageScene().Dispatcher().Dragged(), nullptr);
        if (h.Root().CurrentPage() != page) break;
        // The pointer moving free takes no clip with it.
        const QPointF before = target ? target->pos() : QPointF();
        h.MoveStage(QPointF(100, 700));
        h.Advance(50);
        if (target) {
            EXPECT_NEAR(target->pos().x(), before.x(), 0.5);
            EXPECT_NEAR(target->pos().y(), before.y(), 0.5);
        }
        for (const QPointer<Clip>& c : enabled)
            if (c && c->Visible()) {
                EXPECT_TRUE(c->MouseEnabled()) << c->Name().toStdString() << " is left off";
            }
    }
    // The page is as the child left it: the faults alone changed no answer.
    if (GetParam().fault == Fault::LostGrab || GetParam().fault == Fault::PressedOutside) {
        EXPECT_EQ(h.AddressText(), address);
    }
}

std::vector<FaultCase> AllCases() {
    std::vector<FaultCase> cases;
    for (const Route& r : RouteTable())
        for (Fault f : {Fault::LostGrab, Fault::SecondTouch, Fault::SecondFingerStays, Fault::PressedOutside})
            cases.push_back({r.name, f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPage, PointerFaults, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
