/*
 * Drives page changes through the harness's address and watches which page the root holds and how
 * long the replaced one lives. A change takes the old page off the scene at once, but its deletion
 * waits for harness time to advance and for its remaining finite work to end.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "app/Page.h"
#include "platform/Timer.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

class Router : public ::testing::Test {
protected:
    void SetUp() override { h.Start(); }
    Page* Current() { return h.Root().CurrentPage(); }
    Harness h;
};

TEST_F(Router, AnUnknownRouteOrNoPathLeavesThePageAsItIs) {
    Page* first = Current();
    ASSERT_NE(first, nullptr);
    for (const char* address : {"nowhere?x=1", "/?language=french", "", "?animate=true"}) {
        h.Address().Set(QString::fromUtf8(address));
        EXPECT_EQ(Current(), first) << address;
        EXPECT_EQ(first->scene(), &h.StageScene());
    }
}

TEST_F(Router, TheSameRouteWithAnotherQueryBuildsAFreshPage) {
    Page* first = Current();
    h.Address().Set("page01?animate=false");
    EXPECT_NE(Current(), first);
    // The old pointer may still be read here because no time has advanced since the change, and
    // deletion comes later.
    EXPECT_EQ(first->scene(), nullptr);
    // Setting the held address again, with or without the leading "/", builds nothing.
    Page* second = Current();
    h.Address().Set("page01?animate=false");
    h.Address().Set("/page01?animate=false");
    EXPECT_EQ(Current(), second);
}

TEST_F(Router, ThePanelsStayAboveEveryNewPage) {
    h.Address().Set("page01?animate=false");
    const QList<Clip*> kids = h.Root().ChildClips();
    ASSERT_GE(kids.size(), 3);
    // The panels must be the last children, with the new page directly beneath them.
    EXPECT_EQ(kids[kids.size() - 3], Current());
    EXPECT_EQ(kids[kids.size() - 2], h.Root().leftpane);
    EXPECT_EQ(kids[kids.size() - 1], h.Root().rightpane);
}

TEST_F(Router, ARemovedPagesRepeatingWorkStopsAtOnceWhileCountedWorkRunsOut) {
    Page* old = Current();
    auto* endless = new Timer(old, 100);
    endless->Start();
    auto* counted = new Timer(old, 100, 3);
    int ticks = 0;
    counted->OnTick([&] { ++ticks; });
    counted->Start();
    // Short of the 100 ms interval, so neither timer has ticked when the page is replaced.
    h.Advance(32);
    QPointer<Page> watch = old;

    h.Address().Set("page01?animate=false");
    EXPECT_FALSE(endless->Running());
    EXPECT_FALSE(watch.isNull());
    // The third tick is due 300 ms after the start and 432 ms have now passed, so a count of
    // exactly 3 also shows that no fourth came.
    h.Advance(400);
    EXPECT_EQ(ticks, 3);
    // The old page had its own 3 s opening timer running too: it lives until that and the
    // animation it starts have run out.
    EXPECT_FALSE(watch.isNull());
    h.Advance(4000);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(Router, APageWithNothingLeftToRunIsDeletedSoonAfterItLeaves) {
    h.Address().Set("page01?animate=false");
    QPointer<Page> settled = Current();
    // The extra x=1 makes the address differ; the same address again would build nothing and leave
    // this page in place.
    h.Address().Set("page01?animate=false&x=1");
    EXPECT_FALSE(settled.isNull());  // not inside the set that replaced it
    h.Advance(16);
    EXPECT_TRUE(settled.isNull());
}

}  // namespace
