/*
 * Runs a frame on the GPU: it sizes the targets, opens a command buffer and render pass, and later
 * ends, commits and throttles the work. Preparing the targets comes before opening a pass, because
 * the pass is built from the stored colour texture, depth texture and clear colour. The render
 * encoder doubles as the sign of an open pass: continuing or ending without one does nothing. The
 * on-screen variant runs the same steps, but takes its colour texture from a layer's drawable and
 * presents that drawable at the end.
 */
#include "graphics/cNativeContext3DMetal.h"

#include "graphics/cMetalShaderProgram.h"
#include "graphics/cMetalTexture.h"
#include "graphics/cMetalVertexArraySet.h"

#include <cmath>

namespace zopGraphics
{

using namespace platform::gpu;

namespace
{

// The pipeline template and the context's own colour target both take their format from here,
// since a pipeline's attachment format must match the texture it draws into.
PixelFormat colorFormat(bool sRGB)
{
    return sRGB ? PixelFormat::BGRA8Unorm_sRGB : PixelFormat::BGRA8Unorm;
}

sClearColor widened(zopMath::Color4<float> const& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

// The sRGB decoding curve for one channel: a straight line near black and a power curve above it.
// For example 0.04 takes the line and gives about 0.0031, while 0.5 takes the curve and gives
// about 0.214.
float linearized(float c)
{
    return c <= 0.0404482372f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

} // namespace

std::shared_ptr<cContext3D> cNativeContext3DMetal::make()
{
    return std::make_shared<cNativeContext3DMetal>();
}

std::shared_ptr<cContextShaderProgram>
cNativeContext3DMetal::makeShaderProgram(std::shared_ptr<cShaderProgram> const& node)
{
    return std::shared_ptr<cContextShaderProgram>(cMetalShaderProgram::make(node));
}

std::shared_ptr<cContextTexture> cNativeContext3DMetal::makeTexture(std::shared_ptr<cTexture> const& node)
{
    return cMetalTexture::createContextTexture(node);
}

void cNativeContext3DMetal::unbindTexture(int unit)
{
    cMetalTexture::unbind(*this, unit);
}

std::unique_ptr<cContextVertexArraySet>
cNativeContext3DMetal::makeVertexArraySet(int32_t usage, cContextVertexArraySet::Positions const& positions,
                                          cContextVertexArraySet::Triangles const& triangles,
                                          sVertexAttributeArrays const& arrays)
{
    // The factory returns a raw pointer, so ownership starts here and passes to the caller.
    return std::unique_ptr<cContextVertexArraySet>(
        cMetalVertexArraySet::make(*this, usage, positions, triangles, arrays));
}

std::unique_ptr<cContextVertexArraySet> cNativeContext3DMetal::makeIndexedVertexArraySet(
    int32_t usage, cContextVertexArraySet::Positions const& positions,
    zopCore::cArray<uint32_t> const& indices, sVertexAttributeArrays const& arrays)
{
    return std::unique_ptr<cContextVertexArraySet>(
        cMetalVertexArraySet::makeIndexed(*this, usage, positions, indices, arrays));
}

bool cNativeContext3DMetal::initializeWithDevice(Device device)
{
    mDevice = std::move(device);
    // The template has to exist before setColorAttachment runs, which writes into it only when
    // there is one. The sRGB flag is read at this moment, so it must be set before the device is
    // taken.
    mPipelineDescriptor = std::make_shared<sRenderPipelineDescriptor>();
    auto attachment = std::make_shared<sRenderPipelineColorAttachmentDescriptor>();
    attachment->pixelFormat = colorFormat(isSRGB());
    setColorAttachment(std::move(attachment));
    // A null device is accepted and leaves the queue null; getDevice then tries the system's
    // default device on its next call.
    mCommandQueue = mDevice ? mDevice->newCommandQueue() : nullptr;
    return true;
}

cNativeContext3DMetal::Device const& cNativeContext3DMetal::getDevice()
{
    if (!mDevice)
        initializeWithDevice(cDevice::createSystemDefaultDevice());
    return mDevice;
}

// Before a device is taken there is no template, so the attachment is only remembered, and
// initializeWithDevice later puts its own in its place.
void cNativeContext3DMetal::setColorAttachment(ColorAttachment attachment)
{
    mColorAttachment = std::move(attachment);
    if (mPipelineDescriptor)
        mPipelineDescriptor->colorAttachments[0] = mColorAttachment;
}

bool cNativeContext3DMetal::prepareTargets(Size size, zopMath::Color4<float> const& clearColor,
                                           Texture colorTexture)
{
    mClearColor = clearColor;
    // The depth texture serves as the record of the current target size. A zero width or height
    // never rebuilds, so the existing targets stay.
    bool const rebuild =
        size.x != 0 && size.y != 0 &&
        (!mDepthTexture || mDepthTexture->width() != size.x || mDepthTexture->height() != size.y);
    // Calling getDevice here also creates the pipeline template when needed, which the code below
    // writes to.
    if (rebuild && getDevice())
    {
        setSize(size);
        auto depth = sTextureDescriptor::texture2D(PixelFormat::Depth32Float, size.x, size.y, false);
        depth.storageMode = StorageMode::Private;
        depth.usage = TextureUsageShaderRead | TextureUsageRenderTarget;
        // Dropping the old texture first means this context does not hold both while the new one
        // is allocated.
        mDepthTexture.reset();
        mDepthTexture = mDevice->newTextureWithDescriptor(depth);
        mPipelineDescriptor->depthAttachmentPixelFormat = PixelFormat::Depth32Float;
        if (colorTexture)
            mColorTexture = std::move(colorTexture);
        else
        {
            auto color = sTextureDescriptor::texture2D(colorFormat(isSRGB()), size.x, size.y, false);
            color.storageMode = StorageMode::Private;
            color.usage = TextureUsageRenderTarget;
            mColorTexture.reset();
            mColorTexture = mDevice->newTextureWithDescriptor(color);
        }
    }
    else if (colorTexture)
        mColorTexture = std::move(colorTexture);
    return mDepthTexture != nullptr;
}

bool cNativeContext3DMetal::beginPass()
{
    if (!getDevice())
        return false;
    mCommandBuffer = mCommandQueue->commandBuffer();
    sRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = mColorTexture;
    pass.colorAttachments[0].clearColor = widened(mClearColor);
    pass.colorAttachments[0].storeAction = StoreAction::Store;
    pass.colorAttachments[0].loadAction = LoadAction::Clear;
    pass.depthAttachment.texture = mDepthTexture;
    pass.depthAttachment.storeAction = StoreAction::Store;
    pass.depthAttachment.loadAction = LoadAction::Clear;
    pass.depthAttachment.clearDepth = 1.0;
    mRenderEncoder = mCommandBuffer->renderCommandEncoderWithDescriptor(pass);
    return true;
}

// Both attachments are loaded, not cleared, so the new pass draws on top of what the committed one
// stored. The encoder must end before its command buffer can be committed.
void cNativeContext3DMetal::continuePass()
{
    if (!mRenderEncoder)
        return;
    mRenderEncoder->endEncoding();
    mCommandBuffer->commit();
    mCommandBuffer = mCommandQueue->commandBuffer();
    sRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = mColorTexture;
    pass.colorAttachments[0].loadAction = LoadAction::Load;
    pass.colorAttachments[0].storeAction = StoreAction::Store;
    pass.depthAttachment.texture = mDepthTexture;
    pass.depthAttachment.loadAction = LoadAction::Load;
    pass.depthAttachment.storeAction = StoreAction::Store;
    mRenderEncoder = mCommandBuffer->renderCommandEncoderWithDescriptor(pass);
}

void cNativeContext3DMetal::endEncodingAndCommit(std::shared_ptr<cDrawable> const& drawable)
{
    if (!mRenderEncoder)
        return;
    mRenderEncoder->endEncoding();
    // The copy needs its own encoder, and a command buffer has one open encoder at a time, so it
    // comes after the render encoding ends and before the commit.
    if (mOutputFramebuffer)
    {
        auto blit = mCommandBuffer->blitCommandEncoder();
        if (mOutputSize.x != 0 && mOutputSize.y != 0)
            blit->copyToFramebuffer(mColorTexture, *mOutputFramebuffer, mOutputSize.x, mOutputSize.y);
        else
            blit->copyToFramebuffer(mColorTexture, *mOutputFramebuffer);
        blit->endEncoding();
    }
    // Presentation is scheduled on the command buffer and therefore has to be requested before the
    // commit.
    if (drawable)
        mCommandBuffer->presentDrawable(drawable);
    mCommandBuffer->commit();
    // Clearing the encoder marks the pass as closed, so calling finish and then endFrame commits
    // once.
    mRenderEncoder.reset();
    mFramesInFlight.push_back(mCommandBuffer);
    // With a limit of 2, committing a third frame makes the queue 3 long, and the CPU waits for
    // the oldest one before going on.
    while (mFramesInFlight.size() > kFramesInFlight)
    {
        mFramesInFlight.front()->waitUntilCompleted();
        mFramesInFlight.pop_front();
    }
}

void cNativeContext3DMetal::endFrame()
{
    endEncodingAndCommit(nullptr);
}

void cNativeContext3DMetal::finish()
{
    endEncodingAndCommit(nullptr);
}

void cNativeContext3DMetal::waitUntilCompleted()
{
    // Waiting for the newest buffer is enough, as buffers of one queue run in the order they were
    // committed.
    if (!mFramesInFlight.empty())
        mFramesInFlight.back()->waitUntilCompleted();
    mFramesInFlight.clear();
}

bool cNativeContext3DMetal::beginFrameWithTarget(Size size, zopMath::Color4<float> const& clearColor,
                                                 Texture colorTexture)
{
    prepareTargets(size, clearColor, std::move(colorTexture));
    return beginPass();
}

// Objects made from the device go before the device itself. With the depth texture gone, the next
// prepareTargets call with a usable size builds new targets.
void cNativeContext3DMetal::releaseDevice()
{
    if (!mDevice)
        return;
    mRenderEncoder.reset();
    mCommandBuffer.reset();
    mFramesInFlight.clear();
    mDepthTexture.reset();
    mColorTexture.reset();
    mCommandQueue.reset();
    mDevice.reset();
}

std::shared_ptr<cNativeOnscreenContext3DMetal> cNativeOnscreenContext3DMetal::make()
{
    return std::make_shared<cNativeOnscreenContext3DMetal>();
}

void cNativeOnscreenContext3DMetal::release()
{
    releaseDevice();
    mMetalLayer.reset();
    mDrawable.reset();
}

bool cNativeOnscreenContext3DMetal::setMetalLayer(std::shared_ptr<cLayer> layer)
{
    mMetalLayer = std::move(layer);
    // A null layer passes a null device on, and beginFrame then answers false until a layer is
    // set.
    initializeWithDevice(mMetalLayer ? mMetalLayer->device() : nullptr);
    return true;
}

bool cNativeOnscreenContext3DMetal::beginFrame()
{
    Size const size = getSize();
    if (size.x == 0 || size.y == 0 || !mMetalLayer)
        return false;
    // The layer's drawables follow the context's size, which the view keeps at
    // its backing size.
    mMetalLayer->setDrawableSize(size.x, size.y);
    // The drawable is kept as a member because endFrame needs it for presenting, after the drawing
    // in between.
    mDrawable = mMetalLayer->nextDrawable();
    if (!mDrawable)
        return false;
    // An sRGB target encodes the clear colour when storing it, so the colour is decoded first to
    // cancel that out.
    zopMath::Color4<float> const clear = isSRGB() ? linearizeColor(getClearColor()) : getClearColor();
    prepareTargets(size, clear, mDrawable->texture());
    // The qualified name is essential: this class overrides beginPass to call beginFrame, so a
    // virtual call would recurse without end.
    return cNativeContext3DMetal::beginPass();
}

void cNativeOnscreenContext3DMetal::endFrame()
{
    endEncodingAndCommit(mDrawable);
}

zopMath::Color4<float> linearizeColor(zopMath::Color4<float> const& color)
{
    return {linearized(color.red), linearized(color.green), linearized(color.blue), color.alpha};
}

} // namespace zopGraphics
