#include "app/state/cStateServices.h"

#include "app/base/ProcessWideSlot.h"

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

} // namespace Quoravex
