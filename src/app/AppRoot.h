#pragma once

#include "Route.h"
#include "platform/Clip.h"
#include "platform/Screen.h"
#include "platform/Services.h"

#include <QDateTime>
#include <vector>

class FilledRect;
class FrameTicker;
class Page;
class Timer;

// The app's single root object: it fits the 1024 by 768 design space to the screen between two
// side panels, chooses the first address from the state files, and swaps the page whenever the
// address changes.
class AppRoot : public Clip {
    Q_OBJECT
public:
    static constexpr double kDesignWidth = 1024;
    static constexpr double kDesignHeight = 768;
    static inline const QString kStateFile = QStringLiteral("state.xml");
    static inline const QString kDateFile = QStringLiteral("date.xml");

    // The root shows the pages of these routes (the app's own table, or a test's).
    AppRoot(Services& services, std::vector<Route> routes);
    ~AppRoot() override;

    // Arms the start-up: it runs one displayed frame after the first one.
    void Start();
    // The same start-up in the same order, at once and before the window is first drawn: the
    // first frame on the screen is then the first page, and no frame is spent on the side
    // panels alone or on an empty stage.
    void StartNow();

    // Shows another set of routes from the next address change on.
    void SetRoutes(std::vector<Route> routes) { routes_ = std::move(routes); }

    // The router: shows the page of the address's route (a route without a page changes nothing).
    void HandleAddressChange();

    // The day-change watch: once a minute, offers a new start when the day of the month changed.
    void TimerCheck();
    // The reset dialog's answers: yes starts the day afresh, no only records the new day.
    void ResetConfirm();
    void ResetAborted();

    // Whether a device turn to this orientation is accepted: landscape either way up only.
    static bool StageOrientationChangeHandler(Orientation to);

    Page* CurrentPage() const { return currentpage; }
    double PageOffset() const { return (mywidth - kDesignWidth * factor) / 2; }

    double mywidth = 0;
    double myheight = 0;
    double factor = 1;
    Clip* leftpane = nullptr;
    Clip* rightpane = nullptr;
    Page* currentpage = nullptr;
    QDateTime date;
    Timer* timer = nullptr;
    bool isopen = false;
    Clip* resettime = nullptr;
    FilledRect* backgroundsprite = nullptr;

private:
    void FirstFrame();
    void EnterFrameHandler();
    void Measure();
    void Fit();
    void PlacePage(Page* page) const;
    void ChooseFirstAddress();
    void PlaceDialog();
    void CloseDialog();
    void RecordDay();

    Services& services_;
    std::vector<Route> routes_;
    Clip* background_ = nullptr;
    FrameTicker* startup_ = nullptr;
    int framesSeen_ = 0;
};
