#include "app/uimanager/cUIServices.h"

#include "app/base/ProcessWideSlot.h"

namespace Quoravex
{

namespace
{

cProcessWideSlot<sQuoravexUIServices const>& slot()
{
    // Never destroyed: views released at the process's exit may still read it.
    static auto* const instance = new cProcessWideSlot<sQuoravexUIServices const>();
    return *instance;
}

} // namespace

sQuoravexUIServices cUIServices::get()
{
    auto const services = slot().get();
    return services ? *services : sQuoravexUIServices();
}

void cUIServices::set(std::shared_ptr<sQuoravexUIServices const> services)
{
    slot().set(std::move(services));
}

void cUIServices::update(std::function<void(sQuoravexUIServices&)> const& change)
{
    slot().change(
        [&change](std::shared_ptr<sQuoravexUIServices const> const& current)
        {
            auto next = current ? *current : sQuoravexUIServices();
            change(next);
            return std::make_shared<sQuoravexUIServices const>(std::move(next));
        });
}

} // namespace Quoravex
