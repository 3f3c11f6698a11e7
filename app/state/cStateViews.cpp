#include "app/state/cStateViews.h"

#include <mutex>

namespace Quoravex
{

namespace
{

std::mutex gViewsMutex;
std::shared_ptr<cStateViews> gViews;

} // namespace

std::shared_ptr<cStateViews> cStateViews::get()
{
    std::lock_guard lock(gViewsMutex);
    return gViews;
}

void cStateViews::set(std::shared_ptr<cStateViews> views)
{
    std::lock_guard lock(gViewsMutex);
    gViews = std::move(views);
}

} // namespace Quoravex
