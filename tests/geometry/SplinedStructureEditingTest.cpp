/*
 * Edits splines inside a cSplinedStructure by splitting, reversing, converting and creating them,
 * and checks that shape and attachments follow. Splitting and reversing change the given spline in
 * place, so the tests save points, positions and tangents beforehand. An attachment stores a
 * parameter on its target spline, which has to be recomputed whenever that target is cut or turned
 * round. Splines are named by a pair of numbers; error messages show the pair as one number,
 * second * 65536 + first, so {3, 1} appears as 65539.
 */
#include "geometry/tubes/cSplinedStructure.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using kwrGeometry::cCylindricalSpline;
using kwrGeometry::cGeometricObjectId;
using kwrGeometry::cSplinedStructure;
using Vec = zopMath::Vector3<float>;

void expectNear(Vec const& expected, Vec const& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Control points 0..count-1 spread 4 apart along x, bending up in y.
std::shared_ptr<cCylindricalSpline> makeSpline(cGeometricObjectId id, int count, float y = 0)
{
    auto spline = std::make_shared<cCylindricalSpline>(id, "member");
    for (int i = 0; i < count; ++i)
        spline->addControlPoint({{float(i) * 4, y + float(i * i) * 0.1f, 0}, 1, {0, 1, 0}});
    return spline;
}

TEST(SplinedStructureEditing, SplitInTheMiddleOfASegment)
{
    cSplinedStructure structure("vessel");
    auto const original = makeSpline({1, 1}, 7);
    structure.addSpline(original);
    structure.addSpline(makeSpline({1, 2}, 4, 30));
    // Spline {1, 2} is attached to {1, 1} at 0.875. With four segments that is 3.5, the middle of
    // the last one, which ends up on the tail after the split.
    structure.attachSpline({1, 1}, 0, {1, 2}, false, 0.875f);
    Vec const q = original->getPositionAt(0.375f);
    Vec const qTangent = kwrGeometry::normalised(original->getTangentAt(0.375f));
    std::vector<Vec> points;
    for (uint32_t i = 0; i < 7; ++i)
        points.push_back(original->getControlPointPosition(i));

    // 0.375 * 4 = 1.5, halfway between control points 2 and 3. The original keeps points 0 to 2,
    // then gets q and an outer point; the tail gets an outer point, q and then the old points from
    // 3 on.
    auto const tail = structure.splitSpline({1, 1}, {1, 3}, 0.375f);
    ASSERT_EQ(5u, original->getControlPointCount());
    ASSERT_EQ(6u, tail->getControlPointCount());
    for (uint32_t i = 0; i < 3; ++i)
        expectNear(points[i], original->getControlPointPosition(i));
    expectNear(q, original->getControlPointPosition(3));
    expectNear(q, tail->getControlPointPosition(1));
    // Old point i sits at i - 1 in the tail, because two new points replace the first three. The
    // last point is left out of the comparison, as it is not on the curve.
    for (uint32_t i = 3; i < 6; ++i)
        expectNear(points[i], tail->getControlPointPosition(i - 1));
    // Each piece has its own range from 0 to 1, so the tangent's length may change; its direction
    // at the cut must not.
    expectNear(qTangent, kwrGeometry::normalised(original->getTangentAt(1)));
    expectNear(qTangent, kwrGeometry::normalised(tail->getTangentAt(0)));
    EXPECT_FALSE(original->areEventsSuppressed());

    zopCore::cArray<cSplinedStructure::sSplineAttachment> const onTail = structure.getAttachmentsTo({1, 3});
    ASSERT_EQ(1u, onTail.count());
    EXPECT_EQ(cGeometricObjectId(1, 2), onTail[0].splineId);
    // The tail has three segments and the attachment is still in the middle of the last one, hence
    // 2.5 / 3.
    EXPECT_NEAR(2.5f / 3, onTail[0].t, 1e-5f);
    cGeometricObjectId head, tailTarget;
    float headT = -1, tailT = -1;
    ASSERT_TRUE(structure.getEndAttachments({1, 3}, head, headT, tailTarget, tailT));
    // The split also joins the pieces: the head of the tail is attached to the end of the
    // original, at t = 1.
    EXPECT_EQ(cGeometricObjectId(1, 1), head);
    EXPECT_EQ(1.0f, headT);
}

TEST(SplinedStructureEditing, SplitAtAnEndOrAControlPoint)
{
    cSplinedStructure structure("vessel");
    auto const original = makeSpline({1, 1}, 7);
    structure.addSpline(original);
    for (float t : {0.0f, 1.0f})
        EXPECT_EQ("Can't split a spline at an end point.", messageOf(
                                                               [&] {
                                                                   // The refusal must come before any change, since the
                                                                   // same spline is split successfully further down.
                                                                   structure.splitSpline({1, 1}, {1, 4}, t);
                                                               }));
    EXPECT_FALSE(original->areEventsSuppressed()) << "a refused split leaves the spline's events on";
    EXPECT_EQ(7u, original->getControlPointCount());

    // Near control point 3 the split snaps to it; an attachment between the
    // control point and t stays within its spline's parameter range.
    structure.addSpline(makeSpline({1, 2}, 4, 30));
    structure.attachSpline({1, 1}, 0, {1, 2}, false, 0.505f);
    // 0.51 * 4 = 2.04 lies just past control point 3 and snaps to it, giving both pieces five
    // points. The attachment at 0.505 is past the real cut but before the requested t. Scaled to
    // the two segments left in the original it would be 2.02 / 2 = 1.01, so it has to be clamped
    // or moved to the tail.
    auto const tail = structure.splitSpline({1, 1}, {1, 3}, 0.51f);
    EXPECT_EQ(5u, original->getControlPointCount());
    EXPECT_EQ(5u, tail->getControlPointCount());
    float const t = structure.getAttachmentList()[0].t;
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
}

TEST(SplinedStructureEditing, ReverseTwiceRestores)
{
    cSplinedStructure structure("vessel");
    auto const spline = makeSpline({2, 1}, 6);
    structure.addSpline(spline);
    structure.addSpline(makeSpline({2, 2}, 4, 30));
    structure.attachSpline({2, 1}, 1, {2, 2}, false, 0.3f);
    std::vector<Vec> points;
    for (uint32_t i = 0; i < 6; ++i)
        points.push_back(spline->getControlPointPosition(i));
    structure.reverseSpline(spline);
    expectNear(points[0], spline->getControlPointPosition(5));
    // Reversal maps a parameter t on the spline to 1 - t, here 0.3 to 0.7, so the attachment stays
    // at the same place in space.
    EXPECT_NEAR(0.7f, structure.getAttachmentList()[0].t, 1e-6f);
    structure.reverseSpline(spline);
    for (uint32_t i = 0; i < 6; ++i)
        expectNear(points[i], spline->getControlPointPosition(i));
    EXPECT_NEAR(0.3f, structure.getAttachmentList()[0].t, 1e-6f);
}

TEST(SplinedStructureEditing, ConvertAndCreate)
{
    cSplinedStructure structure("vessel");
    auto const spline = makeSpline({3, 1}, 5);
    // getControlPoint gives access to the stored record, so the radius can be changed in place.
    for (uint32_t i = 0; i < 5; ++i)
        spline->getControlPoint(i).radius = 2;
    structure.addSpline(spline);
    auto const irregular = structure.convertToIrregularSpline({3, 1});
    // The new spline takes over the identifier of the old one. The local pointer keeps the
    // cylindrical spline alive for the position check below.
    EXPECT_EQ(irregular, structure.getMemberSpline({3, 1}));
    ASSERT_EQ(5u, irregular->getControlPointCount());
    EXPECT_EQ(6u, irregular->getOutlineVertexCount());
    // Six vertices at radius 2, 60 degrees apart, starting on the x axis: 2 * cos 60 = 1 and 2 *
    // sin 60 = 1.7320508.
    std::vector<zopMath::Vector2<float>> const hexagon = {{2, 0},  {1, 1.7320508f},   {-1, 1.7320508f},
                                                          {-2, 0}, {-1, -1.7320508f}, {1, -1.7320508f}};
    for (uint32_t j = 0; j < 6; ++j)
    {
        EXPECT_NEAR(hexagon[j].x, irregular->getOutlineVertex(2, j).x, 1e-5f);
        EXPECT_NEAR(hexagon[j].y, irregular->getOutlineVertex(2, j).y, 1e-5f);
    }
    expectNear(spline->getControlPointPosition(1), irregular->getPositionAt(0));
    // The member is irregular by now, so converting it a second time is refused.
    EXPECT_EQ("Spline 65539 cannot be converted to an irregular spline.",
              messageOf(
                  [&] {
                      structure.convertToIrregularSpline({3, 1});
                  }));
    EXPECT_EQ("Spline 131075 does not exist.", messageOf(
                                                   [&] {
                                                       structure.convertToIrregularSpline({3, 2});
                                                   }));

    // The direction has length 3, but the outer points are 1 away from the centre point (1, 1, 1),
    // at z = 0 and z = 2; the vector's length does not set the spacing.
    auto const created = structure.createCylindricalSpline({3, 4}, {{1, 1, 1}, 0.5f, {0, 1, 0}}, {0, 0, 3});
    ASSERT_EQ(3u, created->getControlPointCount());
    expectNear({1, 1, 0}, created->getControlPointPosition(0));
    expectNear({1, 1, 2}, created->getControlPointPosition(2));
    // Identifiers are unique across both kinds of spline: {3, 4} is held by a cylindrical one and
    // blocks an irregular one.
    EXPECT_EQ("Spline 262147 already a member of structure 'vessel'.",
              messageOf(
                  [&] {
                      structure.createIrregularSpline({3, 4});
                  }));
    EXPECT_EQ(0u, structure.createIrregularSpline({3, 5})->getControlPointCount());
}

} // namespace
