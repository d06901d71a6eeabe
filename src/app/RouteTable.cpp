/*
 * Pairs each address name with a factory for its page; the table is built once, on the first call.
 */
#include "RouteTable.h"

#include "pages/start/Page01.h"

namespace {

template <class P>
Route Make(const char* name) {
    return Route{QString::fromLatin1(name), [](Services& s) -> Page* { return new P(s); }};
}

}  // namespace

const std::vector<Route>& RouteTable() {
    static const std::vector<Route> table = {
        Make<Page01>("page01"),
    };
    return table;
}
