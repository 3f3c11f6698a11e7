#pragma once

#include "platform/gpu/Pipeline.h"
#include "platform/gpu/Resources.h"

#include <array>
#include <memory>

namespace platform::gpu
{

class cDeviceCore;
class cDrawable;

struct sRenderPassColorAttachmentDescriptor
{
    std::shared_ptr<cTexture> texture;
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::Store;
    sClearColor clearColor;
};

struct sRenderPassDepthAttachmentDescriptor
{
    std::shared_ptr<cTexture> texture;
    LoadAction loadAction = LoadAction::DontCare;
    StoreAction storeAction = StoreAction::DontCare;
    double clearDepth = 1.0;
};

struct sRenderPassDescriptor
{
    std::array<sRenderPassColorAttachmentDescriptor, kMaxColorAttachments> colorAttachments;
    sRenderPassDepthAttachmentDescriptor depthAttachment;
};

// Draw commands into the attachments of one render pass. Commands take effect
// in the order they are encoded; the framebuffer bound before the pass is bound
// again at its end. Every encoder starts from the default state
// (no culling, filled triangles, clockwise front faces, depth test Always
// without writes, nothing bound).
class cRenderCommandEncoder
{
public:
    cRenderCommandEncoder(std::shared_ptr<cDeviceCore> core, sRenderPassDescriptor const& descriptor);
    ~cRenderCommandEncoder();
    cRenderCommandEncoder(cRenderCommandEncoder const&) = delete;
    cRenderCommandEncoder& operator=(cRenderCommandEncoder const&) = delete;

    void setRenderPipelineState(std::shared_ptr<cRenderPipelineState> state);
    void setDepthStencilState(std::shared_ptr<cDepthStencilState> state);
    void setTriangleFillMode(TriangleFillMode mode);
    void setCullMode(CullMode mode);
    void setFrontFacingWinding(Winding winding);
    void setVertexBuffer(std::shared_ptr<cBuffer> buffer, size_t offset, uint32_t index);
    void setFragmentBuffer(std::shared_ptr<cBuffer> buffer, size_t offset, uint32_t index);
    // Binds only length bytes from the offset: the shaders see a buffer of that length.
    void setFragmentBufferRange(std::shared_ptr<cBuffer> buffer, size_t offset, size_t length,
                                uint32_t index);
    void setVertexTexture(std::shared_ptr<cTexture> texture, uint32_t index);
    void setFragmentTexture(std::shared_ptr<cTexture> texture, uint32_t index);
    void setFragmentSamplerState(std::shared_ptr<cSamplerState> sampler, uint32_t index);

    // Shader writes of the given scope by the draws before the barrier are seen
    // by the shaders of the draws after it (storage buffers written with atomics
    // by one draw and read by the next).
    void memoryBarrierWithScope(uint32_t scope, uint32_t afterStages, uint32_t beforeStages);

    void drawPrimitives(PrimitiveType type, size_t vertexStart, size_t vertexCount);
    void drawIndexedPrimitives(PrimitiveType type, size_t indexCount, IndexType indexType,
                               std::shared_ptr<cBuffer> const& indexBuffer, size_t indexBufferOffset);
    void endEncoding();

private:
    // A buffer set at an index: from the offset to the end of the buffer, or
    // length bytes when not 0. Set slots reach their binding points at the next
    // draw (only those its program reads, each block's range no longer than the
    // block), or when the pass ends if no draw came.
    struct sBoundBuffer
    {
        std::shared_ptr<cBuffer> buffer;
        size_t offset = 0;
        size_t length = 0;
        bool set = false;
        bool bound = false;
    };

    void keepBuffer(sBoundBuffer& slot, std::shared_ptr<cBuffer> buffer, size_t offset, size_t length = 0);
    sBoundBuffer& slotAt(uint32_t binding);
    // Binds the set buffers the pipeline's program reads.
    void bindBuffers();
    // Binds the set buffers no draw bound, as uniform and storage buffers, for
    // the passes after this one.
    void bindUnusedBuffers();
    // Binds the buffers; false (the draw is skipped) without a pipeline or
    // when vertices up to vertexEnd lie outside a bound buffer.
    bool prepareDraw(char const* call, size_t vertexEnd);
    void bindTexture(uint32_t index);

    std::shared_ptr<cDeviceCore> mCore;
    unsigned mFramebuffer = 0;
    unsigned mPreviousFramebuffer = 0;
    std::array<std::shared_ptr<cTexture>, kMaxColorAttachments> mColorTextures;
    std::shared_ptr<cTexture> mDepthTexture;
    std::array<bool, kMaxColorAttachments> mDiscardColor{};
    bool mDiscardDepth = false;
    std::shared_ptr<cRenderPipelineState> mPipeline;
    // The pipeline's vertex array on this encoder's device.
    unsigned mVertexArray = 0;
    std::shared_ptr<cDepthStencilState> mDepthStencil;
    std::array<sBoundBuffer, kMaxBufferIndex> mVertexBuffers;
    std::array<sBoundBuffer, kMaxBufferIndex> mFragmentBuffers;
    // A buffer was set or the pipeline changed since the last draw bound them.
    bool mBuffersChanged = false;
    std::array<std::shared_ptr<cTexture>, kMaxTextureIndex> mTextures;
    std::array<std::shared_ptr<cSamplerState>, kMaxTextureIndex> mSamplers;
    bool mEnded = false;
};

// Copies between textures and buffers and mipmap generation.
class cBlitCommandEncoder
{
public:
    explicit cBlitCommandEncoder(std::shared_ptr<cDeviceCore> core);

    void generateMipmapsForTexture(std::shared_ptr<cTexture> const& texture);
    void copyFromTexture(std::shared_ptr<cTexture> const& texture, uint32_t slice, uint32_t level,
                         sOrigin origin, sSize size, std::shared_ptr<cBuffer> const& buffer,
                         size_t destinationOffset, size_t bytesPerRow, size_t bytesPerImage);
    // Copies the texture's level 0 into the framebuffer of the device's context
    // (a window toolkit's, or 0 for the window's own) at the same size, upright
    // for a window: the texture's top row becomes the framebuffer's top row.
    void copyToFramebuffer(std::shared_ptr<cTexture> const& texture, unsigned framebuffer);
    // The same, stretched over the framebuffer's lower left width x height
    // pixels (filtered where the sizes differ).
    void copyToFramebuffer(std::shared_ptr<cTexture> const& texture, unsigned framebuffer, uint32_t width,
                           uint32_t height);
    void endEncoding();

private:
    std::shared_ptr<cDeviceCore> mCore;
};

enum class CommandBufferStatus
{
    NotEnqueued = 0,
    Committed = 2,
    Completed = 4,
};

// The commands of one submission. On OpenGL the encoded commands are issued as
// they are encoded; commit fences and flushes them and presents the drawables
// asked for, waitUntilCompleted waits on the fence until the GPU has executed
// them, and status turns Completed once the fence has signalled.
class cCommandBuffer
{
public:
    explicit cCommandBuffer(std::shared_ptr<cDeviceCore> core);

    std::shared_ptr<cRenderCommandEncoder>
    renderCommandEncoderWithDescriptor(sRenderPassDescriptor const& descriptor);
    std::shared_ptr<cBlitCommandEncoder> blitCommandEncoder();
    void presentDrawable(std::shared_ptr<cDrawable> drawable);
    void commit();
    void waitUntilCompleted();
    CommandBufferStatus status() const;

private:
    std::shared_ptr<cDeviceCore> mCore;
    std::vector<std::shared_ptr<cDrawable>> mDrawables;
    mutable CommandBufferStatus mStatus = CommandBufferStatus::NotEnqueued;
    uint64_t mSerial = 0;
};

class cCommandQueue
{
public:
    explicit cCommandQueue(std::shared_ptr<cDeviceCore> core) : mCore(std::move(core)) {}

    std::shared_ptr<cCommandBuffer> commandBuffer();

private:
    std::shared_ptr<cDeviceCore> mCore;
};

} // namespace platform::gpu
