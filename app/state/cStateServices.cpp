#include "app/state/cStateServices.h"

#include <mutex>

namespace Quoravex
{

namespace
{

std::mutex gServicesMutex;
std::shared_ptr<sQuoravexServices const> gServices;

} // namespace

sQuoravexServices cStateServices::get()
{
    std::lock_guard lock(gServicesMutex);
    return gServices ? *gServices : sQuoravexServices();
}

void cStateServices::set(std::shared_ptr<sQuoravexServices const> services)
{
    std::lock_guard lock(gServicesMutex);
    gServices = std::move(services);
}

} // namespace Quoravex
