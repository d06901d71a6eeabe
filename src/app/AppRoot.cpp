#include "AppRoot.h"

#include "Page.h"
#include "PageRetirer.h"
#include "address/Address.h"
#include "platform/AddressStore.h"
#include "platform/AppStorage.h"
#include "platform/AssetLibrary.h"
#include "platform/DeviceClock.h"
#include "platform/FilledRect.h"
#include "platform/FrameTicker.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "platform/Tweener.h"

#include <cmath>

namespace {

// The side panels overlap the page area: the left one by 37 units, the right one by 34.
constexpr double kLeftPaneOffset = -280 + 37;
constexpr double kRightPaneOffset = 1024 - 34;
constexpr double kPaneWidth = 280;

constexpr int kDayCheckMs = 60000;
constexpr double kVeilOpacity = 0.5;
constexpr double kVeilFadeSeconds = 0.5;

const QString kFreshState = QStringLiteral("animate=true");
const QString kFreshAddress = QStringLiteral("page01?animate=true");

}  // namespace

AppRoot::AppRoot(Services& services, std::vector<Route> routes)
    : Clip(QStringLiteral("AppRoot")), services_(services), routes_(std::move(routes)) {}

AppRoot::~AppRoot() {
    // While closed, the dialog and its veil are off the tree, so nothing else deletes them.
    if (!isopen) {
        delete resettime;
        delete backgroundsprite;
    }
}

void AppRoot::Start() {
    // The first frame only sets the surface up; the start-up proper runs on the frame after it.
    startup_ = new FrameTicker(this, [this] {
        if (++framesSeen_ == 1) FirstFrame();
        else EnterFrameHandler();
    });
    startup_->Start();
}

void AppRoot::StartNow() {
    FirstFrame();
    EnterFrameHandler();
    services_.address.InitialiseNow();
}

void AppRoot::FirstFrame() {
    // The stage view is top-left aligned and unscaled already: all scaling is the app's own.
}

void AppRoot::EnterFrameHandler() {
    if (startup_) {
        startup_->Stop();
        startup_->deleteLater();
        startup_ = nullptr;
    }

    services_.screen.SetAutoOrients(true);

    // Drawn behind everything, so screens wider than the page and panels show no bare edge.
    background_ = new Clip(services_.assets, QStringLiteral("StageBackground"));
    background_->SetMouseEnabled(false);
    AddChild(background_);

    leftpane = new Clip(services_.assets, QStringLiteral("LeftPane"));
    leftpane->SetName(QStringLiteral("leftpane"));
    AddChild(leftpane);
    leftpane->SetMouseEnabled(false);
    rightpane = new Clip(services_.assets, QStringLiteral("RightPane"));
    rightpane->SetName(QStringLiteral("rightpane"));
    AddChild(rightpane);
    rightpane->SetMouseEnabled(false);
    Measure();
    Fit();

    currentpage = nullptr;
    date = services_.clock.Now();

    timer = new Timer(this, kDayCheckMs);
    timer->OnTick([this] { TimerCheck(); });
    timer->Start();
    isopen = false;

    // The dialog and its veil are placed in screen pixels, unscaled.
    resettime = new Clip(services_.assets, QStringLiteral("ResetTime"));
    resettime->SetName(QStringLiteral("resettime"));
    if (Clip* yes = resettime->Child(QStringLiteral("yes")))
        yes->SetHandler(PointerType::Tap, [this](PointerEvent&) { ResetConfirm(); });
    if (Clip* no = resettime->Child(QStringLiteral("no")))
        no->SetHandler(PointerType::Tap, [this](PointerEvent&) { ResetAborted(); });
    backgroundsprite = new FilledRect(QSizeF(mywidth, myheight), Qt::black);
    backgroundsprite->SetName(QStringLiteral("backgroundsprite"));
    backgroundsprite->SetVeil(true);
    // The veil is the topmost clip under any point, so presses and releases end on it; moves
    // are stopped there too, so nothing beneath follows the pointer.
    backgroundsprite->SetHandler(PointerType::Move, [](PointerEvent& e) { e.StopPropagation(); });

    services_.address.Listen([this] { HandleAddressChange(); });
    services_.screen.SetOrientationGuard(&AppRoot::StageOrientationChangeHandler);
    // On a desktop the window can be resized: fit everything again with the same formulas.
    connect(&services_.screen, &Screen::Resized, this, [this] {
        Measure();
        Fit();
        RenderPicturesAhead(services_.assets);
    });

    ChooseFirstAddress();
}

bool AppRoot::StageOrientationChangeHandler(Orientation to) {
    return to == Orientation::Landscape || to == Orientation::LandscapeFlipped;
}

void AppRoot::Measure() {
    const QSizeF s = services_.screen.Size();
    mywidth = std::max(s.width(), s.height());
    myheight = std::min(s.width(), s.height());
    factor = myheight / kDesignHeight;
    services_.assets.SizePictureCache(QSizeF(mywidth, myheight));
}

void AppRoot::Fit() {
    const double offset = PageOffset();
    if (background_) {
        // Cover the whole screen, centred, keeping the art's proportions; drawn only where the
        // side panels leave an edge of the screen bare.
        const double cover = std::max(mywidth / kDesignWidth, myheight / kDesignHeight);
        background_->SetScale(cover);
        background_->SetPosition((mywidth - kDesignWidth * cover) / 2, (myheight - kDesignHeight * cover) / 2);
        const bool panelsReachEdges = offset + kLeftPaneOffset * factor <= 0 &&
                                      offset + (kRightPaneOffset + kPaneWidth) * factor >= mywidth;
        background_->SetVisible(!panelsReachEdges);
    }
    if (leftpane) {
        leftpane->SetScale(factor);
        leftpane->SetPosition(offset + kLeftPaneOffset * factor, 0);
    }
    if (rightpane) {
        rightpane->SetScale(factor);
        rightpane->SetPosition(offset + kRightPaneOffset * factor, 0);
    }
    if (currentpage) PlacePage(currentpage);
    if (backgroundsprite) backgroundsprite->SetSize(QSizeF(mywidth, myheight));
    if (isopen) PlaceDialog();
}

void AppRoot::PlaceDialog() {
    const QRectF box = resettime->Bounds();
    resettime->SetPosition(mywidth / 2 - box.width() / 2, myheight / 2 - box.height() / 2);
}

void AppRoot::TimerCheck() {
    if (services_.clock.Day() == date.date().day() || isopen || !currentpage) return;
    if (auto* host = qobject_cast<LanguageHostPage*>(currentpage)) host->StopMouseInput();
    // The drawing board, the planner, the clock page and the game are not interrupted: the
    // next tick asks again.
    if (currentpage->DefersDayChange()) return;
    isopen = true;
    backgroundsprite->SetAlpha(0);
    AddChild(backgroundsprite);
    AddChild(resettime);
    resettime->SetScale(1);
    PlaceDialog();
    Tweener::KillTweensOf(backgroundsprite);
    Tweener::To(backgroundsprite, Tweener::Property::Alpha, kVeilOpacity, kVeilFadeSeconds);
}

void AppRoot::RecordDay() {
    date = services_.clock.Now();
    services_.storage.WriteText(kDateFile, QString::number(date.date().day()));
}

void AppRoot::CloseDialog() {
    RemoveChild(backgroundsprite);
    RemoveChild(resettime);
    isopen = false;
}

void AppRoot::ResetConfirm() {
    // The answers go before the new day is recorded, as at start-up: a crash between the two
    // writes must not leave yesterday's answers standing as today's.
    // A fresh state that could not be stored leaves the stored day as it was, so the next start
    // still sees another day and starts fresh.
    if (services_.storage.WriteText(kStateFile, kFreshState)) RecordDay();
    else date = services_.clock.Now();
    CloseDialog();
    services_.address.Set(kFreshAddress);
}

void AppRoot::ResetAborted() {
    RecordDay();
    CloseDialog();
}

void AppRoot::PlacePage(Page* page) const {
    page->SetScale(factor);
    page->SetPosition(PageOffset(), 0);
}

void AppRoot::ChooseFirstAddress() {
    AppStorage& storage = services_.storage;
    const QString state = storage.ReadText(kStateFile).value_or(kFreshState);
    const auto day = storage.ReadText(kDateFile);
    const int today = services_.clock.Day();
    const bool sameDay = day && Address::ReadCode(*day) == today;
    if (!sameDay) {
        services_.address.Set(kFreshAddress);
        // The state is reset before the day is recorded: a crash between the two writes then
        // starts fresh again instead of bringing yesterday's answers back as today's.
        if (storage.WriteText(kStateFile, kFreshState)) storage.WriteText(kDateFile, QString::number(today));
        return;
    }
    QString query = state;
    const qsizetype at = query.indexOf(QStringLiteral("animate=false"));
    if (at >= 0) query.replace(at, 13, QStringLiteral("animate=true"));
    services_.address.Set(QStringLiteral("page01?") + query);
}

void AppRoot::HandleAddressChange() {
    const QStringList names = services_.address.PathNames();
    const Route* route = nullptr;
    for (const Route& r : routes_) {
        if (!names.isEmpty() && r.name == names.first()) {
            route = &r;
            break;
        }
    }
    if (!route) return;
    if (Page* old = currentpage) {
        currentpage = nullptr;
        RemoveChild(old);
        // Its repeating work ends now; it is deleted once its one-shot work has run out, because
        // its handler that set the address may still be running.
        old->StopRepeatingWork();
        RetirePage(old, this);
    }
    services_.assets.BeginVisit();
    Page* page = route->make(services_);
    currentpage = page;
    AddChild(page);
    PlacePage(page);
    page->Initialize();
    AddChild(leftpane);
    AddChild(rightpane);
    if (isopen) {
        AddChild(backgroundsprite);
        AddChild(resettime);
    }
    // The page's pictures are rendered on other threads while the window is made ready for it.
    RenderPicturesAhead(services_.assets);
}
