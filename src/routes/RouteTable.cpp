/*
 * Pairs each route name with a function that builds its page, so a page can be made from a string
 * without the caller naming its class. The list is built on the first call and shared by later
 * ones; no page is constructed until an entry's function is run.
 */
#include "RouteTable.h"

#include "pages/board/Page02.h"
#include "pages/questions/conditions/ChooseActivityPage.h"
#include "pages/questions/conditions/ChooseMeteoPage.h"
#include "pages/questions/conditions/ChooseSeasonPage.h"
#include "pages/questions/date/ChooseDatePage.h"
#include "pages/questions/date/ChooseMonthPage.h"
#include "pages/questions/date/ChooseYearPage.h"
#include "pages/questions/weekday/ChooseTodayPage.h"
#include "pages/questions/weekday/ChooseTomorrowPage.h"
#include "pages/questions/weekday/ChooseYesterdayPage.h"
#include "pages/start/Page01.h"
#include "pages/start/Page01B.h"
#include "pages/start/WatchPage.h"
#include "pages/tools/Game1Page.h"
#include "pages/tools/DrawingPage.h"
#include "pages/tools/PlanerPage.h"

namespace {

template <class P>
Route Make(const char* name) {
    // The page class is fixed by P, so the lambda captures nothing and takes the services only
    // when called. Each call makes a new page and hands it out as a bare pointer.
    return Route{QString::fromLatin1(name), [](Services& s) -> Page* { return new P(s); }};
}

}  // namespace

const std::vector<Route>& RouteTable() {
    // The string is the key, and it need not resemble the class: ChooseDatePage is "numberpage",
    // WatchPage is "clock".
    static const std::vector<Route> table = {
        Make<Page01>("page01"),
        Make<Page01B>("page01b"),
        Make<Page02>("page02"),
        Make<ChooseDatePage>("numberpage"),
        Make<ChooseMonthPage>("monthpage"),
        Make<ChooseYearPage>("yearpage"),
        Make<ChooseYesterdayPage>("yesterdaypage"),
        Make<ChooseTodayPage>("todaypage"),
        Make<ChooseTomorrowPage>("tomorrowpage"),
        Make<ChooseActivityPage>("activitypage"),
        Make<ChooseMeteoPage>("meteopage"),
        Make<ChooseSeasonPage>("seasonpage"),
        Make<WatchPage>("clock"),
        Make<Game1Page>("game1page"),
        Make<DrawingPage>("notepad"),
        Make<PlanerPage>("planer"),
    };
    return table;
}
