/*
 * Checks the camera's matrices, change events, distance limits, picking and motions against values
 * worked out by hand. Each test builds its own camera, changes it through setters or motion calls
 * and reads the result back, so no state passes between tests. The expected numbers rest on the
 * camera's defaults: at the origin, looking along -Z, with focal distance 5, near 0.5, far 10 and
 * a view angle of pi/4.
 */
#include "graphics/cCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using zopGraphics::cCamera;
using zopGraphics::cStereoscopicCamera;
using Vec = zopMath::Vector3<float>;
using Quat = zopMath::QuaternionT<float>;

namespace
{

constexpr float kPi = 3.14159265f;

void expectNear(Vec const& actual, Vec const& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Vec normalizedDifference(Vec const& to, Vec const& from)
{
    Vec d = to - from;
    d.normalize();
    return d;
}

// Records the camera's events in order.
struct EventLog
{
    std::vector<std::string> events;

    // Each handler captures this, so the log has to stay at one address while the camera can still
    // emit.
    explicit EventLog(cCamera& camera)
    {
        camera.getPoseChangeEvent().connect(this, [this](auto const&) { events.push_back("pose"); });
        camera.cameraChanged.connect(this, [this](cCamera*) { events.push_back("camera"); });
        camera.positionChanged.connect(this, [this](cCamera*) { events.push_back("position"); });
        camera.orientationChanged.connect(this, [this](cCamera*) { events.push_back("orientation"); });
    }
};

} // namespace

TEST(CameraTest, DefaultsAndProjectionForA200By100Viewport)
{
    cCamera camera(cCamera::Perspective, "camera");
    EXPECT_FALSE(camera.isHitTestingEnabled());
    EXPECT_EQ(camera.getFocalDistance(), 5);
    EXPECT_EQ(camera.getNearDistance(), 0.5f);
    EXPECT_EQ(camera.getFarDistance(), 10);
    auto const m = camera.getProjectionMatrix({200, 100});
    // Half of the default view angle is pi/8, so f is about 2.414. The viewport is twice as wide
    // as high, which halves the x scale to about 1.207.
    float const f = 1 / std::tan(kPi / 8);
    EXPECT_NEAR(m(1, 1), f, 1e-5);
    EXPECT_NEAR(m(0, 0), f / 2, 1e-5);
    // Depth runs from 0 to 1: a point at z = -0.5 gives (5 - 5) / 9.5 = 0, and one at z = -10
    // gives (100 - 5) / 9.5 = 10, which the divide by w = 10 turns into 1.
    EXPECT_NEAR(m(2, 2), -10 / 9.5f, 1e-5);
    EXPECT_NEAR(m(2, 3), -5 / 9.5f, 1e-5);
    EXPECT_EQ(m(3, 2), -1);
    EXPECT_EQ(m(3, 3), 0);

    camera.setAxisMirroring(3);
    auto const mirrored = camera.getProjectionMatrix({200, 100});
    EXPECT_EQ(mirrored(0, 0), -m(0, 0));
    EXPECT_EQ(mirrored(1, 1), -m(1, 1));
    EXPECT_TRUE(camera.isXAxisMirrored());
    EXPECT_FALSE(camera.isYAxisUp());

    camera.setAxisMirroring(0);
    // With Width the angle spans the horizontal extent, so x takes f and y grows by the aspect
    // ratio of 2.
    camera.setViewResizePolicy(cCamera::Width);
    auto const wide = camera.getProjectionMatrix({200, 100});
    EXPECT_NEAR(wide(0, 0), f, 1e-5);
    EXPECT_NEAR(wide(1, 1), 2 * f, 1e-5);
}

TEST(CameraTest, NearAndFarPlanesMapToZeroAndOne)
{
    for (int type : {cCamera::Perspective, cCamera::Orthographic})
    {
        cCamera camera(type, "");
        cCamera::Viewport const viewport{200, 100};
        // projectToViewport returns 0.5 on the near plane and 1 on the far plane; z * 2 - 1
        // recovers the matrix's 0 to 1 depth.
        EXPECT_NEAR(camera.projectToViewport({0, 0, -0.5f}, viewport).z * 2 - 1, 0, 1e-5) << type;
        EXPECT_NEAR(camera.projectToViewport({0, 0, -10}, viewport).z * 2 - 1, 1, 1e-5) << type;
        Vec const point{0.3f, -0.2f, -4};
        Vec const pixel = camera.projectToViewport(point, viewport);
        expectNear(camera.unprojectFromViewport(pixel, viewport), point);
    }
}

TEST(CameraTest, PositionAndOrientationRules)
{
    cCamera camera(cCamera::Perspective, "");
    EventLog log(camera);
    // A step of 0.0009 on every axis, about 0.00156 long in all, is dropped without an event,
    // whereas 0.002 along one axis is taken.
    camera.setPosition({0.0009f, 0.0009f, 0.0009f});
    EXPECT_EQ(camera.getPosition(), Vec());
    EXPECT_TRUE(log.events.empty());
    camera.setPosition({0.002f, 0, 0});
    // Comparing the whole list fixes the order too: the pose event, then the general camera event,
    // then the specific one.
    EXPECT_EQ(log.events, (std::vector<std::string>{"pose", "camera", "position"}));

    log.events.clear();
    camera.setOrientation({0.00005f, 0, 0, 1});
    EXPECT_TRUE(log.events.empty());
    camera.setOrientation(Quat::fromAxisAngle({0, 1, 0}, 0.5f));
    EXPECT_EQ(log.events, (std::vector<std::string>{"pose", "camera", "orientation"}));
}

TEST(CameraTest, ClippingDistanceRules)
{
    cCamera perspective(cCamera::Perspective, "");
    perspective.setFarDistance(0);
    EXPECT_EQ(perspective.getFarDistance(), 0.001f);
    perspective.setFarDistance(NAN);
    EXPECT_EQ(perspective.getFarDistance(), 0.001f);
    perspective.setFarDistance(10);
    // The request for 0.001 is raised to 0.01, a thousandth of the far distance of 10.
    perspective.setNearDistance(0.001f);
    EXPECT_FLOAT_EQ(perspective.getNearDistance(), 0.01f);

    cCamera orthographic(cCamera::Orthographic, "");
    orthographic.setFarDistance(0);
    EXPECT_EQ(orthographic.getFarDistance(), 0);

    int changed = 0;
    orthographic.cameraChanged.connect(&changed, [&](cCamera*) { ++changed; });
    // The angle is stored but sends no event, as it has no part in an orthographic projection; the
    // view size does and therefore notifies.
    orthographic.setPerspectiveViewAngle(1);
    EXPECT_EQ(orthographic.getPerspectiveViewAngle(), 1);
    EXPECT_EQ(changed, 0);
    orthographic.setOrthographicViewSize(4);
    EXPECT_EQ(changed, 1);
}

TEST(CameraTest, PickRayThroughTheCentreRunsAlongTheViewDirection)
{
    cCamera camera(cCamera::Perspective, "");
    cCamera::Viewport const viewport{200, 100};
    Vec origin;
    // Pixel (100, 50) is the middle of the viewport. The ray's start comes back through origin,
    // and the direction need not have unit length, unlike the result of getPickDirection.
    Vec direction = camera.getPickRay(100, 50, viewport, origin, cCamera::kLocalFrame);
    EXPECT_NEAR(origin.x, 0, 1e-5);
    EXPECT_NEAR(direction.x, 0, 1e-5);
    EXPECT_NEAR(direction.y, 0, 1e-5);
    EXPECT_LT(direction.z, 0);
    expectNear(camera.getPickDirection(100, 50, viewport, cCamera::kLocalFrame), {0, 0, -1});

    camera.setPosition({1, 2, 3});
    camera.setOrientation(Quat::fromAxisAngle({0, 1, 0}, kPi / 2)); // looks along -X
    // A quarter turn about +Y takes -Z to -X. The ray is level, so origin.y stays at the camera's
    // height of 2.
    direction = camera.getPickRay(100, 50, viewport, origin, cCamera::kParentFrame);
    direction.normalize();
    expectNear(direction, {-1, 0, 0});
    EXPECT_NEAR(origin.y, 2, 1e-4);
    expectNear(camera.getPickDirection(100, 50, viewport, cCamera::kParentFrame), {-1, 0, 0});
}

TEST(CameraTest, ViewMatrixIsTheInverseOfThePose)
{
    cCamera camera(cCamera::Perspective, "");
    camera.setPosition({1, 2, 3});
    camera.setOrientation(Quat::fromAxisAngle({1, 1, 0}, 0.7f));
    Vec const p{0.5f, -1, 2};
    zopMath::Vector4<float> const viaMatrix = camera.getViewMatrix() * zopMath::Vector4<float>(p, 1);
    expectNear({viaMatrix.x, viaMatrix.y, viaMatrix.z}, camera.getViewTransform().transformPoint(p));
    // The camera's own position lands on the origin, which needs the translation undone before the
    // rotation.
    expectNear(camera.getViewTransform().transformPoint(camera.getPosition()), {0, 0, 0});
}

TEST(CameraTest, Motions)
{
    cCamera camera(cCamera::Perspective, "");
    // One unit forward leaves the focal point at (0, 0, -5), so the focal distance drops from 5 to
    // 4.
    camera.translate({0, 0, -1}, cCamera::kLocalFrame);
    expectNear(camera.getPosition(), {0, 0, -1});
    EXPECT_FLOAT_EQ(camera.getFocalDistance(), 4);

    // Orbiting a quarter turn about +Y keeps the focal point and looks along -X.
    camera.orbit(Quat::fromAxisAngle({0, 1, 0}, -kPi / 2));
    expectNear(camera.getFocalPoint(), {0, 0, -5});
    // Turning -Z by minus 90 degrees about +Y gives +X. With the focal point 4 units ahead, the
    // camera sits at (-4, 0, -5).
    expectNear(camera.getViewDirection(), {1, 0, 0});

    // Rolling turns about the view direction whatever the orientation.
    camera.roll(kPi / 2);
    expectNear(camera.getViewDirection(), {1, 0, 0});
    // A positive roll turns about the camera's backward axis, here -X, which takes up from +Y to
    // -Z.
    expectNear(camera.getUpDirection(), {0, 0, -1});
    expectNear(camera.getPosition(), {-4, 0, -5});

    camera.lookAt({0, 0, 10});
    EXPECT_NEAR(camera.getFocalDistance(), std::sqrt(16.0f + 225.0f), 1e-4);
    expectNear(camera.getViewDirection(), normalizedDifference({0, 0, 10}, camera.getPosition()));
}

TEST(CameraTest, ViewAllFramesTheBox)
{
    cCamera camera(cCamera::Perspective, "");
    camera.viewAll({-1, -1, -1}, {1, 1, 1});
    float const radius = std::sqrt(3.0f);
    // The box's bounding sphere has radius 1.732 and fills the half angle at 1.732 / 0.4142, about
    // 4.18.
    float const distance = radius / std::tan(kPi / 8);
    expectNear(camera.getPosition(), {0, 0, distance});
    EXPECT_NEAR(camera.getFocalDistance(), distance, 1e-4);
    // The sphere ends 5.91 away, nearer than the default far distance, so far stays at 10 and near
    // becomes 0.01.
    EXPECT_NEAR(camera.getFarDistance(), std::max(10.0f, radius + distance), 1e-4);
    EXPECT_NEAR(camera.getNearDistance(), camera.getFarDistance() * 0.001f, 1e-6);

    cCamera aimed(cCamera::Perspective, "");
    aimed.setPosition({10, 0, 0});
    aimed.viewAll({-1, -1, -1}, {1, 1, 1}, {0, 1, 0}, {100, 200});
    expectNear(aimed.getFocalPoint(), {0, 0, 0});
    // This viewport is half as wide as high, so the width decides and the distance doubles to
    // about 8.36.
    EXPECT_NEAR(aimed.getFocalDistance(), distance * 2, 1e-3);
}

TEST(CameraTest, DescriptionAndProperties)
{
    cCamera camera(cCamera::Perspective, "");
    EXPECT_EQ(camera.describe("", "|"),
              "  projectionType:  Perspective|  viewResizePolicy:  Height|  position:  (0.000, 0.000, 0.000)|"
              "  orientation:  1.00 @ (0.00, 0.00, 0.00)|  viewResizePolicy:  0|  near/far:  0.500000 / "
              "10.000000|  perspectiveViewAngle:  0.785398|  orthographicViewSize:  2.000000");
    auto const properties = camera.getProperties(false);
    EXPECT_EQ(properties.back(), cCamera::Property("orthographicViewSize", "2"));
    EXPECT_EQ(properties[properties.size() - 3], cCamera::Property("far", "10"));
}

TEST(StereoscopicCameraTest, EyesShiftAndTurnTowardsTheFocalPoint)
{
    cStereoscopicCamera camera(cCamera::Perspective, "");
    EXPECT_EQ(camera.getStereoEye(), cStereoscopicCamera::Center);
    auto const center = camera.getViewTransform();
    EXPECT_EQ(center.getTranslation(), Vec());

    camera.setPosition({0, 0, 5}); // focal point at the origin
    camera.setStereoEye(cStereoscopicCamera::Right);
    auto const right = camera.getViewTransform();
    // Half of the interocular distance of 5 is 2.5 and the focal distance is 5, hence atan(2.5 /
    // 5), about 0.4636 radians.
    float const phi = std::atan(0.5f);
    Quat const expected(0, std::sin(phi / 2), 0, std::cos(phi / 2));
    EXPECT_NEAR(right.getRotation().y, expected.y, 1e-6);
    // The eye's view of a point = E(inverse(pose)(p)).
    Vec const p{0.2f, 0.3f, 1};
    Vec const cameraSpace = p - Vec{0, 0, 5};
    // The turn comes first and the shift of 2.5 after it; the other order would rotate the shift
    // as well.
    expectNear(right.transformPoint(p), expected.rotateVector(cameraSpace) + Vec{2.5f, 0, 0});

    camera.setStereoEye(cStereoscopicCamera::Left);
    auto const left = camera.getViewTransform();
    EXPECT_NEAR(left.getRotation().y, -expected.y, 1e-6);
    // The camera's position is the origin of camera space, where the turn has no effect, so only
    // the left eye's shift remains.
    EXPECT_NEAR(left.transformPoint({0, 0, 5}).x, -2.5f, 1e-5);

    EXPECT_TRUE(camera.describe("", "|").endsWith("orthographicViewSize:  2.000000|  stereoEye: Left"));
    EXPECT_EQ(camera.getProperties(false).back(), cCamera::Property("interocularDistance", "5"));
}
