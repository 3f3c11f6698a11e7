/*
 * Checks uniform Catmull-Rom splines over float vectors: evaluation, derivatives, few-point cases,
 * closed loops, list events and arc length. An open spline of n points, with n at least 4, has n -
 * 3 segments that share the global parameter range 0 to 1 evenly; its first and last points shape
 * the ends without lying on the curve's path by definition. The tests build splines with
 * makeSpline, compare vectors with expectNear, and read failure texts through messageOf. Where
 * events matter, an sRecorder is connected after the spline is filled, so the setup leaves no
 * firings in its list.
 */
#include "core/cExceptionBase.h"
#include "geometry/curves/cCatmullRomSpline.h"
#include "math/Vector3.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using zopMath::cCatmullRomSpline;
using zopMath::cUniformSplineBase;
using Vec = zopMath::Vector3<float>;

// The tolerance applies to each component separately, not to the distance between the two vectors.
void expectNear(Vec const& expected, Vec const& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

cCatmullRomSpline<Vec> makeSpline(std::vector<Vec> const& points)
{
    cCatmullRomSpline<Vec> spline;
    for (Vec const& p : points)
        spline.addControlPoint(p);
    return spline;
}

// One recorded firing of a list event.
using tFiring = std::tuple<char, int, uint64_t>;

// Keeps will-change ('w') and changed ('c') firings in one list, so a comparison checks their
// relative order as well as their contents.
struct sRecorder
{
    std::vector<tFiring> mFirings;

    void listen(cUniformSplineBase& spline)
    {
        // The handlers capture this, so the recorder must stay at the same address for as long as
        // the spline can fire.
        spline.controlPointsWillChange.connect(
            this, [this](cUniformSplineBase&, zopCore::ListChangeType c, uint64_t i)
            { mFirings.emplace_back('w', int(c), i); });
        spline.controlPointsChanged.connect(this,
                                            [this](cUniformSplineBase&, zopCore::ListChangeType c, uint64_t i)
                                            { mFirings.emplace_back('c', int(c), i); });
    }
};

TEST(SplineCurve, OneSegmentPassesItsInnerPointsWithCatmullRomBlend)
{
    Vec const p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 1, 1}, p3{4, 5, -2};
    auto spline = makeSpline({p0, p1, p2, p3});
    EXPECT_EQ(1u, spline.getSegmentCount());
    expectNear(p1, spline.getValue(0));
    expectNear(p2, spline.getValue(1));
    // At the middle of a segment the blend weights are -1/16, 9/16, 9/16 and -1/16, which sum to
    // 1.
    expectNear((p0 * -1 + p1 * 9 + p2 * 9 + p3 * -1) / 16, spline.getValue(0.5f));
    // Tangents at the ends: half the chord of the neighbours.
    expectNear((p2 - p0) * 0.5f, spline.getDerivative(0));
    expectNear((p3 - p1) * 0.5f, spline.getDerivative(1));
}

TEST(SplineCurve, DerivativesAreWithRespectToTheGlobalParameter)
{
    // The Catmull-Rom blend reproduces a parabola x = s², y = s sampled at
    // s = -1..4. The curve runs from s = 0 to s = 3 over three segments, so
    // t = s / 3: x = 9t², x' = 18t, x'' = 18 and y = 3t.
    std::vector<Vec> points;
    // The inclusive bounds give six points and so three segments; s = -1 and s = 4 are the outer
    // points that only shape the ends.
    for (int s = -1; s <= 4; ++s)
        points.push_back({float(s * s), float(s), 0});
    auto spline = makeSpline(points);
    ASSERT_EQ(3u, spline.getSegmentCount());
    for (float t : {0.1f, 0.5f, 0.8f})
    {
        expectNear({9 * t * t, 3 * t, 0}, spline.getValue(t), 1e-4f);
        expectNear({18 * t, 3, 0}, spline.getDerivative(t), 1e-4f);
        // The second derivative carries the segment count squared, here 9, which also scales up
        // rounding errors; the tolerance is wider to match.
        expectNear({18, 0, 0}, spline.getSecondDerivative(t), 1e-3f);
    }
}

TEST(SplineCurve, FindSegmentClampsAndSnaps)
{
    struct sCase
    {
        float t;
        uint32_t segment;
        float local;
    };
    // With two segments, t is scaled by 2: 0.25 becomes 0.5 in segment 0, and 0.5 starts segment
    // 1. A t above 1 gives the end of segment 1, not a segment 2. For 0.49999997 the segment must
    // stay 0 with a local value of 1, to within the few float steps that EXPECT_FLOAT_EQ allows.
    for (sCase const c : {sCase{0.5f, 1, 0}, sCase{-0.2f, 0, 0}, sCase{1.7f, 1, 1}, sCase{0.49999997f, 0, 1},
                          sCase{0.25f, 0, 0.5f}})
    {
        // Neither start value is an expected result, so an output that findSegment left unwritten
        // would show up.
        uint32_t segment = 99;
        float local = -1;
        cUniformSplineBase::findSegment(2, c.t, segment, local);
        EXPECT_EQ(c.segment, segment) << c.t;
        EXPECT_FLOAT_EQ(c.local, local) << c.t;
    }
}

TEST(SplineCurve, FewPointsFollowTheSpecialCases)
{
    Vec const p0{0, 0, 0}, p1{2, 0, 0}, p2{2, 4, 0};
    // Three points make no segment: the value stays at the middle point for any tested t, while
    // the derivative is still half the outer chord, here (1, 2, 0).
    auto three = makeSpline({p0, p1, p2});
    EXPECT_EQ(0u, three.getSegmentCount());
    for (float t : {0.0f, 0.3f, 1.0f})
        expectNear(p1, three.getValue(t));
    expectNear((p2 - p0) * 0.5f, three.getDerivative(0.7f));

    auto two = makeSpline({p0, p1});
    // Two points raise an error for the value but still give a derivative, the plain difference of
    // the points. An empty spline, in contrast, returns the zero vector as its value.
    EXPECT_EQ("Not enough control points to compute value.", messageOf([&] { two.getValue(0.5f); }));
    expectNear(p1 - p0, two.getDerivative(0.5f));
    expectNear({}, two.getSecondDerivative(0.5f));
    EXPECT_EQ(-1, two.getFirstCurvePointIndex());
    expectNear({}, makeSpline({}).getValue(0.5f));
}

TEST(SplineCurve, ClosedSplineWrapsRound)
{
    Vec const p0{1, 0, 0}, p1{0, 1, 0}, p2{-1, 0, 0}, p3{0, -1, 0};
    auto loop = makeSpline({p0, p1, p2, p3});
    // Closing makes the outer points part of the curve: four points give four segments instead of
    // one, and segment i starts at point i rather than at point i + 1.
    loop.setClosed(true);
    EXPECT_EQ(4u, loop.getSegmentCount());
    expectNear(p0, loop.getValue(0));
    expectNear(p1, loop.getValue(0.25f));
    // Powers of ten show which point met which weight. Segment 0 must take p3, p0, p1, p2 and give
    // (-990, 99, 0); any other order gives a different sum.
    float const weights[4] = {1, 10, 100, 1000};
    expectNear(p3 + p0 * 10 + p1 * 100 + p2 * 1000, loop.computeSegmentValue(0, weights));
    expectNear(p2 + p3 * 10 + p0 * 100 + p1 * 1000, loop.computeSegmentValue(3, weights));
}

TEST(SplineCurve, ListOperationsFireTheirEvents)
{
    auto spline = makeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    sRecorder recorder;
    recorder.listen(spline);
    constexpr uint64_t kAll = std::numeric_limits<uint64_t>::max();

    spline.addControlPoint({3, 0, 0});
    spline.insertControlPoint(1, {0.5f, 0, 0});
    spline.setControlPoint(2, {1, 1, 0});
    spline.removeControlPoint(0);
    // Each row holds the phase, the change type as a number and the index. Adding and inserting
    // report 0, removing 1 and setting 2; the appended point reports index 3, the place it takes
    // after the three existing ones.
    EXPECT_EQ(std::vector<tFiring>({{'w', 0, 3},
                                    {'c', 0, 3},
                                    {'w', 0, 1},
                                    {'c', 0, 1},
                                    {'w', 2, 2},
                                    {'c', 2, 2},
                                    {'w', 1, 0},
                                    {'c', 1, 0}}),
              recorder.mFirings);

    // A failing operation fires its will-change event only.
    recorder.mFirings.clear();
    EXPECT_EQ("Index outside of array bounds", messageOf([&] { spline.setControlPoint(9, {}); }));
    EXPECT_EQ("Index outside of array bounds", messageOf([&] { spline.insertControlPoint(9, {}); }));
    EXPECT_EQ(std::vector<tFiring>({{'w', 2, 9}, {'w', 0, 9}}), recorder.mFirings);
    // Three points plus one added and one inserted, less one removed, make 4; the two failing
    // calls changed nothing.
    EXPECT_EQ(4u, spline.getControlPointCount());

    // Suppressed events stay silent until the flag is cleared.
    recorder.mFirings.clear();
    spline.setEventsSuppressed(true);
    spline.addControlPoint({});
    // Clearing the flag must not replay the firings missed meanwhile, so the list is checked after
    // this call.
    spline.setEventsSuppressed(false);
    EXPECT_TRUE(recorder.mFirings.empty());

    spline.removeAllControlPoints();
    // The second call finds nothing left to remove and still fires. Neither call sends a
    // will-change event, and the index is the largest uint64_t instead of a position.
    spline.removeAllControlPoints();
    EXPECT_EQ(std::vector<tFiring>({{'c', 1, kAll}, {'c', 1, kAll}}), recorder.mFirings);
}

TEST(SplineCurve, CatmullRomRemovalKeepsThreePoints)
{
    auto spline = makeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    spline.removeControlPoint(3);
    EXPECT_EQ(3u, spline.getControlPointCount());
    sRecorder recorder;
    recorder.listen(spline);
    // The minimum is checked before the will-change event, so a refused removal is silent, unlike
    // the out-of-range calls in ListOperationsFireTheirEvents.
    EXPECT_EQ("Spline must contain at least 3 control points.",
              messageOf([&] { spline.removeControlPoint(0); }));
    EXPECT_TRUE(recorder.mFirings.empty());
    EXPECT_EQ(3u, spline.getControlPointCount());
}

TEST(SplineCurve, ArcLength)
{
    // The curve runs from x = 0 to x = 1 at constant speed, so the length between two parameters
    // equals their difference.
    auto straight = makeSpline({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    EXPECT_NEAR(1.0f, straight.computeArcLength(0, 1, 1e-4f), 1e-5f);
    EXPECT_NEAR(0.5f, straight.computeArcLength(0.25f, 0.75f, 1e-4f), 1e-5f);

    // A curve that does not move has length 0 (no NaN, no endless refinement).
    auto still = makeSpline({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(0.0f, still.computeArcLength(0, 1, 1e-4f));

    // A bent curve agrees with the length of a fine polyline along it.
    std::vector<Vec> arc;
    for (int i = -1; i <= 4; ++i)
    {
        float const a = float(i) * 3.14159265f / 6;
        // The points are 30 degrees apart on a unit circle while z grows with i squared, so both
        // speed and direction vary along the curve.
        arc.push_back({std::cos(a), std::sin(a), float(i * i) * 0.1f});
    }
    auto const bent = makeSpline(arc);
    float polyline = 0;
    constexpr int kSteps = 2000;
    for (int k = 0; k < kSteps; ++k)
        polyline += (bent.getValue(float(k + 1) / kSteps) - bent.getValue(float(k) / kSteps)).length();
    // The allowed difference is relative to the length and much wider than the tolerance passed
    // in, since the chords and their float sum have errors of their own.
    EXPECT_NEAR(polyline, bent.computeArcLength(0, 1, 1e-6f), 1e-4f * polyline);
}

TEST(SplineCurve, ControlPointParameters)
{
    auto spline = makeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}});
    // Points 1 to 4 lie on the curve, so point i has the parameter (i - 1) / 3, and segment 2
    // starts at 2/3.
    EXPECT_EQ(3u, spline.getSegmentCount());
    EXPECT_FLOAT_EQ(0, spline.getControlPointParameter(1));
    EXPECT_FLOAT_EQ(1, spline.getControlPointParameter(4));
    EXPECT_FLOAT_EQ(2.0f / 3, spline.getSegmentParameter(2));
    EXPECT_EQ(4, spline.getLastCurvePointIndex());
}

} // namespace
