#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cString.h"
#include "core/sStopwatch.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/HitRecords.h"
#include "graphics/RenderState.h"
#include "math/Color3.h"
#include "math/Matrix4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace zopGraphics
{

class cCamera;
class cCameraVisualization;
class cContext3D;
class cContextMeshBase;
class cContextVertexArraySet;
class cCoordinateAxes;
class cDirectionalLight;
class cIndexedTriangleSet;
class cLight;
class cMeshNodeBase;
class cMeshRayCaster;
class cSceneRayIndex;
class cNode;
class cSeparator;
class cShaderProgram;
class cStateInvariantMeshCollection;
class cText;
class cTransparencyRenderer;
class cTriangleMeshNode;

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
    // The highlight list holds fewer entries than this capacity; an element
    // that would reach it is refused and reported in the system log.
    void reserveHighlightCapacity(uint64_t count);

    // The bytes of new geometry (vertex and index data made at a mesh's first
    // draw) that one frame may upload; 0, the default, sets no limit. Meshes
    // past the budget are left for the following frames (a frame's first
    // upload always goes); what is on the GPU already draws in every frame.
    void setUploadBudget(uint64_t bytes) { mUploadBudget = bytes; }
    uint64_t getUploadBudget() const { return mUploadBudget; }
    // Whether the last frame left meshes for later: it wants another frame.
    bool hasPendingUploads() const { return mUploadsPending; }
    // Whether the mesh draws in this frame: its geometry is on the GPU or fits
    // into what is left of the frame's upload budget (which it then takes).
    bool mayUpload(cContextMeshBase const& mesh);

    // While the view moves (a drag or zoom), meshes that have a coarser copy
    // draw that instead (cMeshSimplification); the frame after the movement
    // draws them whole again.
    void setMoving(bool moving) { mMoving = moving; }
    bool isMoving() const { return mMoving; }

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
    // Entries on the matrix and state stacks together: 0 between frames.
    size_t getStackDepth() const { return mMatrixStack.size() + mStateStack.size(); }

    // One geometry's drawing step: binds the state's textures and pushes the
    // matrices; unwinding both when the step ends, also when it throws, so that
    // a failed draw leaves neither stack nor binding behind.
    class cDrawScope
    {
    public:
        cDrawScope(cRenderer& renderer, RenderState& state);
        ~cDrawScope();
        cDrawScope(cDrawScope const&) = delete;
        cDrawScope& operator=(cDrawScope const&) = delete;

    private:
        cRenderer& mRenderer;
        RenderState& mState;
    };

    // A copy of the state on the state stack for the scope's lifetime; popped
    // (and the transforms applied again) when the scope ends, also when it throws.
    class cStateScope
    {
    public:
        cStateScope(cRenderer& renderer, RenderState const& state);
        ~cStateScope();
        cStateScope(cStateScope const&) = delete;
        cStateScope& operator=(cStateScope const&) = delete;

        RenderState& state() { return mState; }

    private:
        cRenderer& mRenderer;
        RenderState mState;
    };

    // Geometry drawers. Each follows the drawing protocol: the triangle budget,
    // the draw events, the material, the pass filter, textures around the draw
    // and the current program applied for the geometry's vertex layout.
    void drawIndexedTriangleSet(std::shared_ptr<cIndexedTriangleSet> const& node, RenderState& state);
    void drawTriangleMesh(std::shared_ptr<cTriangleMeshNode> const& node, RenderState& state);
    void drawMeshCollection(std::shared_ptr<cStateInvariantMeshCollection> const& collection,
                            RenderState& state);
    // The node's context mesh under its own transform; false when the budget
    // refused it.
    bool drawContextMesh(std::shared_ptr<cMeshNodeBase> const& node, RenderState& state);
    // The highlighted elements of the vertex array being drawn, over everything.
    void drawHighlightOverlay(RenderState& state);

    // The built-in unit shapes, scaled to the dimensions given.
    void drawSphere(RenderState& state, float radius);
    void drawCircle(RenderState& state, float radius);
    void drawCylinder(RenderState& state, float height, float radius);
    void drawCone(RenderState& state, float height, float radius);
    void drawRectangle(RenderState& state, zopMath::Vector2<float> const& halfExtents);
    void drawCube(RenderState& state, zopMath::Vector3<float> const& halfExtents);
    void drawPyramid(RenderState& state, float height, zopMath::Vector2<float> const& base);
    void drawCoordinateAxes(RenderState& state, cCoordinateAxes const& axes);
    void drawText(std::shared_ptr<cText> const& text, RenderState& state);

    // One frame: the opaque pass, then the transparency and overlay passes when
    // the opaque pass met content for them, with the frame statistics. When a
    // pass throws, the renderer's state is reset and the back end abandons the
    // frame before the exception goes on.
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
    // A texture of 8-bit RGB (RGBA with alpha) tightly packed pixels, for
    // drawTextureOverlay; a caller that keeps it draws it again without an upload.
    static std::shared_ptr<cTexture> makeOverlayTexture(Size imageSize, uint8_t const* pixels, bool alpha);
    // Draws the texture as drawImageOverlay draws its pixels, at drawSize; the
    // texture keeps its context copy for the next draw.
    void drawTextureOverlay(std::shared_ptr<cTexture> const& texture, bool alpha,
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

    // Hit testing (cRendererHitTest.cpp): the nearest geometry below root along
    // a ray (origin + t direction) or near a sphere, walked as drawing walks the
    // tree, with the identity inherited down the tree; flags are HitTestFlag bits.
    // Mesh and shape hits both report t times the length of the direction. A
    // ray over a tree of meshes is cast into one index over all of them.
    std::unique_ptr<GeometryHit> hitTest(std::shared_ptr<cNode> const& root,
                                         zopMath::Vector3<float> const& origin,
                                         zopMath::Vector3<float> const& direction, int32_t flags);
    // The pick ray of the pixel with the current viewport, written to origin and
    // direction, then hitTest with it.
    std::unique_ptr<GeometryHit> hitTestPixel(std::shared_ptr<cNode> const& root, cCamera const& camera,
                                              int x, int y, zopMath::Vector3<float>& origin,
                                              zopMath::Vector3<float>& direction, int32_t flags);
    std::unique_ptr<GeometryHit> hitTestSphere(std::shared_ptr<cNode> const& root,
                                               zopMath::Vector3<float> const& center,
                                               zopMath::Vector3<float> const& referencePoint,
                                               zopMath::Vector3<float> const& direction, float radius,
                                               float parameter, uint8_t testerFlag, int32_t flags);
    // The root of the last hit test; custom testers receive it when they validate.
    std::shared_ptr<cNode> const& getHitTestRoot() const { return mHitTestRoot; }

protected:
    // The back end's transparency renderer for the current context.
    virtual std::shared_ptr<cTransparencyRenderer> makeTransparencyRenderer() { return nullptr; }
    // Called when drawing a frame threw: the back end closes what the frame
    // had open, so that the context is left as between frames.
    virtual void abandonFrame() {}
    std::shared_ptr<cCamera> makeOverlayCamera(int corner) const;
    // With the head light on: identity model-view and the head light in eye space.
    void addHeadlight(RenderState& state);
    // Whether a later pass of the frame enters the group: not when the frame's
    // earlier walks noted that its subtree draws nothing in that pass. A group
    // restores the state after its children, so leaving one out changes nothing
    // for its siblings. Inside a transparency group every group is entered in
    // the transparency pass, as its geometry there draws in that pass.
    bool entersGroup(cNode const& node, RenderState const& state) const;
    // Notes the pass of one geometry for the group being walked.
    void noteContent(int32_t pass) { mPassContent = uint8_t(mPassContent | (1u << pass)); }
    // The geometry cases of drawNode: meshes, shapes, text and decorations.
    void drawGeometry(std::shared_ptr<cNode> const& node, RenderState& state);
    void drawCameraVisualization(cCameraVisualization const& node, RenderState& state);
    // Shapes, coordinate axes, camera visualizations and text, by node type.
    void drawShapeNode(std::shared_ptr<cNode> const& node, RenderState& state);
    // The built-in unit mesh under the key, made on first use; null when the
    // context makes no vertex array sets.
    cContextVertexArraySet* unitMesh(uint32_t key);
    // The common steps of the unit shapes: events, material, pass filter, the
    // scale (when given), the program around the draws of the render mode.
    void drawUnitShape(RenderState& state, uint32_t key, zopMath::Vector3<float> const* scale,
                       std::function<void(cContextVertexArraySet&, int32_t mode)> const& draws);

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
    // The frame being drawn (unique among all renderers' frames, 0 between
    // frames) and the passes that the geometry of the group being walked draws in.
    uint64_t mFrameSerial = 0;
    uint8_t mPassContent = 0;
    uint64_t mUploadBudget = 0;
    bool mMoving = false;
    uint64_t mUploadedBytes = 0;
    bool mUploadsPending = false;
    void const* mHighlightOwner = nullptr;
    zopCore::cArray<uint32_t> mHighlightIndices;
    uint64_t mHighlightCapacity = 0;
    int32_t mHighlightKind = 0;
    std::array<float, 8> mTimeStatistics{};
    std::array<int32_t, 8> mTriangleStatistics{};
    int32_t mLastTriangleCount = 0;
    cVertexArraySetCache mHighlightVertexArraySets;
    std::shared_ptr<cNode> mHitTestRoot;
    // Made on the first ray hit test: the one index over the tree's meshes, and
    // the walk's mesh-by-mesh caster for trees the index leaves to it.
    std::shared_ptr<cSceneRayIndex> mSceneRayIndex;
    std::shared_ptr<cMeshRayCaster> mMeshRayCaster;
    zopCore::sStopwatch mStopwatch;
};

} // namespace zopGraphics
