/*
 * Builds a question page from a table of tiles: the rows supply art, homes, captions and
 * narration, while the base class runs the dragging and the answer. A caption's opacity follows
 * its tile, going to 0 when the tile is picked up from the tray and to 1 when it is sent home. The
 * overrides add this caption and sound work around the base call.
 */
#include "CaptionedQuestionPage.h"

#include "platform/Tweener.h"

// The span only views the caller's table, so that table must outlive the page.
CaptionedQuestionPage::CaptionedQuestionPage(Services& services, const QString& className, const QString& key,
                                             const QString& slot, QPointF offset, std::span<const CaptionedTile> tiles,
                                             double tileScale)
    : QuestionPage(services, className), tiles_(tiles), tileScale_(tileScale) {
    AddAnswerSlot(key, offset, slot);
    // During construction NewTile resolves to the version in this class, even if a subclass
    // overrides it.
    for (const CaptionedTile& t : tiles_) AddTrayTile(t.code, QString::fromLatin1(t.field), NewTile(t.code));
}

const CaptionedTile* CaptionedQuestionPage::Row(int code) const {
    for (const CaptionedTile& t : tiles_)
        if (t.code == code) return &t;
    return nullptr;
}

Clip* CaptionedQuestionPage::Caption(int code) const {
    const CaptionedTile* row = Row(code);
    return row ? Child(QString::fromLatin1(row->caption)) : nullptr;
}

Clip* CaptionedQuestionPage::NewTile(int code) const {
    const CaptionedTile* row = Row(code);
    auto* tile = new Clip(services_.assets, row ? QString::fromLatin1(row->tileClass) : QString());
    tile->SetScale(tileScale_);
    return tile;
}

QPointF CaptionedQuestionPage::HomePosition(int code, const QString& /*language*/) const {
    const CaptionedTile* row = Row(code);
    return row ? row->home : QPointF();
}

Sound CaptionedQuestionPage::Narration(int code, const QString& audio) const {
    const Language* l = Language::Find(audio);
    // Codes need not equal row positions, so the row is searched for. An unknown code or language
    // gives an empty Sound.
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].code == code && l) return narration_[i][l->Index()];
    return {};
}

void CaptionedQuestionPage::CreateSounds() {
    un_droplet = Sound(services_.sound, QStringLiteral("UN_Droplet"));
    narration_.assign(tiles_.size(), {});
    for (size_t i = 0; i < tiles_.size(); ++i)
        for (const Language& l : kLanguages)
            narration_[i][l.Index()] = Sound(services_.sound, QString::fromLatin1(tiles_[i].narration[l.Index()]));
}

void CaptionedQuestionPage::Initialize() {
    QuestionPage::Initialize();
    ShowCaptionFrames(selectedlanguage);
    // The stored answer's caption stays in its place, transparent; every other one shows.
    if (SlotTile())
        if (Clip* caption = Caption(AnswerCode())) caption->SetAlpha(0);
}

void CaptionedQuestionPage::ShowCaptionFrames(const QString& language) {
    const int frame = Language::FrameOf(language);
    // Frame 0 means no usable language; the captions keep the frame they have.
    if (frame == 0) return;
    for (const CaptionedTile& t : tiles_)
        if (Clip* caption = Caption(t.code)) caption->ShowFrame(frame);
}

void CaptionedQuestionPage::ChangeLanguage(const QString& language) {
    QuestionPage::ChangeLanguage(language);
    ShowCaptionFrames(language);
}

void CaptionedQuestionPage::FadeCaption(int code, double to) {
    Clip* caption = Caption(code);
    if (!caption) return;
    // A tile picked up and sent home within 0.5 s would otherwise have fades to 0 and to 1 running
    // together.
    Tweener::KillTweensOf(caption);
    Tweener::To(caption, Tweener::Property::Alpha, to, kCaptionFadeSeconds);
}

void CaptionedQuestionPage::DigitMouseDown(Clip* tile) {
    int code = -1;
    // A tile taken from the slot is no tray tile, so its caption is left as it is.
    const bool fromTray = TrayCode(tile, code);
    if (fromTray) FadeCaption(code, 0);
    QuestionPage::DigitMouseDown(tile);
}

void CaptionedQuestionPage::ReturnHome(Clip* tile, int code, std::function<void()> done) {
    FadeCaption(code, 1);
    QuestionPage::ReturnHome(tile, code, std::move(done));
}

void CaptionedQuestionPage::AfterDrop(Clip* /*tile*/, int /*code*/, bool /*fromTray*/) { un_droplet.Play(kDropVolume); }

void CaptionedQuestionPage::StopMouseInput() {
    int code = -1;
    // Undoes the fade that the pick-up from the tray began.
    if (currentlydragged && TrayCode(currentlydragged, code)) FadeCaption(code, 1);
    QuestionPage::StopMouseInput();
}
