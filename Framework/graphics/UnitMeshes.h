#pragma once

#include "core/cArray.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>

namespace zopGraphics
{

// Keys of the renderer's built-in vertex array sets.
enum UnitMeshKey : uint32_t
{
    kUnitSphere = 0,
    kUnitCircle = 1,
    kUnitCylinder = 2,
    kUnitCone = 3,
    kUnitRectangle = 4,
    kUnitTexturedRectangle = 5,
    kUnitCube = 6,
    kUnitPyramid = 7,
    kHighlightOverlay = 8
};

// The vertices and 32-bit index list of one unit shape; normals and texture
// coordinates are empty where the shape has none. Every triangle winds
// counter-clockwise seen from the side its normal points to.
struct sUnitMesh
{
    zopCore::cArray<zopMath::Vector3<float>> positions;
    zopCore::cArray<zopMath::Vector3<float>> normals;
    zopCore::cArray<zopMath::Vector2<float>> textureCoordinates;
    zopCore::cArray<uint32_t> indices;
};

// The unit mesh of a shape key (0 to 7).
sUnitMesh makeUnitMesh(uint32_t key);

} // namespace zopGraphics
