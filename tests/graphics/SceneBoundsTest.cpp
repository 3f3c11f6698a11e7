#include "graphics/SceneBounds.h"

#include "graphics/ShapeNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"
#include "graphics/cTriangleMeshNode.h"

#include <gtest/gtest.h>

using namespace zopGraphics;
using Box = zopMath::cBoundingBox<float>;
using zopMath::Vector3;

namespace
{

std::shared_ptr<cTranslation> translation(Vector3<float> const& by)
{
    auto node = std::make_shared<cTranslation>();
    node->setTranslation(by);
    return node;
}

std::shared_ptr<cCube> cube(float half)
{
    auto node = std::make_shared<cCube>();
    node->setHalfExtents({half, half, half});
    return node;
}

std::shared_ptr<cSeparator> group(cNode::NodeList const& children)
{
    auto node = std::make_shared<cSeparator>();
    node->addNodes(children);
    return node;
}

void expectBox(Box const& box, Vector3<float> const& minimum, Vector3<float> const& maximum)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_NEAR(box.minimum[axis], minimum[axis], 1e-5f) << axis;
        EXPECT_NEAR(box.maximum[axis], maximum[axis], 1e-5f) << axis;
    }
}

} // namespace

// The box follows the drawing's placement: a group's transforms hold for its
// children only, a childless transform for the siblings after it, a switch
// passes its selection only, disabled nodes count for nothing, and a
// collection's members are placed by the collection's and their own transforms.
TEST(SceneBounds, TheBoxFollowsWhatDrawingPlacesAndShows)
{
    EXPECT_TRUE(computeSceneBounds(group({})).isEmpty());
    EXPECT_TRUE(computeSceneBounds(nullptr).isEmpty());

    auto hidden = cube(100);
    hidden->setEnabled(false);
    auto selector = std::make_shared<cSwitch>();
    selector->addNodes(
        {group({translation({0, 50, 0}), cube(1)}), group({translation({0, -7, 0}), cube(1)})});
    selector->setWhichChild(1);
    auto member =
        std::make_shared<cTriangleMeshNode>(std::make_shared<kwrGeometry::cTriangleMesh>(), "member");
    member->getTriangleMesh()->addVertex({0, 0, 0}, {0, 0, 1});
    member->getTriangleMesh()->addVertex({1, 1, 1}, {0, 0, 1});
    member->getTriangleMesh()->addVertex({1, 0, 0}, {0, 0, 1});
    member->getTriangleMesh()->addTriangle(0, 1, 2);
    member->getTriangleMesh()->update();
    member->setTransformEnabled(true);
    member->getTransform().setTranslation({0, 0, 20});
    auto collection = std::make_shared<cStateInvariantMeshCollection>();
    collection->addMesh(member);

    auto const root = group({group({translation({10, 0, 0}), cube(1)}), // placed, then undone
                             cube(2), hidden, selector, translation({0, 0, -5}), collection});
    expectBox(computeSceneBounds(root), {-2, -8, -2}, {11, 2, 16});
}
