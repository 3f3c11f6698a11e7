#pragma once

#include "core/cArray.h"
#include "geometry/cTriangleSimplex.h"
#include "graphics/cNodeContextObject.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cstdint>
#include <vector>

namespace zopGraphics
{

class cContext3D;

// The attribute arrays handed to vertex builds and updates; every member is
// optional (null when absent).
struct sVertexAttributeArrays
{
    using Vector2Array = zopCore::cArray<zopMath::Vector2<float>>;
    using Vector3Array = zopCore::cArray<zopMath::Vector3<float>>;
    using Vector4Array = zopCore::cArray<zopMath::Vector4<float>>;
    using TriangleArray = zopCore::cArray<kwrGeometry::cTriangleSimplex>;

    Vector3Array const* normals = nullptr;
    Vector2Array const* textureCoordinates = nullptr;
    Vector4Array const* tangents = nullptr;
    Vector3Array const* colors = nullptr;
    TriangleArray const* normalTriangles = nullptr;
    TriangleArray const* textureTriangles = nullptr;
    TriangleArray const* colorTriangles = nullptr;

    sVertexAttributeArrays() = default;
    sVertexAttributeArrays(Vector3Array const* normalArray, Vector2Array const* textureArray,
                           Vector4Array const* tangentArray, Vector3Array const* colorArray);
    sVertexAttributeArrays(Vector3Array const* normalArray, TriangleArray const* normalIndices,
                           Vector2Array const* textureArray, TriangleArray const* textureIndices,
                           Vector4Array const* tangentArray, Vector3Array const* colorArray,
                           TriangleArray const* colorIndices);
    sVertexAttributeArrays(sVertexAttributeArrays const& arrays, TriangleArray const* normalIndices,
                           TriangleArray const* textureIndices, TriangleArray const* colorIndices);
};

// The primitive codes of cContextVertexArraySet::draw; any other code draws
// triangles.
constexpr int32_t kPrimitivePoints = 0;
constexpr int32_t kPrimitiveLines = 1;
constexpr int32_t kPrimitiveLineStrip = 2;
constexpr int32_t kPrimitiveTriangles = 3;
constexpr int32_t kPrimitiveTriangleStrip = 4;

// The back-end-independent half of a geometry's GPU vertices: the interleaved
// vertex data in one of the six layouts and the 32-bit index list, built from
// positions and attribute arrays that share the position indices or have index
// triangles of their own (unified per distinct position, normal and texture
// coordinate). The back end uploads and draws.
class cContextVertexArraySet : public cNodeContextObject
{
public:
    using Positions = zopCore::cArray<zopMath::Vector3<float>>;
    using Triangles = zopCore::cArray<kwrGeometry::cTriangleSimplex>;

    struct sAttributeCounts
    {
        uint64_t normals = 0;
        uint64_t textureCoordinates = 0;
        uint64_t colors = 0;
    };

    explicit cContextVertexArraySet(int32_t usage) : mUsage(usage) {}
    ~cContextVertexArraySet() override = default;

    // Rewrites positions, normals and texture coordinates of the uploaded vertices.
    virtual void updateVertices(cContext3D& context, Positions const& positions,
                                sVertexAttributeArrays const& arrays) = 0;
    // Rewrites positions only; with the check, an update from the array last used
    // (same count) is skipped.
    virtual void updatePositions(cContext3D& context, Positions const& positions, bool sameSourceCheck) = 0;
    virtual uint32_t getVertexCount() const { return mVertexCount; }
    virtual bool hasTextureCoordinates() const { return false; }
    // Draws primitives of a kPrimitive code; indexed draws read count indices
    // from first.
    virtual void draw(cContext3D& context, int32_t primitive, bool indexed, uint32_t count,
                      uint32_t first) = 0;
    // Uploads count vertices of the data and stores the count.
    virtual void uploadVertices(cContext3D& context, uint8_t const* data, uint32_t count) = 0;
    virtual void uploadIndices(cContext3D& context, uint32_t const* indices, uint64_t count) = 0;
    virtual void updateIndexBuffer(cContext3D& context, uint32_t const* indices, uint64_t count,
                                   bool sameSourceCheck) = 0;

    uint32_t getVertexLayout() const { return mLayout; }
    uint32_t getStride() const { return mStride; }
    int32_t getUsage() const { return mUsage; }
    uint64_t getIndexCount() const { return mIndexCount; }
    std::vector<uint8_t> const& getVertexData() const { return mVertexData; }

    // Counts of the attribute arrays; sets the layout code and the stride.
    sAttributeCounts computeVertexLayout(sVertexAttributeArrays const& arrays);
    // Vertices whose attributes share the position's index, then the index list.
    void buildVertices(cContext3D& context, Positions const& positions, uint32_t const* indices,
                       uint64_t indexCount, sVertexAttributeArrays const& arrays);
    // Vertices unified per distinct (position, normal, texture coordinate) index
    // triple when normals or texture coordinates have triangles of their own.
    void buildIndexedVertices(cContext3D& context, Positions const& positions, Triangles const& triangles,
                              sVertexAttributeArrays const& arrays);
    void updateIndices(cContext3D& context, zopCore::cArray<uint32_t> const& indices, bool sameSourceCheck);
    void updateIndices(cContext3D& context, Triangles const& triangles, bool sameSourceCheck);

protected:
    bool isUnified() const { return !mPositionMap.empty(); }

    int32_t mUsage;
    void const* mPositionsSource = nullptr;
    uint32_t mVertexCount = 0;
    void const* mIndexSource = nullptr;
    uint64_t mIndexCount = 0;
    std::vector<uint8_t> mVertexData;
    uint32_t mStride = 12;
    uint32_t mLayout = 4;
    std::vector<uint32_t> mPositionMap;
    std::vector<uint32_t> mNormalMap;
    std::vector<uint32_t> mTextureMap;
    std::vector<uint32_t> mColorMap;
};

} // namespace zopGraphics
