/*
 * Builds interleaved vertices and an index list from separate position and attribute arrays, then
 * hands both to the back end's upload methods. computeVertexLayout picks layout and stride from
 * the arrays that are filled, and the build methods write at the byte offsets this implies.
 * buildIndexedVertices passes the work to buildVertices when neither normals nor texture
 * coordinates have index triangles in use; otherwise it merges equal corners and records which
 * source indices each vertex came from. Stored data and maps are replaced only once the new
 * vertices are complete, so a throw during the build leaves the earlier ones in place.
 */
#include "graphics/cContextVertexArraySet.h"

#include "core/cExceptionBase.h"
#include "graphics/MetalPipelineTables.h"

#include <cstring>
#include <unordered_map>

namespace zopGraphics
{

namespace
{

// In a triangle's first corner this marks the whole triangle as removed, and the builds give it no
// indices. As a texture index it is replaced by 0.
constexpr uint32_t kDropped = 0xFFFFFFFFu;

template <typename T>
uint64_t countOf(zopCore::cArray<T> const* array)
{
    return array ? array->count() : 0;
}

// An empty array counts as absent, just like null.
template <typename T>
bool inUse(zopCore::cArray<T> const* array)
{
    return array && array->count() > 0;
}

// Writes the components of a value (read with the array's bounds check) at
// byte offset of the vertex.
template <typename T>
void put(uint8_t* vertex, uint32_t offset, zopCore::cArray<T> const& array, uint64_t index)
{
    T const& value = array[index];
    // A byte copy, because the vertex is raw uint8_t storage that holds no T object to assign to.
    std::memcpy(vertex + offset, &value, sizeof(T));
}

// The unifying key: position, normal and texture-coordinate index, in order.
struct sCornerKey
{
    uint32_t position;
    uint32_t normal;
    uint32_t texture;
    bool operator==(sCornerKey const&) const = default;
};

struct sCornerKeyHash
{
    size_t operator()(sCornerKey const& key) const noexcept
    {
        // Collisions cost only time, since the map still compares all three indices with
        // operator==.
        uint64_t const packed = (uint64_t(key.position) * 0x9E3779B1u) ^ (uint64_t(key.normal) << 21) ^
                                (uint64_t(key.texture) * 0x85EBCA77u);
        return static_cast<size_t>(packed ^ (packed >> 29));
    }
};

// Puts layout and stride back when a build fails, so that a set that stays in
// place keeps describing the data it holds.
class cLayoutGuard
{
public:
    cLayoutGuard(uint32_t& layout, uint32_t& stride) : mLayout(layout), mStride(stride), mOld{layout, stride}
    {
    }
    ~cLayoutGuard()
    {
        // Also runs while an exception unwinds the build, which is the case it exists for.
        if (!mCommitted)
        {
            mLayout = mOld[0];
            mStride = mOld[1];
        }
    }
    void commit() { mCommitted = true; }

private:
    uint32_t& mLayout;
    uint32_t& mStride;
    uint32_t mOld[2];
    bool mCommitted = false;
};

} // namespace

// Keeps plain pointers, so the arrays must outlive this object's use. The triangle pointers stay
// null, which makes each attribute follow the position's index.
sVertexAttributeArrays::sVertexAttributeArrays(Vector3Array const* normalArray,
                                               Vector2Array const* textureArray,
                                               Vector4Array const* tangentArray,
                                               Vector3Array const* colorArray)
    : normals(normalArray), textureCoordinates(textureArray), tangents(tangentArray), colors(colorArray)
{
}

sVertexAttributeArrays::sVertexAttributeArrays(
    Vector3Array const* normalArray, TriangleArray const* normalIndices, Vector2Array const* textureArray,
    TriangleArray const* textureIndices, Vector4Array const* tangentArray, Vector3Array const* colorArray,
    TriangleArray const* colorIndices)
    : normals(normalArray), textureCoordinates(textureArray), tangents(tangentArray), colors(colorArray),
      normalTriangles(normalIndices), textureTriangles(textureIndices), colorTriangles(colorIndices)
{
}

// Takes only the attribute arrays from the other object. Its index triangles are not carried over,
// so a null argument here means none.
sVertexAttributeArrays::sVertexAttributeArrays(sVertexAttributeArrays const& arrays,
                                               TriangleArray const* normalIndices,
                                               TriangleArray const* textureIndices,
                                               TriangleArray const* colorIndices)
    : normals(arrays.normals), textureCoordinates(arrays.textureCoordinates), tangents(arrays.tangents),
      colors(arrays.colors), normalTriangles(normalIndices), textureTriangles(textureIndices),
      colorTriangles(colorIndices)
{
}

// Normals decide first. With them, tangents go before texture coordinates and those before
// colours: 8 normals, 8 texture coordinates and 8 colours give kLayoutPositionNormalTexture, and
// the colours are not written.
cContextVertexArraySet::sAttributeCounts
cContextVertexArraySet::computeVertexLayout(sVertexAttributeArrays const& arrays)
{
    sAttributeCounts counts{countOf(arrays.normals), countOf(arrays.textureCoordinates),
                            countOf(arrays.colors)};
    if (counts.normals > 0)
    {
        if (inUse(arrays.tangents))
            mLayout = kLayoutPositionNormalTextureTangent;
        else if (counts.textureCoordinates > 0)
            mLayout = kLayoutPositionNormalTexture;
        else if (counts.colors > 0)
            mLayout = kLayoutPositionNormalColor;
        else
            mLayout = kLayoutPositionNormal;
    }
    else
    {
        mLayout = counts.textureCoordinates > 0 ? kLayoutPositionTexture : kLayoutPosition;
        // No layout here holds colours without normals. Clearing the count makes buildVertices
        // skip its colour check and buildIndexedVertices ignore colour triangles.
        counts.colors = 0;
    }
    mStride = vertexStride(mLayout);
    return counts;
}

void cContextVertexArraySet::buildVertices(cContext3D& context, Positions const& positions,
                                           uint32_t const* indices, uint64_t indexCount,
                                           sVertexAttributeArrays const& arrays)
{
    // Must be made before computeVertexLayout overwrites both values, or a throw below would leave
    // them describing vertices that were never stored.
    cLayoutGuard guard(mLayout, mStride);
    sAttributeCounts const counts = computeVertexLayout(arrays);
    uint64_t const vertexCount = positions.count();
    // Zero means absent and passes. Any other count must match, because one index reads all the
    // arrays in the loop below: with 24 positions, 24 normals pass and 12 throw.
    if (counts.normals != 0 && counts.normals != vertexCount)
        throw zopCore::cExceptionBase("Count of normals must equal vertex count.");
    if (counts.textureCoordinates != 0 && counts.textureCoordinates != vertexCount)
        throw zopCore::cExceptionBase("Count of texture coordinates must equal vertex count.");
    if (counts.colors != 0 && counts.colors != vertexCount)
        throw zopCore::cExceptionBase("Count of vertex colors must equal vertex count.");

    // An index past the vertices would have the GPU read outside the buffer.
    for (uint64_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            zopCore::throwIndexOutsideOfArrayBounds();

    std::vector<uint8_t> data(vertexCount * mStride, 0);
    bool const tangents = inUse(arrays.tangents);
    for (uint64_t i = 0; i < vertexCount; ++i)
    {
        // Three floats take 12 bytes and two take 8, so normals start at 12, texture coordinates
        // at 24 and tangents at 32. Without normals the texture coordinates move up to 12. With a
        // stride of 32, vertex 2 starts at byte 64 and its normal at 76.
        uint8_t* vertex = data.data() + i * mStride;
        put(vertex, 0, positions, i);
        if (counts.normals > 0)
        {
            put(vertex, 12, *arrays.normals, i);
            if (counts.textureCoordinates > 0)
            {
                put(vertex, 24, *arrays.textureCoordinates, i);
                if (tangents)
                    put(vertex, 32, *arrays.tangents, i);
            }
            else if (counts.colors > 0)
                put(vertex, 24, *arrays.colors, i);
        }
        else if (counts.textureCoordinates > 0)
            put(vertex, 12, *arrays.textureCoordinates, i);
    }
    // From here on the new layout stays, and the stored data follows it.
    guard.commit();
    // Vertex i is position i in this build, so no maps are needed. The empty position map is what
    // makes isUnified return false.
    mPositionMap.clear();
    mNormalMap.clear();
    mTextureMap.clear();
    mColorMap.clear();
    mVertexData = std::move(data);
    mPositionsSource = positions.data();
    // The local vector has been moved from, so the upload reads the member.
    uploadVertices(context, mVertexData.data(), static_cast<uint32_t>(vertexCount));
    uploadIndices(context, indices, indexCount);
}

void cContextVertexArraySet::buildIndexedVertices(cContext3D& context, Positions const& positions,
                                                  Triangles const& triangles,
                                                  sVertexAttributeArrays const& arrays)
{
    // Triangle t of each index array describes the same three corners, so the arrays are read in
    // parallel and must be equally long.
    if (inUse(arrays.normalTriangles) && arrays.normalTriangles->count() != triangles.count())
        throw zopCore::cExceptionBase(
            "The size of the normals index array differs from the vertex coordinate index array.");
    if (inUse(arrays.textureTriangles) && arrays.textureTriangles->count() != triangles.count())
        throw zopCore::cExceptionBase(
            "The size of the texture coordinate index array differs from the vertex coordinate index array.");

    cLayoutGuard guard(mLayout, mStride);
    sAttributeCounts const counts = computeVertexLayout(arrays);
    // Index triangles count only when their attribute has data too; otherwise the attribute uses
    // the position's index.
    bool const normalIndices = counts.normals != 0 && inUse(arrays.normalTriangles);
    bool const textureIndices = counts.textureCoordinates != 0 && inUse(arrays.textureTriangles);
    bool const colorIndices = counts.colors != 0 && inUse(arrays.colorTriangles);

    if (!normalIndices && !textureIndices)
    {
        // Removed triangles are filtered out first, because buildVertices would take the mark for
        // an index past the vertices and throw.
        std::vector<uint32_t> kept;
        kept.reserve(triangles.count() * 3);
        for (uint64_t t = 0; t < triangles.count(); ++t)
            if (triangles[t][0] != kDropped)
                kept.insert(kept.end(), {triangles[t][0], triangles[t][1], triangles[t][2]});
        buildVertices(context, positions, kept.data(), kept.size(), arrays);
        // buildVertices commits only its own guard. Without this commit the outer guard would put
        // back the layout from before the build, although the new data is already stored.
        guard.commit();
        return;
    }

    std::unordered_map<sCornerKey, uint32_t, sCornerKeyHash> unified;
    unified.reserve(triangles.count() * 3);
    std::vector<uint8_t> data;
    // Only an estimate to save reallocations; the resize below grows past it when more corners
    // differ.
    data.reserve(2 * std::max({positions.count(), counts.normals, counts.textureCoordinates}) * mStride);
    std::vector<uint32_t> positionMap;
    std::vector<uint32_t> normalMap;
    std::vector<uint32_t> textureMap;
    std::vector<uint32_t> colorMap;
    positionMap.reserve(triangles.count() * 3);
    std::vector<uint32_t> output;
    output.reserve(triangles.count() * 3);
    bool const tangents = inUse(arrays.tangents);

    for (uint64_t t = 0; t < triangles.count(); ++t)
    {
        if (triangles[t][0] == kDropped)
            continue;
        for (int corner = 0; corner < 3; ++corner)
        {
            uint32_t const p = triangles[t][corner];
            uint32_t const n = normalIndices ? (*arrays.normalTriangles)[t][corner] : p;
            uint32_t texture = textureIndices ? (*arrays.textureTriangles)[t][corner] : p;
            // Done before the key is made, so such a corner merges with one that really uses
            // texture index 0 at the same position and normal.
            if (texture == kDropped)
                texture = 0;
            uint32_t const c = colorIndices ? (*arrays.colorTriangles)[t][corner] : p;
            sCornerKey const key{p, n, texture};
            // A cube with 8 positions and 6 face normals has 36 corners. Each position meets three
            // normals, so 24 vertices are made, and the other 12 corners reuse a number found
            // here.
            auto const found = unified.find(key);
            if (found != unified.end())
            {
                output.push_back(found->second);
                continue;
            }
            // The position map gains one entry per new vertex in every layout, so its size is the
            // next free vertex number. The other maps fill only when their attribute is written.
            uint32_t const k = static_cast<uint32_t>(positionMap.size());
            data.resize(data.size() + mStride, 0);
            // Taken after the resize, which may move the storage and would leave an earlier
            // pointer dangling.
            uint8_t* vertex = data.data() + static_cast<size_t>(k) * mStride;
            put(vertex, 0, positions, p);
            positionMap.push_back(p);
            if (counts.normals > 0)
            {
                put(vertex, 12, *arrays.normals, n);
                normalMap.push_back(n);
                if (counts.textureCoordinates > 0)
                {
                    put(vertex, 24, *arrays.textureCoordinates, texture);
                    // Tangents have no index triangles of their own, so they are read with the
                    // position's index.
                    if (tangents)
                        put(vertex, 32, *arrays.tangents, p);
                    textureMap.push_back(texture);
                }
                else if (counts.colors > 0)
                {
                    put(vertex, 24, *arrays.colors, c);
                    colorMap.push_back(c);
                }
            }
            else if (counts.textureCoordinates > 0)
            {
                put(vertex, 12, *arrays.textureCoordinates, texture);
                textureMap.push_back(texture);
            }
            unified.emplace(key, k);
            output.push_back(k);
        }
    }
    // Reached only when every read passed its bounds check; until here the work was in local
    // containers.
    guard.commit();
    mPositionMap = std::move(positionMap);
    mNormalMap = std::move(normalMap);
    mTextureMap = std::move(textureMap);
    mColorMap = std::move(colorMap);
    mVertexData = std::move(data);
    mPositionsSource = positions.data();
    // The vertex count comes from the member because the local map was moved into it.
    uploadVertices(context, mVertexData.data(), static_cast<uint32_t>(mPositionMap.size()));
    uploadIndices(context, output.data(), output.size());
}

void cContextVertexArraySet::updateIndices(cContext3D& context, zopCore::cArray<uint32_t> const& indices,
                                           bool sameSourceCheck)
{
    updateIndexBuffer(context, indices.data(), indices.count(), sameSourceCheck);
}

void cContextVertexArraySet::updateIndices(cContext3D& context, Triangles const& triangles,
                                           bool sameSourceCheck)
{
    // The cast below reads the triangles as one flat run of indices, which holds only if each is
    // exactly three 32-bit values: 2 triangles give 6 indices.
    static_assert(sizeof(kwrGeometry::cTriangleSimplex) == 3 * sizeof(uint32_t));
    updateIndexBuffer(context, reinterpret_cast<uint32_t const*>(triangles.data()), triangles.count() * 3,
                      sameSourceCheck);
}

} // namespace zopGraphics
