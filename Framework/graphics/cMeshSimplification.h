#pragma once

#include "core/cArray.h"
#include "geometry/cTriangleSimplex.h"
#include "math/Vector3.h"

#include <optional>

namespace kwrGeometry
{
class cTriangleMesh;
}

namespace zopGraphics
{

// A coarser copy of a mesh for frames drawn while the view moves: positions
// with one normal each (and one colour where the mesh has colours) and the
// triangles over them.
struct sSimplifiedMesh
{
    zopCore::cArray<zopMath::Vector3<float>> mPositions;
    zopCore::cArray<zopMath::Vector3<float>> mNormals;
    zopCore::cArray<zopMath::Vector3<float>> mColors;
    zopCore::cArray<kwrGeometry::cTriangleSimplex> mTriangles;
};

// Merges the vertices that fall into one cell of a grid (cells kCellEdges of
// the mesh's mean edge lengths wide, and at least 1/kCellsAcross of its
// bounding box's diagonal, so that finer meshes of one shape give about the
// same copy) and whose normals point into one octant into their mean, with
// the mean of their normals and colours, and keeps the triangles whose corners
// land in three clusters, each facing as its original did. Nothing for meshes of fewer than kMinimumTriangles
// triangles, without normals, with texture coordinates (the copy could not draw them) or colours of their own
// corners, or that would keep more than kMaximumKept of their triangles.
class cMeshSimplification
{
public:
    static constexpr uint32_t kMinimumTriangles = 256;
    static constexpr float kMaximumKept = 0.6f;
    static constexpr float kCellEdges = 3.0f;
    static constexpr float kCellsAcross = 60.0f;

    static std::optional<sSimplifiedMesh> simplify(kwrGeometry::cTriangleMesh const& mesh);
};

} // namespace zopGraphics
