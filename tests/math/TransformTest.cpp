/*
 * Tests the full transform with scale, centre and operation order, and the rigid pose that has
 * translation and rotation alone. A table checks single operations against worked results, and
 * random samples then check that matrix, point, batch and inverse mappings agree for both
 * operation orders. Separate fixtures count change events, showing which calls fire, how often,
 * and which changes are too small to be stored. Small factory functions build the transforms, so
 * table rows can be written as expressions.
 */
#include "core/cExceptionBase.h"
#include "math/Matrix4.h"
#include "math/RigidBodyTransformT.h"
#include "math/TransformT.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

using namespace zopMath;

using Quaternion = QuaternionT<float>;
using Vec3 = Vector3<float>;
using Transform = TransformT<float>;
using Pose = RigidBodyTransformT<float>;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

void expectNear(Vec3 const& actual, Vec3 const& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the components as they are, without allowing for a flipped sign. Expected rotations
// must therefore be built so that their sign matches too, as the row with the inverted half turn
// does.
void expectNear(Quaternion const& actual, Quaternion const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    EXPECT_NEAR(actual.w, expected.w, 1e-5f);
}

Quaternion turn(Vec3 const& axis, float angle)
{
    return Quaternion::fromAxisAngle(axis, angle);
}

Transform translated(Vec3 const& t)
{
    Transform result;
    result.setTranslation(t);
    return result;
}

Transform scaled(Vec3 const& s, int order = Transform::kRotateScale)
{
    Transform result;
    result.setOperationsOrder(order);
    result.setScaleFactor(s);
    return result;
}

Transform rotated(Quaternion const& q)
{
    Transform result;
    result.setRotation(q);
    return result;
}

// Builds the one setup in which the two orders differ visibly. For the point (2, 0, 0), scaling
// about the centre gives 1 + 2 * (2 - 1) = 3 in x, while scaling about the origin gives 2 * 2 = 4.
// The translation adds 5 in z in both cases.
Transform centredScale(int order)
{
    Transform result = scaled({2, 2, 2}, order);
    result.setCenter({1, 0, 0});
    result.setTranslation({0, 0, 5});
    return result;
}

// Works on a by-value copy, so the in-place invert() can be used inside an expression.
Transform inverted(Transform t)
{
    t.invert();
    return t;
}

// One table row: a builder, the parts expected from its result and, where the parts alone say too
// little, a sample point with its image.
struct sCase
{
    char const* name;
    // Called inside the loop, after the trace is set, so a failure while building also carries the
    // row's name.
    std::function<Transform()> make;
    Vec3 translation;
    Quaternion rotation;
    Vec3 scale;
    int order;
    Vec3 center;
    std::optional<std::pair<Vec3, Vec3>> mapping; // point and its image
};

} // namespace

TEST(TransformTest, MappingCompositionAndInversionTable)
{
    Quaternion const quarterZ = turn({0, 0, 1}, kPi / 2);
    Vec3 const one(1, 1, 1);
    sCase const cases[] = {
        {"ScaleRotate scales about the centre",
         [] { return centredScale(Transform::kScaleRotate); },
         {0, 0, 5},
         {},
         {2, 2, 2},
         Transform::kScaleRotate,
         {1, 0, 0},
         std::pair{Vec3(2, 0, 0), Vec3(3, 0, 5)}},
        {"RotateScale scales about the origin",
         [] { return centredScale(Transform::kRotateScale); },
         {0, 0, 5},
         {},
         {2, 2, 2},
         Transform::kRotateScale,
         {1, 0, 0},
         std::pair{Vec3(2, 0, 0), Vec3(4, 0, 5)}},
        {"combine of two translations",
         [] {
             return Transform::combine(translated({1, 0, 0}), translated({0, 2, 0}));
         },
         {1, 2, 0},
         {},
         one,
         0,
         {},
         std::nullopt},
        {"combine of a turn after a translation",
         [&] {
             // The second argument acts first: the origin moves to (1, 0, 0) and the quarter turn
             // then carries it to (0, 1, 0).
             return Transform::combine(rotated(quarterZ), translated({1, 0, 0}));
         },
         {0, 1, 0},
         quarterZ,
         one,
         0,
         {},
         std::pair{Vec3(0, 0, 0), Vec3(0, 1, 0)}},
        {"combine multiplies scales",
         [] {
             // Scales multiply per axis: 2 * 3, 2 * 1 and 2 * 1.
             return Transform::combine(scaled({2, 2, 2}), scaled({3, 1, 1}));
         },
         {0, 0, 0},
         {},
         {6, 2, 2},
         0,
         {},
         std::nullopt},
        {"invert of a translation",
         [] {
             return inverted(translated({1, 2, 3}));
         },
         {-1, -2, -3},
         {},
         one,
         0,
         {},
         std::nullopt},
        {"invert of a half turn about a centre",
         []
         {
             // The inverse has no centre; its effect goes into the translation. Turning about c
             // means adding c - R c, here (1, 0, 0) - (-1, 0, 0) = (2, 0, 0), and the centre still
             // maps to itself.
             Transform t = rotated(turn({0, 0, 1}, kPi));
             t.setCenter({1, 0, 0});
             return inverted(t);
         },
         {2, 0, 0},
         turn({0, 0, 1}, kPi).inverse(),
         one,
         0,
         {},
         std::pair{Vec3(1, 0, 0), Vec3(1, 0, 0)}},
        {"invert of a scale keeps the order",
         [] {
             return inverted(scaled({2, 4, 8}, Transform::kScaleRotate));
         },
         {0, 0, 0},
         {},
         {0.5f, 0.25f, 0.125f},
         Transform::kScaleRotate,
         {},
         std::pair{Vec3(2, 4, 8), Vec3(1, 1, 1)}},
        {"setFromMatrix ignores scale",
         [&]
         {
             Matrix4<float> m;
             m.setRotation(quarterZ);
             m.setTranslation({4, 5, 6});
             // Starts with a scale of 3 so that the expected scale of 1 proves the old value is
             // replaced, not merely left at its default.
             Transform t = scaled({3, 3, 3});
             t.setFromMatrix(m);
             return t;
         },
         {4, 5, 6},
         quarterZ,
         one,
         0,
         {},
         std::nullopt},
        {"setFromMatrix takes no scale from the matrix",
         []
         {
             // The diagonal of 2 must affect neither scale nor rotation. The point (1, 1, 1)
             // therefore maps to (2, 3, 4); with the scale kept it would be (3, 4, 5).
             Matrix4<float> m(std::array<float, 16>{2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1});
             Transform t;
             t.setFromMatrix(m);
             return t;
         },
         {1, 2, 3},
         {},
         one,
         0,
         {},
         std::pair{Vec3(1, 1, 1), Vec3(2, 3, 4)}},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform const t = c.make();
        expectNear(t.getTranslation(), c.translation);
        expectNear(t.getRotation(), c.rotation);
        expectNear(t.getScaleFactor(), c.scale);
        EXPECT_EQ(t.getCenter(), c.center);
        EXPECT_EQ(t.getOperationsOrder(), c.order);
        // The flag must be set exactly when the row expects a unit scale, so a flag that goes
        // stale in combine, invert or setFromMatrix fails here.
        EXPECT_EQ((t.getIdentityFlags() & Transform::kScaleIdentity) != 0, c.scale == one);
        if (c.mapping)
            expectNear(t.transformPoint(c.mapping->first), c.mapping->second);
    }
}

TEST(TransformTest, GetInverseLeavesItsArgumentUnchanged)
{
    Transform t = centredScale(Transform::kScaleRotate);
    // Centre, scale and translation all take part: (3, -1, 2) maps to (5, -2, 9), and the inverse
    // has to bring it back.
    Transform const inverse = Transform::getInverse(t);
    EXPECT_EQ(t.getCenter(), Vec3(1, 0, 0));
    EXPECT_EQ(t.getScaleFactor(), Vec3(2, 2, 2));
    expectNear(inverse.transformPoint(t.transformPoint({3, -1, 2})), {3, -1, 2});
}

// The test parameter is the operation order, so each test of this fixture runs once for each
// order.
class TransformSampleTest : public testing::TestWithParam<int>
{
protected:
    // Fills every part of the transform, so that no factor drops out as an identity. The scale
    // stays between 0.5 and 2, which keeps the transform invertible and limits how far rounding
    // errors grow.
    Transform randomTransform(std::mt19937& random)
    {
        std::uniform_real_distribution<float> coordinate(-5, 5);
        std::uniform_real_distribution<float> scale(0.5f, 2);
        std::uniform_real_distribution<float> angle(-kPi, kPi);
        // C++ leaves the evaluation order of these constructor arguments open, so the same seed
        // may give other vectors with another compiler. Tests should rely on relations between
        // results, not on particular samples.
        auto vector = [&] { return Vec3(coordinate(random), coordinate(random), coordinate(random)); };
        Transform t;
        t.setOperationsOrder(GetParam());
        t.setTranslation(vector());
        t.setRotation(turn(vector(), angle(random)));
        t.setCenter(vector());
        t.setScaleFactor({scale(random), scale(random), scale(random)});
        t.setScaleOrientation(vector(), angle(random));
        return t;
    }
};

// The matrix, the point mapping, the inverse mapping and invert must agree for
// every combination of parts; a wrong multiplication order shows up here.
TEST_P(TransformSampleTest, MatrixAndInverseAgreeWithPointMapping)
{
    // A fixed seed makes a failure repeatable, and adding the parameter gives the two orders
    // different samples.
    std::mt19937 random(1234 + GetParam());
    std::uniform_real_distribution<float> coordinate(-10, 10);
    for (int sample = 0; sample < 200; ++sample)
    {
        Transform const t = randomTransform(random);
        Transform const inverse = Transform::getInverse(t);
        Matrix4<float> const m = t.getMatrix();
        Vec3 const p(coordinate(random), coordinate(random), coordinate(random));
        Vec3 const image = t.transformPoint(p);
        // With w = 1 the matrix applies its translation to the point. The tolerance is wider than
        // the default because these coordinates reach 10 before scaling.
        expectNear((m * Vector4<float>(p, 1)).xyz(), image, 1e-3f);
        expectNear(t.inverseTransformPoint(image), p, 1e-3f);
        expectNear(inverse.transformPoint(image), p, 1e-3f);
        // A vector has no position, so its image is the difference of two point images, in which
        // translation and centre cancel out.
        expectNear(t.transformVector(p), image - t.transformPoint(Vec3::zero), 1e-3f);
    }
}

// The batch form and the single-point form agree, also on transforms whose scale
// parts came in through assignment, inversion and assign().
TEST_P(TransformSampleTest, BatchMappingAgreesWithSinglePoints)
{
    std::mt19937 random(99 + GetParam());
    std::uniform_real_distribution<float> coordinate(-10, 10);
    std::vector<Vec3> points(64);
    for (Vec3& p : points)
        p = Vec3(coordinate(random), coordinate(random), coordinate(random));
    for (int sample = 0; sample < 20; ++sample)
    {
        Transform assigned = randomTransform(random);
        // Assigns over a transform that already has other parts, so anything derived from the old
        // scale and left behind would show in the mapping.
        assigned = randomTransform(random);
        Transform reassigned = randomTransform(random);
        reassigned.assign(randomTransform(random));
        // The braced list copies the named transforms, so copy construction is exercised here as
        // well.
        for (Transform const& t :
             {randomTransform(random), assigned, reassigned, Transform::getInverse(assigned)})
        {
            Matrix4<float> const m = t.getMatrix();
            std::vector<Vec3> out(points.size());
            t.transformPoints(points, out);
            std::vector<Vec3> inPlace = points;
            // Source and destination are the same memory, so all three coordinates of a point must
            // be read before its result is written.
            t.transformPoints(inPlace, inPlace);
            for (std::size_t i = 0; i < points.size(); ++i)
            {
                expectNear(out[i], t.transformPoint(points[i]), 1e-3f);
                expectNear(out[i], (m * Vector4<float>(points[i], 1)).xyz(), 1e-3f);
                // Exact equality is intended: mapping in place must not change a single bit of the
                // result.
                EXPECT_EQ(inPlace[i], out[i]);
            }
        }
    }
    // An output one element short must be refused with an exception instead of being written past
    // its end.
    std::vector<Vec3> shorter(points.size() - 1);
    EXPECT_THROW(randomTransform(random).transformPoints(points, shorter), zopCore::cExceptionBase);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, TransformSampleTest,
                         testing::Values(Transform::kRotateScale, Transform::kScaleRotate));

class ChangeEventTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mTransform.getChangeEvent().addListener([this](Pose const&) { ++mEvents; });
    }
    // Returns the count and resets it, so each check covers just the calls since the previous one.
    int takeEvents() { return std::exchange(mEvents, 0); }

    Transform mTransform;
    int mEvents = 0;
};

TEST_F(ChangeEventTest, SettersFireOncePerEffectiveChange)
{
    mTransform.setTranslation({0, 0, 0});
    mTransform.setRotation(Quaternion(0.00005f, 0, 0, 1));
    // This literal is the next float above 1, so the setter must compare with a tolerance and not
    // for equality.
    mTransform.setScaleFactor({1.0000001f, 1, 1});
    mTransform.setScaleOrientation(Quaternion(0, 0.00005f, 0, 1));
    mTransform.setCenter({0, 0, 0});
    mTransform.setOperationsOrder(Transform::kRotateScale);
    EXPECT_EQ(takeEvents(), 0);
    // A suppressed change is dropped, not stored silently: the rotation is still exactly the
    // identity.
    EXPECT_EQ(mTransform.getRotation(), Quaternion::identity);

    mTransform.setTranslation({1, 0, 0});
    EXPECT_EQ(takeEvents(), 1);
    mTransform.setRotation(turn({0, 1, 0}, 0.1f));
    EXPECT_EQ(takeEvents(), 1);
    EXPECT_EQ(mTransform.getIdentityFlags() & Transform::kRotationIdentity, 0);
    mTransform.setScaleFactor({2, 1, 1});
    EXPECT_EQ(takeEvents(), 1);
    EXPECT_EQ(mTransform.getIdentityFlags() & Transform::kScaleIdentity, 0);
    mTransform.setScaleOrientation({1, 0, 0}, 0.5f);
    EXPECT_EQ(takeEvents(), 1);
    // Translation, rotation, scale and scale orientation have all been changed by now, so no
    // identity flag may remain.
    EXPECT_EQ(mTransform.getIdentityFlags(), 0);
    mTransform.setCenter({0, 1, 0});
    mTransform.setOperationsOrder(Transform::kScaleRotate);
    EXPECT_EQ(takeEvents(), 2);

    // Inverting alters several parts at once but must report them as a single change.
    mTransform.invert();
    EXPECT_EQ(takeEvents(), 1);
}

TEST_F(ChangeEventTest, ToleranceSuppressesSmallTranslations)
{
    mTransform.setChangeTolerance(0.01f);
    // The tolerance applies per component and includes its limit: no component exceeds 0.01,
    // although the length of the step is about 0.011.
    mTransform.setTranslation({0.005f, -0.01f, 0});
    EXPECT_EQ(takeEvents(), 0);
    EXPECT_EQ(mTransform.getTranslation(), Vec3::zero);
    mTransform.setTranslation(0.02f, 0, 0);
    EXPECT_EQ(takeEvents(), 1);
}

TEST_F(ChangeEventTest, AssignAndCopyKeepListenersAndFirePerChangedPart)
{
    Transform source;
    source.setTranslation({1, 2, 3});
    source.setScaleFactor({2, 2, 2});
    // Translation and scale differ from the defaults, which makes two events. Assigning the same
    // source again finds nothing to change.
    mTransform.assign(source);
    EXPECT_EQ(takeEvents(), 2);
    mTransform.assign(source);
    EXPECT_EQ(takeEvents(), 0);

    source.setRotation(turn({1, 0, 0}, 1));
    // Just the rotation differs now, hence one event, which also shows that assignment keeps the
    // listener of the target.
    mTransform = source;
    EXPECT_EQ(takeEvents(), 1);
    EXPECT_EQ(mTransform.getRotation(), source.getRotation());
    mTransform = source;
    EXPECT_EQ(takeEvents(), 0);

    Transform copy(mTransform);
    copy.setTranslation({9, 9, 9});
    EXPECT_EQ(takeEvents(), 0) << "a copy has no listeners";
}

TEST(RigidBodyTransformTest, RotateFramesAndRotationAboutAPoint)
{
    Quaternion const aboutZ = turn({0, 0, 1}, kPi / 2);
    Quaternion const aboutX = turn({1, 0, 0}, kPi / 2);
    Pose local({0, 0, 0}, aboutZ);
    // A turn in the local frame multiplies on the right, one in the parent frame on the left. The
    // two axes do not commute, so a mix-up shows.
    local.rotate(aboutX, Pose::kLocalFrame);
    expectNear(local.getRotation(), aboutZ * aboutX);
    Pose parent({0, 0, 0}, aboutZ);
    parent.rotate(aboutX, Pose::kParentFrame);
    expectNear(parent.getRotation(), aboutX * aboutZ);

    Pose pose({0, 0, 5}, Quaternion::identity);
    // The pivot is given in local coordinates and its image (1, 0, 5) must stay put. The point one
    // unit along x from it swings to one unit along y, (1, 1, 5).
    pose.rotateAboutPoint({1, 0, 0}, aboutZ, Pose::kLocalFrame);
    expectNear(pose.transformPoint({1, 0, 0}), {1, 0, 5});
    expectNear(pose.transformPoint({2, 0, 0}), {1, 1, 5});

    Pose moved({0, 0, 5}, Quaternion::identity);
    // Here the pivot is given in parent coordinates. The origin lies one unit towards -x from it
    // and so swings to -y, ending at (1, -1, 5).
    moved.rotateAboutPoint({1, 0, 5}, aboutZ, Pose::kParentFrame);
    expectNear(moved.transformPoint({1, 0, 0}), {1, 0, 5});
    expectNear(moved.transformPoint({0, 0, 0}), {1, -1, 5});
}

TEST(RigidBodyTransformTest, InverseCompositionAndMatrix)
{
    Pose const a({1, 2, 3}, turn({1, 1, 0}, 0.8f));
    Pose const b({-2, 0, 1}, turn({0, 1, 1}, -1.3f));
    Vec3 const p(0.5f, -4, 2);
    expectNear((a * b).transformPoint(p), a.transformPoint(b.transformPoint(p)));
    expectNear(a.inverse().transformPoint(a.transformPoint(p)), p);
    expectNear((a.getMatrix() * Vector4<float>(p, 1)).xyz(), a.transformPoint(p));
    expectNear(a.transformVector(p), a.getRotation().rotateVector(p));

    Transform const fromPose(a);
    expectNear(fromPose.transformPoint(p), a.transformPoint(p));
}

TEST(RigidBodyTransformTest, ChangeEventFiresOncePerEffectiveChange)
{
    Pose pose;
    int events = 0;
    pose.getChangeEvent().addListener([&](Pose const&) { ++events; });
    pose.setRotation(Quaternion(0, 0, 0.00005f, 1));
    pose.setTranslation(0, 0, 0);
    EXPECT_EQ(events, 0);
    pose.setRotation({0, 0, 1}, 0.5f);
    pose.setTranslation(1, 0, 0);
    EXPECT_EQ(events, 2);
    pose.invert();
    EXPECT_EQ(events, 3);
    // Unlike invert(), setIdentity() reports translation and rotation separately, which makes two
    // events. Assigning an equal pose afterwards adds none.
    pose.setIdentity();
    EXPECT_EQ(events, 5);
    pose = Pose();
    EXPECT_EQ(events, 5);
}
