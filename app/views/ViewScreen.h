#pragma once

#include "math/Vector2.h"

#include <memory>

namespace zopUI
{
class cComponent;
}

namespace Quoravex
{

// The size of the screen that shows the view, in points: the size given to the
// view when it has one (a width above 0), else the frame of the monitor the view
// is on, or of the main monitor while it is on none yet; (0, 0) without a desktop.
zopMath::Vector2<float> screenSizeOf(std::shared_ptr<zopUI::cComponent> const& view, int givenWidth,
                                     int givenHeight);

} // namespace Quoravex
