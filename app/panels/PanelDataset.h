#pragma once

#include <boost/any.hpp>

#include <memory>

namespace zopVolumeApp
{
class cVolumeAppDataset;
}

namespace Quoravex
{

// The current dataset as the panels read it from the property store (its value
// under QRXProperty 9, a cQuoravexDataset): the state model, colour table and
// dataset pins they show and change. Empty for an empty value.
std::shared_ptr<zopVolumeApp::cVolumeAppDataset> datasetOf(boost::any const& value);
std::shared_ptr<zopVolumeApp::cVolumeAppDataset> currentDataset();

} // namespace Quoravex
