#include "app/panels/PanelDataset.h"

#include "app/datasets/cDatasetManager.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"

namespace Quoravex
{

std::shared_ptr<zopVolumeApp::cVolumeAppDataset> currentDataset()
{
    return cStateServices::get().currentDataset();
}

std::weak_ptr<cDatasetManager> followDatasets(void const* owner, PanelDatasetFunction const& show)
{
    auto const services = cStateServices::get();
    if (auto const manager = services.mDatasetManager.lock())
        manager->mDatasetChangedEvent.connect(owner, [show](cDatasetManager::DatasetPtr dataset, auto const&)
                                              { show(dataset); });
    show(services.currentDataset());
    return services.mDatasetManager;
}

void forgetDatasets(void const* owner, std::weak_ptr<cDatasetManager> const& manager)
{
    if (auto const followed = manager.lock())
        followed->mDatasetChangedEvent.disconnect(owner);
}

} // namespace Quoravex
