/*
 * Keeps the application's services record in one process-wide slot and hands out copies of it.
 */
#include "app/state/cStateServices.h"

#include "app/base/ProcessWideSlot.h"
#include "app/datasets/cDatasetManager.h"

namespace Quoravex
{

sQuoravexServices cStateServices::get()
{
    // The local shared pointer keeps the record alive while it is copied, even if set replaces it
    // meanwhile.
    auto const services = processWideSlot<sQuoravexServices const>().get();
    return services ? *services : sQuoravexServices();
}

void cStateServices::set(std::shared_ptr<sQuoravexServices const> services)
{
    processWideSlot<sQuoravexServices const>().set(std::move(services));
}

std::function<std::shared_ptr<cQuoravexDataset>()>
cStateServices::currentDatasetOf(std::weak_ptr<cDatasetManager> manager)
{
    return [manager = std::move(manager)]
    {
        auto const owner = manager.lock();
        return owner ? owner->getCurrentDataset() : nullptr;
    };
}

} // namespace Quoravex
