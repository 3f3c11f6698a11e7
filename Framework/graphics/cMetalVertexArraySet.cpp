/*
 * Holds a mesh's interleaved vertices and 32-bit indices in GPU buffers and draws them. The make
 * functions build a set, the update methods refresh it, and draw binds the buffers to the current
 * encoder. Where sizes allow, updates overwrite the existing buffer after waiting for the GPU;
 * otherwise they replace it. mStride, mLayout and mVertexCount describe the buffer's content and
 * have to change together with it. Unified sets reach their source arrays through index maps,
 * because one position can serve several vertices.
 */
#include "graphics/cMetalVertexArraySet.h"

#include "core/cExceptionBase.h"
#include "graphics/MetalPipelineTables.h"
#include "graphics/cNativeContext3DMetal.h"

#include <cstring>
#include <memory>

namespace zopGraphics
{

using namespace platform::gpu;

namespace
{

// Codes without a case of their own, 3 among them, draw as separate triangles.
PrimitiveType primitiveFor(int32_t code)
{
    switch (code)
    {
    case 0:
        return PrimitiveType::Point;
    case 1:
        return PrimitiveType::Line;
    case 2:
        return PrimitiveType::LineStrip;
    case 4:
        return PrimitiveType::TriangleStrip;
    default:
        return PrimitiveType::Triangle;
    }
}

// Copies bytes rather than assigning through a cast pointer, so an attribute can sit at any offset
// in the packed vertex.
template <typename T>
void put(uint8_t* vertex, uint32_t offset, zopCore::cArray<T> const& array, uint64_t index)
{
    T const& value = array[index];
    std::memcpy(vertex + offset, &value, sizeof(T));
}

} // namespace

cNativeContext3DMetal& cMetalVertexArraySet::metal(cContext3D& context)
{
    auto* native = dynamic_cast<cNativeContext3DMetal*>(&context);
    if (!native)
        throw zopCore::cExceptionBase("The context is not a GPU context.");
    return *native;
}

cMetalVertexArraySet* cMetalVertexArraySet::make(cContext3D& context, int32_t usage,
                                                 Positions const& positions, Triangles const& triangles,
                                                 sVertexAttributeArrays const& arrays)
{
    // The unique_ptr frees the half-built set if building throws. After release() the caller owns
    // the set.
    std::unique_ptr<cMetalVertexArraySet> set(new cMetalVertexArraySet(usage));
    set->buildIndexedVertices(context, positions, triangles, arrays);
    return set.release();
}

cMetalVertexArraySet* cMetalVertexArraySet::makeIndexed(cContext3D& context, int32_t usage,
                                                        Positions const& positions,
                                                        zopCore::cArray<uint32_t> const& indices,
                                                        sVertexAttributeArrays const& arrays)
{
    std::unique_ptr<cMetalVertexArraySet> set(new cMetalVertexArraySet(usage));
    set->buildVertices(context, positions, indices.data(), indices.count(), arrays);
    return set.release();
}

cMetalVertexArraySet::~cMetalVertexArraySet()
{
    release(kAllContexts);
}

// contextId makes no difference, as there is one pair of buffers. Without a vertex buffer draw
// does nothing.
void cMetalVertexArraySet::release(int contextId)
{
    mIndexBuffer.reset();
    mVertexBuffer.reset();
}

void cMetalVertexArraySet::uploadVertices(cContext3D& context, uint8_t const* data, uint32_t count)
{
    mVertexBuffer.reset();
    mVertexBuffer =
        metal(context).getDevice()->newBufferWithBytes(data, static_cast<size_t>(count) * mStride, 0);
    mVertexCount = count;
    // With usage 0 the CPU copy is given up. This has to come after the buffer is made, because
    // data may point into mVertexData; swapping with an empty vector returns the memory, which
    // clear() need not do.
    if (mUsage == 0)
        std::vector<uint8_t>().swap(mVertexData);
}

void cMetalVertexArraySet::uploadIndices(cContext3D& context, uint32_t const* indices, uint64_t count)
{
    mIndexBuffer.reset();
    mIndexBuffer = metal(context).getDevice()->newBufferWithBytes(indices, count * sizeof(uint32_t), 0);
    mIndexCount = count;
}

void cMetalVertexArraySet::updateIndexBuffer(cContext3D& context, uint32_t const* indices, uint64_t count,
                                             bool sameSourceCheck)
{
    // This only refreshes an existing index buffer; a set built without one stays without.
    if (!mIndexBuffer)
        return;
    // The shortcut compares the address, not the content. A caller that changed indices inside the
    // same array must pass false for sameSourceCheck, or the change is not uploaded.
    if (count == mIndexCount && sameSourceCheck && indices == mIndexSource)
        return;
    if (count == mIndexCount)
    {
        if (count > 0)
        {
            // The GPU may still be drawing from this memory, so it has to be idle before the
            // overwrite.
            mIndexBuffer->waitUntilIdle();
            std::memcpy(mIndexBuffer->contents(), indices, count * sizeof(uint32_t));
        }
    }
    else
        uploadIndices(context, indices, count);
    // Kept for the address comparison of the next call; the pointer is not read through here.
    mIndexSource = indices;
    mIndexCount = count;
}

void cMetalVertexArraySet::updateVertices(cContext3D& context, Positions const& positions,
                                          sVertexAttributeArrays const& arrays)
{
    uint32_t const oldStride = mStride;
    uint32_t const oldLayout = mLayout;
    // Overwrites mStride and mLayout from the given arrays, which is why the old values are saved
    // first.
    computeVertexLayout(arrays);
    // Colours and tangents are not rewritten: an update that leaves them out
    // keeps them, and with them the layout.
    if ((oldLayout == kLayoutPositionNormalColor && mLayout == kLayoutPositionNormal) ||
        (oldLayout == kLayoutPositionNormalTextureTangent && mLayout == kLayoutPositionNormalTexture))
    {
        mLayout = oldLayout;
        mStride = oldStride;
    }
    // Unified sets hold one vertex per distinct corner, not per position.
    bool const unified = isUnified();
    // A cube with 8 positions whose corners differ in normal can have 24 vertices; the map then
    // has 24 entries, each naming one of the 8 positions.
    uint64_t const vertices = unified ? mPositionMap.size() : positions.count();
    // Writing in place needs the same count, the same stride and a CPU copy to start from.
    // Starting from that copy preserves the bytes this update does not write.
    bool const inPlace = vertices == mVertexCount && mStride == oldStride && !mVertexData.empty();
    std::vector<uint8_t> data = inPlace ? mVertexData : std::vector<uint8_t>(vertices * mStride, 0);
    bool const normals = arrays.normals && arrays.normals->count() > 0;
    bool const textures = arrays.textureCoordinates && arrays.textureCoordinates->count() > 0;
    // Positions fill bytes 0 to 11 and normals 12 to 23, so texture coordinates start at 24, or at
    // 12 without normals. With a stride of 32, vertex 2 has its normal at byte 76 and its texture
    // coordinates at 88.
    uint32_t const textureOffset = normals ? 24 : 12;
    try
    {
        for (uint64_t i = 0; i < vertices; ++i)
        {
            uint8_t* vertex = data.data() + i * mStride;
            put(vertex, 0, positions, unified ? mPositionMap[i] : i);
            // A vertex beyond the end of the normal map uses its own number as the index; texture
            // coordinates follow the same rule.
            if (normals)
                put(vertex, 12, *arrays.normals, unified && i < mNormalMap.size() ? mNormalMap[i] : i);
            if (textures)
                put(vertex, textureOffset, *arrays.textureCoordinates,
                    unified && i < mTextureMap.size() ? mTextureMap[i] : i);
        }
    }
    catch (...)
    {
        // The loop writes to a separate vector, so if it throws, mVertexData and the GPU buffer
        // are unchanged. Restoring stride and layout makes them describe that old content again.
        mStride = oldStride;
        mLayout = oldLayout;
        throw;
    }
    mVertexData = std::move(data);
    mPositionsSource = positions.data();
    if (inPlace)
    {
        mVertexBuffer->waitUntilIdle();
        std::memcpy(mVertexBuffer->contents(), mVertexData.data(),
                    static_cast<size_t>(mStride) * mVertexCount);
        return;
    }
    uploadVertices(context, mVertexData.data(), static_cast<uint32_t>(vertices));
}

void cMetalVertexArraySet::updatePositions(cContext3D& context, Positions const& positions,
                                           bool sameSourceCheck)
{
    uint64_t const count = positions.count();
    // As with the indices, only count and address are compared; positions edited in place need
    // sameSourceCheck to be false.
    if (count == mVertexCount && sameSourceCheck && positions.data() == mPositionsSource)
        return;
    mPositionsSource = positions.data();
    if (isUnified())
    {
        // Without a CPU copy (usage 0) the positions go straight into the buffer.
        bool const copy = !mVertexData.empty();
        // Needed before either branch, since the loop may write directly into memory the GPU is
        // reading.
        mVertexBuffer->waitUntilIdle();
        auto* target = copy ? mVertexData.data() : static_cast<uint8_t*>(mVertexBuffer->contents());
        for (uint64_t i = 0; i < mPositionMap.size(); ++i)
            put(target + i * mStride, 0, positions, mPositionMap[i]);
        if (copy)
            std::memcpy(mVertexBuffer->contents(), mVertexData.data(), mPositionMap.size() * mStride);
        return;
    }
    if (count == mVertexCount && mVertexBuffer)
    {
        mVertexBuffer->waitUntilIdle();
        auto* contents = static_cast<uint8_t*>(mVertexBuffer->contents());
        // Only the start of each stride is written. With a stride of 24, vertex 3 gets its
        // position at byte 72 and keeps its normal at byte 84.
        for (uint64_t i = 0; i < count; ++i)
            put(contents + i * mStride, 0, positions, i);
        return;
    }
    // Another count needs a buffer of another size. The stride stays, and the bytes after each
    // position are zero.
    std::vector<uint8_t> data(count * mStride, 0);
    for (uint64_t i = 0; i < count; ++i)
        put(data.data() + i * mStride, 0, positions, i);
    mVertexData = std::move(data);
    uploadVertices(context, mVertexData.data(), static_cast<uint32_t>(count));
}

void cMetalVertexArraySet::draw(cContext3D& context, int32_t primitive, bool indexed, uint32_t count,
                                uint32_t first)
{
    auto const& encoder = metal(context).getRenderEncoder();
    if (!encoder || !mVertexBuffer)
        return;
    encoder->setVertexBuffer(mVertexBuffer, 0, 0);
    // An indexed draw without an index buffer draws nothing; it does not fall back to plain
    // vertices.
    if (indexed)
    {
        // first counts indices, while the encoder takes a byte offset: first = 6 starts at byte
        // 24. In the draw without indices below, first is a vertex number and is passed on
        // unchanged.
        if (mIndexBuffer)
            encoder->drawIndexedPrimitives(primitiveFor(primitive), count, IndexType::UInt32, mIndexBuffer,
                                           static_cast<size_t>(first) * 4);
        return;
    }
    encoder->drawPrimitives(primitiveFor(primitive), first, count);
}

} // namespace zopGraphics
