#include "Game1Page.h"

#include "address/Address.h"
#include "platform/AddressStore.h"
#include "platform/AssetLibrary.h"
#include "platform/FrameTicker.h"
#include "platform/Random.h"
#include "platform/Timer.h"

#include <algorithm>
#include <cmath>

namespace {

// A skip of at least this many ticks; a draw gives 0 to 4 before the floor.
constexpr int kSkipSpread = 5;
constexpr int kMinSkip = 2;

}  // namespace

Game1Page::Game1Page(Services& services) : Page(services, QStringLiteral("Game1Page")) {
    game_ = Child(QStringLiteral("game"));
    field_ = game_ ? game_->Child(QStringLiteral("field")) : nullptr;
    cartwheel_ = field_ ? field_->Child(QStringLiteral("cartwheel")) : nullptr;
    // The whole cart takes the press, whichever of its parts is under the finger.
    if (cartwheel_) cartwheel_->SetMouseChildren(false);
}

int Game1Page::PeriodFor(int hits) { return int(std::lround(kPeriodMs - kPeriodStepMs * hits)); }

int Game1Page::SkipFrom(double random) { return std::max(int(random * kSkipSpread), kMinSkip); }

QString Game1Page::SlotName(int index) {
    return QChar(char16_t(u'a' + kSequence[size_t(index)] - 1)) + QString::number(index);
}

Clip* Game1Page::SlotAt(int index) const { return game_ ? game_->Child(SlotName(index)) : nullptr; }

bool Game1Page::Looping() const { return loop_ && loop_->Running(); }
bool Game1Page::TimerRunning() const { return timer_ && timer_->Running(); }
int Game1Page::TimerPeriod() const { return timer_ ? timer_->Period() : 0; }

double Game1Page::Draw() { return services_.random.Next(); }
int Game1Page::DrawFrame() { return 1 + int(Draw() * kLetters); }
int Game1Page::DrawColumn() { return int(Draw() * kColumns); }

void Game1Page::Initialize() {
    AddressStore& address = services_.address;
    selectedlanguage = address.Parameter(QStringLiteral("language"));
    selectedaudio = address.Parameter(QStringLiteral("audio"));
    if (Clip* back = Child(QStringLiteral("back")))
        back->SetHandler(PointerType::Tap, [this](PointerEvent&) { GoBack(); });

    gameended = false;
    toincrement = false;
    todecrement = false;
    skip = SkipFrom(Draw());
    hits = 0;
    deltax = 0;
    sequence = kSequence;

    loop_ = new FrameTicker(this, [this] { GameLoop(); });
    loop_->Start();
    WireCart();

    if (Clip* shown = Child(QStringLiteral("shown"))) shown->SetVisible(false);
    for (int i = 0; i < kWordLength; ++i) {
        if (Clip* slot = SlotAt(i)) {
            slot->ShowFrame(sequence[size_t(i)]);
            slot->SetAlpha(kUnlit);
        }
    }
    characterarray.clear();
    StartTimer(int(kPeriodMs));
    // Letters start above the field and are drawn only once they are inside it.
    if (field_) field_->SetMask(QRectF(0, 0, kFieldWidth, kFieldHeight));
}

void Game1Page::StartTimer(int periodMs) {
    if (timer_) {
        // A restart from inside the old timer's own tick: it stops here and goes once the tick is over.
        timer_->Stop();
        timer_->deleteLater();
    }
    timer_ = new Timer(this, periodMs);
    timer_->OnTick([this] { TimerTick(); });
    timer_->Start();
}

void Game1Page::GoBack() {
    EndGame();
    AddressStore& address = services_.address;
    address.Set(QStringLiteral("page01b?") + CarriedQuery(address.Value(), selectedlanguage, selectedaudio));
}

void Game1Page::EndGame() {
    if (loop_) loop_->Stop();
}

void Game1Page::MouseDownCart(PointerEvent& event) {
    if (!field_ || !cartwheel_) return;
    mousedown = true;
    mouseworldx = event.LocalPos(field_).x();
    // No second press on the cart until this one ends; the finger is followed over the whole
    // screen, off the field and off the page too.
    cartwheel_->ClearHandler(PointerType::Press);
    SetStageHandler(PointerType::Move, [this](PointerEvent& e) { MoveCartWithMouse(e); });
    SetStageHandler(PointerType::Release, [this](PointerEvent& e) { StopMovingCart(e); });
}

void Game1Page::MoveCartWithMouse(PointerEvent& event) {
    if (field_) mouseworldx = event.LocalPos(field_).x();
}

void Game1Page::StopMovingCart(PointerEvent&) {
    mousedown = false;
    ClearStageHandler(PointerType::Move);
    ClearStageHandler(PointerType::Release);
    WireCart();
}

void Game1Page::WireCart() {
    if (cartwheel_) cartwheel_->SetHandler(PointerType::Press, [this](PointerEvent& e) { MouseDownCart(e); });
}

void Game1Page::GameLoop() {
    if (gameended) {
        loop_->Stop();
        if (Clip* shown = Child(QStringLiteral("shown"))) shown->SetVisible(true);
        return;
    }
    if (!field_ || !cartwheel_) return;

    const double cartx = cartwheel_->X();
    if (mousedown) deltax = (mouseworldx - cartx) / kEasing;
    else deltax -= deltax / kEasing;
    double x = cartx + deltax;
    const double width = cartwheel_->Bounds().width();
    if (x < 0) {
        x = 0;
        deltax = 0;
    }
    if (x + width > kFieldWidth) {
        x = kFieldWidth - width;
        deltax = 0;
    }
    cartwheel_->SetX(x);

    // Newest first: of several letters touching the cart on one frame, the newest is judged first.
    for (size_t i = characterarray.size(); i-- > 0;) {
        Alphabet* letter = characterarray[i];
        letter->SetY(letter->Y() + letter->vspeed);
        if (letter->HitTestObject(cartwheel_)) {
            // Once the word is complete no letter counts any more; the rest still fall and go.
            if (!gameended) Judge(letter);
            Remove(i);
        } else if (letter->Y() > kBottomY) {
            Remove(i);
        }
    }
}

void Game1Page::Judge(const Alphabet* letter) {
    const int h = hits;
    if (letter->CurrentFrame() == sequence[size_t(h)]) {
        if (Clip* slot = SlotAt(h)) slot->SetAlpha(kLit);
        hits = h + 1;
        if (hits == kWordLength) gameended = true;
        toincrement = true;
    } else {
        hits = std::max(h - 1, 0);
        // The last lit slot goes out; with none lit, slot 0 stays as it is.
        if (Clip* slot = SlotAt(hits)) slot->SetAlpha(kUnlit);
        todecrement = true;
    }
}

void Game1Page::Remove(size_t index) {
    Alphabet* letter = characterarray[index];
    characterarray.erase(characterarray.begin() + std::ptrdiff_t(index));
    if (field_) field_->RemoveChild(letter);
    delete letter;
}

// The random draws of one tick, always in this order:
//   1. letter A: when forced, the new skip; otherwise A's frame
//   2. A's column
//   3. letter B's frame
//   4. B's column, then as many more column draws as it takes to leave A's column (at most four)
//   5. B's height above the drop line
//   6. while fewer than ten slots are lit: letter C's frame, then 7. C's height
//   8. the fall speeds of A, B and (when there is one) C, in that order
void Game1Page::TimerTick() {
    if (gameended) {
        timer_->Stop();
        return;
    }
    if (toincrement || todecrement) {
        toincrement = false;
        todecrement = false;
        // The tick that sees a catch restarts the timer: the next tick comes at the new period.
        StartTimer(PeriodFor(hits));
    }
    --skip;

    int frameA = 0;
    if (skip <= 0) {
        skip = SkipFrom(Draw());
        frameA = sequence[size_t(hits)];
    } else {
        frameA = DrawFrame();
    }
    const int columnA = DrawColumn();

    const int frameB = DrawFrame();
    int columnB = DrawColumn();
    for (int i = 0; i < kColumnRedraws && columnB == columnA; ++i) columnB = DrawColumn();
    const double yB = kDropY - kSecondLetterRise * Draw();

    const bool third = hits < kHitsForTwoLetters;
    int frameC = 0;
    double yC = 0;
    if (third) {
        frameC = DrawFrame();
        yC = kDropY - kThirdLetterRise * Draw();
    }
    const int columnC = (columnA + columnB) % kColumns;

    const auto speed = [this] { return kBaseSpeed + kSpeedPerHit * hits + Draw(); };
    const double speedA = speed();
    const double speedB = speed();
    const double speedC = third ? speed() : 0;

    Drop(frameA, columnA, kDropY, speedA);
    Drop(frameB, columnB, yB, speedB);
    if (third) Drop(frameC, columnC, yC, speedC);
}

void Game1Page::Drop(int frame, int column, double y, double speed) {
    if (!field_) return;
    auto* letter = new Alphabet(services_.assets, frame, speed);
    letter->SetPosition(kColumnWidth * column, y);
    field_->AddChild(letter);
    characterarray.push_back(letter);
    // The cart stays in front of every letter.
    if (cartwheel_) field_->AddChild(cartwheel_);
}
