/*
 * Relates a scene extent, a camera distance and a view angle through the tangent of half the
 * angle. Fitting and measuring share the same aspect factors, which makes them inverses of each
 * other; a change to one formula must be matched in the other.
 */
#include "app/views/ViewFitting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quoravex
{

zopMath::Vector2<float> viewportAspectFactors(int resizePolicy, float width, float height)
{
    // For 800 x 400, fitting by height gives (2, 1) and by width (1, 0.5).
    bool const byHeight = resizePolicy == zopGraphics::cCamera::Height ||
                          (resizePolicy == zopGraphics::cCamera::ShortestDimension && height < width);
    return byHeight ? zopMath::Vector2<float>{width / height, 1.0f}
                    : zopMath::Vector2<float>{1.0f, height / width};
}

float fitDistance(zopGraphics::cCamera const& camera, zopMath::Vector2<float> const& extent, float width,
                  float height)
{
    // Written as a negated test so that NaN sizes are turned away as well.
    if (!(width > 0 && height > 0))
        return 0.0f;
    auto const factors = viewportAspectFactors(camera.getViewResizePolicy(), width, height);
    float const t = std::tan(camera.getPerspectiveViewAngle() * 0.5f);
    // The larger distance wins, so both axes fit: extent (4, 4) with factors (2, 1) and t = 1
    // needs 1 and 2, giving 2.
    return std::max(extent.x / (2 * factors.x * t), extent.y / (2 * factors.y * t));
}

zopMath::Vector2<float> visibleExtent(zopGraphics::cCamera const& camera, float width, float height)
{
    if (!(width > 0 && height > 0))
        return {};
    auto const factors = viewportAspectFactors(camera.getViewResizePolicy(), width, height);
    float const side = 2 * camera.getFocalDistance() * std::tan(camera.getPerspectiveViewAngle() * 0.5f);
    return {side * factors.x, side * factors.y};
}

void fitViewAngleToScreen(zopGraphics::cCamera& camera, float viewWidth, float viewHeight, float screenWidth,
                          float screenHeight)
{
    constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
    if (!(screenWidth > 0) || !(viewWidth > 0 && viewHeight > 0))
        return;
    // The policy must name the axis the angle is computed from. A square screen goes by height.
    if (screenHeight < screenWidth)
    {
        camera.setViewResizePolicy(zopGraphics::cCamera::Width);
        // A view 960 wide on a screen 1920 wide gets 22.5 degrees.
        camera.setPerspectiveViewAngle(viewWidth * kQuarterPi / screenWidth);
    }
    else
    {
        camera.setViewResizePolicy(zopGraphics::cCamera::Height);
        camera.setPerspectiveViewAngle(viewHeight * kQuarterPi / screenHeight);
    }
}

} // namespace Quoravex
