// The road of one frame: camera set-up, the passes and their statistics.
#include "graphics/LightNodes.h"
#include "graphics/SceneThread.h"
#include "graphics/cCamera.h"
#include "graphics/cContext3D.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cContextTexture.h"
#include "graphics/cSeparator.h"
#include "graphics/cTexture.h"
#include "graphics/cTransparencyRenderer.h"
#include "imaging/cImage.h"

#include "graphics/cRenderer.h"
#include "graphics/cShaderProgram.h"
#include <algorithm>
#include <atomic>
#include <cstring>

namespace zopGraphics
{

using zopMath::Matrix4;

namespace
{

// The pass number also serves as a bit position in noteContent and, with 2 added, as a slot of the
// statistics arrays, so a renumbering has to follow in both places.
constexpr int32_t kOpaquePass = 0;
constexpr int32_t kTransparencyPass = 1;
constexpr int32_t kOverlayPass = 2;

constexpr int kColorTextureUnit = 0;
constexpr int kNormalMapUnit = 10;

// Takes the context copy the texture already has and asks the context for one only when there is
// none. The slot's unit is written even if no copy could be made; in that case nothing is applied
// to the unit.
void applyTexture(cContext3D& context, sTextureSlot& slot, int unit)
{
    std::shared_ptr<cContextTexture> contextTexture = slot.texture->getContextTexture();
    if (!contextTexture)
        contextTexture = context.makeTexture(slot.texture);
    slot.unit = unit;
    if (contextTexture)
        contextTexture->apply(context, unit);
}

} // namespace

void cRenderer::setCamera(cCamera const& camera)
{
    // The reset has to come first: applyCamera writes the matrices into this state and, with the
    // head light on, appends a light to it.
    mRenderState.reset();
    applyCamera(camera, mRenderState);
}

// The projection is computed from the viewport size of this moment, so a later setViewportSize
// takes effect only when the camera is applied again.
void cRenderer::applyCamera(cCamera const& camera, RenderState& state)
{
    Matrix4<float> const projection =
        camera.getProjectionMatrix({static_cast<int>(mViewportSize.x), static_cast<int>(mViewportSize.y)});
    setMatrices(state, projection, camera.getViewMatrix());
}

// The projections go in before the head light because addHeadlight already hands the state to
// applyTransforms. The model-view goes in last because addHeadlight leaves identity matrices
// behind. With no model transform yet, the view serves as both matrices.
void cRenderer::setMatrices(RenderState& state, Matrix4<float> const& projection, Matrix4<float> const& view)
{
    state.mProjectionMatrix = projection;
    state.mCameraProjectionMatrix = projection;
    addHeadlight(state);
    setModelView(state, view, view);
}

// Under identity matrices the light's own coordinates are eye coordinates: a direction of (0, 0,
// 1) stays (0, 0, 1) however the camera is turned. This overwrites the state's model-view and
// view, so a caller sets both afterwards, as setMatrices and setFrameMatrices do. With the head
// light off the state is left untouched.
void cRenderer::addHeadlight(RenderState& state)
{
    if (!isHeadlightEnabled())
        return;
    state.mModelViewMatrix = Matrix4<float>();
    state.mViewMatrix = Matrix4<float>();
    applyTransforms(state);
    addLight(*mHeadlight, state);
}

void cRenderer::setCameraMatrices(Matrix4<float> const& projection, Matrix4<float> const& view)
{
    setMatrices(mRenderState, projection, view);
}

void cRenderer::setFrameMatrices(Matrix4<float> const& cameraProjection, Matrix4<float> const& view,
                                 Matrix4<float> const& projection, Matrix4<float> const& modelView)
{
    mRenderState.mCameraProjectionMatrix = cameraProjection;
    mRenderState.mProjectionMatrix = projection;
    addHeadlight(mRenderState);
    setModelView(mRenderState, modelView, view);
}

// Both matrices are stored before the single applyTransforms call, so the back end never receives
// a new model-view paired with an old view.
void cRenderer::setModelView(RenderState& state, Matrix4<float> const& modelView, Matrix4<float> const& view)
{
    state.mModelViewMatrix = modelView;
    state.mViewMatrix = view;
    applyTransforms(state);
}

// Besides answering for the current pass, this is how render learns which later passes are needed:
// the flags are raised even when the answer is false. Transparency below 1 does not by itself move
// geometry out of the opaque pass; only the depth function and the transparency group do.
bool cRenderer::isDrawnInCurrentPass(RenderState const& state)
{
    // Fully transparent geometry leaves before anything is noted, so it neither requests a pass
    // nor marks its group as having content.
    if (state.mMaterial && state.mMaterial->isEnabled() && state.mMaterial->getTransparency() >= 1.0f)
        return false;
    int32_t pass = kOpaquePass;
    // Tested before the transparency group, so it wins when both hold. For example, such geometry
    // met during pass 0 gets pass 2, raises mNeedsOverlayPass, sets bit 4 in mPassContent and
    // returns false.
    if (state.mRenderOption.getDepthFunction() == cRenderOption::kDepthAlways)
    {
        pass = kOverlayPass;
        mNeedsOverlayPass = true;
    }
    else if (state.mInTransparencyGroup)
    {
        pass = kTransparencyPass;
        mNeedsTransparencyPass = true;
    }
    noteContent(pass);
    return pass == mCurrentPass;
}

// Every pass starts again from the renderer's defaults, so options, material or program left by
// the previous walk do not carry over. Matrices and lights are not reset here; they are those
// already in mRenderState until a node changes them. The state holds plain pointers to the default
// program and material, which the renderer owns.
void cRenderer::renderPass(std::shared_ptr<cNode> const& scene, int32_t pass)
{
    if (mContext && mDefaultShaderProgram && !mDefaultShaderProgram->getContextObject())
        mDefaultShaderProgram->setContextObject(mContext->makeShaderProgram(mDefaultShaderProgram));
    mRenderState.setShaderProgram(mDefaultShaderProgram.get());
    mRenderState.mRenderOption = mDefaultRenderOption;
    mRenderState.mMaterial = &mDefaultMaterial;
    // Must be set before the walk, since isDrawnInCurrentPass compares against it.
    mCurrentPass = pass;
    mProgramAppliedEvent.fire(this, mRenderState);
    traverseNode(scene, mRenderState);
}

namespace
{

// Frames are numbered across all renderers, so that a node drawn by several
// never takes one renderer's notes for another's.
uint64_t nextFrameSerial()
{
    // The increment comes before the return, so the first frame gets 1 and 0 stays free to mean
    // "between frames". The counter is atomic because all renderers share it.
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}

} // namespace

// In the statistics, slot 0 holds the whole frame, time slot 1 the beginFrame step, and slots 2 to
// 4 the opaque, transparency and overlay passes.
void cRenderer::render(std::shared_ptr<cNode> const& scene)
{
    claimForMainThread(scene.get());
    mFrameSerial = nextFrameSerial();
    mPassContent = 0;
    mUploadedBytes = 0;
    mUploadsPending = false;
    mStopwatch.start();
    resetStatistics();
    mTriangleLimitReached = false;
    mRenderState.mRenderOption = mDefaultRenderOption;
    beginFrame();
    float lastLap = mStopwatch.lap();
    mTimeStatistics[1] = lastLap;
    // Cleared before the opaque pass because the walk only ever raises these flags; a leftover
    // true would run a pass that has no content.
    mNeedsTransparencyPass = false;
    mNeedsOverlayPass = false;
    setBlendingEnabled(false);

    // With a transparency renderer installed, it draws every pass.
    if (mTransparencyRenderer)
        mTransparencyRenderer->setViewportSize(mViewportSize.x, mViewportSize.y);
    auto const runPass = [&](int32_t pass)
    {
        if (mTransparencyRenderer)
            mTransparencyRenderer->render(*this, scene, pass);
        else
            renderPass(scene, pass);
        auto const index = static_cast<size_t>(pass) + 2;
        lastLap = mStopwatch.lap();
        mTimeStatistics[index] = lastLap;
        // The state's count keeps running across the passes, so a pass's share is the difference
        // from the last reading: 1000 after the opaque pass and 1300 after the transparency pass
        // put 300 into slot 3.
        int32_t const count = static_cast<int32_t>(mRenderState.mTriangleCount);
        mTriangleStatistics[index] = count - mLastTriangleCount;
        mLastTriangleCount = count;
    };
    try
    {
        runPass(kOpaquePass);
        if (mNeedsTransparencyPass)
        {
            setBlendingEnabled(true);
            runPass(kTransparencyPass);
        }
        // Tested after the transparency pass, so overlay content first met there counts too.
        // Blending is switched on again because the transparency pass may have been skipped.
        if (mNeedsOverlayPass)
        {
            setBlendingEnabled(true);
            runPass(kOverlayPass);
        }
        if (mTransparencyRenderer)
            mTransparencyRenderer->endFrame(*this);
    }
    catch (...)
    {
        // An abandoned frame writes no totals and does not fire mFrameRenderedEvent. The serial
        // goes back to 0 so that later calls do not count as part of this frame.
        mStopwatch.stop();
        mRenderState.reset();
        mFrameSerial = 0;
        abandonFrame();
        throw;
    }

    float const total = mStopwatch.stop();
    // If the stopwatch reports no time, the last lap stands in for the total.
    mTimeStatistics[0] = total > 0.0f ? total : lastLap;
    // Read before the state is reset below. The event comes last, so its listeners already find
    // the renderer between frames.
    mTriangleStatistics[0] = static_cast<int32_t>(mRenderState.mTriangleCount);
    mLastTriangleCount = mTriangleStatistics[0];
    mRenderState.reset();
    mFrameSerial = 0;
    mFrameRenderedEvent.fire();
}

void cRenderer::applyTextures(RenderState& state)
{
    if (!mTexturingEnabled || state.mRenderOption.getRenderMode() != cRenderOption::kPolygonal || !mContext)
        return;
    if (state.mTexture.texture)
        applyTexture(*mContext, state.mTexture, kColorTextureUnit);
    if (state.mNormalMap.texture)
        applyTexture(*mContext, state.mNormalMap, kNormalMapUnit);
}

// Repeats the conditions of applyTextures, so texturing, render mode and the texture slots must
// not change between the two calls, or a unit would stay bound.
void cRenderer::unbindTextures(RenderState& state)
{
    if (!mTexturingEnabled || state.mRenderOption.getRenderMode() != cRenderOption::kPolygonal || !mContext)
        return;
    if (state.mTexture.texture)
        mContext->unbindTexture(kColorTextureUnit);
    if (state.mNormalMap.texture)
        mContext->unbindTexture(kNormalMapUnit);
}

// The view size equals the shorter viewport side, which makes one unit one pixel. The camera
// stands half a viewport from the origin, so the origin falls on a viewport corner: at 800 by 600,
// corner 0 puts it at (400, 300), covering x 0 to 800 and y 0 to 600. Near -1 and far 1 enclose
// geometry at z = 0. The camera fits only the current viewport size; make a new one after a
// resize.
std::shared_ptr<cCamera> cRenderer::makeOverlayCamera(int corner) const
{
    auto camera = std::make_shared<cCamera>(cCamera::Orthographic, zopCore::cString());
    camera->setNearDistance(-1.0f);
    camera->setFarDistance(1.0f);
    camera->setViewResizePolicy(cCamera::ShortestDimension);
    camera->setOrthographicViewSize(static_cast<float>(std::min(mViewportSize.x, mViewportSize.y)));
    float const w = static_cast<float>(mViewportSize.x);
    float const h = static_cast<float>(mViewportSize.y);
    switch (corner)
    {
    case 0:
        camera->setPosition({w * 0.5f, h * 0.5f, 0});
        camera->setAxisMirroring(2);
        break;
    case 1:
        camera->setPosition({w * -0.5f, h * 0.5f, 0});
        camera->setAxisMirroring(3);
        break;
    case 2:
        camera->setPosition({w * 0.5f, h * -0.5f, 0});
        camera->setAxisMirroring(0);
        break;
    default:
        camera->setPosition({w * -0.5f, h * -0.5f, 0});
        camera->setAxisMirroring(1);
        break;
    }
    return camera;
}

void cRenderer::setupOverlayCamera(int corner)
{
    std::shared_ptr<cCamera> const camera = makeOverlayCamera(corner);
    mRenderState.reset();
    applyCamera(*camera, mRenderState);
    mCurrentPass = kOpaquePass;
    mNeedsTransparencyPass = false;
    mNeedsOverlayPass = false;

    // A working copy that carries the overlay settings to the back end. mRenderState keeps only
    // the camera's matrices (and head light), which drawTextureOverlay reads later.
    RenderState overlay(mRenderState);
    overlay.mRenderOption.setRenderMode(cRenderOption::kPolygonal);
    overlay.mRenderOption.setDepthFunction(cRenderOption::kDepthAlways);
    overlay.mRenderOption.setDepthWrite(2);
    overlay.mFaceRenderOption.setFaceLighting(cFaceRenderOption::kUnlit);
    overlay.mFaceRenderOption.setFaceCulling(cFaceRenderOption::kCullNone);
    overlay.mMaterial = &mDefaultMaterial;
    applyMaterial(overlay);
    applyRenderOptions(overlay.mFaceRenderOption, overlay.mRenderOption);
    applyDepthState(cRenderOption::kDepthAlways, 2);
}

// The camera and option nodes are added first so that they are in force for the nodes the caller
// adds after them.
std::shared_ptr<cSeparator> cRenderer::makeOverlaySceneRoot(int corner)
{
    auto root = std::make_shared<cSeparator>(zopCore::cString());
    root->addNode(makeOverlayCamera(corner));
    mCurrentPass = kOpaquePass;
    mNeedsTransparencyPass = false;
    mNeedsOverlayPass = false;
    auto option = std::make_shared<cRenderOption>();
    option->setRenderMode(cRenderOption::kPolygonal);
    option->setDepthFunction(cRenderOption::kDepthAlways);
    option->setDepthWrite(2);
    root->addNode(option);
    auto face = std::make_shared<cFaceRenderOption>();
    face->setFaceLighting(cFaceRenderOption::kUnlit);
    face->setFaceCulling(cFaceRenderOption::kCullNone);
    root->addNode(face);
    return root;
}

void cRenderer::drawImageOverlay(Size imageSize, uint8_t const* pixels, bool alpha,
                                 zopMath::Vector2<int32_t> position, Size drawSize)
{
    if (!mContext)
        return;
    auto const texture = makeOverlayTexture(imageSize, pixels, alpha);
    // The image's own size is used only when both dimensions are 0; a draw size of (0, 50) is
    // passed on as it is.
    drawTextureOverlay(texture, alpha, position, drawSize.x == 0 && drawSize.y == 0 ? imageSize : drawSize);
    texture->releaseContextObjects(0);
}

std::shared_ptr<cTexture> cRenderer::makeOverlayTexture(Size imageSize, uint8_t const* pixels, bool alpha)
{
    // The caller's rows are tightly packed; the image's rows may be padded, so
    // they are copied one by one rather than read as one block of its size.
    auto image = std::make_shared<zopImaging::cImage>(
        imageSize, alpha ? zopImaging::kColorSpaceRGBA : zopImaging::kColorSpaceRGB,
        zopImaging::kComponentUInt8);
    // For example, 5 RGB pixels take 15 bytes per row. The caller's buffer must hold this many
    // bytes times the height; it is copied, so it may be freed once the texture is returned.
    size_t const rowLength = static_cast<size_t>(imageSize.x) * (alpha ? 4 : 3);
    for (uint32_t row = 0; row < imageSize.y; ++row)
        std::memcpy(image->getData() + static_cast<size_t>(row) * image->getRowBytes(),
                    pixels + row * rowLength, rowLength);
    auto texture = std::make_shared<cTexture>(zopCore::cString());
    texture->setImage(image);
    return texture;
}

void cRenderer::drawTextureOverlay(std::shared_ptr<cTexture> const& texture, bool alpha,
                                   zopMath::Vector2<int32_t> position, Size drawSize)
{
    if (!mContext || !texture)
        return;
    // A fresh state keeps the scene's material, options and lights out of the draw. Only the
    // matrices come from mRenderState, so setupOverlayCamera has to run first.
    RenderState state;
    state.mProjectionMatrix = mRenderState.mProjectionMatrix;
    state.mModelViewMatrix = mRenderState.mModelViewMatrix;
    state.mRenderOption.setRenderMode(cRenderOption::kPolygonal);
    state.mFaceRenderOption.setFaceLighting(cFaceRenderOption::kUnlit);
    // The state keeps only the address of this local, so the state must not be used beyond this
    // function.
    cMaterial const material{zopCore::cString()};
    state.mMaterial = &material;
    state.setShaderProgram(mDefaultShaderProgram.get());
    state.mTexture.texture = texture;

    float const x = static_cast<float>(position.x);
    float const y = static_cast<float>(position.y);
    float const w = static_cast<float>(drawSize.x);
    float const h = static_cast<float>(drawSize.y);
    cContextVertexArraySet::Positions corners;
    // Position (10, 20) with size 100 by 50 gives (10, 20), (10, 70), (110, 70) and (110, 20). The
    // texture coordinates below follow the same order, and the triangles 0, 1, 2 and 3, 0, 2 share
    // one winding.
    for (zopMath::Vector3<float> const& corner :
         {zopMath::Vector3<float>{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}})
        corners.append(corner);
    sVertexAttributeArrays::Vector2Array textureCoordinates;
    for (zopMath::Vector2<float> const& coordinate : {zopMath::Vector2<float>{0, 0}, {0, 1}, {1, 1}, {1, 0}})
        textureCoordinates.append(coordinate);
    zopCore::cArray<uint32_t> indices;
    for (uint32_t index : {0u, 1u, 2u, 3u, 0u, 2u})
        indices.append(index);
    std::unique_ptr<cContextVertexArraySet> const set = mContext->makeIndexedVertexArraySet(
        0, corners, indices, sVertexAttributeArrays(nullptr, &textureCoordinates, nullptr, nullptr));
    // Returning here is early enough that neither blending nor texture bindings need undoing.
    if (!set)
        return;

    if (alpha)
        setBlendingEnabled(true);
    // Comes before the program is applied, because it writes the texture unit into the state that
    // the program receives.
    applyTextures(state);
    if (state.mContextShaderProgram &&
        state.mContextShaderProgram->apply(*mContext, &state, set->getVertexLayout()))
    {
        set->draw(*mContext, 3, true, 6, 0);
        state.mContextShaderProgram->unapply(*mContext);
    }
    // Blending ends up off rather than at its earlier setting, so a caller that had it on must
    // enable it again.
    if (alpha)
        setBlendingEnabled(false);
    unbindTextures(state);
    set->release(0);
}

} // namespace zopGraphics
