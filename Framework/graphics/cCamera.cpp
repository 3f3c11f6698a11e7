/*
 * Turns a viewer's pose and lens settings into view and projection matrices, pixel mappings and
 * pick rays. Motions end in mPose, directly or through setPosition and setOrientation, and
 * negligible ones are dropped before an event fires. Projecting, unprojecting and picking share
 * getProjectionMatrix, so the resize policy and the mirroring affect them alike. The focal
 * distance links translate, orbit, lookAt, viewAll and the stereo eyes, which must agree on one
 * focal point. The stereoscopic camera leaves the pose alone and changes the view transform, so
 * its pick rays still start from the shared pose.
 */
#include "graphics/cCamera.h"

#include "graphics/NodeText.h"

#include <algorithm>
#include <cmath>

namespace zopGraphics
{

using zopCore::cString;
using zopMath::Matrix4;
using zopMath::Vector2;
using zopMath::Vector4;
using Vec3 = cCamera::Vec3;
using Quat = cCamera::Quat;

namespace
{

constexpr float kPositionTolerance = 0.001f;
constexpr float kMinimumFar = 0.001f;
constexpr float kNearToFar = 0.001f;

// NaN differs from every value, itself included, so setting a NaN twice counts as a change both
// times.
bool differs(float a, float b)
{
    return !(a == b);
}

// Undoes the perspective division: an inverse projection yields homogeneous coordinates whose w is
// generally not 1.
Vec3 divided(Vector4<float> const& v)
{
    return Vec3(v.x, v.y, v.z) / v.w;
}

char const* policyName(int policy)
{
    switch (policy)
    {
    case cCamera::Height:
        return "Height";
    case cCamera::Width:
        return "Width";
    default:
        return "ShortestDimension";
    }
}

} // namespace

cCamera::cCamera(int projectionType, cString name)
    : cNode(kCameraNode, std::move(name)), mProjectionType(projectionType)
{
    setHitTestingEnabled(false);
}

// The last field ends without the suffix, so a derived class appends the suffix before adding its
// own line.
cString cCamera::describe(char const* prefix, cString const& suffix) const
{
    char const* projection = mProjectionType == Orthographic ? "Orthographic" : "Perspective";
    return cString::format("%s  projectionType:  %s%s", prefix, projection, suffix) +
           cString::format("%s  viewResizePolicy:  %s%s", prefix, policyName(mViewResizePolicy), suffix) +
           cString::format("%s  position:  %s%s", prefix, vectorText(getPosition()), suffix) +
           cString::format("%s  orientation:  %s%s", prefix, rotationText(getOrientation()), suffix) +
           cString::format("%s  viewResizePolicy:  %d%s", prefix, mViewResizePolicy, suffix) +
           cString::format("%s  near/far:  %f / %f%s", prefix, mNearDistance, mFarDistance, suffix) +
           cString::format("%s  perspectiveViewAngle:  %f%s", prefix, mPerspectiveViewAngle, suffix) +
           cString::format("%s  orthographicViewSize:  %f", prefix, mOrthographicViewSize);
}

cNode::PropertyList cCamera::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("projectionType",
                            mProjectionType == Orthographic ? "Orthographic" : "Perspective");
    properties.emplace_back("viewResizePolicy", policyName(mViewResizePolicy));
    properties.emplace_back("position", vectorText(getPosition()));
    properties.emplace_back("orientation", rotationText(getOrientation()));
    properties.emplace_back("near", floatText(mNearDistance));
    properties.emplace_back("far", floatText(mFarDistance));
    properties.emplace_back("perspectiveViewAngle", floatText(mPerspectiveViewAngle));
    properties.emplace_back("orthographicViewSize", floatText(mOrthographicViewSize));
    return properties;
}

cCamera::Pose cCamera::getViewTransform() const
{
    return mPose.inverse();
}

void cCamera::setProjectionType(int type)
{
    if (type == mProjectionType)
        return;
    mProjectionType = type;
    cameraChanged.fire(this);
    notifyChanged();
}

void cCamera::setViewResizePolicy(int policy)
{
    if (policy == mViewResizePolicy)
        return;
    mViewResizePolicy = policy;
    cameraChanged.fire(this);
    notifyChanged();
}

// The angle is stored in either projection, but listeners hear of it only while it affects the
// picture. A later switch to perspective fires through setProjectionType and brings the stored
// angle into use.
void cCamera::setPerspectiveViewAngle(float radians)
{
    if (!differs(radians, mPerspectiveViewAngle))
        return;
    mPerspectiveViewAngle = radians;
    if (mProjectionType == Perspective)
    {
        cameraChanged.fire(this);
        notifyChanged();
    }
}

void cCamera::setOrthographicViewSize(float size)
{
    if (!differs(size, mOrthographicViewSize))
        return;
    mOrthographicViewSize = size;
    if (mProjectionType == Orthographic)
    {
        cameraChanged.fire(this);
        notifyChanged();
    }
}

// The lower bound comes from the far distance stored at this moment, so set the far distance first
// when changing both. With far 10 a perspective near of 0 becomes 0.01; an orthographic near is
// stored as given, even when negative.
void cCamera::setNearDistance(float distance)
{
    if (mProjectionType == Perspective)
    {
        float const minimum = mFarDistance * kNearToFar;
        // std::max would return a NaN passed as its first argument, hence the separate test.
        distance = std::isnan(distance) ? minimum : std::max(distance, minimum);
    }
    mNearDistance = distance;
}

void cCamera::setFarDistance(float distance)
{
    // The negated comparison also catches NaN, which a plain "distance <= kMinimumFar" would let
    // through.
    if (mProjectionType == Perspective && !(distance > kMinimumFar))
        distance = kMinimumFar;
    mFarDistance = distance;
}

// Callers change mPose first, so every listener reads the new pose. The general notifications go
// out before the specific ones.
void cCamera::fireMoved(bool orientation, bool position)
{
    cameraChanged.fire(this);
    notifyChanged();
    if (orientation)
        orientationChanged.fire(this);
    if (position)
        positionChanged.fire(this);
}

void cCamera::setPosition(Vec3 const& position)
{
    // The comparison is with the stored position, not the last requested one, so a slow drift is
    // accepted once its total passes the tolerance.
    if (zopMath::isWithin(position, getPosition(), kPositionTolerance))
        return;
    mPose.setTranslation(position);
    fireMoved(false, true);
}

void cCamera::setOrientation(Quat const& orientation)
{
    if (zopMath::isNegligibleRotationChange(getOrientation(), orientation))
        return;
    mPose.setRotation(orientation);
    fireMoved(true, false);
}

cCamera::Pose cCamera::getTransform() const
{
    return mPose;
}

// Inverts the pose without a general matrix inversion: the inverse of a rotation is its transpose,
// and the translation becomes the negated position seen in camera axes. An unrotated camera at (0,
// 0, 5) gets view(2, 3) = -5, which puts the world origin 5 units in front of it.
Matrix4<float> cCamera::getViewMatrix() const
{
    Matrix4<float> rotation;
    rotation.setRotation(getOrientation());
    Matrix4<float> view;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            view(r, c) = rotation(c, r);
    Vec3 const& p = getPosition();
    for (int r = 0; r < 3; ++r)
        view(r, 3) = -(view(r, 0) * p.x + view(r, 1) * p.y + view(r, 2) * p.z);
    return view;
}

// The policy picks the dimension that keeps scale 1 while the other follows the aspect ratio.
// Under ShortestDimension 800x400 gives {2, 1} and 400x800 gives {1, 2}. Width and height must
// both be above zero.
Vector2<float> cCamera::getViewportScale(Viewport const& viewport) const
{
    float const w = static_cast<float>(viewport.width);
    float const h = static_cast<float>(viewport.height);
    if (mViewResizePolicy == Height ||
        (mViewResizePolicy == ShortestDimension && viewport.width > viewport.height))
        return {w / h, 1};
    return {1, h / w};
}

Vector2<float> cCamera::getViewSizeAtFocalDistance(Viewport const& viewport) const
{
    // In perspective this is the extent of the view cone at the focal distance: with the default
    // angle and distance 5, about 2 x 0.414 x 5 = 4.14.
    float const size = mProjectionType == Orthographic
                           ? mOrthographicViewSize
                           : 2 * std::tan(mPerspectiveViewAngle / 2) * mFocalDistance;
    Vector2<float> const scale = getViewportScale(viewport);
    return {size * scale.x, size * scale.y};
}

Matrix4<float> cCamera::getProjectionMatrix(Viewport const& viewport) const
{
    float const w = static_cast<float>(viewport.width);
    float const h = static_cast<float>(viewport.height);
    // The scale that takes the edge of the fixed dimension to 1: an orthographic size of 2 gives
    // 1, the default view angle about 2.41.
    float const f =
        mProjectionType == Orthographic ? 2 / mOrthographicViewSize : 1 / std::tan(mPerspectiveViewAngle / 2);
    Matrix4<float> m;
    if (mViewResizePolicy == Height ||
        (mViewResizePolicy == ShortestDimension && viewport.height < viewport.width))
    {
        m(1, 1) = f;
        m(0, 0) = h * f / w;
    }
    else
    {
        m(0, 0) = f;
        m(1, 1) = w * f / h;
    }
    // Near and far must differ, since both projections divide by this.
    float const depth = mFarDistance - mNearDistance;
    if (mProjectionType == Orthographic)
    {
        m(2, 2) = -1 / depth;
        m(2, 3) = -mNearDistance / depth;
    }
    else
    {
        // With w = -z these terms give depth 0 at z = -near and 1 at z = -far. For near 0.5 and
        // far 10, z = -10 yields (100 - 5) / 9.5 = 10, and dividing by w = 10 gives 1.
        m(2, 2) = -mFarDistance / depth;
        m(2, 3) = -mNearDistance * mFarDistance / depth;
        m(3, 2) = -1;
        m(3, 3) = 0;
    }
    // Mirroring a single axis reverses the winding of triangles on screen; mirroring both restores
    // it.
    if (isXAxisMirrored())
        m(0, 0) = -m(0, 0);
    if (mAxisMirroring == 2 || mAxisMirroring == 3)
        m(1, 1) = -m(1, 1);
    return m;
}

// Y is flipped because pixels grow downwards. An unmirrored 800x600 view puts the camera-space
// point (0, 0, -5) at pixel (400, 300).
Vec3 cCamera::projectToViewport(Vec3 const& point, Viewport const& viewport) const
{
    Vector4<float> const clip = getProjectionMatrix(viewport) * Vector4<float>(point.x, point.y, point.z, 1);
    return {(1 + clip.x / clip.w) / 2 * static_cast<float>(viewport.width),
            (1 - clip.y / clip.w) / 2 * static_cast<float>(viewport.height), (clip.z / clip.w + 1) / 2};
}

// Reverses the steps of projectToViewport, including its depth scaling, so the two must be changed
// together.
Vec3 cCamera::unprojectFromViewport(Vec3 const& point, Viewport const& viewport) const
{
    Matrix4<float> inverse = getProjectionMatrix(viewport);
    inverse.invert();
    Vector4<float> const normalised(2 * point.x / static_cast<float>(viewport.width) - 1,
                                    1 - 2 * point.y / static_cast<float>(viewport.height), 2 * point.z - 1,
                                    1);
    return divided(inverse * normalised);
}

// Whole numbers name a pixel's top left corner: pixel (0, 0) maps to (-1, 1), and (400, 300) in an
// 800x600 view to (0, 0).
void cCamera::pickPoints(int x, int y, Viewport const& viewport, Vec3& nearPoint, Vec3& farPoint) const
{
    float const nx = 2 * static_cast<float>(x) / static_cast<float>(viewport.width) - 1;
    float const ny = 1 - 2 * static_cast<float>(y) / static_cast<float>(viewport.height);
    Matrix4<float> inverse = getProjectionMatrix(viewport);
    inverse.invert();
    nearPoint = divided(inverse * Vector4<float>(nx, ny, -1, 1));
    farPoint = divided(inverse * Vector4<float>(nx, ny, 1, 1));
}

Vec3 cCamera::getPickRay(int x, int y, Viewport const& viewport, Vec3& origin, int space) const
{
    Vec3 nearPoint;
    Vec3 farPoint;
    pickPoints(x, y, viewport, nearPoint, farPoint);
    if (space == kParentFrame)
    {
        nearPoint = mPose.transformPoint(nearPoint);
        farPoint = mPose.transformPoint(farPoint);
    }
    origin = nearPoint;
    // Left unnormalised so that origin plus direction is the far point, which lets a ray parameter
    // of 0 to 1 span the whole segment.
    return farPoint - nearPoint;
}

Vec3 cCamera::getPickDirection(int x, int y, Viewport const& viewport, int space) const
{
    Vec3 nearPoint;
    Vec3 farPoint;
    pickPoints(x, y, viewport, nearPoint, farPoint);
    Vec3 direction = farPoint - nearPoint;
    direction.normalize();
    // A direction has no position, so only the rotation is applied, not the translation of the
    // pose.
    return space == kParentFrame ? getOrientation().rotateVector(direction) : direction;
}

// Moving along the view axis adjusts the focal distance so the focal point keeps its depth: a
// local step of (0, 0, -1) takes it from 5 to 4. Sideways steps carry the focal point along.
void cCamera::translate(Vec3 const& v, int frame)
{
    Vec3 position = getPosition();
    if (frame == kParentFrame)
    {
        // The step is turned into camera axes first, because only its part along the view axis
        // changes the distance.
        mFocalDistance += getOrientation().inverse().rotateVector(v).z;
        position += v;
    }
    else
    {
        mFocalDistance += v.z;
        position += getOrientation().rotateVector(v);
    }
    setPosition(position);
}

void cCamera::rotate(Quat const& q, int frame)
{
    if (zopMath::isNegligibleRotationChange(Quat::identity, q))
        return;
    mPose.rotate(q, frame);
    fireMoved(true, false);
}

void cCamera::rotateAbout(Quat const& q, Vec3 const& point, int frame)
{
    if (zopMath::isNegligibleRotationChange(Quat::identity, q))
        return;
    mPose.rotateAboutPoint(point, q, frame);
    fireMoved(true, true);
}

// The focal point is passed in camera coordinates to match kLocalFrame; for a plain camera it is
// (0, 0, -focal distance). Turning about it keeps the distance, so mFocalDistance stays valid.
void cCamera::orbit(Quat const& q)
{
    rotateAbout(q, getViewTransform().transformPoint(getFocalPoint()), kLocalFrame);
}

void cCamera::roll(float angle)
{
    // The view direction in the camera's own frame, so that the turn keeps the
    // view direction whatever the orientation.
    Vec3 const axis{0, 0, -1};
    rotate(Quat(axis * std::sin(-angle / 2), std::cos(-angle / 2)), kLocalFrame);
}

// The direction runs from the target to the camera because the camera looks down its local -Z. Its
// length becomes the focal distance, which places the focal point on the target.
void cCamera::lookAt(Vec3 const& target, Vec3 const& up, Vec3 const& fallback)
{
    Vec3 direction = getPosition() - target;
    mFocalDistance = direction.normalize();
    setOrientation(Quat::fromDirections(direction, up, fallback));
}

// Backs away along the current view direction until the box's bounding sphere radius fills half
// the view angle. A cube from -1 to 1 has radius 1.73 and, at the default angle, distance 4.18.
void cCamera::viewAll(Vec3 const& min, Vec3 const& max)
{
    Vec3 const center = (min + max) / 2;
    float const radius = (max - min).length() / 2;
    float const distance = radius / std::tan(mPerspectiveViewAngle / 2);
    mFocalDistance = distance;
    setPosition(center - getViewDirection() * distance);
    frame(distance, radius);
}

void cCamera::viewAll(Vec3 const& min, Vec3 const& max, Vec3 const& up, Viewport const& viewport)
{
    float const w = static_cast<float>(viewport.width);
    float const h = static_cast<float>(viewport.height);
    float aspect = std::max(w, h) / std::min(w, h);
    if (mViewResizePolicy == Height)
        aspect = w / h;
    else if (mViewResizePolicy == Width)
        aspect = h / w;
    Vec3 const center = (min + max) / 2;
    float const radius = (max - min).length() / 2;
    // An aspect below 1 means the other dimension is the narrower one, so the camera moves back in
    // proportion: 400x800 under Height gives 0.5 and doubles the distance.
    float const distance = radius / std::tan(mPerspectiveViewAngle / 2) / std::min(aspect, 1.0f);
    mFocalDistance = distance;
    setPosition(center - getViewDirection() * distance);
    lookAt(center, up, {1, 0, 0});
    frame(distance, radius);
}

// The far distance only ever grows here, so framing a small box after a large one keeps the large
// range. For radius 1.73 at distance 4.18, far stays at its default 10 and near, first about
// 0.0006, is raised to 0.01 in perspective.
void cCamera::frame(float distance, float radius)
{
    float const outer = std::max(radius + distance, kMinimumFar);
    float far = std::max(outer, mFarDistance);
    if (mProjectionType == Perspective)
        far = std::max(far, kMinimumFar);
    mFarDistance = far;
    float near = std::min(distance - radius, outer * 1e-4f);
    if (mProjectionType == Perspective)
        near = std::max(near, far * kNearToFar);
    mNearDistance = near;
}

cStereoscopicCamera::cStereoscopicCamera(int projectionType, cString name)
    : cCamera(projectionType, std::move(name))
{
}

cString cStereoscopicCamera::describe(char const* prefix, cString const& suffix) const
{
    char const* eye = mStereoEye == Left ? "Left" : mStereoEye == Right ? "Right" : "Center";
    return cCamera::describe(prefix, suffix) + suffix + cString::format("%s  stereoEye: %s", prefix, eye);
}

cNode::PropertyList cStereoscopicCamera::getProperties(bool detailed) const
{
    PropertyList properties = cCamera::getProperties(detailed);
    properties.emplace_back("interocularDistance", floatText(mInterocularDistance));
    return properties;
}

// The eye offset is combined with the view on each call rather than stored, so both eyes share one
// pose. With the default distances of 5 the right eye gets shift 2.5 and angle atan(0.5), about
// 0.46 radians.
cCamera::Pose cStereoscopicCamera::getViewTransform() const
{
    Pose const view = cCamera::getViewTransform();
    if (mStereoEye == Center)
        return view;
    float const shift = mStereoEye == Left ? -mInterocularDistance / 2 : mInterocularDistance / 2;
    float const angle = std::atan(shift / getFocalDistance());
    Pose const eye(Vec3(shift, 0, 0), Quat(0, std::sin(angle / 2), 0, std::cos(angle / 2)));
    return eye * view;
}

} // namespace zopGraphics
