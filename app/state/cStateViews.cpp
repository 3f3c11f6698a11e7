#include "app/state/cStateViews.h"

#include "app/base/ProcessWideSlot.h"

namespace Quoravex
{

namespace
{

cProcessWideSlot<cStateViews>& slot()
{
    // Never destroyed: objects released at the process's exit may still clear it.
    static auto* const instance = new cProcessWideSlot<cStateViews>();
    return *instance;
}

} // namespace

std::shared_ptr<cStateViews> cStateViews::get()
{
    return slot().get();
}

void cStateViews::set(std::shared_ptr<cStateViews> views)
{
    slot().set(std::move(views));
}

} // namespace Quoravex
