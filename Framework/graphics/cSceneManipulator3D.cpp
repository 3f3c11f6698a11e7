/*
 * Turns drags, gestures, scroll steps and view commands into moves of one shared camera. Drags and
 * view commands turn the camera about the stored centre or slide it in its own plane, while
 * gestures and scrolling also work along the line through the pointer. Pixel distances become
 * scene distances through the view height at the focal distance, so that distance governs pan
 * speed as well as zoom steps. The entry points check for a camera, and the private helpers rely
 * on it being there.
 */
#include "graphics/cSceneManipulator3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zopGraphics
{

using Vec3 = cSceneManipulator3D::Vec3;
using Vec2 = cSceneManipulator3D::Vec2;
using Quat = cSceneManipulator3D::Quat;

namespace
{

// The square of 0.7; the 1.4 in trackballRotation is the matching diameter and has to change with
// it.
constexpr float kSphereRadiusSquared = 0.49f;
constexpr float kGestureEpsilon = 1e-5f;
constexpr float kMinimumDollyReach = 25;

Vec3 normalized(Vec3 v)
{
    v.normalize();
    return v;
}

// Lifts a normalised 2D point onto a sphere of radius 0.7 joined to a hyperbolic sheet.
Vec3 lift(Vec2 const& p)
{
    float const squared = p.dot(p);
    // Both branches give z = 0.495 at squared = 0.245, so a drag across the seam does not jump.
    // Further out z falls towards 0 and the root never gets a negative argument.
    float const z = squared < kSphereRadiusSquared / 2 ? std::sqrt(kSphereRadiusSquared - squared)
                                                       : (kSphereRadiusSquared / 2) / std::sqrt(squared);
    return {p.x, p.y, z};
}

// Where the line origin + t direction crosses the edges of the rectangle of the
// given half sizes about the origin: the nearest crossing ahead (t > 0) and the
// nearest behind (t <= 0), when there are such.
void crossRectangle(Vec2 const& origin, Vec2 const& direction, Vec2 const& half, float& ahead, bool& hasAhead,
                    float& behind, bool& hasBehind)
{
    hasAhead = false;
    hasBehind = false;
    auto offer = [&](float t)
    {
        // An origin exactly on an edge gives t = 0 and counts as behind.
        if (t > 0)
        {
            if (!hasAhead || t < ahead)
                ahead = t;
            hasAhead = true;
        }
        else
        {
            if (!hasBehind || t > behind)
                behind = t;
            hasBehind = true;
        }
    };
    for (int axis = 0; axis < 2; ++axis)
    {
        float const d = axis == 0 ? direction.x : direction.y;
        // A line parallel to this pair of edges has no crossing with them, and the division below
        // needs d to be nonzero.
        if (d == 0)
            continue;
        float const o = axis == 0 ? origin.x : origin.y;
        float const h = axis == 0 ? half.x : half.y;
        for (float const edge : {-h, h})
        {
            float const t = (edge - o) / d;
            float const across = axis == 0 ? origin.y + t * direction.y : origin.x + t * direction.x;
            float const acrossHalf = axis == 0 ? half.y : half.x;
            // Keeps crossings on the edge itself, not on its extension. From (0, 0) along (2, 1)
            // with half sizes 1 and 1, the right edge gives t = 0.5 at y = 0.5 and counts; the top
            // edge gives t = 1 at x = 2 and does not.
            if (std::fabs(across) <= acrossHalf)
                offer(t);
        }
    }
}

// A view without pixels (hidden or not yet laid out) gives no scale: its input
// would turn the camera's pose into infinities.
bool hasPixels(cSceneManipulator3D::Viewport const& viewport)
{
    return viewport.width > 0 && viewport.height > 0;
}

} // namespace

void cSceneManipulator3D::setRotationCenter(Vec3 const& point, bool updateFocalDistance)
{
    Vec3 const previous = mRotationCenter;
    mRotationCenter = point;
    if (updateFocalDistance && mCamera)
        mCamera->setFocalDistance((point - mCamera->getPosition()).length());
    // Fires after the new centre is stored, even when the point is unchanged or no camera is set.
    rotationCenterChanged.fire(mRotationCenter, previous);
}

void cSceneManipulator3D::onDrag(zopUI::ManipulationEventArg const& event, bool rotate,
                                 Viewport const& viewport)
{
    drag(event, rotate, viewport, event.mouseButtonType, event.deltaTranslation);
}

float cSceneManipulator3D::pixelScale(Viewport const& viewport) const
{
    // Needs a camera and a nonzero height, which the callers check. A view 300 units high on 600
    // pixels gives 0.5 units per pixel.
    return mCamera->getViewSizeAtFocalDistance(viewport).y / static_cast<float>(viewport.height);
}

void cSceneManipulator3D::drag(zopUI::ManipulationEventArg const& event, bool rotate,
                               Viewport const& viewport, int buttonType, Vec2 delta)
{
    if (!mCamera || !hasPixels(viewport) || (delta.x == 0 && delta.y == 0))
        return;
    if (!rotate)
    {
        float const k = pixelScale(viewport);
        // Pixel y grows downwards and camera y upwards, hence the changed sign.
        pan({delta.x * k, -delta.y * k}, viewport);
        return;
    }
    if (mRotationMode == kVerticalRotation)
        delta.x = 0;
    else if (mRotationMode == kHorizontalRotation)
        delta.y = 0;
    zopMath::Point2<int> const location{static_cast<int16_t>(event.location.x),
                                        static_cast<int16_t>(event.location.y)};
    // Fractions are cut towards zero: a step of 1.7 turns as 1, and one of 0.6 in both directions
    // gives the identity.
    Vec2 const steps{static_cast<float>(static_cast<int16_t>(delta.x)),
                     static_cast<float>(static_cast<int16_t>(delta.y))};
    bool const constrained = mRotationMode != kFreeRotation || buttonType == zopUI::kButtonNone;
    rotateAboutCenter(trackballRotation(location, steps, viewport, constrained));
}

Quat cSceneManipulator3D::trackballRotation(zopMath::Point2<int> const& location, Vec2 const& delta,
                                            Viewport const& viewport, bool constrained)
{
    if ((delta.x == 0 && delta.y == 0) || !hasPixels(viewport))
        return Quat::identity;
    float const w = static_cast<float>(viewport.width);
    float const h = static_cast<float>(viewport.height);
    float const m = std::min(w, h);
    // Dividing by the shorter side keeps the ball round. In an 800 x 600 view the centre maps to
    // (0, 0) and the right edge to x = 1.33.
    Vec2 const current{(2 * static_cast<float>(location.x) - w) / m,
                       (h - 2 * static_cast<float>(location.y)) / m};
    Vec2 const previous{current.x - 2 * delta.x / m, current.y + 2 * delta.y / m};
    Vec3 const current3 = lift(current);
    Vec3 const previous3 = lift(previous);
    Vec3 axis;
    if (constrained)
    {
        Vec2 g{previous.x - current.x, previous.y - current.y};
        float const length = g.length();
        if (length != 0)
            g = g * (1 / length);
        // Perpendicular to the drag within the view plane, so a constrained turn has no roll: a
        // drag to the right gives g = (-1, 0) and the axis (0, -1, 0).
        axis = {-g.y, g.x, 0};
    }
    else
        axis = current3.cross(previous3);
    axis.normalize();
    // phi is half the turn, as the quaternion below expects. A 30 pixel drag ending at the centre
    // of a 600 pixel view spans 0.1003 on the ball, so phi is 0.0717 and the turn about 8.2
    // degrees. The cap at 1 keeps asin within its domain.
    float const phi = std::asin(std::min(1.0f, (current3 - previous3).length() / 1.4f));
    return {axis * std::sin(phi), std::cos(phi)};
}

void cSceneManipulator3D::rotateAboutCenter(Quat const& q)
{
    // The centre is stored in scene coordinates but the turn is made in the camera's frame, so it
    // is mapped with the current view transform on each call.
    mCamera->rotateAbout(q, mCamera->getViewTransform().transformPoint(mRotationCenter),
                         cCamera::kLocalFrame);
}

void cSceneManipulator3D::onGesture(zopUI::ManipulationEventArg const& event, Viewport const& viewport)
{
    gesture(event, viewport, event.deltaRotateAngle, event.deltaTranslation, event.deltaScale);
}

void cSceneManipulator3D::gesture(zopUI::ManipulationEventArg const& event, Viewport const& viewport,
                                  float rotateAngle, Vec2 const& translation, float scale)
{
    if (!mCamera || !hasPixels(viewport))
        return;
    Vec3 origin;
    // Points from the scene back to the viewer, in parent coordinates. The twist below turns about
    // this same line, so the direction still holds for the dolly after it.
    Vec3 const back = -normalized(
        mCamera->getPickRay(event.location.x, event.location.y, viewport, origin, cCamera::kParentFrame));
    if (std::fabs(rotateAngle) > kGestureEpsilon)
    {
        Vec3 const axis = normalized(mCamera->getOrientation().inverse().rotateVector(back));
        mCamera->rotate(Quat(axis * std::sin(rotateAngle / 2), std::cos(rotateAngle / 2)),
                        cCamera::kLocalFrame);
    }
    // Spreading the fingers to scale 1.1 at a focal distance of 100 gives -10, which is 10 units
    // against back, towards the touched point.
    if (std::fabs(scale - 1) > kGestureEpsilon)
        dolly(back, -(scale - 1) * std::max(kMinimumDollyReach, mCamera->getFocalDistance()));
    if (std::fabs(translation.x) > 1 || std::fabs(translation.y) > 1)
    {
        float const k = pixelScale(viewport);
        pan({translation.x * k, -translation.y * k}, viewport);
    }
}

void cSceneManipulator3D::onScroll(zopUI::ManipulationEventArg const& event, Viewport const& viewport)
{
    float const amount = event.deltaTranslation.y;
    if (!mCamera || !hasPixels(viewport) || amount == 0)
        return;
    Vec3 back;
    // Parallel projection has no rays fanning out from the eye, so the direction is taken from the
    // unprojected pointer position to the camera position.
    if (mCamera->getProjectionType() == cCamera::Orthographic)
    {
        Vec3 const local = mCamera->unprojectFromViewport(
            {static_cast<float>(event.location.x), static_cast<float>(event.location.y), 0}, viewport);
        back = normalized(mCamera->getPosition() - mCamera->getTransform().transformPoint(local));
        if (mCamera->getViewSizeAtFocalDistance(viewport).y < 0)
            back = -back;
    }
    else
    {
        Vec3 origin;
        back = -normalized(
            mCamera->getPickRay(event.location.x, event.location.y, viewport, origin, cCamera::kParentFrame));
    }
    dolly(back, (amount / -10) * std::max(kMinimumDollyReach, mCamera->getFocalDistance()));
}

void cSceneManipulator3D::dolly(Vec3 const& direction, float amount)
{
    if (!mCamera || amount == 0)
        return;
    float const focal = mCamera->getFocalDistance();
    float step = amount;
    // Moving back covers at most 90 percent of the gap between focal and far distance: with far
    // 1000 and focal 900, a request of 200 becomes 90.
    if (amount > 0)
        step = std::min((mCamera->getFarDistance() - focal) * 0.9f / amount, 1.0f) * amount;
    else
    {
        // Moving in stops at a tenth of the near distance before the focal point: with near 10,
        // focal 50 and amount -100 the fraction is 0.49 and the step -49.
        float const fraction = (0.1f * mCamera->getNearDistance() - focal) / amount;
        if (fraction < 1)
            step = fraction * amount;
    }
    mCamera->translate(direction * step, cCamera::kParentFrame);
}

void cSceneManipulator3D::pan(Vec2 offset, Viewport const& viewport)
{
    if (!mCamera)
        return;
    if (mKeepCenterVisible && hasPixels(viewport))
        offset = limitPanOffset(offset, viewport);
    mCamera->translate({-offset.x, -offset.y, -0.0f}, cCamera::kLocalFrame);
}

Vec2 cSceneManipulator3D::limitPanOffset(Vec2 const& offset, Viewport const& viewport) const
{
    Vec3 const now = mCamera->getViewTransform().transformPoint(mRotationCenter);
    cCamera::Pose trial = mCamera->getTransform();
    // Tries the move on a copy of the pose, so the camera itself stays untouched until pan
    // translates it.
    trial.setTranslation(trial.getTranslation() +
                         trial.getRotation().rotateVector({-offset.x, -offset.y, 0}));
    Vec3 const after = trial.inverse().transformPoint(mRotationCenter);
    Vec2 const viewSize = mCamera->getViewSizeAtFocalDistance(viewport);
    Vec2 const half{viewSize.x / 2, viewSize.y / 2};
    Vec2 const outside{std::fabs(after.x) > half.x ? 1.0f : 0.0f, std::fabs(after.y) > half.y ? 1.0f : 0.0f};
    if (outside.x == 0 && outside.y == 0)
        return offset;
    float ahead = 0;
    float behind = 0;
    bool hasAhead = false;
    bool hasBehind = false;
    // Parameter 0 is the centre's present place in the view and 1 its place after the full pan.
    crossRectangle({now.x, now.y}, {after.x - now.x, after.y - now.y}, half, ahead, hasAhead, behind,
                   hasBehind);
    if (hasAhead && ahead > 0 && ahead < 1)
        return {ahead * offset.x + 0.05f * outside.x, ahead * offset.y + 0.05f * outside.y};
    // The centre is already outside and moving further off, so the negative factor turns the pan
    // round. With half width 50, centre x at 60 and an offset of 10, behind is -1 and the result
    // -10.05.
    if (!hasAhead && hasBehind && behind < 0)
        return {behind * offset.x - 0.05f * outside.x, behind * offset.y - 0.05f * outside.y};
    return offset;
}

void cSceneManipulator3D::setStandardView(int index)
{
    if (!mCamera)
        return;
    float const s = std::numbers::sqrt2_v<float> / 2;
    Quat const views[] = {{0, s, 0, s}, {0, -s, 0, s}, {0, 0, 0, 1},
                          {0, 1, 0, 0}, {0, s, s, 0},  {s, 0, 0, s}};
    // An index outside 0 to 5 gives the identity, which ignores the reference orientation.
    Quat const target = index >= 0 && index < 6 ? mReferenceOrientation * views[index] : Quat::identity;
    // The turn still missing from the present orientation, expressed in the camera's own frame as
    // rotateAboutCenter expects.
    rotateAboutCenter(mCamera->getOrientation().inverse() * target);
    viewCommandApplied.fire();
}

void cSceneManipulator3D::rotateAboutAxis(Vec3 const& axis, float turns)
{
    if (!mCamera)
        return;
    Vec3 const a = normalized(normalized(axis));
    // A quarter turn (0.25) gives 90 degrees; the quaternion takes half of that.
    float const angle = turns * 2 * std::numbers::pi_v<float>;
    rotateAboutCenter(Quat(a * std::sin(angle / 2), std::cos(angle / 2)));
    viewCommandApplied.fire();
}

} // namespace zopGraphics
