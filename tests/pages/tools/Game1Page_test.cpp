#include "Harness.h"
#include "app/AppRoot.h"
#include "pages/start/Page01B.h"
#include "pages/tools/Game1Page.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kQuery = "animate=false&language=arabic&season=winter&autocorrect=true&audio=lebanese&month=3";
constexpr int kFrameMs = 16;
constexpr int kX = 24;  // a letter that is not in the word
// Every draw that a test does not queue: letters C in columns 2 and 4, far from the cart at its
// start and never the letters the tests catch; a forced letter of such a tick falls there too.
constexpr double kNeutral = 0.1;

// The draw that gives a letter's frame (1 + int(r x 26)) or a column (int(r x 20)).
double FrameDraw(int frame) { return (frame - 0.5) / 26; }
double ColumnDraw(int column) { return (column + 0.5) / 20; }

class LetterGame : public ::testing::Test {
protected:
    // A started app whose random source draws the neutral value unless told otherwise.
    void Begin(QSize screen = {1024, 768}) {
        Harness::Options o;
        o.screen = screen;
        h.reset();  // one animation driver at a time
        h = std::make_unique<Harness>(o);
        h->Start();
        h->RandomSource().SetFixed(kNeutral);
    }
    // Enters the game with the skip drawn from this value.
    void Open(const QString& address = "game1page?" + kQuery, double skipDraw = 0.9, QSize screen = {1024, 768}) {
        Begin(screen);
        h->RandomSource().Queue({skipDraw});
        h->Address().Set(address);
        page = dynamic_cast<Game1Page*>(h->Root().CurrentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(h->RandomSource().Queued(), 0);
    }

    // Advances a frame at a time until the condition holds; false when it does not within the time.
    bool AdvanceUntil(const std::function<bool()>& done, int maxMs = 20000) {
        for (int t = 0; t < maxMs; t += kFrameMs) {
            if (done()) return true;
            h->Advance(kFrameMs);
        }
        return done();
    }
    // Runs up to the next letter tick (one that draws).
    void NextTick() {
        const int drawn = h->RandomSource().Drawn();
        ASSERT_TRUE(AdvanceUntil([&] { return h->RandomSource().Drawn() != drawn; }, 5000));
    }
    // Runs up to the next letter tick and gives the letters it dropped, oldest first. (Letters
    // that fall out on that frame go before the tick, so the list's end alone does not tell.)
    std::vector<Alphabet*> TickDrops() {
        std::vector<QPointer<Alphabet>> before(page->characterarray.begin(), page->characterarray.end());
        NextTick();
        std::vector<Alphabet*> out;
        for (Alphabet* l : page->characterarray)
            if (std::find(before.begin(), before.end(), l) == before.end()) out.push_back(l);
        return out;
    }
    // Makes sure the next tick drops no forced letter.
    void PassForcedTick() {
        while (page->skip <= 1) NextTick();
    }

    int CartColumn() const {
        const Clip* cart = page->Cart();
        return int((cart->X() + cart->Bounds().width() / 2) / Game1Page::kColumnWidth);
    }
    static bool Far(int a, int b) { return std::abs(a - b) >= 4; }
    // A column for letter A such that neither A nor C (in column A + B) falls near B's column.
    static int FarColumn(int b) {
        for (int a = 0; a < Game1Page::kColumns; ++a)
            if (Far(a, b) && Far((a + b) % Game1Page::kColumns, b)) return a;
        return -1;
    }
    bool ThirdLetter() const { return page->hits < Game1Page::kHitsForTwoLetters; }

    // Queues the next tick's draws so that letter B, of this frame, falls straight onto the cart
    // and A and C fall far from it. The first draw reads as a skip of 4 when the tick is forced,
    // else as an X, which falls far away.
    void QueueOnCart(int frame, double speedDraw = 0.5) {
        const int b = CartColumn();
        const int a = FarColumn(b);
        std::vector<double> d = {0.9, ColumnDraw(a), FrameDraw(frame), ColumnDraw(b), 0};
        if (ThirdLetter()) d.insert(d.end(), {FrameDraw(kX), 0});
        d.insert(d.end(), {0.5, speedDraw});
        if (ThirdLetter()) d.push_back(0.5);
        h->RandomSource().Queue(d);
    }
    // Drops a letter onto the cart and runs until it has been caught.
    void Catch(int frame) {
        QueueOnCart(frame);
        const std::vector<Alphabet*> drops = TickDrops();
        ASSERT_EQ(h->RandomSource().Queued(), 0);
        ASSERT_GE(drops.size(), 2u);
        QPointer<Alphabet> letter = drops[1];
        ASSERT_EQ(letter->CurrentFrame(), frame);
        ASSERT_TRUE(AdvanceUntil([&] { return letter.isNull(); }));
    }
    void PlayTo(int hits) {
        for (int i = 0; i < hits; ++i) Catch(page->sequence[size_t(page->hits)]);
        ASSERT_EQ(page->hits, hits);
    }
    std::vector<double> SlotAlphas() const {
        std::vector<double> out;
        for (int i = 0; i < Game1Page::kWordLength; ++i) out.push_back(page->SlotAt(i)->Alpha());
        return out;
    }
    static std::vector<double> Lit(int n) {
        std::vector<double> out;
        for (int i = 0; i < Game1Page::kWordLength; ++i) out.push_back(i < n ? Game1Page::kLit : Game1Page::kUnlit);
        return out;
    }
    // The page point of a point of the field.
    QPointF OnPage(double fieldX, double fieldY) const {
        return page->Field()->mapToItem(page, QPointF(fieldX, fieldY));
    }
    void PressCart() { h->PressStage(h->CentreOf(page->Cart())); }
    void MoveToField(double fieldX) {
        const QPointF p = OnPage(fieldX, 500);
        h->Move(p.x(), p.y());
    }

    std::unique_ptr<Harness> h;
    Game1Page* page = nullptr;
};

TEST_F(LetterGame, StartsANewGameWithTheWordUnlitAndTheLanguagesOfTheAddress) {
    Open();
    EXPECT_EQ(page->selectedlanguage, "arabic");
    EXPECT_EQ(page->selectedaudio, "lebanese");
    EXPECT_EQ(page->hits, 0);
    EXPECT_FALSE(page->gameended);
    EXPECT_FALSE(page->toincrement);
    EXPECT_FALSE(page->todecrement);
    EXPECT_TRUE(page->characterarray.empty());
    EXPECT_FALSE(page->Child("shown")->Visible());
    EXPECT_TRUE(page->Looping());
    EXPECT_TRUE(page->TimerRunning());
    EXPECT_EQ(page->TimerPeriod(), 2000);
    EXPECT_EQ(page->Field()->Mask(), QRectF(0, 0, 800, 542));
    // The field lies at the game clip's origin.
    EXPECT_EQ(page->Field()->pos(), QPointF(0, 0));
    const char* names[] = {"p0", "i1", "m2", "b3", "l4", "o5", "r6", "a7", "t8", "u9", "s10", "k11", "e12", "n13", "d14"};
    const int frames[] = {16, 9, 13, 2, 12, 15, 18, 1, 20, 21, 19, 11, 5, 14, 4};
    for (int i = 0; i < Game1Page::kWordLength; ++i) {
        EXPECT_EQ(Game1Page::SlotName(i), names[i]);
        EXPECT_EQ(page->sequence[size_t(i)], frames[i]);
        Clip* slot = page->SlotAt(i);
        ASSERT_NE(slot, nullptr) << names[i];
        EXPECT_EQ(slot->CurrentFrame(), frames[i]) << names[i];
        EXPECT_DOUBLE_EQ(slot->Alpha(), Game1Page::kUnlit) << names[i];
    }
}

TEST_F(LetterGame, SkipIsDrawnAtTheStartAsAtLeastTwo) {
    const std::pair<double, int> cases[] = {{0, 2},   {0.2, 2},   {0.3999, 2}, {0.4, 2},   {0.5999, 2},
                                            {0.6, 3}, {0.7999, 3}, {0.8, 4},    {0.9999, 4}};
    for (const auto& [draw, skip] : cases) {
        Open("game1page?" + kQuery, draw);
        EXPECT_EQ(page->skip, skip) << draw;
    }
}

TEST_F(LetterGame, TheTickThatRunsOutOfSkipDrawsItAgainAndDropsTheLetterNeeded) {
    const std::pair<double, int> cases[] = {{0, 2}, {0.65, 3}, {0.85, 4}};
    for (const auto& [draw, skip] : cases) {
        Open("game1page?" + kQuery, 0);  // a skip of 2
        NextTick();
        EXPECT_EQ(page->skip, 1);
        // The forced tick: the skip drawn again, then A's column 7.
        h->RandomSource().Queue({draw, ColumnDraw(7)});
        const std::vector<Alphabet*> drops = TickDrops();
        EXPECT_EQ(page->skip, skip) << draw;
        const Alphabet* a = drops.at(0);
        EXPECT_EQ(a->CurrentFrame(), 16) << "P, the letter needed";
        EXPECT_EQ(a->X(), 280);
    }
}

TEST_F(LetterGame, EachTickDropsThreeLettersBelowTenLitSlotsAndTwoFromTenOn) {
    struct Case {
        int hits;
        double speedDraw;
        size_t letters;
        double speed;
    };
    const Case cases[] = {{0, 0, 3, 2}, {0, 0.999, 3, 2.999}, {9, 0.5, 3, 4.3}, {10, 0.5, 2, 4.5}, {14, 0.999, 2, 5.799}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        Open();
        PlayTo(c.hits);
        PassForcedTick();
        // A: frame G in column 3; B: frame Q, its column 3 drawn again once, then 5, at 80 above
        // the drop line; C: frame Z at 120 above the line, in column (3 + 5) mod 20 = 8.
        std::vector<double> d = {FrameDraw(7), ColumnDraw(3), FrameDraw(17), ColumnDraw(3), ColumnDraw(5), 0.5};
        if (c.letters == 3) d.insert(d.end(), {FrameDraw(26), 0.5});
        d.insert(d.end(), c.letters, c.speedDraw);
        h->RandomSource().Queue(d);
        const int drawn = h->RandomSource().Drawn();
        const std::vector<Alphabet*> drops = TickDrops();
        EXPECT_EQ(h->RandomSource().Drawn() - drawn, int(d.size()));
        ASSERT_EQ(drops.size(), c.letters);
        const Alphabet* a = drops[0];
        const Alphabet* b = drops[1];
        EXPECT_EQ(a->CurrentFrame(), 7);
        EXPECT_EQ(a->pos(), QPointF(120, -40));
        EXPECT_EQ(b->CurrentFrame(), 17);
        EXPECT_EQ(b->pos(), QPointF(200, -120));
        if (c.letters == 3) {
            const Alphabet* third = drops[2];
            EXPECT_EQ(third->CurrentFrame(), 26);
            EXPECT_EQ(third->pos(), QPointF(320, -160));
        }
        for (const Alphabet* l : drops) EXPECT_NEAR(l->vspeed, c.speed, 1e-9);
        // The newest letter lies above the older ones, and the cart above them all.
        const QList<Clip*> stack = page->Field()->ChildClips();
        EXPECT_EQ(stack.last(), page->Cart());
        EXPECT_EQ(stack[stack.size() - 2], page->characterarray.back());
    }
}

TEST_F(LetterGame, ASecondLetterMayStillShareTheFirstsColumnAfterFourMoreDraws) {
    Open();
    PassForcedTick();
    const int c = CartColumn();
    // B's column drawn five times, always A's.
    h->RandomSource().Queue({FrameDraw(7), ColumnDraw(c), FrameDraw(8), ColumnDraw(c), ColumnDraw(c), ColumnDraw(c),
                             ColumnDraw(c), ColumnDraw(c), 0, FrameDraw(9), 0, 0.5, 0.5, 0.5});
    const std::vector<Alphabet*> drops = TickDrops();
    EXPECT_EQ(h->RandomSource().Queued(), 0);
    EXPECT_EQ(drops.at(0)->X(), drops.at(1)->X());
}

struct CatchCase {
    const char* name;
    int hitsBefore;
    bool right;
    int hitsAfter;
};

class LetterGameCatch : public LetterGame, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(LetterGameCatch, ARightLetterLightsTheNextSlotAndAWrongOnePutsTheLastOut) {
    const CatchCase& c = GetParam();
    Open();
    PlayTo(c.hitsBefore);
    NextTick();  // clears the flags of the catches before
    ASSERT_FALSE(page->toincrement || page->todecrement);
    const int frame = c.right ? page->sequence[size_t(c.hitsBefore)] : kX;
    Catch(frame);
    EXPECT_EQ(page->hits, c.hitsAfter);
    EXPECT_EQ(SlotAlphas(), Lit(c.hitsAfter));
    EXPECT_EQ(page->toincrement, c.right);
    EXPECT_EQ(page->todecrement, !c.right);
    EXPECT_EQ(page->gameended, c.hitsAfter == 15);
}

INSTANTIATE_TEST_SUITE_P(Game, LetterGameCatch,
                         ::testing::Values(CatchCase{"RightAtZero", 0, true, 1}, CatchCase{"WrongAtZero", 0, false, 0},
                                           CatchCase{"RightAtFive", 5, true, 6}, CatchCase{"WrongAtFive", 5, false, 4},
                                           CatchCase{"RightAtFourteen", 14, true, 15},
                                           CatchCase{"WrongAtFourteen", 14, false, 13}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TwoLetterCase {
    const char* name;
    int newer;  // B, judged first
    int older;  // A
    int hitsAfter;
};

class LetterGameTwoAtOnce : public LetterGame, public ::testing::WithParamInterface<TwoLetterCase> {};

TEST_P(LetterGameTwoAtOnce, LettersTouchingOnOneFrameAreJudgedNewestFirst) {
    const TwoLetterCase& c = GetParam();
    Open();
    PassForcedTick();
    const int col = CartColumn();
    ASSERT_TRUE(Far((2 * col) % Game1Page::kColumns, col));
    // A and B in the cart's column, both on the drop line at one speed; C far off.
    h->RandomSource().Queue({FrameDraw(c.older), ColumnDraw(col), FrameDraw(c.newer), ColumnDraw(col),
                             ColumnDraw(col), ColumnDraw(col), ColumnDraw(col), ColumnDraw(col), 0, FrameDraw(kX), 0,
                             0.5, 0.5, 0.5});
    const std::vector<Alphabet*> drops = TickDrops();
    ASSERT_GE(drops.size(), 2u);
    QPointer<Alphabet> a = drops[0];
    QPointer<Alphabet> b = drops[1];
    ASSERT_TRUE(AdvanceUntil([&] { return a.isNull() || b.isNull(); }));
    EXPECT_TRUE(a.isNull() && b.isNull()) << "both go on the same frame";
    EXPECT_EQ(page->hits, c.hitsAfter);
    EXPECT_EQ(SlotAlphas(), Lit(c.hitsAfter));
}

INSTANTIATE_TEST_SUITE_P(Game, LetterGameTwoAtOnce,
                         ::testing::Values(TwoLetterCase{"RightThenWrong", 16, kX, 0},
                                           TwoLetterCase{"WrongThenRight", kX, 16, 1},
                                           TwoLetterCase{"RightThenNext", 16, 9, 2},
                                           TwoLetterCase{"NextThenRight", 9, 16, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterGame, AForcedLetterIsJudgedAgainstTheNeedWhenItArrives) {
    Open("game1page?" + kQuery, 0);
    NextTick();
    ASSERT_EQ(page->skip, 1);
    const int col = CartColumn();
    ASSERT_TRUE(Far((2 * col) % Game1Page::kColumns, col));
    // Forced A (P) in the cart's column, slow; B, a P too, in the same column and fast.
    h->RandomSource().Queue({0, ColumnDraw(col), FrameDraw(16), ColumnDraw(col), ColumnDraw(col), ColumnDraw(col),
                             ColumnDraw(col), ColumnDraw(col), 0, FrameDraw(kX), 0, 0, 0.99, 0.5});
    const std::vector<Alphabet*> drops = TickDrops();
    ASSERT_GE(drops.size(), 2u);
    QPointer<Alphabet> a = drops[0];
    QPointer<Alphabet> b = drops[1];
    ASSERT_EQ(a->CurrentFrame(), 16);
    ASSERT_TRUE(AdvanceUntil([&] { return b.isNull(); }));
    EXPECT_FALSE(a.isNull());
    EXPECT_EQ(page->hits, 1);
    ASSERT_TRUE(AdvanceUntil([&] { return a.isNull(); }));
    EXPECT_EQ(page->hits, 0) << "P again, where I was needed";
    EXPECT_EQ(SlotAlphas(), Lit(0));
}

TEST_F(LetterGame, ALetterPastTheBottomGoesWithoutEffect) {
    Open();
    PassForcedTick();
    const int far = FarColumn(CartColumn());
    h->RandomSource().Queue({FrameDraw(16), ColumnDraw(far)});
    QPointer<Alphabet> a = TickDrops().at(0);
    double last = a->Y();
    ASSERT_TRUE(AdvanceUntil([&] {
        if (a.isNull()) return true;
        last = a->Y();
        return false;
    }));
    EXPECT_LE(last, Game1Page::kBottomY);
    EXPECT_GT(last + 2 + kNeutral, Game1Page::kBottomY);
    EXPECT_EQ(page->hits, 0);
    EXPECT_FALSE(page->toincrement || page->todecrement);
}

TEST_F(LetterGame, PeriodShortensByTheLitSlots) {
    const std::pair<int, int> cases[] = {{0, 2000}, {1, 1879}, {7, 1150}, {10, 786}, {14, 300}};
    for (const auto& [hits, ms] : cases) EXPECT_EQ(Game1Page::PeriodFor(hits), ms) << hits;
}

struct PeriodCase {
    const char* name;
    bool right;
    int newPeriod;
};

class LetterGamePeriod : public LetterGame, public ::testing::WithParamInterface<PeriodCase> {};

// The tick after a catch still comes at the old period; it restarts the timer at the new one.
TEST_P(LetterGamePeriod, TheTickAfterACatchRestartsTheTimerAtTheNewPeriod) {
    const PeriodCase& c = GetParam();
    Open();
    QueueOnCart(c.right ? 16 : kX);
    QPointer<Alphabet> letter = TickDrops().at(1);
    // Each tick's time, and whether the letter had been caught by then.
    std::vector<std::pair<qint64, bool>> ticks = {{h->Driver().VirtualTime(), false}};
    int after = 0;
    while (after < 3) {
        NextTick();
        ticks.push_back({h->Driver().VirtualTime(), letter.isNull()});
        if (letter.isNull()) ++after;
    }
    const size_t k = ticks.size() - 3;  // the first tick that sees the catch
    ASSERT_GE(k, 2u) << "the letter takes more than one tick to fall";
    const auto gap = [&](size_t i) { return double(ticks[i].first - ticks[i - 1].first); };
    for (size_t i = 1; i <= k; ++i) EXPECT_NEAR(gap(i), 2000, 2 * kFrameMs) << "tick " << i;
    EXPECT_NEAR(gap(k + 1), c.newPeriod, 2 * kFrameMs);
    EXPECT_NEAR(gap(k + 2), c.newPeriod, 2 * kFrameMs);
    EXPECT_EQ(page->TimerPeriod(), c.newPeriod);
    EXPECT_FALSE(page->toincrement || page->todecrement);
}

INSTANTIATE_TEST_SUITE_P(Game, LetterGamePeriod,
                         ::testing::Values(PeriodCase{"RightAtZero", true, 1879}, PeriodCase{"WrongAtZero", false, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LetterGame, TheCartCoversATenthOfItsWayToThePointerEachFrameAndNeverPassesIt) {
    Open("game1page?" + kQuery, 0.9, {1280, 800});
    PressCart();
    EXPECT_TRUE(page->mousedown);
    EXPECT_FALSE(page->Cart()->HasHandler(PointerType::Press)) << "no second press while steering";
    MoveToField(600);
    EXPECT_DOUBLE_EQ(page->mouseworldx, 600);
    double x = page->Cart()->X();
    for (int i = 0; i < 60; ++i) {
        h->Advance(kFrameMs);
        const double now = page->Cart()->X();
        EXPECT_NEAR(600 - now, (600 - x) * 0.9, 1e-9) << "frame " << i;
        EXPECT_LE(now, 600);
        x = now;
    }
}

TEST_F(LetterGame, ThePointerIsFollowedOverTheWholeScreenUntilItIsLetGo) {
    Open("game1page?" + kQuery, 0.9, {1280, 800});
    PressCart();
    // Over the left side panel, outside the page.
    h->MoveStage({10, 400});
    EXPECT_LT(page->mouseworldx, -150);
    h->MoveStage({1270, 10});
    EXPECT_GT(page->mouseworldx, 900);
    h->ReleaseStage({1270, 790});
    EXPECT_FALSE(page->mousedown);
    EXPECT_TRUE(page->Cart()->HasHandler(PointerType::Press));
    const double target = page->mouseworldx;
    h->MoveStage({10, 400});
    EXPECT_EQ(page->mouseworldx, target) << "moves after the release steer nothing";
    // A lost grab ends steering as a release does.
    PressCart();
    EXPECT_TRUE(page->mousedown);
    h->StageScene().Dispatcher().CancelGrab();
    EXPECT_FALSE(page->mousedown);
}

TEST_F(LetterGame, AfterTheReleaseTheCartGlidesOnLosingATenthOfItsSpeedEachFrame) {
    Open();
    PressCart();
    MoveToField(560);
    h->Advance(kFrameMs * 3);
    const QPointF p = OnPage(560, 500);
    h->Release(p.x(), p.y());
    double speed = page->deltax;
    double x = page->Cart()->X();
    ASSERT_GT(speed, 1);
    for (int i = 0; i < 30; ++i) {
        h->Advance(kFrameMs);
        EXPECT_NEAR(page->deltax, speed * 0.9, 1e-9);
        EXPECT_NEAR(page->Cart()->X(), x + page->deltax, 1e-9);
        speed = page->deltax;
        x = page->Cart()->X();
    }
}

TEST_F(LetterGame, AtAWallTheCartStopsDead) {
    const std::pair<double, double> cases[] = {{-300, 0}, {1200, 680}};
    for (const auto& [target, wall] : cases) {
        SCOPED_TRACE(target);
        Open();
        PressCart();
        MoveToField(target);
        ASSERT_TRUE(AdvanceUntil([&] { return page->Cart()->X() == wall; }, 3000));
        EXPECT_EQ(page->deltax, 0);
        h->Advance(kFrameMs);
        EXPECT_EQ(page->Cart()->X(), wall);
        EXPECT_EQ(page->deltax, 0);
        h->ReleaseStage(h->ToStage(OnPage(target, 500)));
        h->Advance(kFrameMs * 5);
        EXPECT_EQ(page->Cart()->X(), wall) << "no glide after a stop at the wall";
    }
}

TEST_F(LetterGame, TheWinningCatchEndsTheGameAndNothingCountsOrMovesAfterIt) {
    Open();
    PlayTo(14);
    PassForcedTick();
    const int col = CartColumn();
    // B, the last letter D, and A, an X, touch the cart on one frame: B, the newer, wins first.
    h->RandomSource().Queue({FrameDraw(kX), ColumnDraw(col), FrameDraw(4), ColumnDraw(col), ColumnDraw(col),
                             ColumnDraw(col), ColumnDraw(col), ColumnDraw(col), 0, 0.5, 0.5});
    const std::vector<Alphabet*> drops = TickDrops();
    ASSERT_GE(drops.size(), 2u);
    QPointer<Alphabet> a = drops[0];
    QPointer<Alphabet> b = drops[1];
    ASSERT_TRUE(AdvanceUntil([&] { return b.isNull(); }));
    EXPECT_TRUE(a.isNull()) << "the X touching on the same frame goes too";
    EXPECT_EQ(page->hits, 15);
    EXPECT_TRUE(page->gameended);
    EXPECT_EQ(SlotAlphas(), Lit(15));
    EXPECT_FALSE(page->Child("shown")->Visible()) << "shown on the next frame";

    h->Advance(kFrameMs);
    EXPECT_TRUE(page->Child("shown")->Visible());
    EXPECT_FALSE(page->Looping());
    std::vector<QPointF> where;
    for (const Alphabet* l : page->characterarray) where.push_back(l->pos());
    const double cartx = page->Cart()->X();

    // The next tick stops the timer; no letter comes after the win and nothing moves.
    const int drawn = h->RandomSource().Drawn();
    PressCart();
    MoveToField(0);
    h->Advance(2500);
    EXPECT_FALSE(page->TimerRunning());
    EXPECT_EQ(h->RandomSource().Drawn(), drawn);
    ASSERT_EQ(page->characterarray.size(), where.size());
    for (size_t i = 0; i < where.size(); ++i) EXPECT_EQ(page->characterarray[i]->pos(), where[i]);
    EXPECT_EQ(page->Cart()->X(), cartx);
    EXPECT_EQ(page->hits, 15);
    EXPECT_EQ(SlotAlphas(), Lit(15));
    h->ReleaseStage(h->ToStage(OnPage(0, 500)));

    h->TapClip("back");
    EXPECT_EQ(h->AddressText(), "/page01b?" + kQuery);
}

struct BackCase {
    const char* address;
    const char* back;
};

TEST_F(LetterGame, BackReturnsToTheHomeMenuWithTheLanguagesReadOnEntry) {
    const BackCase cases[] = {
        {"game1page?animate=false&language=french&season=fall&autocorrect=false&audio=english",
         "/page01b?animate=false&language=french&season=fall&autocorrect=false&audio=english"},
        {"game1page?month=4&audio=french&language=lebanese", "/page01b?month=4&audio=french&language=lebanese"},
        {"game1page?season=summer", "/page01b?season=summer"},
        {"game1page?", "/page01b?"},
    };
    for (const BackCase& c : cases) {
        Open(c.address);
        h->Advance(3000);
        h->TapClip("back");
        EXPECT_EQ(h->AddressText(), c.back);
        EXPECT_EQ(h->PageClass(), "Page01B");
    }
}

TEST_F(LetterGame, LeavingDuringPlayEndsEverythingAndComingBackStartsAfresh) {
    Begin();
    h->Address().Set("page01b?" + kQuery);
    h->TapClip("game");
    page = dynamic_cast<Game1Page*>(h->Root().CurrentPage());
    ASSERT_NE(page, nullptr);
    PlayTo(3);
    h->Advance(1000);
    ASSERT_FALSE(page->characterarray.empty());
    QPointer<Game1Page> old = page;
    h->TapClip("back");
    EXPECT_EQ(h->PageClass(), "Page01B");
    EXPECT_FALSE(old->Looping());
    EXPECT_FALSE(old->TimerRunning());
    const int drawn = h->RandomSource().Drawn();
    h->Advance(5000);
    EXPECT_EQ(h->RandomSource().Drawn(), drawn) << "no tick after leaving";
    EXPECT_TRUE(old.isNull()) << "nothing of the game keeps running, so it is gone";

    h->TapClip("game");
    page = dynamic_cast<Game1Page*>(h->Root().CurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->hits, 0);
    EXPECT_EQ(SlotAlphas(), Lit(0));
    EXPECT_TRUE(page->characterarray.empty());
    EXPECT_FALSE(page->Child("shown")->Visible());
    EXPECT_EQ(page->Cart()->X(), 340);
    EXPECT_TRUE(page->Looping());
    EXPECT_TRUE(page->TimerRunning());
}

TEST_F(LetterGame, LeavingWhileSteeringEndsTheScreenWideFollowing) {
    Open();
    PressCart();
    QPointer<Game1Page> old = page;
    ASSERT_TRUE(old->HasStageHandler(PointerType::Move));
    // The page is replaced while the finger is still down (as the reset dialog's yes does).
    h->Address().Set("page01b?" + kQuery);
    ASSERT_EQ(h->PageClass(), "Page01B");
    h->MoveStage({10, 10});
    h->ReleaseStage({10, 10});
    EXPECT_TRUE(old.isNull() || !h->StageScene().Dispatcher().HasStageHandler(old, PointerType::Move));
    h->Advance(100);
    EXPECT_TRUE(old.isNull());
}

TEST_F(LetterGame, TheDayChangeWatchLeavesTheGameAlone) {
    Open();
    h->Clock().Set(QDateTime(QDate(2026, 12, 26), QTime(23, 59, 30)));
    h->Advance(61000);
    EXPECT_EQ(h->PageClass(), "Game1Page");
    EXPECT_FALSE(h->Root().isopen);
}

}  // namespace
