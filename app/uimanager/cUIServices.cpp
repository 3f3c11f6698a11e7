#include "app/uimanager/cUIServices.h"

#include <mutex>

namespace Quoravex
{

namespace
{

std::mutex gServicesMutex;
std::shared_ptr<sQuoravexUIServices const> gServices;

} // namespace

sQuoravexUIServices cUIServices::get()
{
    std::lock_guard lock(gServicesMutex);
    return gServices ? *gServices : sQuoravexUIServices();
}

void cUIServices::set(std::shared_ptr<sQuoravexUIServices const> services)
{
    std::lock_guard lock(gServicesMutex);
    gServices = std::move(services);
}

void cUIServices::update(std::function<void(sQuoravexUIServices&)> const& change)
{
    std::lock_guard lock(gServicesMutex);
    auto next = gServices ? *gServices : sQuoravexUIServices();
    change(next);
    gServices = std::make_shared<sQuoravexUIServices const>(std::move(next));
}

} // namespace Quoravex
