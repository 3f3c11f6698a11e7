/*
 * Holds the renderer's settings and bookkeeping: conversions between world and viewport, the
 * headlight, face options, lights, highlighted elements, and limits on uploads and triangles. Face
 * options live in the renderer's own render state, while lights and triangle counts go into the
 * state the caller passes. The model-view matrix of that state must be set before a light is
 * added, since the light is transformed at that moment. Refused uploads and triangles are reported
 * by a false result and also leave a flag set.
 */
#include "graphics/cRenderer.h"

#include "core/cExceptionBase.h"
#include "graphics/LightNodes.h"
#include "graphics/NodeType.h"
#include "graphics/cCamera.h"
#include "graphics/cContext3D.h"
#include "graphics/cContextMeshBase.h"
#include "graphics/cContextVertexArraySet.h"
#include "graphics/cShaderProgram.h"
#include "platform/foundation/SystemLog.h"

#include <algorithm>
#include <string>

namespace zopGraphics
{

using zopMath::Vector3;
using zopMath::Vector4;

namespace
{

bool isAffine(zopMath::Matrix4<float> const& m)
{
    // Compares exactly: a last row of 0, 0, 0, 2 is not affine and goes through the division.
    return m(3, 0) == 0.0f && m(3, 1) == 0.0f && m(3, 2) == 0.0f && m(3, 3) == 1.0f;
}

// The matrix applied to (v, w); divided by the resulting w unless the matrix is
// affine.
Vector3<float> transformed(zopMath::Matrix4<float> const& m, Vector3<float> const& v, float w)
{
    Vector4<float> const result = m * Vector4<float>{v.x, v.y, v.z, w};
    // A direction (w = 0) under an affine matrix keeps w = 0, so it must return undivided.
    // Otherwise a result of (4, 6, 8, 2) becomes (2, 3, 4).
    if (isAffine(m) || result.w == 0.0f)
        return {result.x, result.y, result.z};
    return {result.x / result.w, result.y / result.w, result.z / result.w};
}

cCamera::Viewport viewportOf(cRenderer::Size size)
{
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

} // namespace

void cVertexArraySetCache::insert(uint32_t key, std::shared_ptr<cContextVertexArraySet> set)
{
    // A set already stored under the key is replaced.
    mSets[key] = std::move(set);
}

// The reference points into the map: it survives inserts under other keys, and shows the new set
// after an insert under the same key.
std::shared_ptr<cContextVertexArraySet> const& cVertexArraySetCache::get(uint32_t key) const
{
    auto const found = mSets.find(key);
    if (found == mSets.end())
        throw zopCore::cExceptionBase("Invalid key.");
    return found->second;
}

// Starts with culling on and one-sided lighting, the same values that the two setters below
// restore.
cRenderer::cRenderer(int32_t contextId) : mContextId(contextId), mDefaultMaterial("Default")
{
    mDefaultRenderOption.setDepthFunction(1);
    mDefaultRenderOption.setDepthWrite(1);
    mRenderState.mFaceRenderOption.setFaceCulling(cFaceRenderOption::kCullCW);
    mRenderState.mFaceRenderOption.setFaceLighting(cFaceRenderOption::kLightFront);
}

cRenderer::~cRenderer() = default;

Vector3<float> cRenderer::projectToViewport(cCamera const& camera, Vector3<float> const& point) const
{
    // The camera's transform leads from camera to world space, so its inverse brings the point
    // into the space the camera projects from.
    Vector3<float> const inCamera = camera.getTransform().inverse().transformPoint(point);
    return camera.projectToViewport(inCamera, viewportOf(mViewportSize));
}

Vector3<float> cRenderer::unprojectFromViewport(cCamera const& camera,
                                                Vector3<float> const& viewportPoint) const
{
    // The reverse order of the projection: back into camera space first, then out to world space.
    Vector3<float> const inCamera = camera.unprojectFromViewport(viewportPoint, viewportOf(mViewportSize));
    return camera.getTransform().transformPoint(inCamera);
}

Vector3<float> cRenderer::getPickRay(cCamera const& camera, int x, int y, Vector3<float>& origin) const
{
    return getPickRay(camera, x, y, mViewportSize, origin);
}

Vector3<float> cRenderer::getPickRay(cCamera const& camera, int x, int y, Size viewportSize,
                                     Vector3<float>& origin) const
{
    return camera.getPickRay(x, y, viewportOf(viewportSize), origin, 1);
}

bool cRenderer::isHeadlightEnabled() const
{
    return mHeadlight && mHeadlight->isEnabled();
}

void cRenderer::setHeadlightEnabled(bool on)
{
    // The headlight is made on the first switch-on and afterwards only enabled or disabled, so
    // changes to its intensities or direction survive switching off. Switching off before it
    // exists does nothing.
    if (on && !mHeadlight)
    {
        mHeadlight = std::make_shared<cDirectionalLight>("default_headlight");
        mHeadlight->setDiffuseIntensity(0.8f);
        mHeadlight->setSpecularIntensity(1.0f);
        mHeadlight->setDirection({0, 0, 1});
    }
    if (mHeadlight)
        mHeadlight->setEnabled(on);
}

void cRenderer::cycleRenderMode()
{
    switch (getRenderMode())
    {
    case cRenderOption::kPolygonal:
        setRenderMode(cRenderOption::kPoints);
        break;
    case cRenderOption::kPoints:
        setRenderMode(cRenderOption::kLines);
        break;
    case cRenderOption::kLines:
        setRenderMode(cRenderOption::kLinePoints);
        break;
    // Closes the cycle after lines with points, and brings a mode outside the cycle back to
    // polygonal.
    default:
        setRenderMode(cRenderOption::kPolygonal);
        break;
    }
}

void cRenderer::setFaceCullingEnabled(bool on)
{
    mRenderState.mFaceRenderOption.setFaceCulling(on ? cFaceRenderOption::kCullCW
                                                     : cFaceRenderOption::kCullNone);
}

bool cRenderer::isFaceCullingEnabled() const
{
    // Any culling mode other than none counts as enabled, not just the one the setter chooses.
    return mRenderState.mFaceRenderOption.getFaceCulling() != cFaceRenderOption::kCullNone;
}

void cRenderer::setTwoSidedLighting(bool on)
{
    mRenderState.mFaceRenderOption.setFaceLighting(on ? cFaceRenderOption::kLightBoth
                                                      : cFaceRenderOption::kLightFront);
}

bool cRenderer::isTwoSidedLighting() const
{
    return mRenderState.mFaceRenderOption.getFaceLighting() == cFaceRenderOption::kLightBoth;
}

// Clears times and triangle statistics only; the upload total and the flag for a reached triangle
// limit stay as they are.
void cRenderer::resetStatistics()
{
    mTimeStatistics.fill(0.0f);
    mTriangleStatistics.fill(0);
    mLastTriangleCount = 0;
}

void cRenderer::setTransparencyEnabled(bool on)
{
    // The existence of the transparency renderer is the on state, so switching on twice keeps the
    // present one.
    if (on && !mTransparencyRenderer)
        mTransparencyRenderer = makeTransparencyRenderer();
    else if (!on && mTransparencyRenderer)
        mTransparencyRenderer.reset();
}

zopCore::cString& cRenderer::getDefaultVertexShaderSource()
{
    // One string for the whole process: a change made through the reference is seen by every
    // renderer.
    static zopCore::cString source;
    return source;
}

zopCore::cString& cRenderer::getDefaultPixelShaderSource()
{
    static zopCore::cString source;
    return source;
}

void cRenderer::addLight(cLight const& light, RenderState& state)
{
    // Stores the address, so the light must outlive the use of this state. Lights, positions and
    // spot directions are parallel lists: each call must append exactly one entry to each, or
    // later lights would pair with the wrong data.
    state.mLights.append(&light);
    zopMath::Matrix4<float> const& modelView = state.mModelViewMatrix;
    // Stays zero for lights that are not spots, as a filler that keeps the lists aligned.
    Vector3<float> spotDirection{0, 0, 0};
    switch (light.getType())
    {
    case kSpotLightNode:
    {
        auto const& spot = static_cast<cSpotLight const&>(light);
        Vector3<float> const position = transformed(modelView, spot.getLocation(), 1.0f);
        state.mLightPositions.append({position.x, position.y, position.z, 1.0f});
        spotDirection = transformed(modelView, spot.getDirection(), 0.0f);
        break;
    }
    case kPointLightNode:
    {
        Vector3<float> const position =
            transformed(modelView, static_cast<cPointLight const&>(light).getLocation(), 1.0f);
        state.mLightPositions.append({position.x, position.y, position.z, 1.0f});
        break;
    }
    default:
    {
        // Any remaining light type lands here; one that is not directional gets the direction 0,
        // 0, 1. The fourth component 0 marks a direction, where spot and point lights store 1 for
        // a position.
        auto const* directional = dynamic_cast<cDirectionalLight const*>(&light);
        Vector3<float> const direction =
            transformed(modelView, directional ? directional->getDirection() : Vector3<float>{0, 0, 1}, 0.0f);
        state.mLightPositions.append({direction.x, direction.y, direction.z, 0.0f});
        break;
    }
    }
    state.mSpotDirections.append(spotDirection);
    applyLights(state);
}

void cRenderer::setHighlightedElements(void const* owner, uint32_t a, uint32_t b, uint32_t c, bool append)
{
    mHighlightOwner = owner;
    // One index is kind 0, two are kind 1, three are kind 2, so an element takes kind + 1 entries.
    int32_t const kind = b == kAbsent ? 0 : (c == kAbsent ? 1 : 2);
    uint64_t const entries = static_cast<uint64_t>(kind) + 1;
    // The list holds one kind at a time, since its indices carry no separators. Appending the pair
    // (4, 7) to a list of single indices therefore clears them first.
    bool const keep = append && (mHighlightIndices.count() == 0 || mHighlightKind == kind);
    if (!keep)
        mHighlightIndices.clear();
    mHighlightKind = kind;
    if (mHighlightIndices.count() + entries >= mHighlightCapacity)
    {
        // The list is bounded by its capacity; an element past it is refused
        // with a log line rather than dropped without a word.
        platform::foundation::writeSystemLog(
            "Highlight list full (" + std::to_string(mHighlightIndices.count()) + " of " +
            std::to_string(mHighlightCapacity) + " entries): element not highlighted.");
        return;
    }
    mHighlightIndices.append(a);
    if (b != kAbsent)
        mHighlightIndices.append(b);
    if (c != kAbsent)
        mHighlightIndices.append(c);
}

void cRenderer::reserveHighlightCapacity(uint64_t count)
{
    // The capacity counts indices, not elements, and never shrinks: a smaller request leaves it
    // alone.
    mHighlightCapacity = std::max(mHighlightCapacity, count);
    mHighlightIndices.reserve(mHighlightCapacity);
}

void cRenderer::clearHighlightedElements()
{
    // The kind may stay stale, because an empty list accepts any kind next time.
    mHighlightOwner = nullptr;
    mHighlightIndices.clear();
}

uint32_t const* cRenderer::getHighlightedElements(void const*& owner, uint64_t& count) const
{
    owner = mHighlightOwner;
    count = mHighlightIndices.count();
    // Points into the list's own storage, so it should be fetched again after the highlights
    // change. The count is in indices.
    return mHighlightIndices.data();
}

bool cRenderer::mayUpload(cContextMeshBase const& mesh)
{
    uint64_t const bytes = mesh.getPendingUploadBytes();
    // A budget of 0 means no limit; such uploads are not added to the total.
    if (bytes == 0 || mUploadBudget == 0)
        return true;
    // The first upload passes whatever its size, or a mesh larger than the budget could never be
    // uploaded. With a budget of 100, 60 passes, 50 is then refused and not counted, and 30 still
    // passes, making 90.
    if (mUploadedBytes != 0 && mUploadedBytes + bytes > mUploadBudget)
    {
        mUploadsPending = true;
        return false;
    }
    mUploadedBytes += bytes;
    return true;
}

bool cRenderer::countTriangles(RenderState& state, uint32_t n)
{
    // Summed in 64 bits so that the comparison with the limit can't wrap.
    uint64_t const total = static_cast<uint64_t>(state.mTriangleCount) + n;
    // A limit of 0 means none, and reaching it exactly is allowed. With a limit of 1000 and 900
    // counted, 200 more are refused and the count stays 900, so 100 more would still pass.
    if (state.mTriangleLimit != 0 && total > state.mTriangleLimit)
    {
        mTriangleLimitReached = true;
        return false;
    }
    state.mTriangleCount = static_cast<uint32_t>(total);
    return true;
}

} // namespace zopGraphics
