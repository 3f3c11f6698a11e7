/*
 * Pins how a spline gets its identifier, passes it on to its tube and reports changes, and how a
 * group follows its member splines. Events are counted by small lambdas, so the tests fail on a
 * missing event as well as on a superfluous one. Visibility is held by a model that the spline
 * forwards to, and group membership is a link that must end when the spline is removed or the
 * group is destroyed.
 */
#include "geometry/tubes/cCylindricalSpline.h"
#include "spline/cSpline.h"
#include "spline/cSplineGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using kwrGeometry::cGeometricObjectId;
using zopSpline::cSpline;
using zopSpline::cSplineGroup;

std::shared_ptr<zopMorphidex::cStructure> structure(uint16_t id, char const* name = "Aorta")
{
    return std::make_shared<zopMorphidex::cStructure>(id, name, name, 0);
}

// Stores the flag openly, so that a test can see whether the spline passed the call on.
class cFakeModel : public zopSpline::cSplineModelBase
{
public:
    bool isVisible() const override { return mVisible; }
    void setVisible(bool visible) override { mVisible = visible; }
    bool mVisible = true;
};

TEST(Spline, IdentifiersFollowNumberAndStructure)
{
    auto const aorta = structure(12);
    cSpline first(aorta);
    cSpline second(aorta);
    EXPECT_EQ(12, first.getId().getStructureId());
    // The counter has already moved by an amount that depends on the tests run before, so the
    // expected number is derived from the first spline. After 65535 the sum wraps to 0, which is
    // not a valid number, and 1 follows.
    uint16_t const next = uint16_t(first.getId().getNumber() + 1);
    EXPECT_EQ(cGeometricObjectId(12, next == 0 ? 1 : next), second.getId());
    EXPECT_FALSE(first.getUUID() == second.getUUID());

    auto tube = std::make_shared<kwrGeometry::cCylindricalSpline>(cGeometricObjectId(), "tube");
    first.setSplinedObject(tube);
    int changes = 0;
    first.mChangedEvent.connect(&changes, [&] { ++changes; });
    first.setSplineNumber(5);
    EXPECT_EQ(cGeometricObjectId(12, 5), first.getId());
    // The tube was made with a default id and takes over the spline's, also when the number or
    // structure changes later.
    EXPECT_EQ(cGeometricObjectId(12, 5), tube->getId());
    first.setStructure(structure(30));
    EXPECT_EQ(cGeometricObjectId(30, 5), tube->getId());
    // Changing the number and then the structure raises one event in total, not two.
    EXPECT_EQ(1, changes);
    // The spline is not flipped yet, so this changes nothing and must stay silent.
    first.setFlipped(false);
    EXPECT_EQ(1, changes);
    first.setFlipped(true);
    EXPECT_EQ(2, changes);
}

TEST(Spline, CounterDoesNotRepeatLivingIdentifiers)
{
    auto const vein = structure(77);
    std::vector<std::unique_ptr<cSpline>> living;
    for (int i = 0; i < 3; ++i)
        living.push_back(std::make_unique<cSpline>(vein));
    // After a full turn of the 16-bit counter new splines skip the numbers held.
    for (int i = 0; i < 65536; ++i)
    {
        cSpline const passing(vein);
        // The assertion ends the test at the first clash; a plain expectation could report up to 3
        // * 65536 = 196608 of them.
        for (auto const& spline : living)
            ASSERT_NE(spline->getId(), passing.getId());
    }
}

TEST(Spline, VisibilityGoesThroughTheModel)
{
    cSpline spline(structure(3));
    std::vector<bool> heard;
    spline.mVisibilityChangedEvent.connect(&heard, [&](bool visible) { heard.push_back(visible); });
    // Without a model a spline counts as hidden, and the request is dropped: it is neither
    // remembered for a later model nor reported.
    spline.setVisible(false);
    EXPECT_FALSE(spline.isVisible());
    EXPECT_TRUE(heard.empty());

    auto const model = std::make_shared<cFakeModel>();
    spline.setModel(model);
    EXPECT_TRUE(spline.isVisible());
    spline.setVisible(false);
    EXPECT_FALSE(model->mVisible);
    // Just one entry: attaching the visible model raised no visibility event, though isVisible()
    // went from false to true.
    EXPECT_EQ(std::vector<bool>({false}), heard);
    EXPECT_EQ("Aorta", spline.getName().toStdString());
}

TEST(SplineGroup, MembershipEventsAndModifiedFlag)
{
    auto const group = std::make_shared<cSplineGroup>();
    EXPECT_FLOAT_EQ(100.0f, group->getTextureRepeatLength());
    EXPECT_FALSE(group->isModified());
    std::vector<unsigned> listChanges;
    std::vector<bool> modified;
    int splinesChanged = 0;
    group->mSplineListChangedEvent.connect(&listChanges, [&](cSplineGroup::SplinePtr const&, unsigned kind)
                                           { listChanges.push_back(kind); });
    group->mModifiedChangedEvent.connect(&modified, [&](bool value) { modified.push_back(value); });
    group->mSplinesChangedEvent.connect(&splinesChanged, [&] { ++splinesChanged; });

    auto const a = std::make_shared<cSpline>(structure(4));
    auto const b = std::make_shared<cSpline>(structure(4));
    group->addSpline(a);
    group->addSpline(b);
    // Kind 0 reports an added spline and kind 1, further down, a removed one.
    EXPECT_EQ(std::vector<unsigned>({0, 0}), listChanges);
    // Two additions give one event, because the flag was already set at the second.
    EXPECT_EQ(std::vector<bool>({true}), modified);
    EXPECT_EQ(group, a->getGroup());
    EXPECT_EQ(b, group->findSplineByUUID(b->getUUID()));
    EXPECT_EQ(a, group->findSplineById(a->getId()));

    auto const model = std::make_shared<cFakeModel>();
    a->setModel(model);
    a->setVisible(false);
    // A member's visibility change reaches the group's listeners through the group.
    EXPECT_EQ(1, splinesChanged);

    group->setModified(false);
    // Removing a spline that is not a member, even one of the same structure, must not raise a
    // list event.
    group->removeSpline(std::make_shared<cSpline>(structure(4)));
    EXPECT_EQ(2u, listChanges.size());
    group->removeSpline(a);
    EXPECT_EQ(std::vector<unsigned>({0, 0, 1}), listChanges);
    EXPECT_EQ(nullptr, a->getGroup());
    // Clears the flag again, so that the check below depends solely on the two changes to the
    // removed spline.
    group->setModified(false);
    a->setFlipped(true);
    a->setVisible(true);
    EXPECT_FALSE(group->isModified());
    EXPECT_EQ(1, splinesChanged);
}

TEST(SplineGroup, DestroyedGroupIsNotReached)
{
    auto const spline = std::make_shared<cSpline>(structure(9));
    {
        // The group dies at the end of this block while the spline lives on. The spline must
        // neither keep the group alive nor call into it when it changes afterwards.
        auto const group = std::make_shared<cSplineGroup>();
        group->addSpline(spline);
    }
    EXPECT_NO_THROW(spline->setFlipped(true));
    EXPECT_EQ(nullptr, spline->getGroup());
}

} // namespace
