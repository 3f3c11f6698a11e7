/*
 * Tests two layers of display state: a store with one byte of flags per object id, and a model on
 * top that maps structures to those objects. Changes go down from a structure to its object, and
 * the store's events come back up translated into structure events. Flags depend on one another,
 * so setting or clearing one may touch others. Both layers can gather changes between beginChanges
 * and endChanges into one event. The later tests cover walks through the hierarchy, filters,
 * cycles and clones.
 */
#include "MorphidexTestSupport.h"
#include "morphidex/cMemoryIdentifiableObjectStateModel.h"
#include "morphidex/cMorphidexStateModel.h"
#include "morphidex/cRelationshipFilter.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace zopMorphidex;

namespace
{

using ChangeList = std::vector<std::tuple<ObjectId, int, int>>;

// Widens the states to int, so a failed comparison prints numbers instead of characters.
ChangeList changesOf(cIdentifiableObjectStateModelEvent const& event)
{
    ChangeList list;
    for (auto const& [id, change] : event.getChanges())
        list.emplace_back(id, change.mNewState, change.mOldState);
    return list;
}

// The events of a per-object model, as lists of (id, new, old).
class cEventLog
{
public:
    explicit cEventLog(cIdentifiableObjectStateModel& model) : mModel(model)
    {
        model.mStateChangedEvent.connect(this, [this](cIdentifiableObjectStateModelEvent const& event)
                                         { mEvents.push_back(changesOf(event)); });
    }
    // Without this the model would call into a destroyed log on its next change.
    ~cEventLog() { mModel.mStateChangedEvent.disconnect(this); }

    cIdentifiableObjectStateModel& mModel;
    std::vector<ChangeList> mEvents;
};

} // namespace

TEST(StateModelTest, ImpliedBits)
{
    struct sCase
    {
        uint8_t mMask;
        bool mOn;
        uint8_t mResult;
    };
    // Switching on adds what a flag needs: 4 needs 2 and 1, giving 7, and 8 gives 11. Switching
    // off takes along what depends on it: clearing 2 also clears 4 and 8, giving 14, and clearing
    // 1 clears all four, giving 15. Other bits such as 0x30 pass through unchanged.
    sCase const cases[] = {{4, true, 7},   {8, true, 11},  {2, true, 3},  {1, true, 1},  {0, true, 0},
                           {1, false, 15}, {2, false, 14}, {4, false, 4}, {8, false, 8}, {0x30, true, 0x30}};
    for (auto const& c : cases)
        EXPECT_EQ(withImpliedFlags(c.mMask, c.mOn), c.mResult) << int(c.mMask) << c.mOn;
}

TEST(StateModelTest, BitOperationsOnOneObject)
{
    cMemoryIdentifiableObjectStateModel model(8);
    struct sCase
    {
        uint8_t mStart;
        char mOperation; // s: setState(arg), v: setVisible, h: setHighlighted, f: setFlags(1, off)
        uint8_t mArgument;
        uint8_t mResult;
    };
    // setState fills in the implied bits, so 4 is stored as 7 even from 0. setVisible does nothing
    // on an object at 0, which takes no part. Hiding from 15 clears 14 and leaves 1, while
    // dropping the highlight from 15 clears 4 and leaves 11.
    sCase const cases[] = {
        {0, 's', 2, 3}, {0, 's', 4, 7}, {0, 's', 8, 11}, {3, 's', 0, 0},   {0, 'v', 1, 0},
        {1, 'v', 1, 3}, {1, 'h', 1, 7}, {15, 'v', 0, 1}, {15, 'h', 0, 11}, {7, 'f', 0, 0},
    };
    for (auto const& c : cases)
    {
        // One model serves all cases, so each has to start from cleared states.
        model.clearStates();
        if (c.mStart)
            model.setState(3, c.mStart);
        switch (c.mOperation)
        {
        case 's':
            model.setState(3, c.mArgument);
            break;
        case 'v':
            model.setVisible(3, c.mArgument != 0);
            break;
        case 'h':
            model.setHighlighted(3, c.mArgument != 0);
            break;
        default:
            model.setFlags(3, 1, false);
        }
        EXPECT_EQ(model.getState(3), c.mResult) << int(c.mStart) << c.mOperation << int(c.mArgument);
    }
    // Relies on the last case in the table having left the object at 0.
    model.setVisible(3, true);
    EXPECT_EQ(model.getState(3), 0);
    // An empty mask never counts as set here, not even trivially.
    EXPECT_FALSE(model.testFlags(3, 0));
}

TEST(StateModelTest, EventsAreMergedInBatches)
{
    cMemoryIdentifiableObjectStateModel model(8);
    model.setState(1, 3);
    model.setState(2, 1);
    cEventLog log(model);

    // Writing the state an object already has raises no event.
    model.setState(1, 3);
    EXPECT_TRUE(log.mEvents.empty());
    model.setState(1, 7);
    EXPECT_EQ(log.mEvents, (std::vector<ChangeList>{{{1, 7, 3}}}));

    log.mEvents.clear();
    // Batches nest, and the event waits for the outer endChanges.
    model.beginChanges();
    model.beginChanges();
    // Object 1 goes from 7 to 3 and back, so it drops out of the merged event. Object 2 goes from
    // 1 over 3 to 7 and is reported once, with its state from before the batch.
    model.setState(1, 3);
    model.setState(1, 7);
    model.setState(2, 3);
    model.setState(2, 7);
    model.endChanges();
    EXPECT_TRUE(log.mEvents.empty());
    model.endChanges();
    // One endChanges too many raises no second event, and the calls below still report their
    // changes.
    model.endChanges();
    EXPECT_EQ(log.mEvents, (std::vector<ChangeList>{{{2, 7, 1}}}));

    log.mEvents.clear();
    model.clearHighlighting();
    // Nothing is highlighted any more, so the second call stays silent.
    model.clearHighlighting();
    EXPECT_EQ(log.mEvents, (std::vector<ChangeList>{{{1, 3, 7}, {2, 3, 7}}}));

    // Ids outside the store are never written.
    model.setState(60000, 3);
    EXPECT_EQ(model.getState(60000), 0);
}

TEST(StateModelTest, SetAllAndQueries)
{
    cMemoryIdentifiableObjectStateModel model(6);
    model.setState(1, 1);
    model.setState(2, 7);
    model.setState(3, 11);
    cEventLog log(model);

    size_t modifications = model.getModificationCount();
    model.setAllVisible(true);
    // Objects 2 and 3 are visible already and those at 0 take no part, which leaves object 1 as
    // the sole change.
    EXPECT_EQ(log.mEvents, (std::vector<ChangeList>{{{1, 3, 1}}}));
    EXPECT_EQ(model.getModificationCount(), modifications + 1);
    EXPECT_EQ(model.getState(4), 0);
    model.setAllVisible(false);
    // Hiding also removes the highlight from 7 and the pin from 11, leaving 1 in both.
    EXPECT_EQ(model.getState(2), 1);
    EXPECT_EQ(model.getState(3), 1);
    model.setState(2, 4);
    model.setState(5, 1);
    // Objects 1, 2, 3 and 5 take part, and 0 and 4 do not.
    EXPECT_EQ(model.countObjectsWithFlags(1), 4u);
    EXPECT_EQ(model.getObjectsWithFlags(4), (std::vector<ObjectId>{2}));
    EXPECT_TRUE(model.isHighlighted(2));

    auto copy = model.clone();
    // The copy starts with the same states, but writing to it does not reach the model.
    copy->setState(5, 3);
    EXPECT_EQ(model.getState(5), 1);
    EXPECT_EQ(copy->getState(2), 7);
}

namespace
{

class MorphidexStateModelTest : public ::testing::Test, public morphidexFixtures::sDisplayedAnatomy
{
protected:
    MorphidexStateModelTest()
    {
        mModel->mStateChangedEvent.connect(this,
                                           [this](cMorphidexStateModelEvent const& event)
                                           {
                                               // Keyed by structure id, so comparisons do not
                                               // depend on the order of changes in the event.
                                               std::map<StructureId, int> changes;
                                               for (auto const& [structure, change] : event.getChanges())
                                                   changes[structure->getId()] = change.mNewState;
                                               mEvents.push_back(changes);
                                           });
    }

    std::vector<std::map<StructureId, int>> mEvents;
};

} // namespace

TEST_F(MorphidexStateModelTest, IdMaps)
{
    // The fixture gives structure 6 the object 106 and structure 8 the object 108. 3 has no
    // object, and a lookup without a match gives 0 in both directions.
    EXPECT_EQ(mModel->getObjectIdForStructureId(6), 106);
    EXPECT_EQ(mModel->getObjectIdForStructureId(3), 0);
    EXPECT_EQ(mModel->getStructureIdForObjectId(999), 0);
    EXPECT_EQ(mModel->getStructureForObjectId(108), get(8));

    // Two structures share object 4. The way back from the object yields 5, and mapping 6 to it
    // later does not alter that.
    mModel->setObjectIdMap({{9, 4}, {5, 4}});
    EXPECT_EQ(mModel->getStructureIdForObjectId(4), 5);
    mModel->addObjectIdMapping(6, 4);
    mModel->addObjectIdMapping(7, 8);
    EXPECT_EQ(mModel->getStructureIdForObjectId(4), 5);
    EXPECT_EQ(mModel->getObjectIdForStructureId(7), 8);
    // Removing a mapping clears both directions.
    mModel->removeObjectIdMapping(7, 8);
    EXPECT_EQ(mModel->getObjectIdForStructureId(7), 0);
    EXPECT_EQ(mModel->getStructureIdForObjectId(8), 0);
}

TEST_F(MorphidexStateModelTest, StructureEventsFollowObjectEvents)
{
    mModel->setVisibleRecursive(get(1), true, 1, nullptr);
    // Body and its parts with objects were shown, one object event each.
    EXPECT_EQ(mEvents.size(), 8u);
    EXPECT_EQ(mModel->getState(get(8)), 3);
    EXPECT_EQ(mModel->getStructuresWithFlags(2).size(), 8u);

    mEvents.clear();
    // Object 150 belongs to no structure, so the event still arrives but lists no changes.
    mObjects->setState(150, 3);
    EXPECT_EQ(mEvents, (std::vector<std::map<StructureId, int>>{{}}));

    mEvents.clear();
    mModel->beginChanges();
    mModel->setFlags(get(6), 4, true);
    mModel->setFlags(get(4), 2, false);
    // 3 has no object to carry a state, so it is absent from the merged event.
    mModel->setFlags(get(3), 2, false);
    mModel->endChanges();
    EXPECT_EQ(mEvents, (std::vector<std::map<StructureId, int>>{{{4, 1}, {6, 7}}}));
}

TEST_F(MorphidexStateModelTest, SubtreeStates)
{
    uint8_t common = 0;
    uint8_t any = 0;
    // Trunk has no object; Heart 3, Lungs 7 and its parts hidden (1).
    mModel->setState(get(6), 3);
    mModel->setState(get(7), 7);
    // common holds the bits shared by the whole subtree and any those found somewhere in it. With
    // 3, 7, 1 and 1 the shared bit is 1 and the union is 7.
    mModel->getSubtreeStates(get(3), 1, nullptr, common, any);
    EXPECT_EQ(common, 1);
    EXPECT_EQ(any, 7);

    mModel->setState(get(8), 7);
    mModel->setState(get(9), 7);
    mModel->getSubtreeStates(get(7), 1, nullptr, common, any);
    EXPECT_EQ(common, 7);
    EXPECT_EQ(any, 7);

    // Objects that take no part never lower the common state.
    mObjects->setState(106, 0);
    mModel->getSubtreeStates(get(3), 1, nullptr, common, any);
    EXPECT_EQ(common, 7);
    EXPECT_EQ(any, 7);

    // Both outputs are written even without a structure, so the 7s from the last call do not
    // survive.
    mModel->getSubtreeStates(nullptr, 1, nullptr, common, any);
    EXPECT_EQ(common, 0);
    EXPECT_EQ(any, 0);
}

TEST_F(MorphidexStateModelTest, FilteredRecursionStillVisitsChildren)
{
    // The filter turns down structure 2 alone. That spares it the change but does not cut off its
    // parts 4 and 5.
    auto notHead = std::make_shared<cCustomRelationshipFilter>(
        nullptr, nullptr,
        [](cRelationshipFilter const&, StructurePtr const& structure, RelationshipType, bool base)
        { return base && structure->getId() != 2; });
    mModel->setVisibleRecursive(get(2), true, RelationshipTypeList{1}, notHead);
    EXPECT_EQ(mModel->getState(get(2)), 1);
    EXPECT_EQ(mModel->getState(get(4)), 3);
    EXPECT_EQ(mModel->getState(get(5)), 3);
    mModel->setHighlightedRecursive(get(2), true, 1, nullptr);
    // Highlighting brings visibility with it, so the hidden 2 goes straight from 1 to 7.
    EXPECT_EQ(mModel->getState(get(2)), 7);
}

// A cycle in the files ends both walks.
TEST_F(MorphidexStateModelTest, CyclesEndTheWalks)
{
    // Body becomes a part of 8, so a walk that starts at 7 reaches the whole tree and comes back
    // to 7.
    cStructure::addChild(1, get(8), get(1));
    mModel->setVisibleRecursive(get(7), true, 1, nullptr);
    EXPECT_EQ(mModel->getState(get(1)), 3);
    EXPECT_EQ(mModel->getState(get(9)), 3);
    mModel->setState(get(5), 7);
    uint8_t common = 0;
    uint8_t any = 0;
    mModel->getSubtreeStates(get(7), 1, nullptr, common, any);
    EXPECT_EQ(common, 3);
    // The 7 comes from 5, which is reached from 7 by way of 8, 1 and 2.
    EXPECT_EQ(any, 7);
}

TEST_F(MorphidexStateModelTest, ClonesAreDetached)
{
    auto clone = mModel->clone();
    // The clone has its own object states, so neither the original nor its listeners notice this.
    clone->setState(get(6), 7);
    EXPECT_EQ(clone->getState(get(6)), 7);
    EXPECT_EQ(mModel->getState(get(6)), 1);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(clone->getObjectIdForStructureId(6), 106);

    // A model that is replaced stops listening.
    auto other = std::make_shared<cMemoryIdentifiableObjectStateModel>(200);
    // The model must drop its connection to the old store. A change there reaches no one, and the
    // swap itself raised no event.
    mModel->setIdentifiableObjectStateModel(other);
    mObjects->setState(106, 3);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_TRUE(mObjects->mStateChangedEvent.isEmpty());
}
