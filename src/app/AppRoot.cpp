#include "AppRoot.h"

#include "Page.h"
#include "PageRetirer.h"
#include "RouteTable.h"
#include "address/Address.h"
#include "platform/AddressStore.h"
#include "platform/AppStorage.h"
#include "platform/AssetLibrary.h"
#include "platform/DeviceClock.h"
#include "platform/FrameTicker.h"
#include "platform/Screen.h"

#include <cmath>

namespace {

// The side panels overlap the page area: the left one by 37 units, the right one by 34.
constexpr double kLeftPaneOffset = -280 + 37;
constexpr double kRightPaneOffset = 1024 - 34;

const QString kFreshState = QStringLiteral("animate=true");
const QString kFreshAddress = QStringLiteral("page01?animate=true");

}  // namespace

AppRoot::AppRoot(Services& services) : Clip(QStringLiteral("AppRoot")), services_(services) {}

void AppRoot::Start() {
    // The first frame only sets the surface up; the start-up proper runs on the frame after it.
    startup_ = new FrameTicker(this, [this] {
        if (++framesSeen_ == 1) FirstFrame();
        else EnterFrameHandler();
    });
    startup_->Start();
}

void AppRoot::FirstFrame() {
    // The stage view is top-left aligned and unscaled already: all scaling is the app's own.
}

void AppRoot::EnterFrameHandler() {
    startup_->Stop();
    startup_->deleteLater();
    startup_ = nullptr;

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

    services_.address.Listen([this] { HandleAddressChange(); });
    services_.screen.SetOrientationGuard(&AppRoot::StageOrientationChangeHandler);
    // On a desktop the window can be resized: fit everything again with the same formulas.
    connect(&services_.screen, &Screen::Resized, this, [this] {
        Measure();
        Fit();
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
}

void AppRoot::Fit() {
    const double offset = PageOffset();
    if (background_) {
        // Cover the whole screen, centred, keeping the art's proportions.
        const double cover = std::max(mywidth / kDesignWidth, myheight / kDesignHeight);
        background_->SetScale(cover);
        background_->SetPosition((mywidth - kDesignWidth * cover) / 2, (myheight - kDesignHeight * cover) / 2);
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
        storage.WriteText(kStateFile, kFreshState);
        storage.WriteText(kDateFile, QString::number(today));
        return;
    }
    QString query = state;
    const qsizetype at = query.indexOf(QStringLiteral("animate=false"));
    if (at >= 0) query.replace(at, 13, QStringLiteral("animate=true"));
    services_.address.Set(QStringLiteral("page01?") + query);
}

void AppRoot::HandleAddressChange() {
    const QStringList names = services_.address.PathNames();
    const Route* route = names.isEmpty() ? nullptr : FindRoute(names.first());
    if (!route) return;
    if (Page* old = currentpage) {
        currentpage = nullptr;
        RemoveChild(old);
        // Its repeating work ends now; it is deleted once its one-shot work has run out, because
        // its handler that set the address may still be running.
        old->StopRepeatingWork();
        RetirePage(old);
    }
    Page* page = route->make(services_);
    currentpage = page;
    AddChild(page);
    PlacePage(page);
    page->Initialize();
    AddChild(leftpane);
    AddChild(rightpane);
}
