#pragma once

#include <QString>
#include <functional>

class Page;
struct Services;

// A route the router shows: its name in the address and the page class it builds.
struct Route {
    QString name;
    std::function<Page*(Services&)> make;
};
