#pragma once

#include "core/cScopedConnection.h"

#include <functional>
#include <memory>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

using PanelDatasetFunction = std::function<void(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const&)>;

// The current dataset as the panels read it from the services record: the
// state model, colour table and dataset pins they show and change.
std::shared_ptr<zopVolumeApp::cVolumeAppDataset> currentDataset();

// Hands the function the current dataset now, then each dataset the record's
// dataset manager switches to (none for a switch to no dataset), for as long as
// the owner keeps the connection returned.
zopCore::cScopedConnection followDatasets(PanelDatasetFunction const& show);

} // namespace Quoravex
