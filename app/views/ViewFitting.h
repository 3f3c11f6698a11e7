#pragma once

#include "graphics/cCamera.h"
#include "math/Vector2.h"

namespace Quoravex
{

// The camera maths of fitting a scene extent into a view.

// The camera's share of the view per axis: by height (width / height, 1), else (1, height / width).
zopMath::Vector2<float> viewportAspectFactors(int resizePolicy, float width, float height);
// The camera distance at which the extent fills the view of that size; 0 for an empty view.
float fitDistance(zopGraphics::cCamera const& camera, zopMath::Vector2<float> const& extent, float width,
                  float height);
// The extent that the view shows at the camera's focal distance, such that
// fitting it again keeps the distance; (0, 0) for an empty view.
zopMath::Vector2<float> visibleExtent(zopGraphics::cCamera const& camera, float width, float height);
// Keeps scenes the same size on screen whatever the view's size: the view
// angle is the view's share of the screen's longer side times 45 degrees.
// Nothing while the screen or the view is empty.
void fitViewAngleToScreen(zopGraphics::cCamera& camera, float viewWidth, float viewHeight, float screenWidth,
                          float screenHeight);

} // namespace Quoravex
