#pragma once

#include "math/Dimension2.h"
#include "math/TransformT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "ui/cInputEventProducers.h"

#include <memory>

namespace zopGraphics
{
class cRectangle;
class cSeparator;
class cTexture;
class cTransform;
} // namespace zopGraphics

namespace zopUI
{

class cOverlayController;

// Shows a tree of overlay controls as a textured rectangle inside a 3D scene,
// with no native view. The owner inserts the root node into its scene, calls
// `render` when the controls need repainting, and turns 3D pointing into view
// positions with the hit tests; `sendPointerInput` then makes mouse events of
// them, which the controller receives once `attachToOverlayController` ran.
//
// The rectangle's local space has its origin at the centre, x to the right and
// y up, one unit per view unit; the view's own positions are top-left based.
class cOffscreenOverlayControlGraphicsView2D
    : public cMouseEventProducer,
      public std::enable_shared_from_this<cOffscreenOverlayControlGraphicsView2D>
{
public:
    // Two events apart by at most this much in x and in y make a click.
    static constexpr int kClickSlop = 25;

    enum HitResult : int
    {
        kNoHit = 0,
        kHitInFront = 1,
        kHitBehind = 2
    };

    cOffscreenOverlayControlGraphicsView2D(std::shared_ptr<cOverlayController> controller,
                                           zopMath::Dimension2<int> const& size, float scaleFactor);
    ~cOffscreenOverlayControlGraphicsView2D() override;

    Location getMousePosition() const override { return {0, 0}; }

    std::shared_ptr<cOverlayController> const& getOverlayController() const { return mOverlayController; }
    std::shared_ptr<zopGraphics::cSeparator> const& getRootNode() const { return mRootNode; }
    std::shared_ptr<zopGraphics::cTexture> const& getTexture() const { return mTexture; }
    zopMath::TransformT<float> getTransform() const;
    void setTransform(zopMath::TransformT<float> const& transform);
    zopMath::Dimension2<int> getSize() const;
    void setSize(zopMath::Dimension2<int> const& size);

    // Makes the controller listen to this view's mouse events.
    void attachToOverlayController();
    // Draws the controller's dirty region into the texture's image; nothing
    // when no region is dirty. Throws "No offscreen image." when the surface
    // has no bitmap.
    void render();
    // Turns a view position, the button state and a scroll amount into mouse
    // events; true when the view took the input.
    bool sendPointerInput(zopMath::Vector2<int> const& position, bool pressed,
                          zopMath::Vector2<float> const& scroll);
    bool isPointerPressed() const { return mPointerPressed; }

    // A scene point within the maximum distance of the quad over an opaque pixel.
    int hitTestPoint(zopMath::Vector3<float> const& point, zopMath::Vector2<int>& position,
                     float maximumDistance) const;
    // The line from start through end meeting the quad over an opaque pixel at
    // t >= 0 (t = 0 at the start, 1 at the end).
    bool hitTestRay(zopMath::Vector3<float> const& start, zopMath::Vector3<float> const& end, float& t,
                    zopMath::Vector2<int>& position) const;
    // Maps a local point to its view position (written in any case) and tells
    // whether the pixel there is not fully transparent.
    bool hitTestLocalPoint(zopMath::Vector2<int>& position, zopMath::Vector2<float> const& local) const;

private:
    float scaleFactor() const;
    void sendPointerEvent(int32_t type, zopMath::Vector2<int> const& position, int32_t button);
    void sendScroll(int32_t phase, zopMath::Vector2<int> const& position,
                    zopMath::Vector2<float> const& delta);
    void sendScrollInput(zopMath::Vector2<int> const& position, zopMath::Vector2<float> const& scroll);

    std::shared_ptr<zopGraphics::cSeparator> mRootNode;
    std::shared_ptr<zopGraphics::cTransform> mTransform;
    std::shared_ptr<zopGraphics::cTexture> mTexture;
    std::shared_ptr<zopGraphics::cRectangle> mRectangle;
    std::shared_ptr<cOverlayController> mOverlayController;
    bool mPointerInside = false;
    bool mPointerPressed = false;
    zopMath::Vector2<int> mPressPoint;
    zopMath::Vector2<float> mLastScroll;
};

} // namespace zopUI
