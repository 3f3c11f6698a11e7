#pragma once

#include "graphics/cSceneManipulator3D.h"
#include "math/Color4.h"
#include "math/Vector2.h"
#include "ui/cDragFrameTimes.h"
#include "ui/cGraphicsView.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zopGraphics
{
class cContext3D;
class cMaterial;
class cNode;
class cOnscreenContext3D;
class cRenderer;
class cSeparator;
class cTextRegion;
class cTexture;
class cTransform;
} // namespace zopGraphics

namespace zopImaging
{
class cImage;
}

namespace zopUtilities
{
class cTimer;
}

namespace zopUI
{

// The component in which 3D pictures are drawn. It draws one frame on demand
// (draw, called by its peer when the view is marked for display), can render
// the same scene into an image, limits its frame rate on request, draws stereo
// pairs or alternating eyes, and routes manipulations to the camera navigation
// it inherits: dragging rotates, Shift- and right-dragging pan, two fingers
// pinch, twist and pan, and the wheel moves towards the pointer. A change
// anywhere below its scene root asks for a frame, and a burst of changes for
// one: the view draws when its picture would differ.
class cGraphicsView3D : public zopGraphics::cSceneManipulator3D, public virtual cGraphicsView
{
public:
    using Color = zopMath::Color4<float>;
    using ImageSize = zopMath::Vector2<unsigned int>;

    cGraphicsView3D();
    ~cGraphicsView3D() override;

    zopCore::EventBase<Color const&> sceneBackgroundColorChanged;
    zopCore::EventBase<bool> stereoChanged;
    // Fired once for every frame that draw really draws, before any rendering.
    zopCore::EventBase<> willRender;

    // Whether the view moves now (a drag, or the wheel until it rests): its
    // screen frames are drawn coarser and smaller until then.
    bool isMoving() const { return mMoving; }

    virtual void renderScene();
    virtual void renderSceneLeftEye() {}
    virtual void renderSceneRightEye() {}
    // The scene rendered off screen; a size of (0, 0) takes the context's size.
    // Null while not on screen or without a renderer.
    virtual std::unique_ptr<zopImaging::cImage> renderToImage(ImageSize size,
                                                              Color const* background = nullptr);
    // The same picture copied into a framebuffer of the GPU device's context
    // (a window's), through renderToImage so that views prepare their scenes as
    // for any picture; nothing is read back then (renderToImage answers an empty
    // image). Answers whether it drew.
    bool renderToFramebuffer(ImageSize size, unsigned framebuffer);
    virtual void releaseRenderResources();
    // Draws the visible text regions (bounds in view points from the top left)
    // over the picture being drawn; for renderOverlays.
    void renderTextOverlay(std::vector<std::shared_ptr<zopGraphics::cTextRegion>> const& regions);
    // Called after the scene of every frame and every off-screen picture, with
    // the renderer still on its target: derived views draw in pixels over it.
    virtual void renderOverlays() {}
    std::shared_ptr<cNativeComponent> createNativeComponent() override;
    virtual void onDisplayableChanged(bool displayable);
    virtual void onBoundsChanged(Bounds const& bounds, Bounds const& old);
    virtual void onHitTest(HitTestEventArg const& event) {}
    virtual void onTouch(TouchEventArg const& event);
    virtual void onTapBehavior(TapBehaviorRequestArg& request);
    virtual void onDragNotification(DragNotificationEventArg& event) {}
    virtual void onFingerCountChanged(FingerCountChangedEventArg& event) {}
    virtual void onManipulation(ManipulationEventArg const& event);
    // The point a double tap picks as the new centre of rotation; derived
    // views that enable the interactive centre replace it.
    virtual std::optional<zopMath::Vector3<float>>
    calculateInteractiveCenterOfRotation(TouchEventArg const& touch);

    // One frame: the frame-rate limit, then the mono, alternating or stereo
    // picture between the context's beginFrame and endFrame.
    void draw();
    // A frame for the screen in an image of the size (the peer's frame):
    // willRender, then renderToImage. Like draw, it uploads at most the upload
    // budget's bytes of new geometry and asks for the next frame while geometry
    // is left; pictures asked for through renderToImage draw everything.
    std::unique_ptr<zopImaging::cImage> renderFrameToImage(ImageSize size);
    // The same screen frame drawn straight into a framebuffer of the GPU device's
    // context (renderToFramebuffer); answers whether it drew.
    bool renderFrameToFramebuffer(ImageSize size, unsigned framebuffer);
    static constexpr uint64_t kScreenFrameUploadBudget = 64ull << 20;
    uint64_t getUploadBudget() const { return mUploadBudget; }
    void setUploadBudget(uint64_t bytes) { mUploadBudget = bytes; }

    // Asks for a frame (through repaint): the first request after a frame asks,
    // later ones until that frame is drawn are folded into it. Changes below the
    // scene root ask by themselves; changes a frame makes while it is drawn do
    // not ask again. Any thread.
    void requestFrame();
    bool isFrameRequested() const { return mFrameRequested; }
    // "View all": the camera looks at the box around everything the scene draws,
    // which it fills, along its present direction, and turns about the box's
    // centre; nothing without a camera or geometry.
    void viewAll();

    std::shared_ptr<zopGraphics::cRenderer> getRenderer() const { return mRenderer; }
    void setRenderer(std::shared_ptr<zopGraphics::cRenderer> renderer) { mRenderer = std::move(renderer); }
    std::shared_ptr<zopGraphics::cOnscreenContext3D> getContext3D() const { return mContext; }
    void setContext3D(std::shared_ptr<zopGraphics::cOnscreenContext3D> context);
    std::shared_ptr<zopGraphics::cSeparator> getSceneRoot() const { return mSceneRoot; }
    void setSceneRoot(std::shared_ptr<zopGraphics::cSeparator> root);
    Color getSceneBackgroundColor() const { return mSceneBackgroundColor; }
    void setSceneBackgroundColor(Color const& color);
    bool isStereo() const { return mStereo; }
    void setStereo(bool stereo);
    bool isAlternatingEyes() const { return mAlternateEyes; }
    void setAlternatingEyes(bool alternate);
    bool isFrameRateLimited() const { return mLimitFrameRate; }
    void setFrameRateLimited(bool limited) { mLimitFrameRate = limited; }
    bool isOnscreen() const { return mOnscreen; }
    void setOnscreen(bool onscreen) { mOnscreen = onscreen; }
    bool isInteractiveCenterOfRotationEnabled() const { return mInteractiveCenterOfRotation; }
    void setInteractiveCenterOfRotationEnabled(bool enabled) { mInteractiveCenterOfRotation = enabled; }
    // Moves the centre of rotation there and, with the interactive centre on,
    // shows the marker for a second.
    void setInteractiveCenterOfRotation(zopMath::Vector3<float> const& point);
    // Gives the marker its material and shape, a red sphere 20 points across
    // for each that is empty (the caller's pointers then receive them), and
    // puts the marker under the parent; it is drawn while shown.
    void addCenterOfRotationMarker(std::shared_ptr<zopGraphics::cSeparator> const& parent,
                                   std::shared_ptr<zopGraphics::cNode>& shape,
                                   std::shared_ptr<zopGraphics::cMaterial>& material);
    // The view's own text, drawn at the top right over every mono frame for
    // the screen while visible (hidden at first). Each such frame empties it
    // before the scene; a derived view may write its text while drawing, and
    // without one the view shows the renderer's "Render time: " in ms.
    std::shared_ptr<zopGraphics::cTextRegion> const& getTextRegion() const { return mTextRegion; }

private:
    // A frame being drawn for the screen: the request it answers is taken,
    // the renderer's upload budget is the screen's; when it ends, another frame
    // is asked for while geometry is left to upload.
    class cScreenFrame
    {
    public:
        explicit cScreenFrame(cGraphicsView3D& view);
        ~cScreenFrame();
        cScreenFrame(cScreenFrame const&) = delete;
        cScreenFrame& operator=(cScreenFrame const&) = delete;

    private:
        cGraphicsView3D& mView;
        uint64_t mPreviousBudget = 0;
        cDragFrameTimes::Clock::time_point mStart;
    };

    void followSceneRoot();
    // While the user drags or turns the wheel the view is moving: its screen
    // frames draw the meshes' coarser copies, and the frame after the release
    // (or after the wheel rests) draws them whole. The drag's frames are timed.
    void followMovement(ManipulationEventArg const& event);
    void setMoving(bool moving);
    bool deferFrame();
    void renderMono();
    void renderOwnText();
    // The regions' drawing over the whole drawable, made again only when the
    // drawable's size, the view's width or a visible region changed since it
    // was last made.
    std::shared_ptr<zopGraphics::cTexture>
    textOverlayTexture(std::vector<std::shared_ptr<zopGraphics::cTextRegion>> const& regions, ImageSize size);
    void renderInto(std::shared_ptr<zopGraphics::cContext3D> const& context, ImageSize size);
    // The pixels a frame of that size is drawn with: fewer for a screen frame
    // while the view moves.
    ImageSize drawingSize(ImageSize size) const;
    // A screen frame drawn off screen for the peer: the view's own frame steps
    // (renderScene and its eyes) run as for the on-screen context, drawing into
    // the target.
    void renderFrameInto(std::shared_ptr<zopGraphics::cContext3D> const& context, ImageSize size);
    Viewport getViewSize() const { return {getBounds().width, getBounds().height}; }

    std::shared_ptr<zopGraphics::cTextRegion> mTextRegion;
    struct sTextOverlay;
    std::unique_ptr<sTextOverlay> mTextOverlay;
    std::shared_ptr<zopGraphics::cOnscreenContext3D> mContext;
    // The target of the screen frame being drawn off screen, which renderScene
    // draws into instead of the on-screen context.
    std::shared_ptr<zopGraphics::cContext3D> mFrameTarget;
    ImageSize mFrameTargetSize{};
    // The framebuffer renderToImage copies its picture into instead of reading it back.
    std::optional<unsigned> mOutputFramebuffer;
    std::shared_ptr<zopGraphics::cRenderer> mRenderer;
    std::shared_ptr<zopGraphics::cSeparator> mSceneRoot;
    std::atomic<bool> mFrameRequested{false};
    bool mDrawingFrame = false;
    uint64_t mUploadBudget = kScreenFrameUploadBudget;
    Color mSceneBackgroundColor = Color::kBlack;
    bool mStereo = false;
    bool mAlternateEyes = false;
    bool mAlternatePhase = false;
    int64_t mLastAlternateToggle = 0;
    std::unique_ptr<zopUtilities::cTimer> mFrameTimer;
    std::unique_ptr<zopUtilities::cTimer> mWheelRestTimer;
    double mLastFrameTime = -1.0;
    bool mLimitFrameRate = false;
    bool mOnscreen = true;
    bool mInteractiveCenterOfRotation = false;
    std::shared_ptr<zopGraphics::cSeparator> mSepCenterOfRotation;
    std::shared_ptr<zopGraphics::cTransform> mXfCenterOfRotation;
    std::unique_ptr<zopUtilities::cTimer> mCenterOfRotationTimer;
    cDragFrameTimes mDragTimes;
    bool mMoving = false;
};

} // namespace zopUI
