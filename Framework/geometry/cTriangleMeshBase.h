#pragma once

#include "core/cArray.h"
#include "geometry/cGeometricObject.h"
#include "geometry/cTriangleSimplex.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cstdint>
#include <memory>

namespace zopImaging
{
class cImage;
}

namespace kwrGeometry
{

// How normals are addressed: not at all, one per vertex through the vertex
// triangles, or through their own index triangles.
enum eNormalMode : uint32_t
{
    kNormalsNone = 0,
    kNormalsPerVertex = 1,
    kNormalsIndexed = 2,
};

// What copyFrom does with the three images.
enum eImageCopy : int32_t
{
    kKeepImages = 0,
    kShareImages = 1,
    kCopyImages = 2,
};

// The storage and read interface of a triangle mesh: vertex attributes, the index
// triangles that address them, three images and the normal mode. Triangles are
// counter-clockwise: their front is the side of (b - a) x (c - a).
class cTriangleMeshBase : public cGeometricObject
{
public:
    using Vector2 = zopMath::Vector2<float>;
    using Vector3 = zopMath::Vector3<float>;
    using Vector4 = zopMath::Vector4<float>;
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    cTriangleMeshBase();

    zopMath::cBoundingBox<float> getBoundingBox(bool recompute) const override;
    zopMath::Vector3<float> getCenter(bool recompute) const override;
    virtual void copyFrom(cTriangleMeshBase const& source, eImageCopy imageMode);
    virtual void getTriangle(uint32_t t, uint32_t& a, uint32_t& b, uint32_t& c) const = 0;
    virtual void setColorMap(ImagePtr image) { mColorMap = std::move(image); }
    virtual void setNormalMap(ImagePtr image) { mNormalMap = std::move(image); }
    virtual eNormalMode getNormalMode() const { return mNormalMode; }
    // The mean of the vertices (not numbers for a mesh without vertices).
    virtual Vector3 getCentroid() const;
    // Maps vertices as points and normals as directions; the cached box stays.
    virtual void transform(zopMath::RigidBodyTransformT<float> const& transform);

    // Raises capacities (never sizes).
    void reserve(uint32_t vertexCount, uint32_t triangleCount, uint32_t normalCount);

    uint32_t getVertexCount() const { return static_cast<uint32_t>(mVertices.count()); }
    uint32_t getNormalCount() const { return static_cast<uint32_t>(mNormals.count()); }
    uint32_t getTextureCoordinateCount() const { return static_cast<uint32_t>(mTextureCoordinates.count()); }
    uint32_t getColorCount() const { return static_cast<uint32_t>(mColors.count()); }
    uint32_t getTriangleCount() const { return static_cast<uint32_t>(mTriangles.count()); }

    zopCore::cArray<Vector3> const& getVertices() const { return mVertices; }
    zopCore::cArray<Vector3>& getVertices() { return mVertices; }
    zopCore::cArray<Vector3> const& getNormals() const { return mNormals; }
    zopCore::cArray<Vector3>& getNormals() { return mNormals; }
    zopCore::cArray<Vector2> const& getTextureCoordinates() const { return mTextureCoordinates; }
    zopCore::cArray<Vector2>& getTextureCoordinates() { return mTextureCoordinates; }
    zopCore::cArray<Vector3> const& getColors() const { return mColors; }
    zopCore::cArray<Vector3>& getColors() { return mColors; }
    zopCore::cArray<Vector4> const& getTangents() const { return mTangents; }
    zopCore::cArray<Vector4>& getTangents() { return mTangents; }
    zopCore::cArray<cTriangleSimplex> const& getTriangles() const { return mTriangles; }
    zopCore::cArray<cTriangleSimplex>& getTriangles() { return mTriangles; }
    zopCore::cArray<cTriangleSimplex> const& getNormalTriangles() const { return mNormalTriangles; }
    zopCore::cArray<cTriangleSimplex>& getNormalTriangles() { return mNormalTriangles; }
    zopCore::cArray<cTriangleSimplex> const& getTextureTriangles() const { return mTextureTriangles; }
    zopCore::cArray<cTriangleSimplex>& getTextureTriangles() { return mTextureTriangles; }
    zopCore::cArray<cTriangleSimplex> const& getColorTriangles() const { return mColorTriangles; }
    zopCore::cArray<cTriangleSimplex>& getColorTriangles() { return mColorTriangles; }

    ImagePtr getColorMap() const { return mColorMap; }
    ImagePtr getSavedColorMap() const { return mSavedColorMap; }
    ImagePtr getNormalMap() const { return mNormalMap; }

protected:
    zopCore::cArray<Vector3> mVertices;
    zopCore::cArray<cTriangleSimplex> mTriangles;
    zopCore::cArray<Vector3> mNormals;
    zopCore::cArray<cTriangleSimplex> mNormalTriangles;
    zopCore::cArray<Vector2> mTextureCoordinates;
    zopCore::cArray<cTriangleSimplex> mTextureTriangles;
    zopCore::cArray<Vector3> mColors;
    zopCore::cArray<cTriangleSimplex> mColorTriangles;
    zopCore::cArray<Vector4> mTangents;
    ImagePtr mColorMap;
    ImagePtr mSavedColorMap;
    ImagePtr mNormalMap;
    eNormalMode mNormalMode = kNormalsNone;
};

} // namespace kwrGeometry
