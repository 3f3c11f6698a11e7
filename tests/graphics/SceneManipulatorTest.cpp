/*
 * Drives cSceneManipulator3D with scripted pointer, scroll and gesture events and checks the
 * camera pose that results, then checks how the event records themselves convert and copy. The
 * fixture's camera starts 10 units from the centre of rotation, and the manipulator changes that
 * same camera object, so the tests read the outcome from it. Steps within a test build on the pose
 * left by the step before. Tests for input that must have no effect compare exactly, the others
 * within a tolerance.
 */
#include "graphics/cSceneManipulator3D.h"
#include "uibase/ManipulationEventArg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using zopGraphics::cCamera;
using zopGraphics::cSceneManipulator3D;
using zopUI::ManipulationEventArg;
using Vec = zopMath::Vector3<float>;
using Quat = zopMath::QuaternionT<float>;

namespace
{

// The centre is at (100, 100), and 100 pixels make one normalised unit of the trackball.
cSceneManipulator3D::Viewport const kViewport{200, 200};

void expectNear(Vec const& actual, Vec const& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Scale and rotation keep their neutral defaults, so an event from here asks for movement alone
// until a test sets more.
ManipulationEventArg pointer(int x, int y, int button, int fingers, float dx = 0, float dy = 0)
{
    ManipulationEventArg event;
    event.location = {x, y};
    event.mouseButtonType = button;
    event.fingerCount = static_cast<uint8_t>(fingers);
    event.deltaTranslation = {dx, dy};
    return event;
}

// A camera at (0, 0, 10) looking at the centre of rotation, the origin.
class SceneManipulatorTest : public ::testing::Test
{
protected:
    // The members are already built when this body runs. The focal distance equals the camera's
    // distance from the origin, so the focal point and the centre of rotation coincide.
    SceneManipulatorTest()
    {
        mCamera->setPosition({0, 0, 10});
        mCamera->setFocalDistance(10);
        mManipulator.setCamera(mCamera);
    }

    std::shared_ptr<cCamera> mCamera = std::make_shared<cCamera>(cCamera::Perspective, "camera");
    cSceneManipulator3D mManipulator;
};

} // namespace

TEST_F(SceneManipulatorTest, ScriptedDragScrollAndGesture)
{
    // A drag to the right from the view centre turns the camera about its -Y
    // axis around the centre, so the scene turns with the pointer.
    mManipulator.onDrag(pointer(110, 100, zopUI::kButtonLeft, 0, 10, 0), true, kViewport);
    // The expected turn comes from the same static function the drag relies on; the checks below
    // then test its axis and what it does to the camera.
    Quat const expected = cSceneManipulator3D::trackballRotation({110, 100}, {10, 0}, kViewport, false);
    EXPECT_NEAR(expected.x, 0, 1e-6);
    EXPECT_LT(expected.y, 0);
    // The w of a unit quaternion is the cosine of half the angle. The camera moves along a circle
    // of radius 10 to negative x, which makes the scene turn to the right.
    float const angle = 2 * std::acos(expected.w);
    expectNear(mCamera->getPosition(), {-10 * std::sin(angle), 0, 10 * std::cos(angle)});
    // Seen from the camera, the centre has not moved: it is still 10 straight ahead.
    expectNear(mCamera->getViewTransform().transformPoint({0, 0, 0}), {0, 0, -10});

    // A scroll step of 1 at the centre moves 2.5 = 25 / 10 towards the pointer.
    Vec const before = mCamera->getPosition();
    mManipulator.onScroll(pointer(100, 100, zopUI::kButtonNone, 0, 0, 1), kViewport);
    EXPECT_NEAR((before - mCamera->getPosition()).length(), 2.5f, 1e-3);
    // The focal distance shrinks with the step, 10 - 2.5 = 7.5, so it goes on reaching to the
    // centre.
    EXPECT_NEAR(mCamera->getFocalDistance(), 7.5f, 1e-3);

    // Spreading two fingers zooms in, but never past a tenth of the near distance.
    ManipulationEventArg spread = pointer(100, 100, zopUI::kButtonNone, 2);
    spread.deltaScale = 2;
    mManipulator.onGesture(spread, kViewport);
    EXPECT_NEAR(mCamera->getFocalDistance(), 0.1f * mCamera->getNearDistance(), 1e-3);
    // The limit comes to 0.05 here, so the near distance is 0.5, and the centre stays in front of
    // the camera.
    expectNear(mCamera->getViewTransform().transformPoint({0, 0, 0}), {0, 0, -0.05f}, 1e-3);
}

TEST_F(SceneManipulatorTest, IdleAndConstrainedDrags)
{
    Vec const start = mCamera->getPosition();
    // A drag of zero length gives no axis to turn about and must not produce one by dividing by
    // zero.
    mManipulator.onDrag(pointer(100, 100, zopUI::kButtonLeft, 0, 0, 0), true, kViewport);
    mManipulator.setRotationMode(cSceneManipulator3D::kHorizontalRotation);
    // Horizontal mode ignores a purely vertical drag, and vertical mode below ignores a purely
    // horizontal one.
    mManipulator.onDrag(pointer(100, 100, zopUI::kButtonLeft, 0, 0, 15), true, kViewport);
    mManipulator.setRotationMode(cSceneManipulator3D::kVerticalRotation);
    mManipulator.onDrag(pointer(100, 100, zopUI::kButtonLeft, 0, 15, 0), true, kViewport);
    mManipulator.onScroll(pointer(100, 100, zopUI::kButtonNone, 0, 0, 0), kViewport);
    // The comparison is exact: even a tiny turn from rounding would fail.
    EXPECT_EQ(mCamera->getPosition(), start);
    EXPECT_EQ(mCamera->getOrientation(), Quat::identity);

    // A drag of two normalised units or more turns by exactly half a turn.
    Quat const half = cSceneManipulator3D::trackballRotation({200, 100}, {200, 0}, kViewport, false);
    EXPECT_NEAR(half.w, 0, 1e-6);
}

// A view without pixels must not turn the pose into infinities.
TEST_F(SceneManipulatorTest, EmptyViewportsLeaveTheCameraAlone)
{
    cSceneManipulator3D::Viewport const empty{0, 0};
    // Movement, scale, rotation and two fingers are all present, so each handler has something it
    // could act on.
    ManipulationEventArg event = pointer(0, 0, zopUI::kButtonLeft, 2, 5, 5);
    event.deltaScale = 2;
    event.deltaRotateAngle = 1;
    mManipulator.onDrag(event, true, empty);
    mManipulator.onDrag(event, false, empty);
    mManipulator.onGesture(event, empty);
    mManipulator.onScroll(event, empty);
    EXPECT_EQ(mCamera->getPosition(), (Vec{0, 0, 10}));
    EXPECT_EQ(mCamera->getOrientation(), Quat::identity);
}

TEST_F(SceneManipulatorTest, PanFollowsThePointerAndGestureThreshold)
{
    // The size of one pixel in scene units at the focal distance. A pan by this measure keeps the
    // scene under the pointer.
    float const perPixel = mCamera->getViewSizeAtFocalDistance(kViewport).y / 200;
    mManipulator.onDrag(pointer(100, 100, zopUI::kButtonRight, 0, 10, 0), false, kViewport);
    // The pointer goes right, so the camera goes left by the same amount.
    expectNear(mCamera->getPosition(), {-10 * perPixel, 0, 10});

    ManipulationEventArg slide = pointer(100, 100, zopUI::kButtonNone, 2);
    // This slide is about 0.94 pixels long, below the threshold, and has to be dropped entirely.
    slide.deltaTranslation = {0.5f, 0.8f};
    Vec const before = mCamera->getPosition();
    mManipulator.onGesture(slide, kViewport);
    EXPECT_EQ(mCamera->getPosition(), before);
    slide.deltaTranslation = {1.5f, 0};
    mManipulator.onGesture(slide, kViewport);
    // Once past the threshold the whole 1.5 pixels count, not just the part above it.
    EXPECT_NEAR(mCamera->getPosition().x, before.x - 1.5f * perPixel, 1e-4);
}

TEST_F(SceneManipulatorTest, KeepCenterVisibleLimitsThePan)
{
    mManipulator.setKeepCenterVisible(true);
    float const half = mCamera->getViewSizeAtFocalDistance(kViewport).x / 2;
    mManipulator.pan({100, 0}, kViewport);
    float const centreX = mCamera->getViewTransform().transformPoint({0, 0, 0}).x;
    // The pan is cut short where the centre is 0.05 beyond half the view's width, just at the
    // edge.
    EXPECT_NEAR(centreX, half + 0.05f, 1e-3);
}

TEST_F(SceneManipulatorTest, StandardViewsAndAxisTurns)
{
    int applied = 0;
    mManipulator.viewCommandApplied.connect(&applied, [&] { ++applied; });
    mManipulator.setStandardView(0); // looks along -X
    expectNear(mCamera->getViewDirection(), {-1, 0, 0});
    // A standard view keeps the distance to the centre: looking along -X from 10 units away puts
    // the camera at x = 10.
    expectNear(mCamera->getPosition(), {10, 0, 0});
    mManipulator.setStandardView(2);
    expectNear(mCamera->getViewDirection(), {0, 0, -1});
    expectNear(mCamera->getUpDirection(), {0, 1, 0});
    expectNear(mCamera->getPosition(), {0, 0, 10});
    mManipulator.setStandardView(4); // looks along -Y with +Z up
    expectNear(mCamera->getViewDirection(), {0, -1, 0});
    expectNear(mCamera->getUpDirection(), {0, 0, 1});

    mManipulator.setStandardView(2);
    // The axis is not of unit length and must still give a clean turn. The amount is in
    // revolutions, so 0.5 carries the camera from z = 10 to z = -10.
    mManipulator.rotateAboutAxis({0, 2, 0}, 0.5f);
    expectNear(mCamera->getPosition(), {0, 0, -10});
    expectNear(mCamera->getViewDirection(), {0, 0, 1});
    // One signal for each command: four standard views and one turn about an axis.
    EXPECT_EQ(applied, 5);
}

TEST_F(SceneManipulatorTest, RotationCenter)
{
    Vec reported[2];
    // The handler receives the new centre first and the previous one second.
    mManipulator.rotationCenterChanged.connect(&reported, [&](Vec const& now, Vec const& previous)
                                               { reported[0] = now, reported[1] = previous; });
    mManipulator.setRotationCenter({0, 0, 4}, true);
    EXPECT_EQ(reported[0], (Vec{0, 0, 4}));
    EXPECT_EQ(reported[1], Vec());
    // The focal distance follows the new centre: from the camera at z = 10 to z = 4 it is 6.
    EXPECT_FLOAT_EQ(mCamera->getFocalDistance(), 6);
}

// Without a camera every handler leaves things alone instead of failing.
TEST(SceneManipulatorWithoutCameraTest, HandlersDoNothing)
{
    cSceneManipulator3D manipulator;
    ManipulationEventArg event = pointer(10, 10, zopUI::kButtonLeft, 0, 5, 5);
    event.deltaScale = 2;
    event.deltaRotateAngle = 1;
    manipulator.onDrag(event, true, kViewport);
    manipulator.onDrag(event, false, kViewport);
    manipulator.onGesture(event, kViewport);
    manipulator.onScroll(event, kViewport);
    manipulator.dolly({0, 0, 1}, 3);
    manipulator.setStandardView(1);
    manipulator.rotateAboutAxis({0, 1, 0}, 0.5f);
    manipulator.setRotationCenter({1, 2, 3}, true);
    // The centre belongs to the manipulator, so it is stored even with no camera to adjust.
    EXPECT_EQ(manipulator.getRotationCenter(), (Vec{1, 2, 3}));
}

TEST(EventRecordsTest, PointerHeadsAndCopies)
{
    zopUI::cMouseEvent mouse(zopUI::kMouseDragged, {4, 5}, zopUI::kButtonRight, zopUI::kModifierShift);
    mouse.consume();
    zopUI::cMouseEvent const copy(mouse);
    // A copied mouse event starts out unconsumed but keeps its modifiers. The gesture event below
    // does the reverse with its own state: its copy stays consumed, and the identifier falls back
    // to -1.
    EXPECT_FALSE(copy.isConsumed());
    EXPECT_TRUE(copy.isShiftDown());
    zopUI::PointerEventInfo const fromMouse(mouse);
    EXPECT_EQ(fromMouse.sourceType, zopUI::kSourceMouse);
    EXPECT_EQ(fromMouse.mouseButtonType, zopUI::kButtonRight);
    EXPECT_FALSE(fromMouse.isHover());
    // A scroll event carries no button, so it counts as hovering, unlike the drag above.
    EXPECT_TRUE(
        zopUI::PointerEventInfo(zopUI::cMouseEvent(zopUI::kScrollChanged, {1, -1}, false, {}, 0)).isHover());

    zopUI::cGestureEvent gesture(2, 7, 9, {3.7f, 8.2f}, 1.5f, 0.1f, 0.2f, {1, 2}, {3, 4}, 0);
    gesture.setIdentifier(5);
    gesture.consume();
    zopUI::cGestureEvent const gestureCopy(gesture);
    EXPECT_TRUE(gestureCopy.isConsumed());
    EXPECT_EQ(gestureCopy.getIdentifier(), -1);

    ManipulationEventArg const manipulation(gesture);
    // The fractional centre (3.7, 8.2) is cut to whole pixels, not rounded.
    EXPECT_EQ(manipulation.location, (zopMath::Point2<int>{3, 8}));
    EXPECT_EQ(manipulation.fingerCount, 2);
    EXPECT_EQ(manipulation.mouseButtonType, zopUI::kButtonNone);
    EXPECT_EQ(manipulation.deltaScale, 1.5f);
    EXPECT_EQ(manipulation.netScale, 1.5f);
    EXPECT_EQ(manipulation.netRotateAngle, 0.2f);
    // A scale of 1 is neutral, so an event that never mentions scaling does not zoom.
    EXPECT_EQ(ManipulationEventArg().deltaScale, 1);
}
