#pragma once

#include "Alphabet.h"
#include "app/Page.h"

#include <array>
#include <vector>

class FrameTicker;
class Timer;

// The letter-catching game: letters fall down the playing field and the child steers the cart
// under them to catch the letters of PIMBLORATUSKEND in their order. Each right letter lights
// the next slot, each wrong one puts the last lit slot out again; the more slots are lit, the
// more often and the faster letters fall. Fifteen lit slots win. The back button returns to the
// home menu with the languages read on entry.
class Game1Page : public Page {
    Q_OBJECT
public:
    // The word's letters, as frames of the letter clips (a = 1), in their order.
    static constexpr int kWordLength = 15;
    static constexpr std::array<int, kWordLength> kSequence = {16, 9, 13, 2, 12, 15, 18, 1, 20, 21, 19, 11, 5, 14, 4};
    static constexpr int kLetters = 26;

    // The playing field, in its own design units: what lies outside is not drawn.
    static constexpr double kFieldWidth = 800;
    static constexpr double kFieldHeight = 542;
    static constexpr int kColumns = 20;
    static constexpr double kColumnWidth = 40;
    static constexpr double kDropY = -40;
    // A letter lower than this has left the field.
    static constexpr double kBottomY = 502;
    // How far above the drop line the second and the third letter of a tick may start.
    static constexpr double kSecondLetterRise = 160;
    static constexpr double kThirdLetterRise = 240;

    // Letters come three at a time below this many lit slots, two at a time from it on.
    static constexpr int kHitsForTwoLetters = 10;
    // The letter timer's period with no slot lit and its shortening per lit slot.
    static constexpr double kPeriodMs = 2000;
    static constexpr double kPeriodStepMs = 1700.0 / 14;
    // Fall speed: the base, its growth per lit slot, and a random part up to one unit.
    static constexpr double kBaseSpeed = 2;
    static constexpr double kSpeedPerHit = 0.2;
    // The cart covers this share of its distance to the pointer each frame, and loses this share
    // of its speed each frame once let go.
    static constexpr double kEasing = 10;
    // A second letter is drawn a column this many more times while it falls on the first's.
    static constexpr int kColumnRedraws = 4;
    static constexpr double kUnlit = 0.3;
    static constexpr double kLit = 1;

    explicit Game1Page(Services& services);
    void Initialize() override;
    // The day-change watch leaves the game alone and asks again a minute later.
    bool DefersDayChange() const override { return true; }

    void GoBack();
    void EndGame();
    void MouseDownCart(PointerEvent& event);
    void MoveCartWithMouse(PointerEvent& event);
    void StopMovingCart(PointerEvent& event);
    void TimerTick();
    void GameLoop();

    // The letter timer's period with this many lit slots, in ms.
    static int PeriodFor(int hits);
    // Ticks until the next forced letter, from one draw of the random source.
    static int SkipFrom(double random);
    // The slot of a letter of the word ("p0", "i1", ... "d14").
    static QString SlotName(int index);

    Clip* SlotAt(int index) const;
    Clip* Cart() const { return cartwheel_; }
    Clip* Field() const { return field_; }
    bool Looping() const;
    bool TimerRunning() const;
    int TimerPeriod() const;

    int hits = 0;
    std::array<int, kWordLength> sequence{};
    int skip = 0;
    bool toincrement = false;
    bool todecrement = false;
    bool gameended = false;
    bool mousedown = false;
    double mouseworldx = 0;
    double deltax = 0;
    std::vector<Alphabet*> characterarray;
    QString selectedlanguage;
    QString selectedaudio;

private:
    void StartTimer(int periodMs);
    // A press on the cart starts steering.
    void WireCart();
    void Judge(const Alphabet* letter);
    void Drop(int frame, int column, double y, double speed);
    void Remove(size_t index);
    double Draw();
    int DrawFrame();
    int DrawColumn();

    Clip* game_ = nullptr;
    Clip* field_ = nullptr;
    Clip* cartwheel_ = nullptr;
    FrameTicker* loop_ = nullptr;
    Timer* timer_ = nullptr;
};
