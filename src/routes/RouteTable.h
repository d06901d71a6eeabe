#pragma once

#include "app/Route.h"

#include <vector>

// The routes whose pages exist, each with the page class it builds. The table lies above the
// pages it names, so the app's root and the pages know nothing of each other.
const std::vector<Route>& RouteTable();
