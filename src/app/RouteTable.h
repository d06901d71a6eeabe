#pragma once

#include <QString>
#include <functional>
#include <vector>

class Page;
struct Services;

// The routes whose pages exist, each with the page class it builds.
struct Route {
    QString name;
    std::function<Page*(Services&)> make;
};

const std::vector<Route>& RouteTable();
