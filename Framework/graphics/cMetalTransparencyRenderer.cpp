#include "graphics/cMetalTransparencyRenderer.h"

#include "graphics/AppearanceNodes.h"
#include "graphics/ShapeNodes.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "platform/gpu/Commands.h"
#include "platform/gpu/Device.h"
#include "utilities/TextResources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace zopGraphics
{

using platform::gpu::BlendFactor;
using platform::gpu::BlendOperation;

namespace
{

constexpr uint32_t kDepthTextureIndex = 7;
constexpr uint32_t kNodesBufferIndex = 3;
constexpr uint32_t kCounterBufferIndex = 4;
constexpr uint32_t kHeadsBufferIndex = 5;
constexpr uint32_t kWidthBufferIndex = 6;
constexpr int32_t kDepthLess = 1;
constexpr int32_t kDepthLessEqual = 3;
constexpr int32_t kDepthWriteOff = 2;
constexpr int32_t kTransparentPhase = 1;

// Runs the action when the scope is left, also by an exception.
template <typename Action>
class cScopeExit
{
public:
    explicit cScopeExit(Action action) : mAction(std::move(action)) {}
    ~cScopeExit() { mAction(); }
    cScopeExit(cScopeExit const&) = delete;
    cScopeExit& operator=(cScopeExit const&) = delete;

private:
    Action mAction;
};

// The fragment node pool of each device, shared by its views: the views draw
// one after another, and a pool's records mean something only within the
// phase that wrote them (they are reached through that phase's fresh heads).
// A request larger than the pool replaces it with one of that size; views
// still holding the smaller one take the new one at their next phase. The pool
// is scratch memory: records are written before they are read, so it is not
// zero-filled, and only the part that fragments reach ever takes memory.
cMetalTransparencyRenderer::Buffer sharedFragmentPool(platform::gpu::cDevice& device, size_t bytes)
{
    static std::mutex lock;
    static std::map<platform::gpu::cDevice const*, std::weak_ptr<platform::gpu::cBuffer>> pools;
    std::lock_guard<std::mutex> guard(lock);
    std::erase_if(pools, [](auto const& entry) { return entry.second.expired(); });
    auto& entry = pools[&device];
    auto pool = entry.lock();
    if (!pool || pool->length() < bytes)
    {
        pool = device.newScratchBufferWithLength(bytes);
        entry = pool;
    }
    return pool;
}

std::shared_ptr<cShaderProgram> makeProgram(char const* name, char const* resource)
{
    auto program = std::make_shared<cShaderProgram>(name);
    program->setPixelShaderSource(zopUtilities::loadTextResource(resource, "zopGraphics"));
    return program;
}

} // namespace

cMetalTransparencyRenderer* cMetalTransparencyRenderer::make(std::shared_ptr<cContext3D> const& context)
{
    return new cMetalTransparencyRenderer(context);
}

cMetalTransparencyRenderer::cMetalTransparencyRenderer(std::shared_ptr<cContext3D> const& context)
{
    setContext(context);
    mCaptureSeparator = std::make_shared<cSeparator>();
    mCaptureProgram = makeProgram("AOIT_Capture", "AOIT_CapturePS.metal");
    auto captureOption = std::make_shared<cRenderOption>();
    captureOption->setDepthWrite(kDepthWriteOff);
    captureOption->setDepthFunction(kDepthLess);
    mCaptureSeparator->addNodes({captureOption, mCaptureProgram});

    // The resolve rectangle covers the viewport with identity matrices, at
    // depth 0. Its options let it pass against any opaque depth (LessEqual; not
    // Always, which would make it overlay geometry) without writing depth, and
    // draw it filled and unculled whatever the renderer's mode.
    mResolveSeparator = std::make_shared<cSeparator>();
    mResolveSeparator->setRenderPhase(kRenderPhaseTransparent);
    mResolveProgram = makeProgram("AOIT_ResolvePS", "AOIT_ResolvePS.metal");
    mResolveProgram->setStandAlone(true);
    auto resolveOption = std::make_shared<cRenderOption>();
    resolveOption->setRenderMode(cRenderOption::kPolygonal);
    resolveOption->setDepthFunction(kDepthLessEqual);
    resolveOption->setDepthWrite(kDepthWriteOff);
    auto resolveFaces = std::make_shared<cFaceRenderOption>();
    resolveFaces->setFaceCulling(cFaceRenderOption::kCullNone);
    resolveFaces->setFaceLighting(cFaceRenderOption::kUnlit);
    auto rectangle = std::make_shared<cRectangle>();
    rectangle->setHalfExtents({1, 1});
    mResolveSeparator->addNodes({mResolveProgram, resolveOption, resolveFaces, rectangle});
}

cMetalTransparencyRenderer::~cMetalTransparencyRenderer() = default;

void cMetalTransparencyRenderer::setContext(std::shared_ptr<cContext3D> const& context)
{
    auto* const native = dynamic_cast<cNativeContext3DMetal*>(context.get());
    if (native == mNativeContext)
        return;
    mNativeContext = native;
    releasePhaseBuffers();
}

void cMetalTransparencyRenderer::setMaxFragmentNodes(int32_t count)
{
    mMaxFragmentNodes = std::max(count, 1);
    mPoolNodes = std::min(mPoolNodes, static_cast<uint32_t>(mMaxFragmentNodes));
}

void cMetalTransparencyRenderer::setViewportSize(uint32_t width, uint32_t height)
{
    if (mViewportSize.x == width && mViewportSize.y == height)
        return;
    mFragmentHeads.reset();
    mFragmentNodes.reset();
    mFragmentCounter.reset();
    mViewportSize = {width, height};
}

void cMetalTransparencyRenderer::endFrame(cRenderer&)
{
    if (!mPhaseDrawn)
        releasePool();
    mPhaseDrawn = false;
}

void cMetalTransparencyRenderer::releasePool()
{
    mFragmentNodes.reset();
    mPoolNodes = 0;
}

void cMetalTransparencyRenderer::releasePhaseBuffers()
{
    mFragmentHeads.reset();
    mFragmentCounter.reset();
    mWidthBuffer.reset();
}

void cMetalTransparencyRenderer::render(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot,
                                        int32_t phase)
{
    if (!mEnabled || !mNativeContext || !mNativeContext->getRenderEncoder())
        renderer.renderPass(sceneRoot, phase);
    else if (phase == 0)
        renderOpaque(renderer, sceneRoot);
    else
        renderTransparent(renderer, sceneRoot, phase);
}

// The listener is removed however the pass ends: one left behind would refuse
// the next frame's listener ("Duplicate identifier not allowed").
void cMetalTransparencyRenderer::renderOpaque(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot)
{
    sceneRoot->renderBegin.connect(this, [this](cNode&, RenderState& state) { mSavedState = state; });
    cScopeExit const removeListener([&] { sceneRoot->renderBegin.disconnect(this); });
    renderer.renderPass(sceneRoot, 0);
}

void cMetalTransparencyRenderer::renderTransparent(cRenderer& renderer,
                                                   std::shared_ptr<cNode> const& sceneRoot, int32_t phase)
{
    cNativeContext3DMetal& context = *mNativeContext;
    bool const sRGB = context.isSRGB();
    context.continuePass();
    // The new pass's encoder starts from its default state: the renderer sends
    // its encoder state again.
    renderer.beginFrame();
    renderer.setCameraMatrices(mSavedState.mProjectionMatrix, mSavedState.mModelViewMatrix);
    auto encoder = context.getRenderEncoder();
    encoder->setFragmentTexture(context.getDepthTexture(), kDepthTextureIndex);
    // Capture draws leave the colour target as it is.
    context.setColorAttachment(findBlendedColorAttachment(
        sRGB, BlendFactor::Zero, BlendFactor::One, BlendFactor::Zero, BlendFactor::One, BlendOperation::Add,
        BlendOperation::Add, platform::gpu::ColorWriteMaskAll));
    capture(renderer, sceneRoot, phase);
    // A pool too small for the phase's fragments left some out: it grows to
    // the count, and the phase is captured again into fresh lists. The capture
    // leaves the colour and depth targets as they are, so drawing it twice
    // changes nothing but the lists.
    uint32_t const recorded = recordedFragments();
    if (recorded > mPoolNodes && mPoolNodes < static_cast<uint32_t>(mMaxFragmentNodes))
    {
        uint64_t const grown = uint64_t{recorded} + recorded / 4;
        mPoolNodes =
            static_cast<uint32_t>(std::min<uint64_t>(grown, static_cast<uint64_t>(mMaxFragmentNodes)));
        capture(renderer, sceneRoot, phase);
    }
    mPhaseDrawn = true;
    encoder->setFragmentTexture(nullptr, kDepthTextureIndex);
    encoder->memoryBarrierWithScope(platform::gpu::BarrierScopeBuffers, platform::gpu::RenderStageFragment,
                                    platform::gpu::RenderStageFragment);

    context.setColorAttachment(findBlendedColorAttachment(
        sRGB, BlendFactor::One, BlendFactor::OneMinusSourceAlpha, BlendFactor::OneMinusDestinationAlpha,
        BlendFactor::One, BlendOperation::Add, BlendOperation::Add, platform::gpu::ColorWriteMaskAll));
    renderer.setCameraMatrices(zopMath::Matrix4<float>(), zopMath::Matrix4<float>());
    renderer.renderPass(mResolveSeparator, kTransparentPhase);

    for (uint32_t index : {kHeadsBufferIndex, kNodesBufferIndex, kCounterBufferIndex, kWidthBufferIndex})
        encoder->setFragmentBuffer(nullptr, 0, index);
    context.setColorAttachment(findOpaqueColorAttachment(sRGB));
}

void cMetalTransparencyRenderer::capture(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot,
                                         int32_t phase)
{
    makeFragmentBuffers(renderer);
    auto encoder = mNativeContext->getRenderEncoder();
    encoder->setFragmentBuffer(mWidthBuffer, 0, kWidthBufferIndex);
    encoder->setFragmentBuffer(mFragmentHeads, 0, kHeadsBufferIndex);
    encoder->setFragmentBufferRange(mFragmentNodes, 0, poolBytes(), kNodesBufferIndex);
    encoder->setFragmentBuffer(mFragmentCounter, 0, kCounterBufferIndex);
    mCaptureSeparator->addNode(sceneRoot);
    cScopeExit const removeRoot([&] { mCaptureSeparator->removeNode(sceneRoot.get()); });
    renderer.renderPass(mCaptureSeparator, phase);
}

// The counter is read through its coherent mapping once the GPU is done with
// it; a capture that drew nothing never used it and reads zero.
uint32_t cMetalTransparencyRenderer::recordedFragments() const
{
    mFragmentCounter->waitUntilIdle();
    uint32_t count = 0;
    std::memcpy(&count, mFragmentCounter->contents(), sizeof count);
    return count;
}

size_t cMetalTransparencyRenderer::poolBytes() const
{
    return static_cast<size_t>(std::max(mPoolNodes, 1u)) * kFragmentNodeBytes;
}

// Fresh, zero-filled heads and counter for every capture: the GPU sees empty
// lists without a clearing pass. The node pool is only ever reached through
// the heads, so its old records are never read: the device's shared pool is
// used as it is rather than made anew each phase: this renderer holds it
// across phases, frames and contexts of the same device while its frames draw
// transparency. The first phase starts with one record per pixel.
void cMetalTransparencyRenderer::makeFragmentBuffers(cRenderer& renderer)
{
    auto const& device = mNativeContext->getDevice();
    releasePhaseBuffers();
    size_t const pixels = static_cast<size_t>(mViewportSize.x) * mViewportSize.y;
    if (mPoolNodes == 0)
        mPoolNodes =
            static_cast<uint32_t>(std::clamp<size_t>(pixels, 1, static_cast<size_t>(mMaxFragmentNodes)));
    mFragmentHeads = device->newBufferWithLength(pixels * 4, 0);
    mFragmentNodes = sharedFragmentPool(*device, poolBytes());
    mFragmentCounter = device->newBufferWithLength(4, 0);
    uint32_t const width = renderer.getViewportSize().x;
    mWidthBuffer = device->newBufferWithBytes(&width, sizeof width, 0);
}

} // namespace zopGraphics
