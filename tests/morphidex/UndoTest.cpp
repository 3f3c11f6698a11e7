/*
 * Checks the undo steps recorded when object states change, singly, in batches and after the
 * producer moves to another model. The fixture puts nine objects in state 3 and then attaches a
 * producer, whose event appends finished steps to a list. The tests change the model, take the
 * newest step from the end of that list and run undo or redo on it, which must alter the model
 * without adding a step. States are sets of bits: hiding takes 2 away and highlighting adds 4.
 */
#include "MorphidexTestSupport.h"
#include "core/cLocale.h"
#include "core/cNativeLocalization.h"
#include "morphidex/cIdentifiableObjectStateModelUndoable.h"
#include "utilities/cUndoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace zopMorphidex;
using Undoable = cIdentifiableObjectStateModelUndoable;

namespace
{

class UndoTest : public ::testing::Test
{
protected:
    UndoTest()
    {
        for (ObjectId id = 1; id < 10; ++id)
            mObjects->setState(id, 3);
        // Attached after the loop, so the nine starting states are not recorded and the list
        // begins empty.
        mProducer->setIdentifiableObjectStateModel(mObjects);
        mProducer->getUndoableEvent().connect(this, [this](std::shared_ptr<zopUtilities::cUndoable> undoable)
                                              { mRecorded.push_back(undoable); });
    }

    // The cast is unchecked and back() needs a non-empty list, so a step must have been recorded
    // before this is called.
    Undoable& last() const { return static_cast<Undoable&>(*mRecorded.back()); }

    std::shared_ptr<cMemoryIdentifiableObjectStateModel> mObjects =
        std::make_shared<cMemoryIdentifiableObjectStateModel>(16);
    std::shared_ptr<cIdentifiableObjectStateModelUndoableProducer> mProducer =
        std::make_shared<cIdentifiableObjectStateModelUndoableProducer>();
    std::vector<std::shared_ptr<zopUtilities::cUndoable>> mRecorded;
};

} // namespace

TEST_F(UndoTest, UndoAndRedoPutStatesBackInOneEventWithoutRecording)
{
    mObjects->setVisible(2, false);
    ASSERT_EQ(mRecorded.size(), 1u);
    int events = 0;
    mObjects->mStateChangedEvent.connect(&events,
                                         [&](cIdentifiableObjectStateModelEvent const&) { ++events; });

    last().undo();
    EXPECT_EQ(mObjects->getState(2), 3);
    EXPECT_EQ(events, 1);
    last().redo();
    EXPECT_EQ(mObjects->getState(2), 1);
    EXPECT_EQ(mRecorded.size(), 1u);
    EXPECT_FALSE(mProducer->isUndoEnabled());
    EXPECT_TRUE(last().canUndo());
    EXPECT_EQ(last().getSize(), 12u);

    // Object 2 already holds 1 after the redo, so this assignment changes nothing and adds no
    // step.
    mObjects->setState(2, 1);
    EXPECT_EQ(mRecorded.size(), 1u);
    // The listener refers to a local counter while the model belongs to the fixture, so it is
    // disconnected before the counter goes out of scope.
    mObjects->mStateChangedEvent.disconnect(&events);
}

TEST_F(UndoTest, ABatchIsOneStep)
{
    mObjects->beginChanges();
    for (ObjectId id = 1; id < 10; ++id)
        mObjects->setHighlighted(id, true);
    mObjects->endChanges();
    ASSERT_EQ(mRecorded.size(), 1u);
    EXPECT_EQ(last().getChanges().size(), 9u);
    last().undo();
    EXPECT_EQ(mObjects->getObjectsWithFlags(kStateHighlighted).size(), 0u);
    last().redo();
    EXPECT_EQ(mObjects->getObjectsWithFlags(kStateHighlighted).size(), 9u);

    // Object 1 stands at 7 after the redo. The batch ends on 7 again, so it leaves no step despite
    // the 3 in between.
    mObjects->beginChanges();
    mObjects->setState(1, 7);
    mObjects->setState(1, 3);
    mObjects->setState(1, 7);
    mObjects->endChanges();
    EXPECT_EQ(mRecorded.size(), 1u);
}

// Titles follow what the changes did to the bits; several changes of one kind
// take the next text id.
TEST_F(UndoTest, Titles)
{
    struct sCase
    {
        uint8_t mStart;
        uint8_t mState;
        int mUndo;
        int mRedo;
    };
    // From 3 to 1 only bit 2 is cleared, giving 135 for undo and 174 for redo. From 1 to 7 bits 2
    // and 4 are both set, and the title is the one for 4 alone. A change of bit 8 gets the general
    // pair 120 and 159.
    sCase const cases[] = {
        {3, 1, 135, 174}, {3, 7, 129, 168},  {1, 7, 129, 168},  {7, 3, 131, 170},
        {1, 3, 133, 172}, {3, 11, 120, 159}, {15, 7, 120, 159},
    };
    for (auto const& c : cases)
    {
        mObjects->setState(4, c.mStart);
        mObjects->setState(5, c.mStart);
        // Reaching the start states may itself record steps, which would spoil the count below.
        mRecorded.clear();
        mObjects->setState(4, c.mState);
        ASSERT_EQ(mRecorded.size(), 1u);
        EXPECT_EQ(last().getTitleId(true), c.mUndo) << int(c.mStart) << " to " << int(c.mState);
        EXPECT_EQ(last().getTitleId(false), c.mRedo) << int(c.mStart) << " to " << int(c.mState);

        mObjects->setState(4, c.mStart);
        mObjects->beginChanges();
        mObjects->setState(4, c.mState);
        mObjects->setState(5, c.mState);
        mObjects->endChanges();
        // The general title has no plural: 135 becomes 136 for two objects, but 120 stays 120.
        int more = c.mUndo == 120 ? 0 : 1;
        EXPECT_EQ(last().getTitleId(true), c.mUndo + more) << int(c.mStart) << " to " << int(c.mState);
        EXPECT_EQ(last().getTitleId(false), c.mRedo + more) << int(c.mStart) << " to " << int(c.mState);
    }

    // Object 4 goes from 7 to 1 while object 5 goes from 1 to 7. Such opposite changes in one
    // batch fall back to the general title.
    mObjects->setState(5, 1);
    mObjects->beginChanges();
    mObjects->setState(4, 1);
    mObjects->setState(5, 7);
    mObjects->endChanges();
    EXPECT_EQ(last().getChanges().size(), 2u);
    EXPECT_EQ(last().getTitleId(true), 120);

    morphidexFixtures::cLocaleScope english("en");
    EXPECT_FALSE(last().getUndoTitle().isEmpty());
    for (int id : {129, 130, 131, 132, 133, 134, 135, 136, 168, 169, 170, 171, 172, 173, 174, 175, 120, 159})
        EXPECT_FALSE(zopCore::cNativeLocalization::getString(id).isEmpty()) << id;
}

TEST_F(UndoTest, StepsKeepTheirModel)
{
    mObjects->setVisible(3, false);
    auto step = mRecorded.back();
    auto other = std::make_shared<cMemoryIdentifiableObjectStateModel>(16);
    mProducer->setIdentifiableObjectStateModel(other);
    other->setState(3, 7);
    // The producer now listens to the other model, so this change goes unrecorded and the second
    // step is the one from the line before.
    mObjects->setState(9, 1);
    EXPECT_EQ(mRecorded.size(), 2u);
    step->undo();
    EXPECT_EQ(mObjects->getState(3), 3);
    EXPECT_EQ(mRecorded.size(), 2u);
    EXPECT_EQ(other->getState(3), 7);
    EXPECT_FALSE(mObjects->mStateChangedEvent.hasConnections());

    // A step whose producer is gone does nothing.
    Undoable orphan(nullptr, mObjects, cIdentifiableObjectStateModelEvent(3, 1, 3));
    orphan.redo();
    EXPECT_EQ(mObjects->getState(3), 3);
}
