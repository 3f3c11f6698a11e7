/*
 * Checks, without drawing anything, what spline nodes report about themselves and what they share
 * with the spline they hold. One table drives four node kinds through the same assertions via
 * their common base class. The other tests follow single settings: some, such as the closure
 * types, are written through into the spline, while material and transform belong to the node.
 * That split decides what a copied node has in common with its source. The last test covers the
 * hash table of vertex weights and needs no spline.
 */
#include "graphics/SplineNodes.h"
#include "geometry/curves/cHermiteSpline.h"
#include "graphics/cVertexWeights.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopGraphics;
using V = zopMath::Vector3<float>;

namespace
{

// Builds a straight tube along X with its points one unit apart, so makeTube(3) has points at x =
// 0, 1 and 2. A call returns a new tube, so nodes share a spline only if they are given the same
// pointer.
std::shared_ptr<kwrGeometry::cCylindricalSpline> makeTube(int controlPoints)
{
    auto tube = std::make_shared<kwrGeometry::cCylindricalSpline>(kwrGeometry::cGeometricObjectId(), "tube");
    for (int i = 0; i < controlPoints; ++i)
        tube->addControlPoint({V{float(i), 0, 0}, 0.5f, V{0, 1, 0}});
    return tube;
}

// Drops the values but keeps the order, so comparing the result with a list also checks the order
// of the properties.
std::vector<std::string> keysOf(cNode::PropertyList const& properties)
{
    std::vector<std::string> keys;
    for (auto const& [key, value] : properties)
        keys.push_back(key.toStdString());
    return keys;
}

// One row of the table: a node held through the base class, and the texts expected from it. The
// keys have to be given in listing order.
struct sNodeCase
{
    std::shared_ptr<cSplineNodeBase> node;
    int type;
    std::string typeName;
    std::string description;
    std::vector<std::string> keys;
};

TEST(SplineNodesTest, EachKindDescribesItsSplineAndSettings)
{
    auto hermite = std::make_shared<zopMath::cHermiteSpline<V>>();
    hermite->addControlPoint(V{0, 0, 0}, V{1, 0, 0});
    hermite->addControlPoint(V{1, 0, 0}, V{1, 0, 0});
    std::vector<sNodeCase> const cases = {
        {std::make_shared<cVertexSpline>(hermite, "v"),
         11,
         "Type:11",
         ">  controlPoints: 2\r\n>  pointsPerSegment: 10\r\n",
         {"controlPoints", "pointsPerSegment"}},
        {std::make_shared<cCylindricalSplineNode>(makeTube(4), "c"),
         8,
         "CylindricalSpline",
         ">  controlPoints: 4\r\n>  segmentsPerControlPoint: 5\r\n>  verticesPerLoop: 10\r\n"
         ">  textureRepeatLength: 1.00\r\n",
         {"controlPoints", "segmentsPerControlPoint", "verticesPerLoop", "textureRepeatLength"}},
        // Without a spline the node reports no control points.
        {std::make_shared<cIrregularCylindricalSplineNode>("i"),
         14,
         "IrregularCylindricalSpline",
         ">  controlPoints: 0\r\n>  segmentsPerControlPoint: 5\r\n>  verticesPerLoop: 5\r\n"
         ">  textureRepeatLength: 1.00\r\n",
         {"controlPoints", "segmentsPerControlPoint", "verticesPerLoop", "textureRepeatLength"}},
        {std::make_shared<cSplinedSurfaceNode>(makeTube(3), "s"),
         2,
         "CatmullRomSurface",
         ">  controlPoints: 3\r\n>  segmentsPerControlPoint: 3\r\n>  verticesPerRingPoint: 2\r\n",
         {"controlPoints", "segmentsPerControlPoint", "verticesPerRingPoint"}},
    };
    for (sNodeCase const& c : cases)
    {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(c.node->getType(), c.type);
        // Type 11 has no name of its own, so the lookup falls back to "Type:" and the number.
        EXPECT_EQ(cNode::getTypeName(c.node->getType()).toStdString(), c.typeName);
        // Lines begin with the first argument but end in \r\n, whatever the second argument is.
        // cVertexWeights, tested below, does use the second one as its line end.
        EXPECT_EQ(c.node->describe(">", "|").toStdString(), c.description);
        // Even with true passed, the list holds only the spline's settings. General entries such
        // as nodeType, which transform nodes do list, would fail this comparison.
        EXPECT_EQ(keysOf(c.node->getProperties(true)), c.keys);
        // A spline node is a mesh node with the base's fresh state.
        EXPECT_EQ(c.node->getNormalMode(), 0);
        EXPECT_FALSE(c.node->getColorTexture());
        EXPECT_FALSE(c.node->getMaterial().isEnabled());
        EXPECT_FALSE(c.node->getTransform().isEnabled());
        EXPECT_EQ(c.node->getTextureRepeatLength(), 1.0f);
    }
}

TEST(SplineNodesTest, TheRepeatLengthIsListedWithTwoDecimals)
{
    cCylindricalSplineNode node(makeTube(4), "tube");
    auto texture = std::make_shared<cTexture>("skin");
    node.setTextureAndRepeatLength(texture, 1.5f);
    EXPECT_EQ(node.getColorTexture(), texture);
    // The texture must also be found by a search for its node type, and as the same object the
    // getter returns.
    EXPECT_EQ(node.findNode(kTextureNode, false), texture);
    cNode::PropertyList const properties = node.getProperties(false);
    // This has to be an ASSERT, since the next line reads index 3 and would run past the end of a
    // shorter list.
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_EQ(properties[3].second.toStdString(), "1.50");
}

// Closure types live in the spline and not in the node. A setter therefore has an effect only when
// the node holds a spline that has closures; otherwise the call is ignored and the getter answers
// 0.
TEST(SplineNodesTest, ClosureTypesReachOnlyTubeSplines)
{
    auto tube = makeTube(4);
    cCylindricalSplineNode tubeNode(tube, "tube");
    tubeNode.setHeadClosureType(1);
    tubeNode.setTailClosureType(1);
    // Reads the tube directly to show that the node passed the integer 1 on as ClosureType::Flat.
    EXPECT_EQ(tube->getHeadClosureType(), kwrGeometry::ClosureType::Flat);
    EXPECT_EQ(tubeNode.getTailClosureType(), 1);

    auto line = std::make_shared<zopMath::cHermiteSpline<V>>();
    cVertexSpline lineNode(line, "line");
    lineNode.setHeadClosureType(1);
    EXPECT_EQ(lineNode.getHeadClosureType(), 0);
    EXPECT_EQ(lineNode.getTailClosureType(), 0);

    // With no spline at all, the setter must neither fail nor remember the value for later.
    cCylindricalSplineNode empty("empty");
    empty.setHeadClosureType(1);
    EXPECT_EQ(empty.getHeadClosureType(), 0);
}

TEST(SplineNodesTest, ACopySharesTheSplineButOwnsItsAppearance)
{
    cCylindricalSplineNode original(makeTube(4), "tube");
    original.setVerticesPerLoop(16);
    original.getMaterial().setEnabled(true);
    cCylindricalSplineNode copy(original);
    EXPECT_EQ(copy.getSpline(), original.getSpline());
    EXPECT_EQ(copy.getVerticesPerLoop(), 16);
    EXPECT_TRUE(copy.getMaterial().isEnabled());

    // Changes one setting the copy took over and one it left alone; neither may reach the
    // original.
    copy.getMaterial().setEnabled(false);
    copy.setTransformEnabled(true);
    EXPECT_TRUE(original.getMaterial().isEnabled());
    EXPECT_FALSE(original.getTransform().isEnabled());

    // Assignment carries over the values of both settings, yet the two nodes must still hold
    // separate material objects, which the address comparison checks.
    original = copy;
    EXPECT_FALSE(original.getMaterial().isEnabled());
    EXPECT_TRUE(original.getTransform().isEnabled());
    EXPECT_NE(&original.getMaterial(), &copy.getMaterial());
}

TEST(VertexWeightsTest, CountsItsWeights)
{
    cVertexWeights weights("w");
    EXPECT_EQ(weights.getType(), kVertexWeightsNode);
    EXPECT_EQ(cNode::getTypeName(weights.getType()).toStdString(), "VertexWeights");
    EXPECT_EQ(weights.getWeights().getBinCount(), 4096u);
    weights.getWeights().insert(3, 0.5f);
    weights.getWeights().insert(4099, 0.25f); // the same bin as 3
    // With 4096 bins, key 4099 falls into bin 4099 - 4096 = 3. The lookup must compare the whole
    // key, or it could return the 0.5 stored under 3.
    EXPECT_EQ(weights.getWeights()[4099], 0.25f);
    EXPECT_EQ(weights.describe(">", "|").toStdString(), ">  values: 2|");

    auto const brief = weights.getProperties(false);
    auto const detailed = weights.getProperties(true);
    // Detail adds exactly one entry, at the end of the list. The count is 2 because keys that
    // share a bin remain separate entries.
    ASSERT_EQ(detailed.size(), brief.size() + 1);
    EXPECT_EQ(detailed.back().first.toStdString(), "values");
    EXPECT_EQ(detailed.back().second.toStdString(), "2");
}

} // namespace
