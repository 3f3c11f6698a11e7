#pragma once

#include "graphics/cContext3D.h"
#include "math/Color4.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Layer.h"

#include <deque>
#include <memory>
#include <optional>

namespace zopGraphics
{

// The GPU device's drawing context: it owns the device, the command queue, the
// depth target and (unless one is supplied) the colour target, and the pipeline
// descriptor template every pipeline is made from. It opens and closes the render
// passes and command buffers of a frame. On its own it is an offscreen context
// (render-to-image); the on-screen context adds a layer's drawables.
class cNativeContext3DMetal : public virtual cContext3D
{
public:
    using Device = std::shared_ptr<platform::gpu::cDevice>;
    using Texture = std::shared_ptr<platform::gpu::cTexture>;
    using ColorAttachment = std::shared_ptr<platform::gpu::sRenderPipelineColorAttachmentDescriptor>;

    static std::shared_ptr<cContext3D> make();
    cNativeContext3DMetal() = default;
    ~cNativeContext3DMetal() override = default;

    bool queryCapability1() const override { return true; }
    bool queryCapability2() const override { return true; }
    bool queryCapability3() const override { return true; }
    std::shared_ptr<cContextShaderProgram>
    makeShaderProgram(std::shared_ptr<cShaderProgram> const& node) override;
    std::shared_ptr<cContextTexture> makeTexture(std::shared_ptr<cTexture> const& node) override;
    void unbindTexture(int unit) override;
    std::unique_ptr<cContextVertexArraySet>
    makeVertexArraySet(int32_t usage, cContextVertexArraySet::Positions const& positions,
                       cContextVertexArraySet::Triangles const& triangles,
                       sVertexAttributeArrays const& arrays) override;
    std::unique_ptr<cContextVertexArraySet>
    makeIndexedVertexArraySet(int32_t usage, cContextVertexArraySet::Positions const& positions,
                              zopCore::cArray<uint32_t> const& indices,
                              sVertexAttributeArrays const& arrays) override;
    // A new command buffer and a pass that clears colour and depth; answers true.
    virtual bool beginPass();
    // Commits the work so far and starts a pass that keeps colour and depth.
    virtual void continuePass();
    // Ends encoding and commits. The GPU finishes the frame on its own: the
    // CPU waits only when it would run more than kFramesInFlight frames ahead.
    void endFrame() override;
    virtual bool beginFrameWithTarget(Size size, zopMath::Color4<float> const& clearColor,
                                      Texture colorTexture);
    // The same steps as endFrame; never presents.
    virtual void finish();
    // Waits until the GPU has completed every frame committed so far (before
    // the CPU reads memory the GPU wrote).
    void waitUntilCompleted();
    static constexpr size_t kFramesInFlight = 2;
    // A framebuffer of the device's context (a window toolkit's; 0 is the
    // window's own) that each frame is copied into, upright, as it ends; none
    // when empty. The frame is still drawn into the context's targets, so
    // reading them back and the passes that read depth work as offscreen.
    // With a size, the frame is stretched over that many pixels of the
    // framebuffer; without, it keeps its own.
    void setOutputFramebuffer(std::optional<unsigned> framebuffer, Size size = {})
    {
        mOutputFramebuffer = framebuffer;
        mOutputSize = size;
    }
    std::optional<unsigned> getOutputFramebuffer() const { return mOutputFramebuffer; }
    virtual void releaseDevice();
    bool beginFrame() override { return beginPass(); }

    // Takes the device and makes the pipeline template (colour attachment 0 in
    // BGRA8Unorm, or its sRGB variant when the sRGB flag is set) and the command
    // queue; answers true.
    bool initializeWithDevice(Device device);
    // The device; the system's default device is taken on first use.
    Device const& getDevice();
    std::shared_ptr<platform::gpu::cCommandQueue> const& getCommandQueue() const { return mCommandQueue; }
    std::shared_ptr<platform::gpu::sRenderPipelineDescriptor> const& getPipelineDescriptor() const
    {
        return mPipelineDescriptor;
    }
    ColorAttachment const& getColorAttachment() const { return mColorAttachment; }
    std::shared_ptr<platform::gpu::cRenderCommandEncoder> const& getRenderEncoder() const
    {
        return mRenderEncoder;
    }
    std::shared_ptr<platform::gpu::cCommandBuffer> const& getCommandBuffer() const { return mCommandBuffer; }
    Texture const& getDepthTexture() const { return mDepthTexture; }
    Texture const& getColorTexture() const { return mColorTexture; }
    // Makes the descriptor colour attachment 0 of the pipeline template.
    void setColorAttachment(ColorAttachment attachment);
    // Stores the clear colour and, when the size is not 0 and differs from the
    // depth target's, remakes the targets at that size (setting the context's
    // size); a given colour texture becomes the colour target. Answers whether a
    // depth target exists.
    bool prepareTargets(Size size, zopMath::Color4<float> const& clearColor, Texture colorTexture);

    // Called after a dataset was unloaded; nothing is cached beyond the targets.
    static void releaseUnusedResources() {}

protected:
    // Ends encoding, presents the drawable when one is given, commits and keeps
    // the frames in flight within kFramesInFlight.
    void endEncodingAndCommit(std::shared_ptr<platform::gpu::cDrawable> const& drawable);

    Device mDevice;
    std::shared_ptr<platform::gpu::sRenderPipelineDescriptor> mPipelineDescriptor;
    ColorAttachment mColorAttachment;
    Texture mDepthTexture;
    Texture mColorTexture;
    std::shared_ptr<platform::gpu::cCommandQueue> mCommandQueue;
    std::shared_ptr<platform::gpu::cRenderCommandEncoder> mRenderEncoder;
    std::shared_ptr<platform::gpu::cCommandBuffer> mCommandBuffer;
    std::deque<std::shared_ptr<platform::gpu::cCommandBuffer>> mFramesInFlight;
    std::optional<unsigned> mOutputFramebuffer;
    Size mOutputSize{};
    zopMath::Color4<float> mClearColor = zopMath::Color4<float>::kBlack;
};

// A view's context: each frame draws into the next drawable of the view's layer
// and presents it.
class cNativeOnscreenContext3DMetal : public cOnscreenContext3D, public cNativeContext3DMetal
{
public:
    static std::shared_ptr<cNativeOnscreenContext3DMetal> make();

    bool isOnscreen() const override { return true; }
    int32_t getMaxSampleCount() const override { return 8; }
    // Drops the device, the depth target, the layer and the drawable.
    void release() override;
    void setClearDepth(float depth) override { mClearDepth = depth; }
    void update() override {}

    // Takes the layer and its device; answers true.
    bool setMetalLayer(std::shared_ptr<platform::gpu::cLayer> layer);
    // False without drawing when the size is 0 or the layer has no drawable.
    bool beginFrame() override;
    bool beginPass() override { return beginFrame(); }
    // Ends encoding, presents the drawable and commits, as the offscreen frame.
    void endFrame() override;

    float getClearDepth() const { return mClearDepth; }

private:
    std::shared_ptr<platform::gpu::cLayer> mMetalLayer;
    std::shared_ptr<platform::gpu::cDrawable> mDrawable;
    float mClearDepth = 1.0f;
};

// The linear value of an sRGB-encoded colour (alpha copied), so that a colour
// cleared into an sRGB target shows as chosen.
zopMath::Color4<float> linearizeColor(zopMath::Color4<float> const& color);

} // namespace zopGraphics
