#include "graphics/cMetalTransparencyRenderer.h"

#include "graphics/AppearanceNodes.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cMetalShaderProgram.h"
#include "graphics/cMetalVertexArraySet.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "platform/gpu/Commands.h"
#include "utilities/TextResources.h"

#include <algorithm>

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
constexpr int32_t kDepthAlways = 7;
constexpr int32_t kDepthWriteOff = 2;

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

    mResolveProgram = makeProgram("AOIT_ResolvePS", "AOIT_ResolvePS.metal");
    mResolveProgram->setStandAlone(true);
}

cMetalTransparencyRenderer::~cMetalTransparencyRenderer()
{
    if (mResolveRectangle)
        mResolveRectangle->release(0);
}

void cMetalTransparencyRenderer::setContext(std::shared_ptr<cContext3D> const& context)
{
    auto* const native = dynamic_cast<cNativeContext3DMetal*>(context.get());
    if (native == mNativeContext)
        return;
    mNativeContext = native;
    releaseFragmentBuffers();
    mResolveRectangle.reset();
}

void cMetalTransparencyRenderer::setMaxFragmentNodes(int32_t count)
{
    mMaxFragmentNodes = std::max(count, 1);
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

void cMetalTransparencyRenderer::releaseFragmentBuffers()
{
    mFragmentHeads.reset();
    mFragmentNodes.reset();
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
    makeFragmentBuffers(renderer);
    encoder->setFragmentBuffer(mWidthBuffer, 0, kWidthBufferIndex);
    encoder->setFragmentBuffer(mFragmentHeads, 0, kHeadsBufferIndex);
    encoder->setFragmentBuffer(mFragmentNodes, 0, kNodesBufferIndex);
    encoder->setFragmentBuffer(mFragmentCounter, 0, kCounterBufferIndex);
    {
        mCaptureSeparator->addNode(sceneRoot);
        cScopeExit const removeRoot([&] { mCaptureSeparator->removeNode(sceneRoot.get()); });
        renderer.renderPass(mCaptureSeparator, phase);
    }
    encoder->setFragmentTexture(nullptr, kDepthTextureIndex);
    encoder->memoryBarrierWithScope(platform::gpu::BarrierScopeBuffers, platform::gpu::RenderStageFragment,
                                    platform::gpu::RenderStageFragment);

    context.setColorAttachment(findBlendedColorAttachment(
        sRGB, BlendFactor::One, BlendFactor::OneMinusSourceAlpha, BlendFactor::OneMinusDestinationAlpha,
        BlendFactor::One, BlendOperation::Add, BlendOperation::Add, platform::gpu::ColorWriteMaskAll));
    renderer.setCameraMatrices(zopMath::Matrix4<float>(), zopMath::Matrix4<float>());
    drawResolveRectangle(renderer);

    for (uint32_t index : {kHeadsBufferIndex, kNodesBufferIndex, kCounterBufferIndex, kWidthBufferIndex})
        encoder->setFragmentBuffer(nullptr, 0, index);
    context.setColorAttachment(findOpaqueColorAttachment(sRGB));
}

// Fresh, zero-filled buffers in every transparency phase: the GPU sees empty
// lists without a clearing pass.
void cMetalTransparencyRenderer::makeFragmentBuffers(cRenderer& renderer)
{
    auto const& device = mNativeContext->getDevice();
    releaseFragmentBuffers();
    size_t const pixels = static_cast<size_t>(mViewportSize.x) * mViewportSize.y;
    mFragmentHeads = device->newBufferWithLength(pixels * 4, 0);
    mFragmentNodes =
        device->newBufferWithLength(static_cast<size_t>(mMaxFragmentNodes) * kFragmentNodeBytes, 0);
    mFragmentCounter = device->newBufferWithLength(4, 0);
    uint32_t const width = renderer.getViewportSize().x;
    mWidthBuffer = device->newBufferWithBytes(&width, sizeof width, 0);
}

// The rectangle covering the viewport (-1..1 with identity matrices), drawn
// with the resolve program, no depth test and no culling.
void cMetalTransparencyRenderer::drawResolveRectangle(cRenderer& renderer)
{
    cNativeContext3DMetal& context = *mNativeContext;
    if (!mResolveRectangle)
    {
        cContextVertexArraySet::Positions corners;
        for (zopMath::Vector3<float> const& corner :
             {zopMath::Vector3<float>{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}})
            corners.append(corner);
        zopCore::cArray<uint32_t> indices;
        for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.append(index);
        mResolveRectangle.reset(
            cMetalVertexArraySet::makeIndexed(context, 0, corners, indices, sVertexAttributeArrays()));
    }
    if (!mResolveProgram->getContextObject())
        mResolveProgram->setContextObject(
            std::shared_ptr<cNodeContextObject>(cMetalShaderProgram::make(mResolveProgram)));
    auto* const program = dynamic_cast<cContextShaderProgram*>(mResolveProgram->getContextObject().get());

    RenderState& state = renderer.getRenderState();
    cFaceRenderOption noCulling;
    noCulling.setFaceCulling(cFaceRenderOption::kCullNone);
    cRenderOption filled(state.mRenderOption);
    filled.setRenderMode(cRenderOption::kPolygonal);
    renderer.applyRenderOptions(noCulling, filled);
    renderer.applyDepthState(kDepthAlways, kDepthWriteOff);
    if (program && program->apply(context, &state, mResolveRectangle->getVertexLayout()))
    {
        mResolveRectangle->draw(context, 3, true, 6, 0);
        program->unapply(context);
    }
    renderer.applyRenderOptions(state.mFaceRenderOption, state.mRenderOption);
    renderer.applyDepthState(state.mRenderOption.getDepthFunction(), state.mRenderOption.getDepthWrite());
}

} // namespace zopGraphics
