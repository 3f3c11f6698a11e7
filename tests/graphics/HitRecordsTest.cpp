/*
 * Checks the records that describe a picked node: which hits are valid, how the nearest one is
 * kept, and what copying, transforming and resetting do. A new hit holds the largest float as its
 * distance, which marks it invalid and lets a smaller distance replace it. The last test covers
 * what a hit tester returns by default.
 */
#include "graphics/HitRecords.h"
#include "ExceptionMessage.h"
#include "graphics/cHitTester.h"
#include "graphics/cNode.h"

#include <gtest/gtest.h>

using zopGraphics::cHitTester;
using zopGraphics::cNode;
using zopGraphics::GeometryHit;
using zopGraphics::NodeHit;
using Vec = zopMath::Vector3<float>;

namespace
{

std::shared_ptr<cNode> identifiedNode()
{
    auto node = std::make_shared<cNode>(zopGraphics::kSphereNode, "n");
    node->setHitInfo(42, 7, 3);
    return node;
}

} // namespace

TEST(HitRecordsTest, NewHitIsInvalidWithTheNodesIdentity)
{
    GeometryHit hit(identifiedNode());
    EXPECT_FALSE(hit.isValid());
    EXPECT_EQ(hit.getDistance(), 3.4028235e38f);
    EXPECT_EQ(hit.getTriangleIndex(), -1);
    EXPECT_EQ(hit.getObject(), 42);
    EXPECT_TRUE(hit.isTypeAndIndex(7, 3));
    EXPECT_EQ(messageOf([&] { hit.setObject(1, 2, 3); }), "Object cannot set on invalid hit.");
    EXPECT_EQ(messageOf([&] { hit.setLocation({1, 2, 3}); }), "Location cannot set on invalid hit.");
    EXPECT_EQ(messageOf(
                  [] {
                      // The constructor applies the same rule as setLocation: a location cannot go
                      // with the distance that marks an invalid hit.
                      NodeHit(nullptr, {1, 0, 0}, 3.4028235e38f);
                  }),
              "Location cannot set on invalid hit.");
}

TEST(HitRecordsTest, NearestHitBookkeepingKeepsTheFirstOfEqualDistances)
{
    NodeHit hit(nullptr);
    EXPECT_TRUE(hit.setDistanceIfCloser(6));
    EXPECT_FALSE(hit.setDistanceIfCloser(6));
    EXPECT_TRUE(hit.setDistanceIfCloser(5));
    EXPECT_EQ(hit.getDistance(), 5);
    // Object 1, type 2 and index 3 at distance 4, nearer than 5. The next call ties at 4 and is
    // refused, so object 1 stays.
    EXPECT_TRUE(hit.setIfCloser(1, 2, 3, 4));
    EXPECT_FALSE(hit.setIfCloser(9, 9, 9, 4));
    EXPECT_EQ(hit.getObject(), 1);
    int const types[] = {5, 2};
    EXPECT_TRUE(hit.isAnyType(types, 2));
    EXPECT_FALSE(hit.isAnyType(types, 0));
    EXPECT_FALSE(hit.isAnyType({8, 9}));
}

TEST(HitRecordsTest, ResetCloneAndTransform)
{
    auto node = identifiedNode();
    auto info = std::make_shared<zopGraphics::HitTypeInfoSphere>(zopMath::TransformT<float>());
    std::unique_ptr<GeometryHit> hit = node->makeGeometryHit({1, 0, 0}, {0, 0, 1}, info, 2);
    hit->setTriangleIndex(4);

    auto copy = hit->clone();
    auto* geometryCopy = dynamic_cast<GeometryHit*>(copy.get());
    ASSERT_NE(geometryCopy, nullptr);
    EXPECT_EQ(geometryCopy->getNode(), node);
    EXPECT_EQ(geometryCopy->getTriangleIndex(), 4);

    zopMath::TransformT<float> turn;
    turn.setRotation(Vec{0, 1, 0}, 1.5707964f);
    turn.setTranslation(Vec{0, 0, 5});
    hit->transform(turn);
    // The quarter turn about Y takes {1, 0, 0} to {0, 0, -1}, and the shift by 5 makes z 4. The
    // normal {0, 0, 1} turns to {1, 0, 0}.
    EXPECT_NEAR(hit->getLocation().z, 4, 1e-5);
    EXPECT_NEAR(hit->getNormal().x, 1, 1e-5); // turned, not translated

    hit->reset();
    EXPECT_FALSE(hit->isValid());
    EXPECT_EQ(hit->getNode(), nullptr);
    EXPECT_EQ(hit->getObject(), -1);
    EXPECT_EQ(hit->getNormal(), Vec());
    EXPECT_EQ(hit->getTriangleIndex(), -1);
    // Reset clears node, identity, normal and triangle but keeps the hit type info.
    EXPECT_EQ(hit->getHitTypeInfo(), info);
}

TEST(HitRecordsTest, TesterDefaults)
{
    struct ChildTester : cHitTester
    {
        bool testsChildren() const override { return true; }
    };
    auto node = identifiedNode();
    zopMath::TransformT<float> const identity;
    zopGraphics::sRay const ray;
    // Builds a new hit for each call, since the tester takes ownership of the one it is given.
    auto given = [&] { return std::make_unique<GeometryHit>(node, Vec{}, Vec{}, 1); };

    cHitTester base;
    // Unless a tester says that it tests children, the default drops the hit handed to it, for
    // rays and spheres alike.
    EXPECT_EQ(base.testRay(node, identity, {}, {}, ray, given()), nullptr);
    EXPECT_EQ(base.testSphere(node, {}, 0, given()), nullptr);
    ChildTester children;
    EXPECT_NE(children.testRay(node, identity, {}, {}, ray, given()), nullptr);
    EXPECT_NE(children.testSphere(node, {}, 0, given()), nullptr);
}
