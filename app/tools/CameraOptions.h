#pragma once

#include "app/views/cCameraOptionsMenu.h"

namespace zopGraphics
{
class cSceneManipulator3D;
}

namespace Quoravex
{

// Carries out one camera option on a 3D view: the options 0 to 5 turn it to a
// standard view, 6 turns it half way round the vertical axis, 7 to 9 choose
// the manipulation mode of its drags. Other values do nothing.
void applyCameraOption(zopGraphics::cSceneManipulator3D& view, CameraOption option);

} // namespace Quoravex
