#pragma once

#include "core/EventBase.h"
#include "graphics/cCamera.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/QuaternionT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "uibase/ManipulationEventArg.h"

#include <memory>

namespace zopGraphics
{

// Turns pointer and touch input into camera motion for a 3D view: trackball
// rotation about a centre of rotation, panning, zooming towards the pointer,
// two-finger gestures, six standard views relative to a reference orientation
// and a turn about an axis. Without a camera, or for a viewport without pixels,
// the handlers do nothing.
class cSceneManipulator3D
{
public:
    using Viewport = zopMath::Dimension2<int>;
    using Vec3 = zopMath::Vector3<float>;
    using Vec2 = zopMath::Vector2<float>;
    using Quat = zopMath::QuaternionT<float>;

    enum RotationMode : int
    {
        kFreeRotation = 0,
        kHorizontalRotation = 1,
        kVerticalRotation = 2
    };

    zopCore::EventBase<> viewCommandApplied;
    // Fired with (new centre, previous centre).
    zopCore::EventBase<Vec3 const&, Vec3 const&> rotationCenterChanged;

    cSceneManipulator3D() = default;
    cSceneManipulator3D(cSceneManipulator3D const&) = delete;
    cSceneManipulator3D& operator=(cSceneManipulator3D const&) = delete;
    virtual ~cSceneManipulator3D() = default;

    // Stores the point; with the flag the camera's focal distance becomes its
    // distance from the camera.
    virtual void setRotationCenter(Vec3 const& point, bool updateFocalDistance);
    virtual void onDrag(zopUI::ManipulationEventArg const& event, bool rotate, Viewport const& viewport);
    // Rotates (trackball) or pans by one drag step.
    virtual void drag(zopUI::ManipulationEventArg const& event, bool rotate, Viewport const& viewport,
                      int buttonType, Vec2 delta);
    virtual void onGesture(zopUI::ManipulationEventArg const& event, Viewport const& viewport);
    // Turns about the line of sight through the touch point, dollies towards it
    // and pans.
    virtual void gesture(zopUI::ManipulationEventArg const& event, Viewport const& viewport,
                         float rotateAngle, Vec2 const& translation, float scale);
    // A positive scroll amount moves the camera towards the pointer.
    virtual void onScroll(zopUI::ManipulationEventArg const& event, Viewport const& viewport);
    // Moves the camera by -offset in its own x/y plane.
    virtual void pan(Vec2 offset, Viewport const& viewport);
    // Moves the camera by a limited multiple of a direction in parent coordinates.
    virtual void dolly(Vec3 const& direction, float amount);

    // Turns the camera about the centre of rotation into standard view 0 to 5.
    void setStandardView(int index);
    // Turns the camera about the centre by turns x 360 degrees about an axis given
    // in camera coordinates.
    void rotateAboutAxis(Vec3 const& axis, float turns);
    // The unit rotation of one drag step.
    static Quat trackballRotation(zopMath::Point2<int> const& location, Vec2 const& delta,
                                  Viewport const& viewport, bool constrained);

    std::shared_ptr<cCamera> const& getCamera() const { return mCamera; }
    void setCamera(std::shared_ptr<cCamera> camera) { mCamera = std::move(camera); }
    Vec3 const& getRotationCenter() const { return mRotationCenter; }
    void setReferenceOrientation(Quat const& orientation) { mReferenceOrientation = orientation; }
    void setKeepCenterVisible(bool keep) { mKeepCenterVisible = keep; }
    int getRotationMode() const { return mRotationMode; }
    void setRotationMode(int mode) { mRotationMode = mode; }

private:
    void rotateAboutCenter(Quat const& q);
    // The pan offset limited so that the centre of rotation stays in view.
    Vec2 limitPanOffset(Vec2 const& offset, Viewport const& viewport) const;
    // The view height at the focal distance per pixel.
    float pixelScale(Viewport const& viewport) const;

    std::shared_ptr<cCamera> mCamera;
    bool mKeepCenterVisible = false;
    Vec3 mRotationCenter;
    int mRotationMode = kFreeRotation;
    Quat mReferenceOrientation;
};

} // namespace zopGraphics
