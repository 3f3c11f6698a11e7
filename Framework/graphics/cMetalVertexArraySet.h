#pragma once

#include "graphics/cContextVertexArraySet.h"
#include "platform/gpu/Resources.h"

#include <memory>

namespace zopGraphics
{

class cNativeContext3DMetal;

// A vertex array set in GPU buffers: one vertex buffer (bound at vertex buffer
// index 0) and one buffer of 32-bit indices.
class cMetalVertexArraySet : public cContextVertexArraySet
{
public:
    // A set of unified vertices built from triangles (and the attributes' own
    // index triangles).
    static cMetalVertexArraySet* make(cContext3D& context, int32_t usage, Positions const& positions,
                                      Triangles const& triangles, sVertexAttributeArrays const& arrays);
    // A set whose attributes share the position indices, drawn with the index list.
    static cMetalVertexArraySet* makeIndexed(cContext3D& context, int32_t usage, Positions const& positions,
                                             zopCore::cArray<uint32_t> const& indices,
                                             sVertexAttributeArrays const& arrays);
    ~cMetalVertexArraySet() override;

    void release(int contextId) override;
    void updateVertices(cContext3D& context, Positions const& positions,
                        sVertexAttributeArrays const& arrays) override;
    void updatePositions(cContext3D& context, Positions const& positions, bool sameSourceCheck) override;
    void draw(cContext3D& context, int32_t primitive, bool indexed, uint32_t count, uint32_t first) override;
    void uploadVertices(cContext3D& context, uint8_t const* data, uint32_t count) override;
    void uploadIndices(cContext3D& context, uint32_t const* indices, uint64_t count) override;
    void updateIndexBuffer(cContext3D& context, uint32_t const* indices, uint64_t count,
                           bool sameSourceCheck) override;

    std::shared_ptr<platform::gpu::cBuffer> const& getVertexBuffer() const { return mVertexBuffer; }
    std::shared_ptr<platform::gpu::cBuffer> const& getIndexBuffer() const { return mIndexBuffer; }

private:
    explicit cMetalVertexArraySet(int32_t usage) : cContextVertexArraySet(usage) {}
    static cNativeContext3DMetal& metal(cContext3D& context);

    std::shared_ptr<platform::gpu::cBuffer> mVertexBuffer;
    std::shared_ptr<platform::gpu::cBuffer> mIndexBuffer;
};

} // namespace zopGraphics
