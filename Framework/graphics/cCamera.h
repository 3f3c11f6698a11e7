#pragma once

#include "core/EventBase.h"
#include "graphics/cNode.h"
#include "math/Dimension2.h"
#include "math/Matrix4.h"
#include "math/QuaternionT.h"
#include "math/RigidBodyTransformT.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

namespace zopGraphics
{

// A viewer's pose and lens. The camera looks down its local -Z axis with +Y up;
// its projection maps visible depth to 0..1. Viewport pixels have their origin
// at the top left with y growing downwards.
class cCamera : public cNode
{
public:
    using Viewport = zopMath::Dimension2<int>;
    using Vec3 = zopMath::Vector3<float>;
    using Quat = zopMath::QuaternionT<float>;
    using Pose = zopMath::RigidBodyTransformT<float>;

    enum ProjectionType : int
    {
        Perspective = 0,
        Orthographic = 1
    };
    enum ViewResizePolicy : int
    {
        Height = 0,
        Width = 1,
        ShortestDimension = 2
    };
    // Frames of the motions and of the pick rays.
    static constexpr int kLocalFrame = 0;
    static constexpr int kParentFrame = 1;

    zopCore::EventBase<cCamera*> cameraChanged;
    zopCore::EventBase<cCamera*> positionChanged;
    zopCore::EventBase<cCamera*> orientationChanged;

    cCamera(int projectionType, zopCore::cString name);

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;
    // The world-to-camera transform that renderers use: the inverse of the pose.
    virtual Pose getViewTransform() const;

    int getProjectionType() const { return mProjectionType; }
    void setProjectionType(int type);
    // 0 none, 1 mirror X, 2 mirror Y, 3 both.
    int getAxisMirroring() const { return mAxisMirroring; }
    void setAxisMirroring(int mirroring) { mAxisMirroring = mirroring; }
    bool isXAxisMirrored() const { return mAxisMirroring == 1 || mAxisMirroring == 3; }
    bool isYAxisUp() const { return mAxisMirroring == 0 || mAxisMirroring == 1; }
    int getViewResizePolicy() const { return mViewResizePolicy; }
    void setViewResizePolicy(int policy);
    float getPerspectiveViewAngle() const { return mPerspectiveViewAngle; }
    void setPerspectiveViewAngle(float radians);
    float getOrthographicViewSize() const { return mOrthographicViewSize; }
    void setOrthographicViewSize(float size);
    float getNearDistance() const { return mNearDistance; }
    // In perspective raised to at least far x 0.001.
    void setNearDistance(float distance);
    float getFarDistance() const { return mFarDistance; }
    // In perspective never 0.001 or less.
    void setFarDistance(float distance);
    float getFocalDistance() const { return mFocalDistance; }
    void setFocalDistance(float distance) { mFocalDistance = distance; }

    Vec3 const& getPosition() const { return mPose.getTranslation(); }
    // Ignored unless some component moves by more than 0.001.
    void setPosition(Vec3 const& position);
    Quat const& getOrientation() const { return mPose.getRotation(); }
    // Ignored under the 1e-4 rule of rotations.
    void setOrientation(Quat const& orientation);
    Vec3 getViewDirection() const { return getOrientation().rotateVector({0, 0, -1}); }
    Vec3 getUpDirection() const { return getOrientation().rotateVector({0, 1, 0}); }
    Vec3 getRightDirection() const { return getOrientation().rotateVector({1, 0, 0}); }
    Vec3 getFocalPoint() const { return getPosition() + getViewDirection() * mFocalDistance; }
    // A copy of the pose without listeners.
    Pose getTransform() const;
    Pose::ChangeEvent& getPoseChangeEvent() { return mPose.getChangeEvent(); }
    zopMath::Matrix4<float> getViewMatrix() const;

    zopMath::Vector2<float> getViewportScale(Viewport const& viewport) const;
    zopMath::Vector2<float> getViewSizeAtFocalDistance(Viewport const& viewport) const;
    zopMath::Matrix4<float> getProjectionMatrix(Viewport const& viewport) const;
    zopMath::Matrix4<float> getProjectionMatrix() const { return getProjectionMatrix({1, 1}); }
    // Camera space to (pixel x, pixel y, depth) and back.
    Vec3 projectToViewport(Vec3 const& point, Viewport const& viewport) const;
    Vec3 unprojectFromViewport(Vec3 const& point, Viewport const& viewport) const;
    // The ray through a pixel: returns the (unnormalised) direction and writes the
    // origin, in camera coordinates (space 0) or the parent's (space 1).
    Vec3 getPickRay(int x, int y, Viewport const& viewport, Vec3& origin, int space) const;
    Vec3 getPickDirection(int x, int y, Viewport const& viewport, int space) const;

    void translate(Vec3 const& v, int frame);
    void rotate(Quat const& q, int frame);
    void rotateAbout(Quat const& q, Vec3 const& point, int frame);
    // Turns about the focal point.
    void orbit(Quat const& q);
    // Turns about the view direction (radians), keeping the view direction.
    void roll(float angle);
    void lookAt(Vec3 const& target, Vec3 const& up = {0, 1, 0}, Vec3 const& fallback = {1, 0, 0});
    // Frames the box.
    void viewAll(Vec3 const& min, Vec3 const& max);
    void viewAll(Vec3 const& min, Vec3 const& max, Vec3 const& up, Viewport const& viewport);

private:
    // The two unprojected ends of a pixel's ray in camera coordinates.
    void pickPoints(int x, int y, Viewport const& viewport, Vec3& nearPoint, Vec3& farPoint) const;
    // Far and near distances for a box of the radius seen from the distance.
    void frame(float distance, float radius);
    void fireMoved(bool orientation, bool position);

    int mProjectionType;
    int mAxisMirroring = 0;
    Pose mPose;
    float mFocalDistance = 5.0f;
    float mPerspectiveViewAngle = 0.7853982f;
    float mOrthographicViewSize = 2.0f;
    float mNearDistance = 0.5f;
    float mFarDistance = 10.0f;
    int mViewResizePolicy = Height;
};

// A camera that renders one eye of a stereo pair: the view transform of the
// left and right eye is shifted sideways by half the interocular distance and
// turned towards the focal point.
class cStereoscopicCamera : public cCamera
{
public:
    enum StereoEye : int
    {
        Left = 0,
        Right = 1,
        Center = 2
    };

    cStereoscopicCamera(int projectionType, zopCore::cString name);

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;
    Pose getViewTransform() const override;

    float getInterocularDistance() const { return mInterocularDistance; }
    void setInterocularDistance(float distance) { mInterocularDistance = distance; }
    int getStereoEye() const { return mStereoEye; }
    void setStereoEye(int eye) { mStereoEye = eye; }

private:
    float mInterocularDistance = 5.0f;
    int mStereoEye = Center;
};

} // namespace zopGraphics
