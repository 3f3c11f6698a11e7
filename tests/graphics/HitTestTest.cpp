#include "graphics/HitTesting.h"
#include "graphics/NodeTransforms.h"
#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cMeshRayCaster.h"
#include "graphics/cRenderer.h"
#include "graphics/cSceneRayIndex.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cText.h"
#include "graphics/cTriangleMeshNode.h"

#include "PickingRenderer.h"
#include "TransformNodeMakers.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace zopGraphics;
using Vec3 = zopMath::Vector3<float>;
using Mesh = kwrGeometry::cTriangleMesh;
using NodePtr = std::shared_ptr<cNode>;

namespace
{

// Two triangles covering [-1, 1] x [-1, 1] in the plane z = height, facing +Z.
std::shared_ptr<Mesh> square(float height)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->addVertex({-1, -1, height});
    mesh->addVertex({1, -1, height});
    mesh->addVertex({1, 1, height});
    mesh->addVertex({-1, 1, height});
    mesh->addTriangle(0, 1, 2);
    mesh->addTriangle(0, 2, 3);
    return mesh;
}

std::shared_ptr<cTriangleMeshNode> squareNode(float height, std::string const& name = "")
{
    return std::make_shared<cTriangleMeshNode>(square(height), zopCore::cString(name));
}

template <typename Node, typename... Children>
std::shared_ptr<Node> group(Children... children)
{
    auto node = std::make_shared<Node>();
    (node->addNode(children), ...);
    return node;
}

void expectNear(Vec3 const& actual, Vec3 const& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Picks straight down the Z axis from (x, y, 10) with a direction of length 2,
// so that a hit's distance differs from its ray parameter.
class HitTestTest : public ::testing::Test
{
protected:
    std::unique_ptr<GeometryHit> pick(NodePtr const& root, int32_t flags = kHitTestMeshes, float x = 0.5f,
                                      float y = 0.25f)
    {
        return mRenderer.hitTest(root, {x, y, 10}, {0, 0, -2}, flags);
    }

    cPickingRenderer mRenderer;
};

// Answers only through validateHit: drops every hit, or counts them and checks
// the root it is handed.
class cValidator : public cHitTester
{
public:
    explicit cValidator(bool keep) : mKeep(keep) {}
    HitPtr validateHit(HitPtr hit, cRenderer&, NodePtr const& root) override
    {
        mRoot = root.get();
        return mKeep ? std::move(hit) : nullptr;
    }
    bool mKeep;
    cNode const* mRoot = nullptr; // not owned: the tester sits inside that tree
};

// Takes over its node: a hit of its own at distance 1, or (testing children)
// the children's hit moved one unit nearer.
class cTakeOver : public cHitTester
{
public:
    explicit cTakeOver(bool children) : mChildren(children) {}
    bool handlesHitTest() const override { return true; }
    bool testsChildren() const override { return mChildren; }
    HitPtr ownRayTest(NodePtr const& node, zopMath::TransformT<float> const&, Vec3 const& localOrigin,
                      Vec3 const&, sRay const&) override
    {
        mLocalOrigin = localOrigin;
        return node->makeGeometryHit({0, 0, 0}, {0, 0, 1}, nullptr, 1.0f);
    }
    HitPtr testRay(NodePtr const& node, zopMath::TransformT<float> const& transform, Vec3 const& localOrigin,
                   Vec3 const& localDirection, sRay const& sceneRay, HitPtr hit) override
    {
        if (mChildren && hit)
            hit->setDistanceIfCloser(hit->getDistance() - 1);
        return cHitTester::testRay(node, transform, localOrigin, localDirection, sceneRay, std::move(hit));
    }
    HitPtr ownSphereTest(NodePtr const& node, sSphereQuery const& query, uint8_t flag) override
    {
        mQuery = query;
        mFlag = flag;
        return node->makeGeometryHit(query.center, {0, 0, 1}, nullptr, 2.0f);
    }
    bool mChildren;
    Vec3 mLocalOrigin;
    sSphereQuery mQuery;
    uint8_t mFlag = 0;
};

} // namespace

TEST_F(HitTestTest, MeshHitReportsTheSceneDistanceNormalAndTriangle)
{
    auto mesh = squareNode(4);
    auto root = group<cSeparator>(mesh);

    EXPECT_EQ(pick(root, kHitTestOwnTesters | kHitTestShapes), nullptr) << "meshes need flag 1";
    auto hit = pick(root);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getNode(), mesh);
    EXPECT_FLOAT_EQ(hit->getDistance(), 6.0f) << "t (3) times the direction's length (2)";
    expectNear(hit->getLocation(), {0.5f, 0.25f, 4});
    expectNear(hit->getNormal(), {0, 0, 1});
    EXPECT_EQ(hit->getTriangleIndex(), 0);
    EXPECT_EQ(pick(root, kHitTestMeshes, -0.5f, 0.25f)->getTriangleIndex(), 1);
    EXPECT_EQ(pick(root, kHitTestMeshes, 1.5f, 0.0f), nullptr);
    auto const* info = dynamic_cast<HitTypeInfoRay const*>(hit->getHitTypeInfo().get());
    ASSERT_NE(info, nullptr);
    expectNear(info->getDirection(), {0, 0, -2});

    // A deleted triangle is not hit; nor is a mesh behind the ray's origin.
    mesh->getTriangleMesh()->deleteTriangle(0);
    EXPECT_EQ(pick(root), nullptr);
    EXPECT_EQ(mRenderer.hitTest(root, {-0.5f, 0.25f, 10}, {0, 0, 1}, kHitTestMeshes), nullptr);
}

TEST_F(HitTestTest, MeshTransformAppliesWhileEnabled)
{
    auto mesh = squareNode(0);
    zopMath::TransformT<float> placement;
    placement.setTranslation({0, 0, 2});
    placement.setScaleFactor({1, 1, 3});
    placement.setRotation(zopMath::QuaternionT<float>::fromAxisAngle({1, 0, 0}, 3.14159265f));
    mesh->setTransformValue(placement);
    auto root = group<cSeparator>(mesh);

    EXPECT_FLOAT_EQ(pick(root)->getDistance(), 10.0f) << "a disabled mesh transform is not drawn";
    mesh->setTransformEnabled(true);
    auto hit = pick(root);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->getDistance(), 8.0f, 1e-4f);
    expectNear(hit->getNormal(), {0, 0, -1}, 1e-4f);
}

TEST_F(HitTestTest, TransformNodesScaleNodesAndGroupScoping)
{
    struct sCase
    {
        char const* what;
        NodePtr root;
        float distance; // negative: no hit
    };
    sCase const cases[] = {
        {"a leaf translation moves the siblings after it",
         group<cSeparator>(translation({0, 0, 3}), squareNode(0)), 7},
        {"a separator scopes its children's translation",
         group<cSeparator>(group<cSeparator>(translation({0, 0, 3})), squareNode(0)), 10},
        {"a scale node scales what follows", group<cSeparator>(scale({1, 1, 2}), squareNode(2)), 6},
        {"a scale node shrinks a square out of the ray",
         group<cSeparator>(scale({0.4f, 0.4f, 1}), squareNode(2)), -1},
        {"a switch keeps its child's translation for its siblings",
         group<cSeparator>(group<cSwitch>(translation({0, 0, 1})), squareNode(0)), 9},
    };
    for (sCase const& c : cases)
    {
        auto hit = pick(c.root);
        if (c.distance < 0)
            EXPECT_EQ(hit, nullptr) << c.what;
        else if (hit)
            EXPECT_NEAR(hit->getDistance(), c.distance, 1e-4f) << c.what;
        else
            ADD_FAILURE() << "no hit: " << c.what;
    }

    // Rotation and a transform node with a non-uniform scale: the normal comes
    // out in scene coordinates, the location on the scene ray.
    auto rotation = std::make_shared<cRotation>();
    rotation->setRotation(zopMath::QuaternionT<float>::fromAxisAngle({0, 0, 1}, 1.5707964f));
    auto transform = std::make_shared<cTransform>();
    transform->setScaleFactor({1, 1, 0.5f});
    transform->setTranslation({0, 0, 1});
    auto hit = pick(group<cSeparator>(rotation, transform, squareNode(4)));
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->getDistance(), 7.0f, 1e-4f);
    expectNear(hit->getLocation(), {0.5f, 0.25f, 3}, 1e-4f);
    expectNear(hit->getNormal(), {0, 0, 1}, 1e-4f);
}

TEST_F(HitTestTest, NearestWinsAndTiesKeepTheFirst)
{
    auto low = squareNode(1, "low");
    auto high = squareNode(3, "high");
    auto same = squareNode(3, "same");
    EXPECT_EQ(pick(group<cSeparator>(low, high))->getNode(), high);
    EXPECT_EQ(pick(group<cSeparator>(high, same))->getNode(), high) << "first child in order";
    // A node's own hit beats a child's hit at the same distance.
    auto parent = squareNode(3, "parent");
    parent->addNode(same);
    EXPECT_EQ(pick(parent)->getNode(), parent);
    parent->addNode(squareNode(5));
    EXPECT_FLOAT_EQ(pick(parent)->getDistance(), 5.0f);
}

TEST_F(HitTestTest, EnabledFlagsAndSwitchSelection)
{
    auto first = squareNode(1);
    auto second = squareNode(2);
    auto choice = group<cSwitch>(first, second);
    auto root = group<cSeparator>(choice);
    EXPECT_EQ(pick(root)->getNode(), second) << "-3 tests every child";
    choice->setWhichChild(0);
    EXPECT_EQ(pick(root)->getNode(), first);
    choice->setWhichChild(cSwitch::kSelectNone);
    EXPECT_EQ(pick(root), nullptr);

    choice->setWhichChild(cSwitch::kSelectAll);
    second->setHitTestingEnabled(false);
    EXPECT_EQ(pick(root)->getNode(), first);
    first->setEnabled(false);
    EXPECT_EQ(pick(root), nullptr);
    EXPECT_EQ(mRenderer.hitTest(nullptr, {}, {0, 0, 1}, kHitTestMeshes), nullptr);
}

TEST_F(HitTestTest, IdentityIsInheritedFieldByField)
{
    auto mesh = squareNode(0);
    auto owner = group<cSeparator>(mesh);
    owner->setHitInfo(7, -1, -1);
    auto root = group<cSeparator>(owner);
    root->setHitInfo(3, 2, 5);
    auto hit = pick(root);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getObject(), 7);
    EXPECT_EQ(hit->getType(), 2);
    EXPECT_EQ(hit->getIndex(), 5);

    // Without any identity on the path the hit reports the root identity.
    hit = pick(group<cSeparator>(squareNode(0)));
    EXPECT_EQ(hit->getObject(), -1);
    EXPECT_EQ(hit->getType(), 0);
    EXPECT_EQ(hit->getIndex(), 0);
}

TEST_F(HitTestTest, CustomTestersValidateOrTakeOver)
{
    // A validator that returns none hides its subtree's hit; one that keeps it
    // sees the hit-test root.
    auto hidden = group<cSeparator>(squareNode(3));
    auto hider = std::make_shared<cValidator>(false);
    hidden->setHitTester(hider);
    auto root = group<cSeparator>(hidden, squareNode(1));
    EXPECT_FLOAT_EQ(pick(root)->getDistance(), 9.0f);
    EXPECT_EQ(hider->mRoot, root.get());
    EXPECT_EQ(mRenderer.getHitTestRoot(), root);

    // A tester that takes over without testing children runs its own test only
    // with flag 2, in the frame of its node.
    auto own = std::make_shared<cTakeOver>(false);
    auto target = group<cSeparator>(squareNode(3));
    target->setHitTester(own);
    target->setHitInfo(11, 4, 2);
    root = group<cSeparator>(translation({1, 0, 0}), target);
    EXPECT_EQ(pick(root), nullptr);
    auto hit = pick(root, kHitTestMeshes | kHitTestOwnTesters);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->getDistance(), 1.0f);
    EXPECT_EQ(hit->getObject(), 11);
    expectNear(own->mLocalOrigin, {-0.5f, 0.25f, 10});

    // One that tests children gets their hit.
    target->setHitTester(std::make_shared<cTakeOver>(true));
    EXPECT_FLOAT_EQ(pick(root)->getDistance(), 6.0f) << "the child's 7, moved one nearer";
}

TEST_F(HitTestTest, SphereQueryReachesTestersInTheirFrame)
{
    auto own = std::make_shared<cTakeOver>(false);
    auto target = std::make_shared<cSeparator>();
    target->setHitTester(own);
    auto root = group<cSeparator>(scale({2, 2, 2}), translation({1, 0, 0}), target);
    auto hit = mRenderer.hitTestSphere(root, {4, 2, 0}, {0, 0, 0}, {1, 0, 0}, 3, -1, 9, kHitTestOwnTesters);
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->getDistance(), 2.0f);
    expectNear(own->mQuery.center, {1, 1, 0});
    expectNear(own->mQuery.direction, {0.5f, 0, 0});
    EXPECT_FLOAT_EQ(own->mQuery.radiusSquared, 9.0f);
    EXPECT_EQ(own->mFlag, 9);
    EXPECT_EQ(mRenderer.hitTestSphere(root, {}, {}, {}, 1, -1, 0, 0), nullptr);
}

TEST_F(HitTestTest, PixelPickFollowsTheCamera)
{
    cCamera camera(cCamera::Perspective, "");
    camera.setPosition({0, 0, 20});
    mRenderer.setViewportSize({200, 100});
    Vec3 origin, direction;
    auto hit = mRenderer.hitTestPixel(group<cSeparator>(squareNode(4)), camera, 100, 50, origin, direction,
                                      kHitTestMeshes);
    ASSERT_NE(hit, nullptr);
    expectNear(hit->getLocation(), {0, 0, 4}, 1e-3f);
    EXPECT_LT(direction.z, 0);
}

TEST_F(HitTestTest, ShapesAnswerOnTheirSegmentOrAheadOfIt)
{
    auto rectangle = std::make_shared<cRectangle>();
    rectangle->setHalfExtents({1, 1});
    auto circle = std::make_shared<cCircle>();
    circle->setRadius(1);
    auto sphere = std::make_shared<cSphere>();
    sphere->setRadius(1);
    auto cube = std::make_shared<cCube>();
    struct sCase
    {
        char const* what;
        NodePtr shape;
        Vec3 origin;
        Vec3 direction;
        int32_t flags;
        float distance; // negative: no hit
    };
    int32_t const shapes = kHitTestShapes;
    sCase const cases[] = {
        {"a segment ending on the rectangle hits", rectangle, {0.5f, 0.25f, 1}, {0, 0, -1}, shapes, 1},
        {"one ending just before it misses", rectangle, {0.5f, 0.25f, 1}, {0, 0, -0.999f}, shapes, -1},
        {"rectangles need flag 4", rectangle, {0.5f, 0.25f, 1}, {0, 0, -1}, kHitTestMeshes, -1},
        {"a rectangle's edge belongs to it", rectangle, {1, -1, 1}, {0, 0, -1}, shapes, 1},
        {"a circle is hit on its rim", circle, {1, 0, 1}, {0, 0, -2}, shapes, 1},
        {"and missed outside it", circle, {0.8f, 0.8f, 1}, {0, 0, -2}, shapes, -1},
        {"a sphere ahead is hit beyond the segment's end", sphere, {0, 0, 10}, {0, 0, -1}, 0, 9},
        {"a sphere around the origin is not hit", sphere, {0, 0, 0.5f}, {0, 0, -1}, 0, -1},
        {"cubes are never hit", cube, {0, 0, 1}, {0, 0, -2}, shapes, -1},
    };
    for (sCase const& c : cases)
    {
        auto hit = mRenderer.hitTest(group<cSeparator>(c.shape), c.origin, c.direction, c.flags);
        if (c.distance < 0)
            EXPECT_EQ(hit, nullptr) << c.what;
        else if (hit)
            EXPECT_FLOAT_EQ(hit->getDistance(), c.distance) << c.what;
        else
            ADD_FAILURE() << "no hit: " << c.what;
    }

    // Shapes and meshes measure in one unit: a rectangle and a mesh in the same
    // plane tie, and the first in order wins. Normals are of unit length.
    Vec3 const origin{0.5f, 0.25f, 10};
    Vec3 const down{0, 0, -20};
    auto hit =
        mRenderer.hitTest(group<cSeparator>(rectangle, squareNode(0)), origin, down, kHitTestMeshes | shapes);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getNode(), rectangle);
    EXPECT_FLOAT_EQ(hit->getDistance(), 10.0f);
    hit = mRenderer.hitTest(group<cSeparator>(scale({1, 1, 3}), rectangle), origin, down, shapes);
    ASSERT_NE(hit, nullptr);
    expectNear(hit->getNormal(), {0, 0, 1});
    expectNear(hit->getLocation(), {0.5f, 0.25f, 0});
}

TEST_F(HitTestTest, TextHitsTellWhereOnTheQuad)
{
    auto text = std::make_shared<cText>("label");
    text->setText("Quoravex");
    text->getTexture();
    zopMath::Vector2<uint32_t> const pixels = text->getTexturePixelSize();
    ASSERT_GT(pixels.x, 0u);
    text->setSize({2.0f / float(pixels.x), 1.0f / float(pixels.y)}); // a 2 x 1 quad
    cText::Placement placement;
    placement.setTranslation({0, 0, 1});
    text->setTransform(placement);
    auto root = group<cSeparator>(text);

    auto hit = mRenderer.hitTest(root, {0.5f, 0.25f, 3}, {0, 0, -4}, 0);
    auto const* textHit = dynamic_cast<TextHit const*>(hit.get());
    ASSERT_NE(textHit, nullptr);
    EXPECT_FLOAT_EQ(hit->getDistance(), 2.0f);
    EXPECT_NEAR(textHit->getTextureCoordinate().x, 0.75f, 1e-5f);
    EXPECT_NEAR(textHit->getTextureCoordinate().y, 0.75f, 1e-5f);
    EXPECT_EQ(mRenderer.hitTest(root, {1.05f, 0, 3}, {0, 0, -4}, 0), nullptr);

    // From behind, a text with a readable copy there mirrors the coordinate.
    auto const fromBehind = [&]
    {
        auto behind = mRenderer.hitTest(root, {0.5f, 0.25f, -1}, {0, 0, 4}, 0);
        return dynamic_cast<TextHit const&>(*behind).getTextureCoordinate().x;
    };
    EXPECT_NEAR(fromBehind(), 0.75f, 1e-5f);
    text->setBackfaceText(true);
    EXPECT_NEAR(fromBehind(), 0.25f, 1e-5f);
}

TEST_F(HitTestTest, MeshCollectionsAreTestedMeshByMesh)
{
    auto low = squareNode(1);
    auto high = squareNode(3);
    high->setHitInfo(42, -1, -1);
    auto collection = std::make_shared<cStateInvariantMeshCollection>();
    collection->getMeshes().append(low);
    collection->getMeshes().append(high);
    collection->setHitInfo(-1, 6, 1);
    auto root = group<cSeparator>(translation({0, 0, 2}), collection);

    EXPECT_EQ(pick(root, kHitTestShapes), nullptr);
    auto hit = pick(root);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getNode(), high);
    EXPECT_FLOAT_EQ(hit->getDistance(), 5.0f);
    EXPECT_EQ(hit->getObject(), 42);
    EXPECT_EQ(hit->getType(), 6);
    EXPECT_EQ(hit->getIndex(), 1);

    // The transform of a mesh held by a collection is the collection's.
    auto placed = getNodeTransform(root, low);
    ASSERT_TRUE(placed.has_value());
    expectNear(placed->transformPoint({0, 0, 0}), {0, 0, 2});
}

TEST_F(HitTestTest, SphereQueryMeetsRectangles)
{
    auto rectangle = std::make_shared<cRectangle>();
    auto root = group<cSeparator>(translation({0, 0, 2}), rectangle);
    auto hit =
        mRenderer.hitTestSphere(root, {0.4f, -0.5f, 2.3f}, {}, {0, 0, -1}, 0.5f, -1, 0, kHitTestShapes);
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->getDistance(), 0.3f, 1e-5f);
    expectNear(hit->getLocation(), {0.4f, -0.5f, 2});
    expectNear(hit->getNormal(), {0, 0, 1});
    EXPECT_NE(dynamic_cast<HitTypeInfoSphere const*>(hit->getHitTypeInfo().get()), nullptr);
    EXPECT_EQ(mRenderer.hitTestSphere(root, {0.4f, -0.5f, 2.3f}, {}, {}, 0.2f, -1, 0, kHitTestShapes),
              nullptr);
    EXPECT_EQ(mRenderer.hitTestSphere(root, {0.4f, -0.5f, 2.3f}, {}, {}, 0.5f, -1, 0, kHitTestMeshes),
              nullptr);
}

// A mesh large enough to be cast through its index answers as the triangle
// by triangle test does, and a changed mesh is indexed again.
TEST(MeshRayCasterTest, IndexAgreesWithEveryTriangleTest)
{
    auto mesh = std::make_shared<Mesh>();
    int const n = 33; // a bumpy 33 x 33 grid: 2178 triangles
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mesh->addVertex({float(i), float(j), std::sin(0.7f * float(i)) * std::cos(0.5f * float(j))});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            uint32_t const a = uint32_t(j * (n + 1) + i);
            mesh->addTriangle(a, a + 1, a + uint32_t(n) + 2);
            mesh->addTriangle(a, a + uint32_t(n) + 2, a + uint32_t(n) + 1);
        }
    ASSERT_GE(mesh->getTriangleCount(), cMeshRayCaster::kIndexedTriangleCount);

    cMeshRayCaster caster;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-2, float(n) + 2);
    int hits = 0;
    for (int k = 0; k < 120; ++k)
    {
        Vec3 const origin{across(random), across(random), 5};
        Vec3 const direction =
            Vec3{across(random), across(random), -5} * 0.1f - Vec3{origin.x, origin.y, 0} * 0.1f;
        float tIndexed = -1, tEvery = -1;
        int32_t const indexed = caster.castRay(mesh, origin, direction, tIndexed);
        int32_t const every = cMeshRayCaster::castRayAtEveryTriangle(*mesh, origin, direction, tEvery);
        ASSERT_EQ(indexed, every) << k;
        if (every < 0)
            continue;
        ++hits;
        EXPECT_EQ(tIndexed, tEvery) << k;
    }
    EXPECT_GT(hits, 40);
    EXPECT_EQ(caster.getIndexCount(), 1u);

    float t = 0;
    Vec3 const down{0, 0, -1};
    ASSERT_GE(caster.castRay(mesh, {10.5f, 10.5f, 5}, down, t), 0);
    for (Vec3& v : mesh->getVertices())
        v.z -= 1;
    mesh->markVerticesChanged();
    float moved = 0;
    caster.castRay(mesh, {10.5f, 10.5f, 5}, down, moved);
    EXPECT_NEAR(moved, t + 1, 1e-4f);

    mesh.reset();
    auto other = square(0);
    for (int k = 0; k < int(cMeshRayCaster::kIndexedTriangleCount); ++k)
        other->addTriangle(0, 1, 2);
    caster.castRay(other, {0.5f, 0.5f, 1}, down, t);
    EXPECT_EQ(caster.getIndexCount(), 1u) << "the index of a mesh that went away is dropped";
}

namespace
{

// A bumpy n x n grid of 2 n^2 triangles over [0, n] x [0, n].
std::shared_ptr<Mesh> bumpyGrid(int n, float phase)
{
    auto mesh = std::make_shared<Mesh>();
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            mesh->addVertex(
                {float(i), float(j), std::sin(0.7f * float(i) + phase) * std::cos(0.5f * float(j))});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            uint32_t const a = uint32_t(j * (n + 1) + i);
            mesh->addTriangle(a, a + 1, a + uint32_t(n) + 2);
            mesh->addTriangle(a, a + uint32_t(n) + 2, a + uint32_t(n) + 1);
        }
    return mesh;
}

} // namespace

// Meshes large and small, each below a translation and a scale and some with
// their own transform, picked along random rays: the one index over the scene
// gives the mesh, triangle and distance of a brute-force loop over every
// triangle of every mesh in its frame, the first mesh in node order winning a tie.
TEST_F(HitTestTest, SceneIndexAgreesWithEveryTriangleOfEveryMesh)
{
    struct sPlace
    {
        std::shared_ptr<cTriangleMeshNode> mNode;
        Vec3 mShift;
        float mScale;
        float mOwnShift = 0;
    };
    std::vector<sPlace> places;
    auto root = std::make_shared<cSeparator>();
    std::mt19937 random(17);
    std::uniform_real_distribution<float> shift(-3, 3), size(0.5f, 1.5f);
    for (int k = 0; k < 12; ++k)
    {
        sPlace place{std::make_shared<cTriangleMeshNode>(bumpyGrid(k % 3 == 0 ? 3 : 12, float(k)), ""),
                     {shift(random), shift(random), float(k % 4)},
                     size(random)};
        if (k % 5 == 1)
        {
            // The mesh's own transform, enabled: one more unit down in its frame.
            place.mNode->getTransform().setTranslation(Vec3{0, 0, -1});
            place.mNode->setTransformEnabled(true);
            place.mOwnShift = -1;
        }
        root->addNode(group<cSeparator>(translation(place.mShift),
                                        scale({place.mScale, place.mScale, place.mScale}), place.mNode));
        places.push_back(place);
    }
    // A second place of the first mesh node, where it ties with the first place.
    root->addNode(group<cSeparator>(translation(places[0].mShift),
                                    scale({places[0].mScale, places[0].mScale, places[0].mScale}),
                                    places[0].mNode));

    std::uniform_real_distribution<float> across(-2, 14);
    int hits = 0;
    for (int k = 0; k < 300; ++k)
    {
        Vec3 const origin{across(random), across(random), 20};
        Vec3 const direction = (Vec3{across(random), across(random), -2} - origin) * 0.5f;
        int best = -1;
        int32_t bestTriangle = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t p = 0; p < places.size(); ++p)
        {
            float t = 0;
            Vec3 const localOrigin =
                (origin - places[p].mShift) * (1.0f / places[p].mScale) - Vec3{0, 0, places[p].mOwnShift};
            int32_t const triangle = cMeshRayCaster::castRayAtEveryTriangle(
                *places[p].mNode->getTriangleMesh(), localOrigin, direction * (1.0f / places[p].mScale), t);
            if (triangle >= 0 && t * direction.length() < bestDistance * (1 - 1e-5f))
            {
                best = int(p);
                bestTriangle = triangle;
                bestDistance = t * direction.length();
            }
        }
        auto const hit = mRenderer.hitTest(root, origin, direction, kHitTestMeshes);
        if (best < 0)
        {
            EXPECT_EQ(hit, nullptr) << k;
            continue;
        }
        ++hits;
        ASSERT_NE(hit, nullptr) << k;
        EXPECT_EQ(hit->getNode(), places[size_t(best)].mNode) << k;
        EXPECT_EQ(hit->getTriangleIndex(), bestTriangle) << k;
        EXPECT_NEAR(hit->getDistance(), bestDistance, 1e-4f * bestDistance) << k;
    }
    EXPECT_GT(hits, 100);
}

// Two meshes at the same distance, one of them moved there by a translation:
// the first in node order wins, whichever it is, in the index as in the walk
// (the first pick after a move goes through the walk).
TEST_F(HitTestTest, TieBetweenMeshesGoesToTheFirstInNodeOrder)
{
    auto direct = squareNode(3, "direct");
    auto moved = squareNode(1, "moved");
    auto shift = translation({0, 0, 2});
    auto movedGroup = group<cSeparator>(shift, moved);
    auto root = group<cSeparator>(direct, movedGroup);
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_EQ(pick(root)->getNode(), direct) << round;
        EXPECT_FLOAT_EQ(pick(root)->getDistance(), 7.0f);
        root->removeAllNodes();
        root->addNode(movedGroup);
        root->addNode(direct);
        EXPECT_EQ(pick(root)->getNode(), moved) << "walk, " << round;
        EXPECT_EQ(pick(root)->getNode(), moved) << "index, " << round;
        root->removeAllNodes();
        root->addNode(direct);
        root->addNode(movedGroup);
    }
    // A triangle covered twice in one mesh: the lower index wins.
    auto twice = squareNode(3);
    twice->getTriangleMesh()->addTriangle(0, 2, 3);
    twice->getTriangleMesh()->addTriangle(0, 1, 2);
    EXPECT_EQ(pick(group<cSeparator>(twice))->getTriangleIndex(), 0);
}

// The scene index follows the tree: switching meshes off and on (enabled flag,
// hit testing, a switch) or changing a hit identity keeps it; a moved
// transform or an edited mesh builds it again once the tree holds still, the
// walk answering meanwhile; a sphere leaves the tree to the walk.
TEST(SceneRayIndexTest, FollowsVisibilityTransformsAndMeshes)
{
    auto nearer = squareNode(4, "nearer");
    auto farther = squareNode(1, "farther");
    auto shift = translation({0, 0, 0});
    auto choice = group<cSwitch>(group<cSeparator>(shift, farther));
    auto root = group<cSeparator>(nearer, choice);
    Vec3 const origin{0.5f, 0.25f, 10}, down{0, 0, -1};
    cSceneRayIndex index;
    auto answer = [&]() -> NodePtr
    {
        cHitTester::HitPtr hit;
        if (!index.pick(root, kHitTestMeshes, origin, down, hit))
            return nullptr;
        return hit ? hit->getNode() : root;
    };
    EXPECT_EQ(answer(), nearer);
    EXPECT_EQ(index.getBuildCount(), 1u);

    nearer->setEnabled(false);
    EXPECT_EQ(answer(), farther);
    nearer->setEnabled(true);
    nearer->setHitTestingEnabled(false);
    EXPECT_EQ(answer(), farther);
    choice->setWhichChild(cSwitch::kSelectNone);
    EXPECT_EQ(answer(), root) << "nothing hit";
    choice->setWhichChild(0);
    nearer->setHitTestingEnabled(true);
    EXPECT_EQ(answer(), nearer);
    EXPECT_EQ(index.getBuildCount(), 1u) << "switched only";

    shift->setTranslation(Vec3{0, 0, 5});
    EXPECT_EQ(answer(), nullptr) << "the walk answers the first pick after a move";
    EXPECT_EQ(answer(), farther);
    EXPECT_EQ(index.getBuildCount(), 2u);
    cHitTester::HitPtr hit;
    ASSERT_TRUE(index.pick(root, kHitTestMeshes, origin, down, hit));
    EXPECT_FLOAT_EQ(hit->getDistance(), 4.0f);

    // The hit mesh's vertices edited in place, without a change report: its revision tells.
    for (Vec3& v : farther->getTriangleMesh()->getVertices())
        v.z = -10;
    farther->getTriangleMesh()->markVerticesChanged();
    EXPECT_EQ(answer(), nullptr);
    EXPECT_EQ(answer(), nearer);

    root->setHitInfo(7, 2, 3);
    EXPECT_EQ(answer(), nearer);
    ASSERT_TRUE(index.pick(root, kHitTestMeshes, origin, down, hit));
    EXPECT_EQ(hit->getObject(), 7);

    root->addNode(std::make_shared<cSphere>());
    EXPECT_FALSE(index.pick(root, kHitTestMeshes, origin, down, hit));
    EXPECT_FALSE(index.pick(group<cSeparator>(), 0, origin, down, hit)) << "meshes not asked for";
}

// The index hands each hit the ray it was picked with, in the mesh node's
// frame: a hit (or a copy of it) that is kept still tells its own ray after
// later picks, and a pick after the earlier hits are gone tells the new one.
TEST(SceneRayIndexTest, EachHitKeepsTheRayItWasPickedWith)
{
    auto root = group<cSeparator>(group<cSeparator>(translation({0, 0, 2}), squareNode(1)));
    cSceneRayIndex index;
    Vec3 const down{0, 0, -1};
    auto pickAt = [&](float x)
    {
        cHitTester::HitPtr hit;
        EXPECT_TRUE(index.pick(root, kHitTestMeshes, {x, 0.25f, 10}, down, hit));
        EXPECT_NE(hit, nullptr);
        return hit;
    };
    auto frameOrigin = [](kwrGeometry::HitInfo const& hit)
    {
        auto const& node = static_cast<NodeHit const&>(hit);
        auto const* info = dynamic_cast<HitTypeInfoRay const*>(node.getHitTypeInfo().get());
        EXPECT_NE(info, nullptr);
        return info ? info->getOrigin() : Vec3{};
    };

    auto first = pickAt(0.5f);
    auto second = pickAt(-0.5f);
    ASSERT_TRUE(first && second);
    expectNear(frameOrigin(*first), {0.5f, 0.25f, 8});
    expectNear(frameOrigin(*second), {-0.5f, 0.25f, 8});
    std::unique_ptr<kwrGeometry::HitInfo> const copy = second->clone();
    first.reset();
    second.reset();
    auto third = pickAt(0.25f);
    ASSERT_TRUE(third);
    expectNear(frameOrigin(*third), {0.25f, 0.25f, 8});
    // The copy still holds its own ray.
    expectNear(frameOrigin(*copy), {-0.5f, 0.25f, 8});
    third.reset();
    auto fourth = pickAt(0.75f);
    ASSERT_TRUE(fourth);
    expectNear(frameOrigin(*fourth), {0.75f, 0.25f, 8});
    expectNear(frameOrigin(*copy), {-0.5f, 0.25f, 8});
    EXPECT_EQ(index.getBuildCount(), 1u);
}

namespace
{

// The bits of each coordinate: equal normals, not only close ones.
std::array<uint32_t, 3> bitsOf(Vec3 const& v)
{
    return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z)};
}

} // namespace

// The index's hits carry the nodes, triangles and normals of the walk, the
// normals bit for bit, on a mesh in place (whose normal waits until asked for)
// as on a moved and scaled one, behind a mesh without triangles; the waiting
// normal goes through copies (also plain geometry-hit copies), transforms,
// setNormal and reset as a stored one does.
TEST(SceneRayIndexTest, HitsAreTheWalksNormalsBitForBit)
{
    auto inPlace = std::make_shared<cTriangleMeshNode>(bumpyGrid(12, 0.3f), "");
    auto moved = std::make_shared<cTriangleMeshNode>(bumpyGrid(12, 1.1f), "");
    moved->getTransform().setTranslation(Vec3{0, 0, -1});
    moved->setTransformEnabled(true);
    // A mesh without triangles first: it holds no rank of the index.
    auto empty = std::make_shared<cTriangleMeshNode>(std::make_shared<Mesh>(), "");
    auto const meshes = [&]
    {
        return group<cSeparator>(empty, inPlace,
                                 group<cSeparator>(translation({13, 0, 0}), scale({1, 1.5f, 0.7f}), moved));
    };
    auto indexed = meshes();
    // A sphere far off leaves this tree to the walk.
    auto walked = group<cSeparator>(
        meshes(), group<cSeparator>(translation({0, 0, 1e6f}), std::make_shared<cSphere>()));
    cSceneRayIndex index;
    cPickingRenderer walk;
    std::mt19937 random(23);
    std::uniform_real_distribution<float> across(0.5f, 24.5f);
    int hits = 0;
    for (int k = 0; k < 200; ++k)
    {
        Vec3 const origin{across(random), across(random) * 0.5f, 10};
        Vec3 const direction{0.05f * float(k % 7) - 0.15f, 0.03f, -1};
        cHitTester::HitPtr hit;
        ASSERT_TRUE(index.pick(indexed, kHitTestMeshes, origin, direction, hit));
        auto const reference = walk.hitTest(walked, origin, direction, kHitTestMeshes);
        ASSERT_EQ(hit == nullptr, reference == nullptr) << k;
        if (!hit)
            continue;
        ++hits;
        ASSERT_EQ(hit->getNode(), reference->getNode()) << k;
        ASSERT_EQ(hit->getTriangleIndex(), reference->getTriangleIndex()) << k;
        EXPECT_EQ(bitsOf(hit->getNormal()), bitsOf(reference->getNormal())) << k;
        EXPECT_EQ(bitsOf(hit->clone()->getNormal()), bitsOf(reference->getNormal())) << k;
        EXPECT_EQ(bitsOf(GeometryHit(*hit).getNormal()), bitsOf(reference->getNormal()))
            << "a plain copy, " << k;
    }
    EXPECT_GT(hits, 150);

    cHitTester::HitPtr hit;
    ASSERT_TRUE(index.pick(indexed, kHitTestMeshes, {3.3f, 4.6f, 10}, {0, 0, -1}, hit));
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->getNode(), inPlace);
    Vec3 const normal = hit->getNormal();
    zopMath::TransformT<float> turn;
    turn.setRotation(zopMath::QuaternionT<float>::fromAxisAngle({1, 0, 0}, 0.5f));
    hit->transform(turn);
    EXPECT_EQ(bitsOf(hit->getNormal()), bitsOf(turn.transformVector(normal)));
    hit->setNormal({0, 1, 0});
    EXPECT_EQ(bitsOf(hit->getNormal()), bitsOf({0, 1, 0}));
    ASSERT_TRUE(index.pick(indexed, kHitTestMeshes, {3.3f, 4.6f, 10}, {0, 0, -1}, hit));
    hit->reset();
    EXPECT_EQ(bitsOf(hit->getNormal()), bitsOf({}));
}
