#include "app/panels/PanelDataset.h"

#include "app/shell/QRXProperty.h"
#include "volumeapp/cVolumeAppDataset.h"

namespace Quoravex
{

std::shared_ptr<zopVolumeApp::cVolumeAppDataset> datasetOf(boost::any const& value)
{
    if (value.empty())
        return nullptr;
    return boost::any_cast<std::shared_ptr<zopVolumeApp::cVolumeAppDataset>>(value);
}

std::shared_ptr<zopVolumeApp::cVolumeAppDataset> currentDataset()
{
    return zopCore::cPropertyStore<QRXProperty>::getProperty<
        std::shared_ptr<zopVolumeApp::cVolumeAppDataset>>(QRXProperty::kCurrentDataset);
}

} // namespace Quoravex
