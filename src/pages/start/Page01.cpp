/*
 * Starts from fixed defaults, English with auto-correction on, then lets the address parameters
 * override them, and on Confirm writes the choices back into the address under the route page01b.
 * Taps and parameters both go through Select and SetOption, which change a stored choice together
 * with its visible marks. The opening either waits on a timer and then tweens, or jumps at once to
 * the same end layout.
 */
#include "Page01.h"

#include "platform/AddressStore.h"
#include "platform/Timer.h"
#include "platform/Tweener.h"
#include "address/Address.h"
#include "address/Language.h"

#include <array>

namespace {

// Both openings end at this header height, so the page looks the same whether or not the animation
// ran.
constexpr double kHeaderEndY = -172;
constexpr int kOpeningDelayMs = 3000;
constexpr double kOpeningSeconds = 1.0;

struct LeafOffset {
    const char* name;
    double dx, dy;
};
// How far each leaf moves outwards in the opening animation.
constexpr std::array<LeafOffset, 6> kLeaves = {{{"leaf_dr", 25, 25},
                                                {"leaf_dr2", 25, 25},
                                                {"leaf_d", 0, 25},
                                                {"leaf_dl", -25, 25},
                                                {"leaf_ur", 25, -25},
                                                {"leaf_ul", -25, -25}}};

// A language's button is named by its code and its tick by the code and "tick".
QString TickOf(const Language& l) { return l.Code() + QStringLiteral("tick"); }

// The clips that fade in during the opening animation.
constexpr std::array<const char*, 9> kFadeIn = {"flags",   "frenchtick", "englishtick", "arabictick", "lebanesetick",
                                                "confirm", "autotext",   "check",       "checkerbox"};

}  // namespace

Page01::Page01(Services& services) : Page(services, QStringLiteral("Page01")) {}

void Page01::Initialize() {
    AddressStore& address = services_.address;
    const QString animate = address.Parameter(QStringLiteral("animate"));
    const QString language = address.Parameter(QStringLiteral("language"));
    const QString autocorrect = address.Parameter(QStringLiteral("autocorrect"));

    names.Create(services_.sound);

    if (Clip* flags = Child(QStringLiteral("flags"))) flags->SetMouseEnabled(false);
    SetOption(true);

    for (int i = 0; i < int(kLanguages.size()); ++i) {
        if (Clip* button = Child(kLanguages[size_t(i)].Code()))
            button->SetHandler(PointerType::Tap, [this, i](PointerEvent&) { Select(i, true); });
    }
    if (Clip* text = Child(QStringLiteral("autotext")))
        text->SetHandler(PointerType::Tap, [this](PointerEvent&) { CheckUncheckBox(); });

    // A complete default comes first: a missing or unknown language in the address then still
    // leaves one tick shown and the texts on a matching frame.
    Select(1, false);

    // With any other value of animate, neither branch runs and header and leaves stay where the
    // art puts them.
    Clip* header = Child(QStringLiteral("header"));
    if (animate == QLatin1String("true")) {
        if (header) header->SetY(0);
        for (const char* name : kFadeIn)
            if (Clip* c = Child(QString::fromLatin1(name))) c->SetAlpha(0);
        timer_ = new Timer(this, kOpeningDelayMs, 1);
        timer_->OnComplete([this] { TriggerAnimation(); });
        timer_->Start();
    } else if (animate == QLatin1String("false")) {
        if (header) header->SetY(kHeaderEndY);
        MoveLeavesOut(false);
    }

    // Frames count from 1 and the language table from 0, so Arabic's frame 3 selects index 2.
    // Passing false keeps the name from being spoken on opening.
    if (const Language* l = Language::Find(language)) Select(l->frame - 1, false);

    // Any other value, an empty one included, keeps the option on as set above.
    if (autocorrect == QLatin1String("false")) UnCheckBox();
    else if (autocorrect == QLatin1String("true")) CheckerBoxClicked();

    if (Clip* confirm = Child(QStringLiteral("confirm")))
        confirm->SetHandler(PointerType::Tap, [this](PointerEvent&) { Confirm(); });
}

void Page01::TriggerAnimation() {
    if (Clip* header = Child(QStringLiteral("header"))) {
        Tweener::KillTweensOf(header);
        Tweener::To(header, Tweener::Property::Y, kHeaderEndY, kOpeningSeconds);
    }
    for (const char* name : kFadeIn) {
        if (Clip* c = Child(QString::fromLatin1(name))) {
            Tweener::KillTweensOf(c);
            Tweener::To(c, Tweener::Property::Alpha, 1, kOpeningSeconds);
        }
    }
    MoveLeavesOut(true);
}

// Targets are counted from where each leaf stands now, so this may run only once per opening: a
// leaf at (100, 100) with offset (25, 25) goes to (125, 125), and a second call would push it to
// (150, 150).
void Page01::MoveLeavesOut(bool animated) {
    for (const LeafOffset& leaf : kLeaves) {
        Clip* c = Child(QString::fromLatin1(leaf.name));
        if (!c) continue;
        const double x = c->X() + leaf.dx;
        const double y = c->Y() + leaf.dy;
        if (!animated) {
            c->SetPosition(x, y);
            continue;
        }
        Tweener::KillTweensOf(c);
        Tweener::To(c, Tweener::Property::X, x, kOpeningSeconds);
        Tweener::To(c, Tweener::Property::Y, y, kOpeningSeconds);
    }
}

// lang indexes the language table unchecked, so callers must pass 0 to 3. The tick loop visits
// every language, which clears the previous tick while showing the new one.
void Page01::Select(int lang, bool tapped) {
    selectedlang = lang;
    for (int i = 0; i < int(kLanguages.size()); ++i)
        if (Clip* tick = Child(TickOf(kLanguages[size_t(i)]))) tick->SetVisible(i == lang);
    for (const char* name : {"header", "confirm", "autotext"})
        if (Clip* c = Child(QString::fromLatin1(name))) c->ShowFrame(lang + 1);
    if (!tapped) return;
    names.Of(kLanguages[size_t(lang)].id).Play();
}

void Page01::SetOption(bool on) {
    autocorrection = on;
    if (Clip* check = Child(QStringLiteral("check"))) check->SetVisible(on);
}

void Page01::CheckUncheckBox() { SetOption(!autocorrection); }
void Page01::CheckerBoxClicked() { SetOption(true); }
void Page01::UnCheckBox() { SetOption(false); }

// Without a language in the address a whole new query is built, the season starting as fall;
// French with the option off gives
// "page01b?animate=false&language=french&season=fall&autocorrect=false&audio=french". Otherwise
// the present query is carried over, so its other pairs survive.
void Page01::Confirm() {
    AddressStore& address = services_.address;
    const QString a = autocorrection ? QStringLiteral("true") : QStringLiteral("false");
    const QString l = kLanguages[size_t(selectedlang)].Code();
    if (address.Parameter(QStringLiteral("language")).isEmpty()) {
        address.Set(QStringLiteral("page01b?animate=false&language=%1&season=fall&autocorrect=%2&audio=%1").arg(l, a));
        return;
    }
    // Every pair kept in its place, the languages and the option replaced, nothing appended...
    QString query = CarriedQuery(address.Value(), l, l, {},
                                 {{QStringLiteral("autocorrect"), a}, {QStringLiteral("animate"), QStringLiteral("false")}});
    // ...except a narration language the address lacks.
    if (address.Parameter(QStringLiteral("audio")).isEmpty()) query += QStringLiteral("&audio=") + l;
    address.Set(QStringLiteral("page01b?") + query);
}
