#pragma once

#include "address/Address.h"
#include "app/Page.h"
#include "platform/Sound.h"

#include <QPointF>
#include <QPointer>
#include <functional>
#include <vector>

class LanguageAudioWidget;

// The skeleton the question pages share: the child drags a tile from the tray into the answer
// slot and confirms, and the page hands the answer back to the day board in the address.
//
// The page owns its answer slots (one or two, each with its address key, its tile and its code)
// and its tray, a tile for each code. A tile is a tray tile while the tray holds it under its code
// (at home, picked up, or gliding home) and a slot tile while a slot holds it; the page tells them
// apart only by what it holds. A slot's code is -1 exactly when the slot is empty.
//
// A page declares its slots and tiles in its constructor and states their codes, home positions,
// frames and narration; what it does beyond the plain pattern it adds by overriding the hooks
// below and calling the base. A page that declares no slot says so loudly when it opens and then
// shows its tiles without a slot to drop them in.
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
    // Leaves with the answer; does nothing while a shown slot is empty, so no key is ever
    // written as -1.
    void Confirm();
    void GoBack();
    void Clock();

    // The tray's tile of a code; none while that code's tile stands in a slot.
    Clip* TrayTile(int code) const;
    // A slot's tile and code (-1 while empty), slots in the order they were declared.
    Clip* SlotTile(size_t slot = 0) const;
    int AnswerCode(size_t slot = 0) const;
    size_t SlotCount() const { return slots_.size(); }
    // The codes of the tray, in the order the tiles were added.
    std::vector<int> TrayCodes() const;
    // Whether the tray always holds a tile of every code, also of the answers in the slots.
    bool EndlessSupply() const { return TrayKeepsStoredTiles(); }

    Clip* currentlydragged = nullptr;
    QString selectedlanguage;
    QString selectedaudio;

protected:
    QuestionPage(Services& services, const QString& className);

    // key: the address key a slot answers, also the name of its slot child unless a name is
    // given; offset: where a tile in the slot stands, from the slot's top-left corner. The slot's
    // tile is named "old" and the slot's name. A release is tested against the slots in the
    // order they are declared.
    void AddAnswerSlot(const QString& key, QPointF offset, const QString& name = {});
    // A tray tile, named like its instance name; it becomes a child of the page, on top.
    void AddTrayTile(int code, const QString& name, Clip* tile);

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
    // A slot's tile that a drop pushes out: by default it goes back to the tray and home.
    virtual void Displace(Clip* tile, int code);
    // A slot's tile released away from every slot, its slot already empty: by default it goes
    // back to the tray and home, and the tray opens again when it has arrived.
    virtual void LetGoFromSlot(Clip* tile, int code);
    // Whether the tray opens again at once after a drop (the default) or only later, by the page.
    virtual bool TrayOpensAtDrop() const { return true; }
    // The end of a dropped tile's glide into its slot.
    virtual void ArrivedInSlot(Clip* /*tile*/, bool /*fromTray*/) {}
    // Whether the tray keeps its own tile of a stored answer (by default that tile goes, so the
    // code's tile exists once, in the slot).
    virtual bool TrayKeepsStoredTiles() const { return false; }
    // Confirm's pairs: answered keys (replaced, or appended when absent) and keys that are only
    // replaced where they stand.
    virtual KeyValues AnswerKeys() const;
    virtual KeyValues ReplacedKeys() const { return {}; }
    // The code a stored answer's text reads as.
    virtual int StoredCode(const QString& value) const { return Address::ReadCode(value); }

    // For the pages.
    Clip* Slot(size_t slot = 0) const;
    QPointF SlotPlace(size_t slot = 0) const;
    // The code of a tray tile; false for any other clip.
    bool TrayCode(const Clip* tile, int& code) const;
    // The slot a tile stands in (or glides to), or -1.
    int SlotOf(const Clip* tile) const;
    // The first shown slot whose centre lies nearer than the drop distance to the tile's, or -1.
    int SlotNear(const Clip* tile) const;
    // Holding a tile: the tray again, under the code's name, or a slot, as "old" + its key.
    void HoldInTray(int code, Clip* tile);
    void HoldInSlot(size_t slot, Clip* tile, int code);
    // No tile in the slot any more; Confirm turns off.
    void EmptySlot(size_t slot = 0);
    // Whether every shown slot holds a tile.
    bool AnswerComplete() const;
    // Every tray tile loses its pick-up until ReAddEvents.
    void LockTray();
    void SetConfirm(bool enabled);
    // Wires the paging arrows (arrowright, arrowleft) by the display language: the right arrow
    // runs next and the left one previous, the other way round for a right-to-left language;
    // another language leaves both dead until a switch names one.
    void WirePagingArrows(const QString& language, std::function<void()> next, std::function<void()> previous);
    void SetPickUp(Clip* tile, bool on);
    // Cancels the clip's running animations and glides it to the place in 0.3 s.
    static void Glide(Clip* clip, QPointF to, std::function<void()> done = {});
    // Aims a glide still under way at a new place, keeping its end time and completion; false
    // when none runs.
    static bool ReAim(Clip* clip, QPointF to);
    QString Parameter(const QString& key) const;
    // The language number tiles are drawn in: the display language, or English for a value that
    // is none of the four, so that no tile shows another tile's number.
    QString TileLanguage() const;

private:
    struct AnswerSlot {
        QString key;
        QString name;
        QPointF offset;
        int code = -1;
        QPointer<Clip> tile;
    };
    struct TrayEntry {
        int code;
        QString name;
        QPointer<Clip> tile;
    };

    void ShowLanguageFrames(const QString& language);
    TrayEntry* EntryOf(int code);
    const TrayEntry* EntryOf(int code) const;
    void Leave(const QString& route, const KeyValues& answer, const KeyValues& replaced);
    LanguageAudioWidget* Widget() const;

    std::vector<AnswerSlot> slots_;
    std::vector<TrayEntry> tray_;
};
