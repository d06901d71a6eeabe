#pragma once

#include "address/Address.h"
#include "app/Page.h"
#include "platform/Sound.h"

#include <QPointF>
#include <functional>
#include <vector>

class LanguageAudioWidget;

// The skeleton the question pages share: the child drags a tile from the tray into the answer
// slot and confirms, and the page hands the answer back to the day board in the address.
//
// A tile is a tray tile while a tile field of the page holds it (at home, picked up, or gliding
// home) and the slot tile while the slot-tile field holds it; the page tells them apart only by
// its fields. The answer code is -1 exactly when the slot is empty.
//
// A page states its tiles, their codes, home positions, frames and narration; what it does
// beyond the plain pattern it adds by overriding the hooks below and calling the base.
class QuestionPage : public LanguageHostPage {
    Q_OBJECT
public:
    // The drop test: a released tile drops when its centre is strictly nearer than this to the
    // slot's centre.
    static constexpr double kDropDistance = 40;
    static constexpr double kGlideSeconds = 0.3;
    // Confirm while no answer stands.
    static constexpr double kDisabledAlpha = 0.5;

    // When a tile's frame is set: on opening (in the tray, or made for a stored answer) and
    // after a display-language switch on the page.
    enum class TileMoment { TrayOnOpen, SlotOnOpen, AfterSwitch };

    void Initialize() override;
    void StopMouseInput() override;
    void ChangeToEnglish() override { ChangeLanguage(Language::CodeOf(LanguageId::English)); }
    void ChangeToFrench() override { ChangeLanguage(Language::CodeOf(LanguageId::French)); }
    void ChangeToArabic() override { ChangeLanguage(Language::CodeOf(LanguageId::Arabic)); }
    void ChangeToLebanese() override { ChangeLanguage(Language::CodeOf(LanguageId::Lebanese)); }
    void ChangeAudioToEnglish() override { selectedaudio = Language::CodeOf(LanguageId::English); }
    void ChangeAudioToFrench() override { selectedaudio = Language::CodeOf(LanguageId::French); }
    void ChangeAudioToArabic() override { selectedaudio = Language::CodeOf(LanguageId::Arabic); }
    void ChangeAudioToLebanese() override { selectedaudio = Language::CodeOf(LanguageId::Lebanese); }

    // Pick-up (press on a tile that has the handler) and release of the dragged tile.
    virtual void DigitMouseDown(Clip* tile);
    virtual void DigitMouseUp(Clip* tile);
    // Gives the pick-up back to every tray tile; a tile that has it keeps one.
    void ReAddEvents();
    void Confirm();
    void GoBack();
    void Clock();

    Clip* currentlydragged = nullptr;
    QString selectedlanguage;
    QString selectedaudio;

protected:
    // key: the address key the page answers, also the name of its slot child; offset: where a
    // tile in the slot stands, from the slot's top-left corner.
    QuestionPage(Services& services, const QString& className, QString key, QPointF offset);

    // The page's fields: its answer code and slot tile, and a tile field for each code, named
    // like the tile's instance name. The tile becomes a child of the page, on top.
    void BindAnswer(int& code, Clip*& slotTile);
    void AddTrayTile(int code, const QString& name, Clip*& field, Clip* tile);

    // What every page states.
    virtual Clip* NewTile(int code) const = 0;
    virtual QPointF HomePosition(int code, const QString& language) const = 0;
    virtual Sound Narration(int code, const QString& audio) const = 0;
    // Shows the frame the page gives its tile for the display language at that moment.
    virtual void FrameTile(Clip* tile, int code, TileMoment moment) = 0;
    virtual void CreateSounds() = 0;

    // Hooks with the plain pattern as their default.
    // Whether the tray is laid out again when the display language changes.
    virtual bool HomesFollowLanguage() const { return true; }
    // Shows the background layer of the season named in the address.
    virtual void ShowSeason(const QString& season);
    // A display-language switch on the page: frames, and the tray laid out again.
    virtual void ChangeLanguage(const QString& language);
    // The glide home of a tile that a release sends back (a miss, a displaced tile, a refused one).
    virtual void ReturnHome(Clip* tile, int code, std::function<void()> done = {});
    // After a drop into the slot, with the released tile already on its way there.
    virtual void AfterDrop(Clip* /*tile*/, int /*code*/, bool /*fromTray*/) {}
    // Confirm's pairs: answered keys (replaced, or appended when absent) and keys that are only
    // replaced where they stand.
    virtual KeyValues AnswerKeys() const;
    virtual KeyValues ReplacedKeys() const { return {}; }

    // For the pages.
    Clip* Slot() const { return Child(key_); }
    QPointF SlotPlace() const;
    // The code of a tray tile; false for any other clip.
    bool TrayCode(const Clip* tile, int& code) const;
    // Holding a tile: a tray field again, or the slot; the tile takes the field's name.
    void HoldInTray(int code, Clip* tile);
    void HoldInSlot(Clip* tile, int code);
    // No tile in the slot any more; Confirm turns off.
    void EmptySlot();
    void SetConfirm(bool enabled);
    void SetPickUp(Clip* tile, bool on);
    // Cancels the clip's running animations and glides it to the place in 0.3 s.
    static void Glide(Clip* clip, QPointF to, std::function<void()> done = {});
    // Aims a glide still under way at a new place, keeping its end time and completion; false
    // when none runs.
    static bool ReAim(Clip* clip, QPointF to);
    QString Parameter(const QString& key) const;

private:
    struct TrayTile {
        int code;
        QString name;
        Clip** field;
    };

    void ShowLanguageFrames(const QString& language);
    Clip** FieldOf(int code) const;
    void Leave(const QString& route, const KeyValues& answer, const KeyValues& replaced);
    LanguageAudioWidget* Widget() const;

    QString key_;
    QPointF offset_;
    int* code_ = nullptr;
    Clip** slotTile_ = nullptr;
    std::vector<TrayTile> tray_;
};
