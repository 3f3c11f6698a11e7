#pragma once

#include "app/uimanager/sQuoravexUIServices.h"

#include <functional>

namespace Quoravex
{

// Where the user interface's objects find the record of its shared objects.
// Views and popups are made in many places (the UI manager, menus, lessons,
// tests), so the application hands its record here once and again as start-up
// adds an object, each time a fresh copy, the way the state classes are handed
// theirs. Without one every object is empty.
class cUIServices
{
public:
    static sQuoravexUIServices get();
    static void set(std::shared_ptr<sQuoravexUIServices const> services);
    // Changes one copy of the record and hands it over: for the objects of the
    // interface that add themselves (the lesson pane).
    static void update(std::function<void(sQuoravexUIServices&)> const& change);
};

} // namespace Quoravex
