/*
 * Turns a viewport pixel into a pick ray, tests the scene along it and hands the caller both the
 * hit and the ray.
 */
#include "volumeapp/ScenePick.h"

#include "graphics/HitRecords.h"
#include "graphics/HitTesting.h"
#include "graphics/cRenderer.h"

#include <algorithm>
#include <cstdint>

namespace zopVolumeApp
{

std::shared_ptr<zopGraphics::NodeHit>
pickScene(zopGraphics::cRenderer& renderer, std::shared_ptr<zopGraphics::cNode> const& root,
          zopGraphics::cCamera& camera, zopMath::Point2<int> pixel, zopMath::Dimension2<int> viewportSize,
          zopMath::Vector3<float>& rayStart, zopMath::Vector3<float>& rayEnd)
{
    constexpr int32_t kPickFlags = zopGraphics::kHitTestOwnTesters | zopGraphics::kHitTestShapes;
    // Negative sizes become 0 before the cast; a width of -1 would otherwise turn into 4294967295.
    zopGraphics::cRenderer::Size const size(static_cast<uint32_t>(std::max(viewportSize.width, 0)),
                                            static_cast<uint32_t>(std::max(viewportSize.height, 0)));
    zopMath::Vector3<float> const direction = renderer.getPickRay(camera, pixel.x, pixel.y, size, rayStart);
    rayEnd = rayStart + direction;
    std::shared_ptr<zopGraphics::NodeHit> hit =
        renderer.hitTest(root, rayStart, rayEnd - rayStart, kPickFlags);
    // A record without a node stands for the miss, so callers can read the result without a null
    // check.
    if (!hit)
        hit = std::make_shared<zopGraphics::NodeHit>(nullptr);
    return hit;
}

} // namespace zopVolumeApp
