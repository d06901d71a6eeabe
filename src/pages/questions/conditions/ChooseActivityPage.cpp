#include "ChooseActivityPage.h"

#include "pages/board/DayRecord.h"
#include "platform/Timer.h"
#include "platform/Tweener.h"

namespace {

constexpr QPointF kOffset(-7, -2);
constexpr int kUnlockMs = 500;

// The places of a group: a top row of three and a bottom row of two; group 4 has one row of two.
constexpr QPointF kTopLeft(198.05, 337.75), kTopMiddle(420.05, 337.75), kTopRight(640.25, 337.75);
constexpr QPointF kBottomLeft(316, 508.5), kBottomRight(537.3, 508.5);
constexpr QPointF kPairLeft(315.65, 392.9), kPairRight(538.65, 392.9);

// By ActivityCode.
constexpr std::array<CaptionedTile, 22> kTiles = {{
    {0, "Adha", "adha", "adhatext", kBottomRight, {"FR_Adha", "EN_Adha", "AR_Adha", "LB_Adha"}},
    {1, "Birthday", "birthday", "birthdaytext", kTopMiddle, {"FR_Birthday", "EN_Birthday", "AR_Mawlid", "LB_Birthday"}},
    {2, "Christmas", "christmas", "christmastext", kTopRight,
     {"FR_Christmas", "EN_Christmas", "AR_Christmas", "LB_Christmas"}},
    {3, "Easter", "easter", "eastertext", kTopLeft, {"FR_Easter", "EN_Easter", "AR_Fosh", "LB_Easter"}},
    {4, "FatherDay", "fatherday", "fatherdaytext", kBottomLeft,
     {"FR_Fatherday", "EN_Fatherday", "AR_Father", "LB_Fatherday"}},
    {5, "Fitr", "fitr", "fitrtext", kTopLeft, {"FR_Fitr", "EN_Fitr", "AR_Fitr", "LB_Fitr"}},
    {6, "Halloween", "halloween", "halloweentext", kTopMiddle,
     {"FR_Halloween", "EN_Halloween", "AR_Halloween", "LB_Halloween"}},
    {7, "MothersDay", "motherday", "motherdaytext", kTopRight, {"FR_Motherday", "EN_Motherday", "AR_Oum", "LB_Motherday"}},
    {8, "Music", "music", "musictext", kBottomLeft, {"FR_Musicday", "EN_Musicday", "AR_Music", "LB_Musicday"}},
    {9, "NewYear", "newyear", "newyeartext", kBottomRight, {"FR_Newyear", "EN_Newyear", "AR_NewYear", "LB_Newyear"}},
    {10, "Ramadan", "ramadan", "ramadantext", kTopLeft, {"FR_Ramadan", "EN_Ramadan", "AR_Ramadan", "LB_Ramadan"}},
    {11, "School", "school", "schooltext", kTopMiddle,
     {"FR_Backtoschool", "EN_Backtoschool", "AR_School", "LB_Backtoschool"}},
    {12, "MySnow", "snow", "snowtext", kTopRight,
     {"FR_Wintervacation", "EN_Wintervacation", "AR_Winterbreak", "LB_Wintervacation"}},
    {13, "MySummer", "summer", "summertext", kBottomLeft,
     {"FR_Summervacation", "EN_Summervacation", "AR_Summervacation", "LB_Summervacation"}},
    {14, "Thanksgiving", "thanksgiving", "thanksgivingtext", kBottomRight,
     {"FR_Thanksgiving", "EN_Thanksgiving", "AR_Thanks", "LB_Thanksgiving"}},
    {15, "TreeDay", "treeday", "treedaytext", kPairLeft, {"FR_Treeday", "EN_Treeday", "AR_Tree", "LB_Treeday"}},
    {16, "Valentine", "valentine", "valentinetext", kPairRight, {"FR_Valentine", "EN_Valentine", "AR_Love", "LB_Valentine"}},
    {17, "National", "national", "nationaltext", kTopLeft,
     {"FR_Nationalday", "EN_Nationalday", "AR_National", "LB_Nationalday"}},
    {18, "Labor", "labor", "labortext", kTopMiddle, {"FR_Laborday", "EN_Laborday", "AR_Amal", "LB_Laborday"}},
    {19, "Palm", "palm", "palmtext", kTopRight, {"FR_Palm", "EN_Palm", "AR_Sha3nin", "LB_Palm"}},
    {20, "Prophet", "prophet", "prophettext", kBottomLeft, {"FR_Prophet", "EN_Prophet", "AR_Nabawi", "LB_Prophet"}},
    {21, "Teacher", "teacher", "teachertext", kBottomRight, {"FR_Teacher", "EN_Teacher", "AR_Moualim", "LB_Teacher"}},
}};

// The group of each code; the numbers do not follow the codes (15 and 16 are group 4).
constexpr std::array<int, 22> kGroupOf = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 4, 4, 3, 3, 3, 3, 3};

}  // namespace

ChooseActivityPage::ChooseActivityPage(Services& services)
    : CaptionedQuestionPage(services, QStringLiteral("ChooseActivityPage"), QStringLiteral("activity"),
                            QStringLiteral("activity"), kOffset, kTiles, kTileScale),
      unlock_(new Timer(this, kUnlockMs, 1)) {
    unlock_->OnComplete([this] { ReAddEvents(); });
}

int ChooseActivityPage::GroupOf(int code) { return code >= 0 && code < int(kGroupOf.size()) ? kGroupOf[size_t(code)] : -1; }

void ChooseActivityPage::Initialize() {
    pageindex = 0;
    CaptionedQuestionPage::Initialize();
    // A stored answer opens its own group.
    if (SlotTile()) pageindex = GroupOf(AnswerCode());
    for (const CaptionedTile& t : Tiles()) {
        const bool shown = GroupOf(t.code) == pageindex;
        if (Clip* tile = TrayTile(t.code)) tile->SetVisible(shown);
        if (Clip* caption = Caption(t.code)) caption->SetVisible(shown);
    }
    WireArrows(selectedlanguage);
}

void ChooseActivityPage::FrameTile(Clip* tile, int code, TileMoment moment) {
    // Only National has pictures by language, set once, when the page is built.
    if (code == kNationalCode && moment != TileMoment::AfterSwitch) tile->ShowFrame(DayRecord::NationalFrame(selectedlanguage));
}

void ChooseActivityPage::ChangeLanguage(const QString& language) {
    CaptionedQuestionPage::ChangeLanguage(language);
    WireArrows(language);
}

void ChooseActivityPage::WireArrows(const QString& language) {
    WirePagingArrows(language, [this] { ArrowRightPressed(); }, [this] { ArrowLeftPressed(); });
}

void ChooseActivityPage::ArrowRightPressed() { ChangeGroup((pageindex + 1) % kGroups); }
void ChooseActivityPage::ArrowLeftPressed() { ChangeGroup((pageindex + kGroups - 1) % kGroups); }

void ChooseActivityPage::ChangeGroup(int target) {
    LockTray();
    auto fadeOut = [](Clip* clip, std::function<void()> done) {
        Tweener::KillTweensOf(clip);
        Tweener::To(clip, Tweener::Property::Alpha, 0, kGroupFadeSeconds, std::move(done));
    };
    auto fadeIn = [](Clip* clip) {
        clip->SetVisible(true);
        clip->SetAlpha(0);
        Tweener::KillTweensOf(clip);
        Tweener::To(clip, Tweener::Property::Alpha, 1, kGroupFadeSeconds);
    };
    for (const CaptionedTile& t : Tiles()) {
        if (GroupOf(t.code) != pageindex) continue;
        if (Clip* tile = TrayTile(t.code)) {
            QPointer<Clip> out(tile);
            fadeOut(tile, [this, out] {
                if (out) HideAtRest(out);
            });
        }
        if (Clip* caption = Caption(t.code)) {
            QPointer<Clip> out(caption);
            fadeOut(caption, [out] {
                if (out) out->SetVisible(false);
            });
        }
    }
    pageindex = target;
    for (const CaptionedTile& t : Tiles()) {
        if (GroupOf(t.code) != target) continue;
        if (Clip* tile = TrayTile(t.code)) fadeIn(tile);
        if (Clip* caption = Caption(t.code)) fadeIn(caption);
    }
    // The caption of the tile in the slot is never seen; only the tile's return home brings it back.
    if (SlotTile()) {
        if (Clip* caption = Caption(AnswerCode())) {
            Tweener::KillTweensOf(caption);
            caption->SetAlpha(0);
            caption->SetVisible(GroupOf(AnswerCode()) == target);
        }
    }
    // A later change restarts it, so only the last change opens the tray.
    unlock_->Start();
}

void ChooseActivityPage::HideAtRest(Clip* tile) {
    if (tile == currentlydragged) {
        DigitMouseUp(tile);
        return;
    }
    tile->SetVisible(false);
}

void ChooseActivityPage::DigitMouseDown(Clip* tile) {
    // A tray tile of a group that is not shown is on its way out of sight: it cannot be held.
    int code = -1;
    if (TrayCode(tile, code) && GroupOf(code) != pageindex) return;
    CaptionedQuestionPage::DigitMouseDown(tile);
}

void ChooseActivityPage::ReturnHome(Clip* tile, int code, std::function<void()> done) {
    // A tile going home to a group that is not shown fades out on the way and ends hidden; the
    // target is read from the group shown as its glide starts.
    const bool shown = GroupOf(code) == pageindex;
    QPointer<Clip> returning(tile);
    CaptionedQuestionPage::ReturnHome(tile, code, [this, returning, shown, done = std::move(done)] {
        if (returning && !shown) HideAtRest(returning);
        if (done) done();
    });
    tile->SetVisible(true);
    Tweener::To(tile, Tweener::Property::Alpha, shown ? 1 : 0, kGlideSeconds);
}

void ChooseActivityPage::AfterDrop(Clip* tile, int code, bool fromTray) {
    CaptionedQuestionPage::AfterDrop(tile, code, fromTray);
    // A drop moves the tile only; one caught mid-fade would otherwise stand half seen in the slot.
    tile->SetVisible(true);
    tile->SetAlpha(1);
}

void ChooseActivityPage::StopMouseInput() {
    int code = -1;
    Clip* held = currentlydragged;
    const bool fromTray = held && TrayCode(held, code);
    CaptionedQuestionPage::StopMouseInput();
    // Its glide back may have cut a fade short: a tray tile of the shown group ends fully seen.
    if (fromTray && GroupOf(code) == pageindex && held->Alpha() < 1)
        Tweener::To(held, Tweener::Property::Alpha, 1, kGlideSeconds);
}
