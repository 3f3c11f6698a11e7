/*
 * Covers how the spline database combines groups into one list, searches it by identifier and
 * keeps an index by structure. The fixture supplies a morphidex that knows two structures and a
 * third structure left out of it, which separates what is merely listed from what is indexed. The
 * second test follows one spline, added without a group, through a change of structure and its
 * removal.
 */
#include "spline/cSplineDatabase.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using zopSpline::cSpline;
using zopSpline::cSplineDatabase;
using zopSpline::cSplineGroup;

struct sFixture
{
    std::shared_ptr<zopMorphidex::cMorphidex> mMorphidex = std::make_shared<zopMorphidex::cMorphidex>();
    std::shared_ptr<zopMorphidex::cStructure> mSeven =
        std::make_shared<zopMorphidex::cStructure>(7, "Vein", "V", 0);
    std::shared_ptr<zopMorphidex::cStructure> mEight =
        std::make_shared<zopMorphidex::cStructure>(8, "Artery", "A", 0);
    // Deliberately not added to the morphidex below, so that splines of structure 9 have no place
    // in the index.
    std::shared_ptr<zopMorphidex::cStructure> mUnknown =
        std::make_shared<zopMorphidex::cStructure>(9, "Nerve", "N", 0);

    sFixture()
    {
        mMorphidex->addStructure(mSeven);
        mMorphidex->addStructure(mEight);
    }
};

TEST(SplineDatabase, GroupsSearchesAndIndex)
{
    sFixture f;
    auto const first = std::make_shared<cSplineGroup>();
    auto const second = std::make_shared<cSplineGroup>();
    auto const a = std::make_shared<cSpline>(f.mSeven);
    auto const b = std::make_shared<cSpline>(f.mSeven);
    auto const unknown = std::make_shared<cSpline>(f.mUnknown);
    first->addSpline(a);
    first->addSpline(unknown);
    second->addSpline(b);
    second->addSpline(a);

    cSplineDatabase database;
    database.setGroups({}, nullptr);
    database.setMorphidex(f.mMorphidex);
    zopCore::cArray<std::shared_ptr<cSplineGroup>> groups;
    groups.append(first);
    groups.append(second);
    // Replaces the groups set by the earlier call. The count is 3 for two groups because the
    // database puts its own empty group, "Locked", first.
    database.setGroups(groups, nullptr);
    ASSERT_EQ(3u, database.getAllGroups().count());
    EXPECT_EQ("Locked", database.getAllGroups()[0]->getName().toStdString());
    EXPECT_TRUE(database.getAllGroups()[0]->getSplines().isEmpty());
    // Counts memberships, not distinct splines: a and unknown from the first group, b and a from
    // the second.
    EXPECT_EQ(4u, database.getAllSplines().count());
    EXPECT_EQ(b, database.findSplineByUUID(b->getUUID()));
    EXPECT_EQ(unknown, database.findSplineById(unknown->getId()));

    // a is a member of two groups and indexed twice; the unknown structure's
    // spline is not indexed.
    EXPECT_EQ(3u, database.getSplines(*f.mSeven).count());
    // The index keeps the order of the groups, here a, b, a, which puts b at 1.
    EXPECT_EQ(b, database.getSpline(*f.mSeven, 1));
    EXPECT_EQ(1u, database.getSplineIndex(b));
    EXPECT_EQ(3, database.getSplineCount(7));
    EXPECT_EQ(0, database.getSplineCount(9));
    EXPECT_EQ(nullptr, database.getSpline(zopMorphidex::cStructure(0, "", "", 0), 0));
    // A spline that is not indexed gives 0, the same answer as the first one of its structure, so
    // 0 alone does not show that a spline was found.
    EXPECT_EQ(0u, database.getSplineIndex(std::make_shared<cSpline>(f.mSeven)));
}

TEST(SplineDatabase, MovingASplineBetweenStructures)
{
    sFixture f;
    cSplineDatabase database;
    database.setMorphidex(f.mMorphidex);
    auto const spline = std::make_shared<cSpline>(f.mSeven);
    database.addSpline(spline);
    int changes = 0;
    spline->mChangedEvent.connect(&changes, [&] { ++changes; });
    // Setting the structure the spline already has must not raise the changed event.
    database.setSplineStructure(spline, f.mSeven);
    EXPECT_EQ(0, changes);
    database.setSplineStructure(spline, f.mEight);
    EXPECT_EQ(1, changes);
    EXPECT_EQ(0, database.getSplineCount(7));
    EXPECT_EQ(spline, database.getSpline(*f.mEight, 0));
    database.removeSpline(spline);
    // Removing a spline a second time does nothing and must not throw or take the count below
    // zero.
    database.removeSpline(spline);
    EXPECT_EQ(0, database.getSplineCount(8));
}

} // namespace
