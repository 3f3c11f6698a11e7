/*
 * Reads the services record afresh on each call, so panels get the dataset current at that moment.
 */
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

zopCore::cScopedConnection followDatasets(PanelDatasetFunction const& show)
{
    auto const services = cStateServices::get();
    zopCore::cScopedConnection connection;
    // Without a live manager nothing is connected: the caller still gets the one call below, and
    // an empty connection. The lambda copies the function because events arrive after this call
    // has returned.
    if (auto const manager = services.mDatasetManager.lock())
        connection = zopCore::cScopedConnection(manager, manager->mDatasetChangedEvent,
                                                [show](cDatasetManager::DatasetPtr dataset, auto const&)
                                                { show(dataset); });
    show(services.currentDataset());
    return connection;
}

} // namespace Quoravex
