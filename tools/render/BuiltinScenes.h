#pragma once

#include "geometry/cTriangleMesh.h"

#include <cstdint>
#include <memory>

namespace zopRenderTool
{

// A unit sphere about the origin as a triangle mesh with per-vertex normals and
// at least the given number of triangles (rings and segments in the ratio 1:2).
std::shared_ptr<kwrGeometry::cTriangleMesh> makeSphereMesh(uint32_t triangleCount);

} // namespace zopRenderTool
