#pragma once

#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/Vector3.h"

#include <memory>

namespace zopGraphics
{
class cCamera;
class cNode;
class cRenderer;
class NodeHit;
} // namespace zopGraphics

namespace zopVolumeApp
{

// The nearest hit below the root along the camera's ray through the pixel of a
// viewport of that size, with the nodes' own hit testers and the shapes taken
// part. Never empty: a miss is a hit record that reports no hit. The ray's start
// and end (start + direction) are written out.
std::shared_ptr<zopGraphics::NodeHit>
pickScene(zopGraphics::cRenderer& renderer, std::shared_ptr<zopGraphics::cNode> const& root,
          zopGraphics::cCamera& camera, zopMath::Point2<int> pixel, zopMath::Dimension2<int> viewportSize,
          zopMath::Vector3<float>& rayStart, zopMath::Vector3<float>& rayEnd);

} // namespace zopVolumeApp
