#include "app/state/cStateServices.h"

#include "app/base/ProcessWideSlot.h"
#include "app/datasets/cDatasetManager.h"

namespace Quoravex
{

namespace
{

cProcessWideSlot<sQuoravexServices const>& slot()
{
    // Never destroyed: objects released at the process's exit may still read it.
    static auto* const instance = new cProcessWideSlot<sQuoravexServices const>();
    return *instance;
}

} // namespace

sQuoravexServices cStateServices::get()
{
    auto const services = slot().get();
    return services ? *services : sQuoravexServices();
}

void cStateServices::set(std::shared_ptr<sQuoravexServices const> services)
{
    slot().set(std::move(services));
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
