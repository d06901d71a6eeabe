/*
 * Checks the rules that question pages inherit from QuestionPage, on a small page with three tiles
 * and zero, one or two answer slots. Open adds a route for each slot count, starts the harness and
 * sets the address, so the page is built by the router in the normal way. A code from 0 to 2 names
 * a tile, its home and the answer it gives, and -1 stands for no answer. The tests then drag tiles
 * between tray and slots and follow the tile pointers, Confirm and the address.
 */
#include "Harness.h"
#include "app/AppRoot.h"
#include "routes/RouteTable.h"
#include "pages/board/DayRecord.h"
#include "pages/questions/common/QuestionPage.h"

#include <QLineF>
#include <gtest/gtest.h>

namespace {

// A question page on the today page's art with three weekday tiles and the slotCount a test asks for:
// none, the art's "today" slot, or that one and a second slot "tomorrow" made in code.
class PlainQuestionPage : public QuestionPage {
public:
    // The art's name is passed to the base, so the clips of the today page, its slot art included,
    // are there even when no slot is declared.
    PlainQuestionPage(Services& s, int slotCount) : QuestionPage(s, QStringLiteral("ChooseTodayPage")) {
        // The order of the AddAnswerSlot calls gives the slots their index: today is 0 and
        // tomorrow is 1.
        if (slotCount >= 1) AddAnswerSlot(QStringLiteral("today"), kOffset);
        if (slotCount >= 2) {
            // The clip gets its name and becomes a child before AddAnswerSlot, which is handed
            // nothing but the name.
            auto* second = new Clip(s.assets, QStringLiteral("WeekDayEmpty"));
            second->SetName(QStringLiteral("tomorrow"));
            second->SetPosition(kSecondSlot.x(), kSecondSlot.y());
            AddChild(second);
            AddAnswerSlot(QStringLiteral("tomorrow"), kOffset);
        }
        for (int code = 0; code < 3; ++code)
            AddTrayTile(code, QStringLiteral("tile%1").arg(code), NewTile(code));
    }

    // Added to a slot's position to place a tile in it: in the second slot a tile rests at (695,
    // 559).
    static constexpr QPointF kOffset{-5, -1};
    static constexpr QPointF kSecondSlot{700, 560};
    // Indexed by tile code without a range check, so codes must stay within 0 to 2.
    static constexpr std::array<QPointF, 3> kHomes{{{60, 150}, {60, 330}, {60, 510}}};

protected:
    Clip* NewTile(int code) const override { return new Clip(services_.assets, DayRecord::WeekdayTile(code)); }
    QPointF HomePosition(int code, const QString&) const override { return kHomes[size_t(code)]; }
    // An empty sound and the empty overrides below keep speech, frames and effects out of these
    // tests.
    Sound Narration(int, const QString&) const override { return {}; }
    void FrameTile(Clip*, int, TileMoment) override {}
    void CreateSounds() override {}
};

const char* kQuery = "language=english&audio=english&autocorrect=false";

class QuestionPagePattern : public ::testing::Test {
protected:
    void Open(int slotCount, const QString& extra = {}) {
        // A copy of the program's routes with three more, so Confirm can still lead to page02. The
        // routes are set before the address that needs them.
        std::vector<Route> routes = RouteTable();
        for (int n = 0; n <= 2; ++n)
            routes.push_back({QStringLiteral("plain%1").arg(n), [n](Services& s) -> Page* { return new PlainQuestionPage(s, n); }});
        h.Root().SetRoutes(routes);
        h.Start();
        // extra is put straight behind the query and so has to begin with an ampersand.
        h.Address().Set(QStringLiteral("plain%1?%2%3").arg(slotCount).arg(QLatin1String(kQuery), extra));
        page = dynamic_cast<PlainQuestionPage*>(h.Root().CurrentPage());
        ASSERT_NE(page, nullptr);
        h.Advance(50);
    }
    void DragCentreTo(Clip* tile, QPointF centre) {
        const QPointF from = tile->Centre();
        h.Press(from.x(), from.y());
        h.Move((from.x() + centre.x()) / 2, (from.y() + centre.y()) / 2);
        h.Release(centre.x(), centre.y());
        // Outlasts the glide to the slot or home, so that callers can check the final position.
        h.Advance(400);
    }
    QPointF SlotCentre(const char* key) const { return page->Child(QLatin1String(key))->Centre(); }
    bool At(const Clip* tile, QPointF place) const { return QLineF(tile->pos(), place).length() < 0.01; }
    double ConfirmAlpha() const { return page->Child(QStringLiteral("confirm"))->Alpha(); }

    Harness h;
    PlainQuestionPage* page = nullptr;
};

TEST_F(QuestionPagePattern, APageWithoutASlotSaysSoAndItsTilesStillGoHome) {
    // Static because the handler is a plain function and its lambda can capture nothing. It is
    // cleared because it would keep its messages if the test ran again in the same process.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtCriticalMsg) messages << m;
    });
    Open(0);
    // Put back before the first assertion, so a failed ASSERT cannot leave the test's handler
    // installed.
    qInstallMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("declares no answer slot")) << messages[0].toStdString();

    // A release where a slot's art stands finds no slot: the tile goes home, nothing is answered.
    Clip* tile = page->TrayTile(0);
    // The art still contains the today clip, which gives a point to aim at although no slot was
    // declared there.
    DragCentreTo(tile, SlotCentre("today"));
    EXPECT_TRUE(At(tile, PlainQuestionPage::kHomes[0]));
    EXPECT_EQ(page->TrayTile(0), tile);
    EXPECT_EQ(page->SlotTile(), nullptr);
    EXPECT_EQ(page->AnswerCode(), -1);
    EXPECT_DOUBLE_EQ(ConfirmAlpha(), QuestionPage::kDisabledAlpha);
    // A dim Confirm must also do nothing, so the address is compared before and after the tap.
    const QString before = h.AddressText();
    h.TapClip(QStringLiteral("confirm"));
    EXPECT_EQ(h.AddressText().toStdString(), before.toStdString());
}

TEST_F(QuestionPagePattern, TwoSlotsMakeAnAnswerOnlyWhenBothHoldATile) {
    Open(2);
    Clip* first = page->TrayTile(0);
    Clip* second = page->TrayTile(1);
    DragCentreTo(first, SlotCentre("today"));
    EXPECT_EQ(page->SlotTile(0), first);
    EXPECT_EQ(page->AnswerCode(0), 0);
    // Once in a slot the tile is no longer a tray tile, and its code can be looked up only through
    // the slot.
    EXPECT_EQ(page->TrayTile(0), nullptr);
    EXPECT_DOUBLE_EQ(ConfirmAlpha(), QuestionPage::kDisabledAlpha) << "one slot of two is no answer";

    DragCentreTo(second, SlotCentre("tomorrow"));
    EXPECT_TRUE(At(second, PlainQuestionPage::kSecondSlot + PlainQuestionPage::kOffset));
    EXPECT_EQ(page->AnswerCode(1), 1);
    EXPECT_DOUBLE_EQ(ConfirmAlpha(), 1);

    h.TapClip(QStringLiteral("confirm"));
    // Each slot adds its own key with its tile's code, in the order in which the slots were
    // declared.
    EXPECT_EQ(h.AddressText().toStdString(), "/page02?" + std::string(kQuery) + "&today=0&tomorrow=1");
}

TEST_F(QuestionPagePattern, ASlotTileMovedToTheOtherSlotDisplacesItsTileAndEmptiesItsOwn) {
    Open(2);
    Clip* first = page->TrayTile(0);
    Clip* second = page->TrayTile(1);
    DragCentreTo(first, SlotCentre("today"));
    DragCentreTo(second, SlotCentre("tomorrow"));

    // The first tile goes from slot 0 to slot 1. The second tile, displaced there, goes back to
    // its home at (60, 330), and slot 0 is left empty, so Confirm goes dim again.
    DragCentreTo(first, SlotCentre("tomorrow"));
    EXPECT_EQ(page->SlotTile(1), first);
    EXPECT_EQ(page->AnswerCode(1), 0);
    EXPECT_EQ(page->SlotTile(0), nullptr);
    EXPECT_EQ(page->AnswerCode(0), -1);
    EXPECT_EQ(page->TrayTile(1), second);
    EXPECT_TRUE(At(second, PlainQuestionPage::kHomes[1]));
    EXPECT_DOUBLE_EQ(ConfirmAlpha(), QuestionPage::kDisabledAlpha);
}

TEST_F(QuestionPagePattern, StoredAnswersStandInTheirSlotsAndTheirTrayTilesGo) {
    Open(2, QStringLiteral("&today=2&tomorrow=0"));
    ASSERT_NE(page->SlotTile(0), nullptr);
    ASSERT_NE(page->SlotTile(1), nullptr);
    // The name of a tile in a slot is "old" and the slot's key, which is how the page's other
    // users find it.
    EXPECT_EQ(page->SlotTile(0)->Name(), "oldtoday");
    EXPECT_EQ(page->SlotTile(1)->Name(), "oldtomorrow");
    EXPECT_EQ(page->TrayTile(2), nullptr);
    EXPECT_EQ(page->TrayTile(0), nullptr);
    EXPECT_NE(page->TrayTile(1), nullptr);
    EXPECT_DOUBLE_EQ(ConfirmAlpha(), 1);
    int tiles = 0;
    // Two tiles in slots and one in the tray make 3. A tray tile left behind for a stored answer
    // would raise the count.
    for (Clip* c : page->ChildClips()) tiles += c->ClassName() == DayRecord::WeekdayTile(0) || c->ClassName() == DayRecord::WeekdayTile(1) || c->ClassName() == DayRecord::WeekdayTile(2);
    EXPECT_EQ(tiles, 3) << "each code's tile exists once";
}

}  // namespace
