#pragma once

#include "app/base/sQuoravexServices.h"

#include <functional>
#include <memory>

namespace Quoravex
{

// The shared objects that states, their parts and the undo steps capture from
// and apply to. State records are values made everywhere (read from files,
// copied, received over the network), so they are not each handed the
// managers: the application hands its services record here, a copy each time
// start-up adds an object, as it hands its views to cStateViews. Without one
// every object is empty.
class cStateServices
{
public:
    static sQuoravexServices get();
    static void set(std::shared_ptr<sQuoravexServices const> services);
    // The record's current dataset for a dataset manager: the one it shows
    // while it lives, none after.
    static std::function<std::shared_ptr<cQuoravexDataset>()>
    currentDatasetOf(std::weak_ptr<cDatasetManager> manager);
};

} // namespace Quoravex
