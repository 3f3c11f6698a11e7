#include "app/panels/PanelDataset.h"

#include "app/base/QRXProperty.h"
#include "app/datasets/cQuoravexDataset.h"
#include "app/state/cStateServices.h"

namespace Quoravex
{

std::shared_ptr<zopVolumeApp::cVolumeAppDataset> datasetOf(boost::any const& value)
{
    if (value.empty())
        return nullptr;
    return boost::any_cast<std::shared_ptr<cQuoravexDataset>>(value);
}

std::shared_ptr<zopVolumeApp::cVolumeAppDataset> currentDataset()
{
    return cStateServices::get().currentDataset();
}

} // namespace Quoravex
