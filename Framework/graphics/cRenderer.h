#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cString.h"
#include "core/sStopwatch.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/RenderState.h"
#include "math/Color3.h"
#include "math/Matrix4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <utility>

namespace zopGraphics
{

class cCamera;
class cContext3D;
class cContextVertexArraySet;
class cDirectionalLight;
class cLight;
class cNode;
class cSeparator;
class cShaderProgram;
class cTransparencyRenderer;

// The renderer's built-in vertex array sets (unit shapes 0 to 7, highlight
// overlay 8), found by their number. Reading a number that is not present
// throws "Invalid key.".
class cVertexArraySetCache
{
public:
    bool contains(uint32_t key) const { return mSets.count(key) > 0; }
    void insert(uint32_t key, std::shared_ptr<cContextVertexArraySet> set);
    std::shared_ptr<cContextVertexArraySet> const& get(uint32_t key) const;
    void clear() { mSets.clear(); }
    size_t size() const { return mSets.size(); }

private:
    std::unordered_map<uint32_t, std::shared_ptr<cContextVertexArraySet>> mSets;
};

// The renderer over the scene graph: the drawing state of a frame, the
// renderer-wide defaults (material, render option, ambient colour, head light),
// the frame statistics and the operations through which a back end learns of
// state changes.
class cRenderer
{
public:
    using Size = zopMath::Vector2<uint32_t>;
    using DrawEvent = zopCore::EventBase<cRenderer*, RenderState&>;
    static constexpr uint32_t kAbsent = 0xFFFFFFFFu;

    DrawEvent mBeforeDrawEvent;
    DrawEvent mAfterDrawEvent;
    DrawEvent mProgramAppliedEvent;
    DrawEvent mProgramChangingEvent;
    zopCore::EventBase<> mFrameRenderedEvent;

    explicit cRenderer(int32_t contextId);
    virtual ~cRenderer();
    cRenderer(cRenderer const&) = delete;
    cRenderer& operator=(cRenderer const&) = delete;

    virtual Size getViewportSize() const { return mViewportSize; }
    virtual void setViewportSize(Size size) { mViewportSize = size; }
    virtual void releaseResources() = 0;
    // A scene point to (pixel x, pixel y, depth) through the camera.
    virtual zopMath::Vector3<float> projectToViewport(cCamera const& camera,
                                                      zopMath::Vector3<float> const& point) const;
    virtual zopMath::Vector3<float> unprojectFromViewport(cCamera const& camera,
                                                          zopMath::Vector3<float> const& viewportPoint) const;
    // The ray through pixel (x, y) in scene coordinates: the direction, with
    // the origin written.
    virtual zopMath::Vector3<float> getPickRay(cCamera const& camera, int x, int y,
                                               zopMath::Vector3<float>& origin) const;
    virtual zopMath::Vector3<float> getPickRay(cCamera const& camera, int x, int y, Size viewportSize,
                                               zopMath::Vector3<float>& origin) const;
    virtual void setContext(std::shared_ptr<cContext3D> context) { mContext = std::move(context); }
    virtual void beginFrame() = 0;
    virtual void applyLights(RenderState& state) = 0;
    virtual void applyTransforms(RenderState& state) = 0;
    virtual void applyRenderOptions(cFaceRenderOption const& faceRenderOption,
                                    cRenderOption const& renderOption) = 0;
    virtual void applyDepthState(int32_t depthFunction, int32_t depthWrite) = 0;
    virtual void applyMaterial(RenderState& state) = 0;
    virtual void setBlendingEnabled(bool on) = 0;

    std::shared_ptr<cContext3D> const& getContext() const { return mContext; }
    int32_t getContextId() const { return mContextId; }
    void setContextId(int32_t id) { mContextId = id; }

    std::shared_ptr<cDirectionalLight> const& getHeadlight() const { return mHeadlight; }
    bool isHeadlightEnabled() const;
    // Makes the head light on first use ("default_headlight", diffuse 0.8,
    // specular 1, direction (0, 0, 1)); turning it off never makes one.
    void setHeadlightEnabled(bool on);
    zopMath::Color3<float> const& getAmbientColor() const { return mAmbientColor; }
    void setAmbientColor(zopMath::Color3<float> const& color) { mAmbientColor = color; }
    cMaterial& getDefaultMaterial() { return mDefaultMaterial; }
    cMaterial const& getDefaultMaterial() const { return mDefaultMaterial; }
    int32_t getRenderMode() const { return mDefaultRenderOption.getRenderMode(); }
    void setRenderMode(int32_t mode) { mDefaultRenderOption.setRenderMode(mode); }
    // Polygonal, Points, Lines, LinePoints and back to Polygonal.
    void cycleRenderMode();
    void setFaceCullingEnabled(bool on);
    bool isFaceCullingEnabled() const;
    void setTwoSidedLighting(bool on);
    bool isTwoSidedLighting() const;
    bool isTexturingEnabled() const { return mTexturingEnabled; }
    void setTexturingEnabled(bool on) { mTexturingEnabled = on; }

    float getStatistic(int32_t index) const { return mTimeStatistics[static_cast<size_t>(index)]; }
    int32_t getTriangleStatistic(int32_t index) const
    {
        return mTriangleStatistics[static_cast<size_t>(index)];
    }
    void resetStatistics();
    bool isTriangleLimitReached() const { return mTriangleLimitReached; }

    std::shared_ptr<cTransparencyRenderer> const& getTransparencyRenderer() const
    {
        return mTransparencyRenderer;
    }
    void setTransparencyEnabled(bool on);

    static zopCore::cString& getDefaultVertexShaderSource();
    static zopCore::cString& getDefaultPixelShaderSource();

    // Appends the light with its eye-space position (or direction) and spot
    // direction to the state's light arrays and applies the lights.
    void addLight(cLight const& light, RenderState& state);
    void addLightToCurrentState(cLight const& light) { addLight(light, mRenderState); }

    // Highlights a point (b and c absent), an edge (c absent) or a triangle of
    // the mesh whose vertex data lies at owner.
    void setHighlightedElements(void const* owner, uint32_t a, uint32_t b, uint32_t c, bool append);
    void clearHighlightedElements();
    uint32_t const* getHighlightedElements(void const*& owner, uint64_t& count) const;
    int32_t getHighlightKind() const { return mHighlightKind; }
    // The highlight list holds fewer entries than this capacity.
    void reserveHighlightCapacity(uint64_t count);

    // Counts n triangles against the state's budget; false (and the limit
    // flag) when they would exceed it.
    bool countTriangles(RenderState& state, uint32_t n);

    // Drawing a scene: a node takes part in the current pass or not, groups scope
    // the state, state nodes change it and the back end is told of the changes.
    void traverseNode(std::shared_ptr<cNode> const& node, RenderState& state);
    void drawNode(std::shared_ptr<cNode> const& node, RenderState& state);
    void pushMatrices(RenderState const& state);
    // Post-multiplies the model-view and view matrices by m and applies them.
    void multiplyMatrices(RenderState& state, zopMath::Matrix4<float> const& m);
    void popMatrices(RenderState& state);
    RenderState pushState(RenderState const& state);
    void popState();

    // One frame: the opaque pass, then the transparency and overlay passes when
    // the opaque pass met content for them, with the frame statistics.
    void render(std::shared_ptr<cNode> const& scene);
    void renderPass(std::shared_ptr<cNode> const& scene, int32_t pass);
    // Resets the renderer's state and applies the camera to it.
    void setCamera(cCamera const& camera);
    void applyCamera(cCamera const& camera, RenderState& state);
    // Projection and view into the state; the head light, when on, is added
    // first in eye space.
    void setMatrices(RenderState& state, zopMath::Matrix4<float> const& projection,
                     zopMath::Matrix4<float> const& view);
    void setCameraMatrices(zopMath::Matrix4<float> const& projection, zopMath::Matrix4<float> const& view);
    // The four matrices of the renderer's state set separately, the head light
    // added between the projections and the model-view.
    void setFrameMatrices(zopMath::Matrix4<float> const& cameraProjection,
                          zopMath::Matrix4<float> const& view, zopMath::Matrix4<float> const& projection,
                          zopMath::Matrix4<float> const& modelView);
    void setModelView(RenderState& state, zopMath::Matrix4<float> const& modelView,
                      zopMath::Matrix4<float> const& view);
    // The pass of one geometry (0 opaque, 1 transparent, 2 overlay, none when
    // fully transparent); true when it is the current pass.
    bool isDrawnInCurrentPass(RenderState const& state);
    // Bind the state's colour texture (unit 0) and normal map (unit 10) around
    // one geometry, when texturing is on and the render mode is Polygonal.
    void applyTextures(RenderState& state);
    void unbindTextures(RenderState& state);
    // A pixel camera for drawing over the scene: with corner 0, x runs from 0 at
    // the left to the width, y from 0 at the top to the height.
    void setupOverlayCamera(int corner);
    // A group holding the overlay camera and always-on-top, unlit options; the
    // caller adds its nodes and draws it with renderPass(root, 0).
    std::shared_ptr<cSeparator> makeOverlaySceneRoot(int corner);
    // Draws 8-bit RGB (RGBA with alpha, blended) pixels as a rectangle at the
    // position in the overlay set up by setupOverlayCamera; a draw size of (0, 0)
    // draws the image at its own size.
    void drawImageOverlay(Size imageSize, uint8_t const* pixels, bool alpha,
                          zopMath::Vector2<int32_t> position, Size drawSize);
    int32_t getCurrentPass() const { return mCurrentPass; }
    bool needsTransparencyPass() const { return mNeedsTransparencyPass; }
    bool needsOverlayPass() const { return mNeedsOverlayPass; }

    RenderState& getRenderState() { return mRenderState; }
    cRenderOption& getDefaultRenderOption() { return mDefaultRenderOption; }
    std::shared_ptr<cShaderProgram> const& getDefaultShaderProgram() const { return mDefaultShaderProgram; }
    cVertexArraySetCache& getHighlightVertexArraySets() { return mHighlightVertexArraySets; }

    // Spline nodes: a vertex spline as a polyline (Lines for Polygonal, in every
    // pass), the tubes (types 2, 8 and 14) through the pass filter with their
    // texture made current; both through the node's context mesh with its own
    // transform.
    void drawVertexSpline(std::shared_ptr<cNode> const& node, RenderState& state);
    void drawSplineNode(std::shared_ptr<cNode> const& node, RenderState& state);
    void drawSplineMesh(std::shared_ptr<cNode> const& node, RenderState& state);

protected:
    // The back end's transparency renderer for the current context.
    virtual std::shared_ptr<cTransparencyRenderer> makeTransparencyRenderer() { return nullptr; }
    std::shared_ptr<cCamera> makeOverlayCamera(int corner) const;
    // With the head light on: identity model-view and the head light in eye space.
    void addHeadlight(RenderState& state);

    int32_t mContextId;
    std::shared_ptr<cContext3D> mContext;
    Size mViewportSize{0, 0};
    std::shared_ptr<cDirectionalLight> mHeadlight;
    zopMath::Color3<float> mAmbientColor{0.2f, 0.2f, 0.2f};
    std::deque<RenderState> mStateStack;
    std::deque<std::pair<zopMath::Matrix4<float>, zopMath::Matrix4<float>>> mMatrixStack;
    bool mTriangleLimitReached = false;
    std::shared_ptr<cShaderProgram> mDefaultShaderProgram;
    cMaterial mDefaultMaterial;
    RenderState mRenderState;
    cRenderOption mDefaultRenderOption;
    std::shared_ptr<cTransparencyRenderer> mTransparencyRenderer;
    bool mTexturingEnabled = true;
    int32_t mCurrentPass = 3;
    bool mNeedsTransparencyPass = false;
    bool mNeedsOverlayPass = false;
    void const* mHighlightOwner = nullptr;
    zopCore::cArray<uint32_t> mHighlightIndices;
    uint64_t mHighlightCapacity = 0;
    int32_t mHighlightKind = 0;
    std::array<float, 8> mTimeStatistics{};
    std::array<int32_t, 8> mTriangleStatistics{};
    int32_t mLastTriangleCount = 0;
    cVertexArraySetCache mHighlightVertexArraySets;
    std::shared_ptr<cNode> mHitTestRoot;
    zopCore::sStopwatch mStopwatch;
};

} // namespace zopGraphics
