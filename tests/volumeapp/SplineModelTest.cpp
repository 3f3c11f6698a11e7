/*
 * Checks that a spline model builds graphics nodes from its splines and stays in step with them.
 * One helper makes a straight tube of four control points, so node types and bounds are known
 * beforehand. The tests then act on the model or on its spline, through visibility or the change
 * event, and read the model's node back after each step. Refused splines are told apart by the
 * text of the exception.
 */
#include "core/cExceptionBase.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"
#include "graphics/SplineNodes.h"
#include "morphidex/cStructure.h"
#include "volumeapp/cSplineModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopVolumeApp;

namespace
{

using Vec = zopMath::Vector3<float>;

std::shared_ptr<zopMorphidex::cStructure> structure()
{
    return std::make_shared<zopMorphidex::cStructure>(5, "Artery", "A", 0);
}

// A spline whose round tube runs along x from x0 to x0 + 3.
std::shared_ptr<zopSpline::cSpline> roundSpline(float x0)
{
    auto tube = std::make_shared<kwrGeometry::cCylindricalSpline>(kwrGeometry::cGeometricObjectId(5, 1),
                                                                  zopCore::cString("tube"));
    // The points sit one unit apart: x0 = 10 gives x = 10, 11, 12 and 13.
    for (int i = 0; i < 4; ++i)
        tube->addControlPoint({Vec{x0 + float(i), 0, 0}, 1, {0, 1, 0}});
    auto spline = std::make_shared<zopSpline::cSpline>(structure());
    spline->setSplinedObjectQuietly(tube);
    return spline;
}

// Returns the message of the exception the action throws. Without one the result is empty, so a
// comparison with an expected message fails. Exceptions of other types pass through to the test
// framework.
std::string messageOf(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (zopCore::cExceptionBase const& error)
    {
        return error.getMessage().toStdString();
    }
    return {};
}

} // namespace

TEST(SplineModelTest, SingleSplineShowsOneTube)
{
    auto spline = roundSpline(0);
    auto model = cSplineModel::create("Artery", 40, spline);
    ASSERT_EQ(model->getNodes().count(), 1u);
    auto tube = std::dynamic_pointer_cast<zopGraphics::cCylindricalSplineNode>(model->getNode());
    ASSERT_TRUE(tube);
    EXPECT_EQ(tube->getVerticesPerLoop(), 10);
    EXPECT_EQ(tube->getSegmentsPerControlPoint(), 5);
    // The cast gives both sides one pointer type, so this compares identity: creating the model
    // also made it known to the spline.
    EXPECT_EQ(spline->getModel().get(), static_cast<zopSpline::cSplineModelBase*>(model.get()));
    EXPECT_FALSE(model->getBounds().isEmpty());
}

TEST(SplineModelTest, SecondSplineMovesTheTubesIntoACollection)
{
    auto first = roundSpline(0);
    auto model = cSplineModel::create("Vein", 41, first);
    auto firstTube = model->getNode();
    model->addSpline(roundSpline(10));
    auto collection = std::dynamic_pointer_cast<zopGraphics::cStateInvariantMeshCollection>(model->getNode());
    ASSERT_TRUE(collection);
    ASSERT_EQ(model->getNodes().count(), 1u);
    ASSERT_EQ(collection->getMeshes().count(), 2u);
    // The first tube is moved into the collection, not rebuilt, so a node fetched earlier is still
    // the one shown.
    EXPECT_EQ(collection->getMeshes()[0], firstTube);
    EXPECT_GE(model->getBounds().maximum.x, 13.0f);
}

TEST(SplineModelTest, VisibilityReachesTheNodeOnceThroughEitherSide)
{
    auto spline = roundSpline(0);
    auto model = cSplineModel::create("Nerve", 42, spline);
    std::vector<bool> events;
    model->mVisibilityChangedEvent.connect(&events, [&events](cModel&, bool v) { events.push_back(v); });
    model->setVisible(true);
    EXPECT_TRUE(events.empty());
    spline->setVisible(false);
    EXPECT_FALSE(model->isVisible());
    EXPECT_FALSE(model->getNode()->isEnabled());
    model->setVisible(true);
    // One event per real change: false came from the spline's side, true from the model's. An echo
    // between the two sides would add entries.
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

TEST(SplineModelTest, ChangedSplineGetsANewTubeKeepingItsVisibility)
{
    auto spline = roundSpline(0);
    auto model = cSplineModel::create("Nerve", 42, spline);
    model->setVisible(false);
    auto before = model->getNode();
    spline->mSplinedObjectChangedEvent.fire(*spline);
    EXPECT_NE(model->getNode(), before);
    EXPECT_EQ(model->getNodes().count(), 1u);
    EXPECT_FALSE(model->isVisible());
}

TEST(SplineModelTest, RefusesMissingAndUnknownSplines)
{
    EXPECT_EQ(messageOf([] { cSplineModel("x", 1, nullptr); }),
              "Spline model must contain valid spline object.");
    // This spline exists but has no splined object, so the model finds no type to build a node
    // for.
    auto bare = std::make_shared<zopSpline::cSpline>(structure());
    EXPECT_EQ(messageOf([&] { cSplineModel("x", 1, bare); }), "Unhandled spline type.");
}
