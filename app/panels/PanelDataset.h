#pragma once

#include <functional>
#include <memory>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

class cDatasetManager;

using PanelDatasetFunction = std::function<void(std::shared_ptr<zopVolumeApp::cVolumeAppDataset> const&)>;

// The current dataset as the panels read it from the services record: the
// state model, colour table and dataset pins they show and change.
std::shared_ptr<zopVolumeApp::cVolumeAppDataset> currentDataset();

// Hands the function the current dataset now, then each dataset the record's
// dataset manager switches to (none for a switch to no dataset). Returns the
// manager, which the owner gives to forgetDatasets when it goes.
std::weak_ptr<cDatasetManager> followDatasets(void const* owner, PanelDatasetFunction const& show);
void forgetDatasets(void const* owner, std::weak_ptr<cDatasetManager> const& manager);

} // namespace Quoravex
