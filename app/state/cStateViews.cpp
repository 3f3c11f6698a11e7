/*
 * Keeps the registered views in one process-wide slot, so get returns what set stored last.
 */
#include "app/state/cStateViews.h"

#include "app/base/ProcessWideSlot.h"

namespace Quoravex
{

std::shared_ptr<cStateViews> cStateViews::get()
{
    return processWideSlot<cStateViews>().get();
}

void cStateViews::set(std::shared_ptr<cStateViews> views)
{
    processWideSlot<cStateViews>().set(std::move(views));
}

} // namespace Quoravex
