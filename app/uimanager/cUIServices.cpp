/*
 * Keeps one process-wide record of the interface's shared objects and hands out copies of it. A
 * copy from get does not follow later changes, so code that needs a newly added object has to call
 * get again.
 */
#include "app/uimanager/cUIServices.h"

#include "app/base/ProcessWideSlot.h"

namespace Quoravex
{

sQuoravexUIServices cUIServices::get()
{
    auto const services = processWideSlot<sQuoravexUIServices const>().get();
    return services ? *services : sQuoravexUIServices();
}

void cUIServices::set(std::shared_ptr<sQuoravexUIServices const> services)
{
    processWideSlot<sQuoravexUIServices const>().set(std::move(services));
}

void cUIServices::update(std::function<void(sQuoravexUIServices&)> const& change)
{
    processWideSlot<sQuoravexUIServices const>().change(
        [&change](std::shared_ptr<sQuoravexUIServices const> const& current)
        {
            // Starts from the current entries so that those the change leaves alone carry over.
            auto next = current ? *current : sQuoravexUIServices();
            change(next);
            return std::make_shared<sQuoravexUIServices const>(std::move(next));
        });
}

} // namespace Quoravex
