#pragma once

#include "math/TransformT.h"
#include "math/Vector3.h"

#include <vector>

namespace zopGraphics
{

// (0, 0, 1) turned by the transform's rotation.
zopMath::Vector3<float> rotatedZAxis(zopMath::TransformT<float> const& transform);

// Maps a point through a path of transforms that leads from an outer to an inner
// frame. forward: from the innermost frame outwards (transformPoint by every
// transform, last to first); otherwise from the outermost frame inwards (through
// the inverse of every transform, first to last). An empty path leaves the point.
void mapThroughTransforms(zopMath::Vector3<float>& point,
                          std::vector<zopMath::TransformT<float>> const& transforms, bool forward);

} // namespace zopGraphics
