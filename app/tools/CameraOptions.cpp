/*
 * Translates one menu option into a single call on the 3D view and keeps no state of its own.
 */
#include "app/tools/CameraOptions.h"

#include "graphics/cSceneManipulator3D.h"

#include <array>

namespace Quoravex
{

void applyCameraOption(zopGraphics::cSceneManipulator3D& view, CameraOption option)
{
    // The standard view each of the options 0 to 5 shows.
    constexpr std::array<int, 6> kStandardViews = {2, 3, 0, 1, 4, 5};
    constexpr float kHalfTurn = 0.5f;
    switch (option)
    {
    case kCameraStandardView2:
    case kCameraStandardView3:
    case kCameraStandardView0:
    case kCameraStandardView1:
    case kCameraStandardView4:
    case kCameraStandardView5:
        // The option's value is the table index, so option 0 shows standard view 2 and option 2
        // shows view 0.
        view.setStandardView(kStandardViews[static_cast<size_t>(option)]);
        break;
    case kCameraTurnAround:
        view.rotateAboutAxis({0, 1, 0}, kHalfTurn);
        break;
    case kCameraManipulationMode0:
    case kCameraManipulationMode1:
    case kCameraManipulationMode2:
        // The mode is the distance from the first mode option, so these options must stay
        // consecutive.
        view.setRotationMode(option - kCameraManipulationMode0);
        break;
    }
}

} // namespace Quoravex
