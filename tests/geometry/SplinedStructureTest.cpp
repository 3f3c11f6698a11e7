/*
 * Checks that splines joined in a structure stay joined when a member is attached, edited,
 * renumbered or removed. Helpers build short splines whose points are easy to work out by hand, a
 * recorder collects the structure's events, and the tests compare parameters, positions and error
 * texts with worked values. The structure reacts to edits made directly on a spline it holds, so
 * the tests keep the shared pointer, change the spline and read the result back through the
 * structure. Splines are added before they are attached, and the recorder connects after the setup
 * so that it sees only the steps under test.
 */
#include "geometry/tubes/cCylindricalSpline.h"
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
using tAttachment = cSplinedStructure::sSplineAttachment;

void expectNear(Vec const& expected, Vec const& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Only the id and the positions vary; the name and the other two values of a control point are the
// same for every spline, so a difference in a result comes from the geometry.
std::shared_ptr<cCylindricalSpline> makeSpline(cGeometricObjectId id, std::vector<Vec> const& points)
{
    auto spline = std::make_shared<cCylindricalSpline>(id, "member");
    for (Vec const& p : points)
        spline->addControlPoint({p, 1, {0, 1, 0}});
    return spline;
}

// A straight spline along x with control points at x = -1, 0, 1, ...
std::shared_ptr<cCylindricalSpline> straight(cGeometricObjectId id, int count, float y = 0)
{
    std::vector<Vec> points;
    // The first and last points only shape the ends, so count points give count - 3 segments: 4
    // points make one segment from x = 0 to 1, and 7 points make four from x = 0 to 4.
    for (int i = 0; i < count; ++i)
        points.push_back({float(i - 1), y, 0});
    return makeSpline(id, points);
}

// Records the event kinds in the order they arrive, with the new t for parameter changes.
// Attachments made before it is built leave no trace in it.
struct sEvents
{
    std::vector<std::pair<int, float>> mParameters;
    std::vector<int> mAttachments;

    explicit sEvents(cSplinedStructure& structure)
    {
        // Both handlers capture this, so a recorder must stay where it was built; after a copy or
        // a move the events would still write to the first object.
        structure.mAttachmentParameterChangedEvent.connect(this, [this](tAttachment const& a, int kind)
                                                           { mParameters.emplace_back(kind, a.t); });
        structure.mAttachmentListChangedEvent.connect(this, [this](tAttachment const&, int kind)
                                                      { mAttachments.push_back(kind); });
    }
};

TEST(SplinedStructure, AttachingAtAnEndJoinsTheGeometry)
{
    cSplinedStructure structure("vessel");
    // Five points give two segments, so t = 1 is control point 3 at (4, 3, 0) and not the last
    // point (5, 5, 0).
    auto const trunk = makeSpline({7, 1}, {{-1, 0, 0}, {0, 0, 0}, {2, 1, 0}, {4, 3, 0}, {5, 5, 0}});
    auto const branch = straight({7, 2}, 4, 10);
    structure.addSpline(trunk);
    structure.addSpline(branch);
    sEvents events(structure);

    // The 0 picks the branch's head. The branch starts at y = 10, so the position check below
    // passes only if attaching moves it onto the trunk.
    structure.attachSpline({7, 1}, 0, {7, 2}, true, 1);
    expectNear({4, 3, 0}, branch->getControlPointPosition(1));
    // The two tangents may differ in length, so only their directions are compared.
    expectNear(kwrGeometry::normalised(trunk->getTangentAt(1)),
               kwrGeometry::normalised(branch->getTangentAt(0)));
    EXPECT_EQ(std::vector<int>({0}), events.mAttachments);
    EXPECT_FALSE(structure.hasReversedEndAttachment(*branch));
    // With four points the branch's head is control point 1 and its tail control point 2, and the
    // tail is still free here.
    EXPECT_TRUE(structure.isAttachedAtControlPoint({7, 2}, 1));
    EXPECT_FALSE(structure.isAttachedAtControlPoint({7, 2}, 2));

    // These messages print the id as one number, the second part times 65536 plus the first: (7,
    // 2) gives 2 * 65536 + 7 = 131079. An end takes one attachment, so a second one for the head
    // is refused even at another t.
    EXPECT_EQ("Spline 131079 already attatched to spline 65543 in structure 'vessel'.",
              messageOf(
                  [&] {
                      structure.attachSpline({7, 1}, 0, {7, 2}, false, 0.5f);
                  }));
    structure.attachSpline({7, 1}, 1, {7, 2}, false, 0.5f);
    EXPECT_EQ("Unable to attach to spline (7:9).",
              messageOf(
                  [&] {
                      structure.attachSpline({7, 1}, 0, {7, 9}, false, 0.5f);
                  }));
    // Membership goes by id: this is a new spline object, but its id is taken.
    EXPECT_EQ("Spline 65543 already a member of structure 'vessel'.",
              messageOf(
                  [&] {
                      structure.addSpline(straight({7, 1}, 4));
                  }));
    EXPECT_EQ("Unknown spline (7:8).", messageOf([&] { structure.getSpline({7, 8}, true); }));

    cGeometricObjectId head, tail;
    float headT = -1, tailT = -1;
    ASSERT_TRUE(structure.getEndAttachments({7, 2}, head, headT, tail, tailT));
    EXPECT_EQ(cGeometricObjectId(7, 1), head);
    EXPECT_FLOAT_EQ(0.5f, tailT);
    // The trunk is only a target and has no attached end of its own, so the call returns false.
    EXPECT_FALSE(structure.getEndAttachments({7, 1}, head, headT, tail, tailT));
}

TEST(SplinedStructure, RemovingASplineDropsItsAttachments)
{
    cSplinedStructure structure("vessel");
    structure.addSpline(straight({1, 1}, 5));
    structure.addSpline(straight({1, 2}, 4, 1));
    structure.addSpline(straight({1, 3}, 4, 2));
    structure.attachSpline({1, 1}, 0, {1, 2}, false, 0.5f);
    // This makes a chain in which the middle spline is both attached to the first and the target
    // of the third, so removing it has to clean up in both directions.
    structure.attachSpline({1, 2}, 1, {1, 3}, false, 0.25f);
    sEvents events(structure);
    structure.removeSpline({1, 2});
    // Two attachments disappear, but the list event comes only once, with kind 1.
    EXPECT_EQ(std::vector<int>({1}), events.mAttachments);
    EXPECT_TRUE(structure.getAttachmentList().isEmpty());
    EXPECT_EQ(2u, structure.getSplines().count());
    EXPECT_EQ("Spline 131073 not member of structure 'vessel'.", messageOf(
                                                                     [&] {
                                                                         structure.removeSpline({1, 2});
                                                                     }));
}

TEST(SplinedStructure, InsertionAndRemovalRemapParameters)
{
    cSplinedStructure structure("vessel");
    auto const target = straight({2, 1}, 7);
    ASSERT_EQ(4u, target->getSegmentCount());
    structure.addSpline(target);
    structure.addSpline(straight({2, 2}, 4, 5));
    structure.addSpline(straight({2, 3}, 4, 6));
    structure.attachSpline({2, 1}, 0, {2, 2}, false, 0.125f);
    structure.attachSpline({2, 1}, 0, {2, 3}, false, 0.375f);
    sEvents events(structure);

    target->insertControlPoint(3, {{1.5f, 0, 0}, 1, {0, 1, 0}});
    zopCore::cArray<tAttachment> const after = structure.getAttachmentsTo({2, 1});
    // t = 0.125 of four segments is 0.5 segments in, before the inserted point. It stays there,
    // and over five segments that is 0.5 / 5 = 0.1.
    EXPECT_FLOAT_EQ(0.1f, after[0].t);
    // Old segment 1 was shared between the new segments 1 and 2 by arc length:
    // its middle is the new control point, the start of new segment 2.
    EXPECT_NEAR(0.4f, after[1].t, 1e-3f);
    expectNear(target->getPositionAt(0.1f), structure.getMemberSpline({2, 2})->getControlPointPosition(1));

    // Removing it again gives the old parameters back.
    target->removeControlPoint(3);
    zopCore::cArray<tAttachment> const back = structure.getAttachmentsTo({2, 1});
    EXPECT_NEAR(0.125f, back[0].t, 1e-5f);
    EXPECT_NEAR(0.375f, back[1].t, 1e-3f);
    // Two attachments were remapped by each of the two edits, which gives four parameter events.
    EXPECT_EQ(4u, events.mParameters.size());
}

TEST(SplinedStructure, RemovalMergesSegmentsByArcLength)
{
    cSplinedStructure structure("vessel");
    // Segments 0..3 along x; segment 1 runs 1 to 2 and segment 2 runs 2 to 5.
    auto const target =
        makeSpline({3, 1}, {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}, {8, 0, 0}, {9, 0, 0}});
    structure.addSpline(target);
    structure.addSpline(straight({3, 2}, 4, 5));
    structure.addSpline(straight({3, 3}, 4, 6));
    structure.attachSpline({3, 1}, 0, {3, 2}, false, 0.375f);
    structure.attachSpline({3, 1}, 0, {3, 3}, false, 0.625f);
    // The lengths of segments 1 and 2 have to be taken before the removal, which replaces both by
    // one segment.
    float const lb = target->computeArcLength(0.25f, 0.5f, 0.001f);
    float const la = target->computeArcLength(0.5f, 0.75f, 0.001f);
    target->removeControlPoint(3);
    zopCore::cArray<tAttachment> const after = structure.getAttachmentsTo({3, 1});
    // The joint was halfway along old segment 1 and is now 0.5 * lb into the merged segment 1 of
    // three. With lengths 1 and 3 that would be (0.125 + 1) / 3 = 0.375.
    EXPECT_NEAR((0.5f * lb / (lb + la) + 1) / 3, after[0].t, 1e-5f);
    // This joint has all of old segment 1 behind it and half of segment 2; with lengths 1 and 3
    // that would be (0.625 + 1) / 3, about 0.542.
    EXPECT_NEAR(((0.5f * la + lb) / (lb + la) + 1) / 3, after[1].t, 1e-5f);
}

TEST(SplinedStructure, EditsKeepJointsAndEndTangents)
{
    cSplinedStructure structure("vessel");
    auto const target = straight({4, 1}, 9);
    ASSERT_EQ(6u, target->getSegmentCount());
    structure.addSpline(target);
    std::vector<float> const parameters = {0.05f, 0.3f, 0.45f, 0.95f};
    for (uint16_t i = 0; i < parameters.size(); ++i)
    {
        structure.addSpline(straight({4, uint16_t(2 + i)}, 4, float(3 + i)));
        structure.attachSpline({4, 1}, 0, {4, uint16_t(2 + i)}, true, parameters[i]);
    }
    std::vector<Vec> before;
    for (uint16_t i = 0; i < parameters.size(); ++i)
        before.push_back(structure.getMemberSpline({4, uint16_t(2 + i)})->getControlPointPosition(1));

    // Control point 5 shapes segments 2 to 5: t = 0.45 (segment 2) and 0.95
    // (segment 5) follow it, t = 0.05 and 0.3 (segments 0 and 1) do not.
    Vec const tangentAtHead = target->getTangentAt(0);
    target->setControlPointPosition(5, {3, 2, 0});
    for (uint16_t i = 0; i < parameters.size(); ++i)
    {
        Vec const end = structure.getMemberSpline({4, uint16_t(2 + i)})->getControlPointPosition(1);
        if (i < 2)
            expectNear(before[i], end);
        else
            expectNear(target->getPositionAt(parameters[i]), end);
    }
    // An edit next to the head keeps the head's direction.
    target->setControlPointPosition(2, {1, 1, 1});
    expectNear(kwrGeometry::normalised(tangentAtHead), kwrGeometry::normalised(target->getTangentAt(0)));

    // Clearing a member does not throw from the structure.
    EXPECT_NO_THROW(target->removeAllControlPoints());
}

TEST(SplinedStructure, RepairAndRenumber)
{
    cSplinedStructure structure("vessel");
    auto const target = straight({5, 1}, 7);
    auto const branch = straight({5, 2}, 4, 1);
    structure.addSpline(target);
    structure.addSpline(branch);
    structure.attachSpline({5, 1}, 0, {5, 2}, false, 0.5f);
    // The branch's head at (0, 1, 0) lies within 2 of t = 0.5 at (2, 0, 0)? No: 2.24 away.
    structure.repairAttachments();
    // The target runs along y = 0 from x = 0 to 4, so its nearest point to the head at (0, 1, 0)
    // is its start, and the parameter goes from 0.5 to 0.
    EXPECT_NEAR(0.0f, structure.getAttachmentList()[0].t, 1e-6f);

    branch->setControlPointPosition(1, {2.2f, 0.5f, 0});
    structure.repairAttachments();
    EXPECT_NEAR(0.0f, structure.getAttachmentList()[0].t, 1e-6f) << "within 2: unchanged";

    branch->setId({5, 9});
    structure.changeSplineId({5, 2}, {5, 9});
    EXPECT_EQ(cGeometricObjectId(5, 9), structure.getAttachmentList()[0].splineId);
    // The spline keeps its place as the second one added.
    EXPECT_EQ(1u, structure.getMemberIndex({5, 9}));
}

} // namespace
