#pragma once

#include <memory>

namespace zopVolumeApp
{
class cProsection;
class cProsectionSeries;
} // namespace zopVolumeApp

namespace Quoravex
{

// The prosection series and prosections that the dataset manager, the prosection
// activation and the prosections browser hand around.
using SeriesPtr = std::shared_ptr<zopVolumeApp::cProsectionSeries>;
using ProsectionPtr = std::shared_ptr<zopVolumeApp::cProsection>;

} // namespace Quoravex
