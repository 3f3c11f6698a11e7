#pragma once

#include "core/cArray.h"
#include "geometry/cTriangleSimplex.h"
#include "graphics/cNode.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cstdint>

namespace zopGraphics
{

// The geometry node of the scene-file form of a mesh: index triangles only. The
// vertex data comes from the attribute nodes before it in the same group
// (vertex coordinates, normals, texture coordinates). Triangle j of the normal
// and texture-coordinate arrays belongs to triangle j of the coordinate array.
class cIndexedTriangleSet : public cNode
{
public:
    using Triangles = zopCore::cArray<kwrGeometry::cTriangleSimplex>;

    explicit cIndexedTriangleSet(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    uint32_t getTriangleCount() const { return static_cast<uint32_t>(mCoordIndex.count()); }
    Triangles const& getCoordIndex() const { return mCoordIndex; }
    Triangles& getCoordIndex() { return mCoordIndex; }
    Triangles const& getNormalIndex() const { return mNormalIndex; }
    Triangles& getNormalIndex() { return mNormalIndex; }
    Triangles const& getTextureCoordIndex() const { return mTextureCoordIndex; }
    Triangles& getTextureCoordIndex() { return mTextureCoordIndex; }
    Triangles const& getColorIndex() const { return mColorIndex; }
    Triangles& getColorIndex() { return mColorIndex; }

    // 1 or 2: the per-context arrays refresh their vertices on every draw;
    // otherwise they are built once.
    int getUpdateMode() const { return mUpdateMode; }
    void setUpdateMode(int mode) { mUpdateMode = mode; }
    bool getContextHookFlag() const { return mContextHookFlag; }
    void setContextHookFlag(bool flag) { mContextHookFlag = flag; }

    // Smooth per-vertex normals: the area-weighted sum of the faces' normals,
    // normalised; normals keeps its count (one per vertex).
    void computeNormals(zopCore::cArray<zopMath::Vector3<float>> const& positions,
                        zopCore::cArray<zopMath::Vector3<float>>& normals) const;
    // Per-vertex tangents with handedness in w, from the texture-space
    // directions of the triangles orthogonalised against the normals. A triangle
    // whose texture coordinates span no area adds nothing (it has no texture
    // direction), so no infinity or NaN reaches the tangents.
    void computeTangents(zopCore::cArray<zopMath::Vector3<float>> const& positions,
                         zopCore::cArray<zopMath::Vector3<float>> const& normals,
                         zopCore::cArray<zopMath::Vector2<float>> const& textureCoordinates,
                         zopCore::cArray<zopMath::Vector4<float>>& tangents) const;

private:
    Triangles mCoordIndex;
    Triangles mNormalIndex;
    Triangles mTextureCoordIndex;
    Triangles mColorIndex;
    int mUpdateMode = 3;
    bool mContextHookFlag = false;
};

} // namespace zopGraphics
