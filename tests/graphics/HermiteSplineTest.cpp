/*
 * Checks a Hermite spline over 3D float vectors: evaluation, derivatives, arc length, errors and
 * change events. One parameter from 0 to 1 runs over the whole curve, divided evenly among the
 * segments between neighbouring control points. Expected values come from the control points
 * themselves, from numeric approximations of the same curve, or from a log of the events fired.
 * Failing calls are compared by the message of the exception they throw.
 */
#include "core/cExceptionBase.h"
#include "geometry/curves/cHermiteSpline.h"
#include "math/Vector3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using V = zopMath::Vector3<float>;
using Spline = zopMath::cHermiteSpline<V>;

namespace
{

void expectNear(V const& actual, V const& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns an empty string if the call throws nothing, so a match with a real message also proves
// the throw. Exceptions of other types pass through and fail the test.
std::string messageOf(auto&& call)
{
    try
    {
        call();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        return e.getMessage().toStdString();
    }
    return "";
}

TEST(HermiteSplineTest, ASingleControlPointIsTheWholeCurve)
{
    Spline spline;
    spline.addControlPoint(V{1, 2, 3}, V{5, 0, 0});
    EXPECT_EQ(spline.getSegmentCount(), 0u);
    for (float s : {-1.0f, 0.0f, 0.4f, 1.0f, 3.0f})
    {
        expectNear(spline.getValue(s), V{1, 2, 3});
        // With no segment the curve stands still, so the derivative is zero despite the tangent of
        // length 5.
        expectNear(spline.getDerivative(s), V{});
        expectNear(spline.getSecondDerivative(s), V{});
    }
}

TEST(HermiteSplineTest, AStraightSegmentRunsAtUnitSpeed)
{
    Spline spline;
    spline.addControlPoint(V{0, 0, 0}, V{1, 0, 0});
    spline.addControlPoint(V{1, 0, 0}, V{1, 0, 0});
    // With end points 0 and 1 and both tangents 1, the Hermite terms add up to (3t^2 - 2t^3) +
    // (t^3 - 2t^2 + t) + (t^3 - t^2) = t, hence the constant speed and the length of 1.
    expectNear(spline.getValue(0.5f), V{0.5f, 0, 0});
    for (float s : {0.0f, 0.25f, 0.7f, 1.0f})
        expectNear(spline.getDerivative(s), V{1, 0, 0});
    EXPECT_NEAR(spline.computeArcLength(0, 1, 1e-6f), 1.0f, 1e-5f);
}

TEST(HermiteSplineTest, ParametersMapOntoSegmentsAndClampAtTheEnds)
{
    Spline spline;
    spline.addControlPoint(V{0, 0, 0}, V{1, 1, 0});
    spline.addControlPoint(V{1, 0, 0}, V{0, 1, 0});
    spline.addControlPoint(V{2, 3, 1}, V{1, 0, 2});
    EXPECT_EQ(spline.getValue(0.5f), (V{1, 0, 0})); // segment 1 at t = 0
    // No segment starts at the last point, yet parameter 1 still gives it; 1.5 is clamped to it as
    // -0.5 is to the first.
    EXPECT_EQ(spline.getValue(1.0f), (V{2, 3, 1}));
    EXPECT_EQ(spline.getValue(1.5f), (V{2, 3, 1}));
    EXPECT_EQ(spline.getValue(-0.5f), (V{0, 0, 0}));
    // Each segment leaves its start point along its tangent, scaled by the
    // two segments per unit parameter.
    expectNear(spline.getDerivative(0.5f), V{0, 2, 0});
    expectNear(spline.getDerivative(1.0f), V{2, 0, 4});
}

TEST(HermiteSplineTest, TheSecondDerivativeIsTheDerivativeOfTheFirstOnOneSegment)
{
    Spline spline;
    spline.addControlPoint(V{0, 0, 0}, V{0, 3, 1});
    spline.addControlPoint(V{2, 1, 0}, V{1, -2, 0});
    float const h = 1e-3f;
    for (float s : {0.2f, 0.5f, 0.8f})
    {
        // On one cubic the first derivative is quadratic, so this central difference is exact
        // apart from rounding. Dividing by 2 * h = 0.002 magnifies float rounding, which the wide
        // tolerance allows for. A joint between segments could add a jump, so the spline has only
        // one.
        V const numeric = (spline.getDerivative(s + h) - spline.getDerivative(s - h)) / (2 * h);
        expectNear(spline.getSecondDerivative(s), numeric, 2e-2f);
    }
}

TEST(HermiteSplineTest, ArcLengthMatchesAFinePolyline)
{
    Spline spline;
    spline.addControlPoint(V{0, 0, 0}, V{2, 0, 0});
    spline.addControlPoint(V{1, 1, 0}, V{0, 2, 1});
    spline.addControlPoint(V{0, 2, 2}, V{-2, 0, 0});
    // A double, because adding 20000 short float lengths in single precision would build up
    // rounding error.
    double polyline = 0;
    int const steps = 20000;
    V previous = spline.getValue(0);
    for (int i = 1; i <= steps; ++i)
    {
        V const next = spline.getValue(float(i) / steps);
        polyline += (next - previous).length();
        previous = next;
    }
    EXPECT_NEAR(spline.computeArcLength(0, 1, 1e-6f), polyline, 1e-3 * polyline);
    // The split at 0.5 falls on the joint of the two segments, so each part is one whole segment
    // and the parts must add up to the full length.
    EXPECT_NEAR(spline.computeArcLength(0, 0.5f, 1e-6f) + spline.computeArcLength(0.5f, 1, 1e-6f),
                spline.computeArcLength(0, 1, 1e-6f), 1e-4);
}

TEST(HermiteSplineTest, SegmentsWithoutTangentsOrPointsFailToEvaluate)
{
    Spline spline;
    EXPECT_EQ(messageOf([&] { spline.getValue(0.5f); }), "Index outside of array bounds");
    spline.addControlPoint(V{0, 0, 0}, V{1, 0, 0});
    // A point without a tangent is accepted here; the failure comes only when a segment that needs
    // the tangent is evaluated.
    spline.addControlPoint(V{1, 0, 0}); // no tangent
    EXPECT_EQ(messageOf([&] { spline.getValue(0.5f); }), "Index outside of array bounds");
    EXPECT_EQ(messageOf([&] { spline.insertControlPoint(5, V{}, V{}); }), "Index outside of array bounds");
}

TEST(HermiteSplineTest, ListChangesKeepTangentsWithTheirPointsAndFireTheirEvents)
{
    Spline spline;
    std::vector<std::string> events;
    // Makes a handler that writes "when change index" into the log, with the largest 64-bit index
    // written as "all".
    auto const log = [&events](char const* when)
    {
        return [&events, when](zopMath::cUniformSplineBase&, zopCore::ListChangeType change, uint64_t index)
        {
            events.push_back(std::string(when) + " " + std::to_string(int(change)) + " " +
                             (index == std::numeric_limits<uint64_t>::max() ? "all" : std::to_string(index)));
        };
    };
    spline.controlPointsWillChange.connect(&events, log("will"));
    spline.controlPointsChanged.connect(&events, log("did"));

    spline.addControlPoint(V{0, 0, 0}, V{2, 0, 0});
    spline.addControlPoint(V{2, 0, 0}, V{2, 0, 0});
    spline.insertControlPoint(1, V{1, 5, 0}, V{0, 0, 7});
    spline.removeControlPoint(1);
    // The inserted point's tangent left with it: the straight line is back.
    expectNear(spline.getValue(0.5f), V{1, 0, 0});
    // Were the tangent {0, 0, 7} still paired with the last point, z here would be -0.25 * 7 =
    // -1.75 instead of 0.
    expectNear(spline.getDerivative(0.5f), V{2, 0, 0});
    spline.removeAllControlPoints();
    EXPECT_TRUE(spline.getTangents().isEmpty());
    EXPECT_TRUE(spline.isEmpty());

    // Adding and inserting report change 0 and removing one point reports change 1, as a will and
    // did pair at its index. removeAllControlPoints fires only the did, for the whole list.
    std::vector<std::string> const expected = {"will 0 0", "did 0 0",  "will 0 1", "did 0 1",  "will 0 1",
                                               "did 0 1",  "will 1 1", "did 1 1",  "did 1 all"};
    EXPECT_EQ(events, expected);

    events.clear();
    spline.setEventsSuppressed(true);
    spline.addControlPoint(V{}, V{});
    EXPECT_TRUE(events.empty());
}

} // namespace
