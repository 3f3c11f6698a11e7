/*
 * Checks that changes to a cPinSet become undo steps through cPinUndoableProducer, and that
 * undoing and redoing them restores the pins. In the fixture the producer listens to the set and
 * sends each step both to a cUndoManager, which plays it back, and to mSteps, where the tests
 * inspect it. Tests change the set, count the steps, then undo and redo, often checking that
 * playback recorded nothing new. The last test uses a dataset pin set, for which far less is
 * recorded.
 */
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"
#include "volumeapp/cPinUndoable.h"
#include "volumeapp/cPinUndoableProducer.h"

#include "morphidex/cStructure.h"
#include "utilities/cUndoManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using zopVolumeApp::cPin;
using zopVolumeApp::cPinSet;
using zopVolumeApp::cPinUndoable;
using zopVolumeApp::cPinUndoableProducer;
using zopVolumeApp::PinPtr;

PinPtr makePin(zopVolumeApp::PinSetType type = zopVolumeApp::kPinSetTypeUser3D)
{
    auto pin = std::make_shared<cPin>(type, 0, nullptr);
    pin->setVisible(true);
    return pin;
}

// A set bound to a producer whose steps go to an undo manager and a list.
class PinUndoTest : public testing::Test
{
protected:
    // The applier is built with true, so hiding user pins removes them from the set; the hiding
    // test depends on this.
    explicit PinUndoTest(zopVolumeApp::PinSetType type = zopVolumeApp::kPinSetTypeUser3D)
        : mSet(std::make_shared<cPinSet>("Pins", type, std::make_shared<zopVolumeApp::cPinStateApplier>(true),
                                         nullptr)),
          mManager("Undo", "Redo")
    {
        // Recording is switched on before the producer exists, so that no step can reach a manager
        // that is still paused.
        mManager.resumeRecording();
        mProducer = std::make_shared<cPinUndoableProducer>(type, mSet);
        mProducer->getUndoableEvent().connect(this,
                                              [this](std::shared_ptr<zopUtilities::cUndoable> const& step)
                                              {
                                                  // The cast is unchecked and relies on the producer
                                                  // sending only cPinUndoable steps. List and manager
                                                  // share the same step object.
                                                  mSteps.push_back(
                                                      std::static_pointer_cast<cPinUndoable>(step));
                                                  mManager.addUndoable(step);
                                              });
    }

    std::shared_ptr<cPinSet> mSet;
    zopUtilities::cUndoManager mManager;
    std::shared_ptr<cPinUndoableProducer> mProducer;
    std::vector<std::shared_ptr<cPinUndoable>> mSteps;
};

TEST_F(PinUndoTest, AddIsUndoneAndRedoneWithTheSamePin)
{
    PinPtr const pin = makePin();
    mSet->addPin(pin);
    ASSERT_EQ(mSteps.size(), 1u);
    EXPECT_EQ(mSteps[0]->getChangeType(), zopCore::kListChangeAdded);
    EXPECT_EQ(mSteps[0]->getLabelVisibility(), 2);

    mManager.undo();
    EXPECT_TRUE(mSet->getPins().empty());
    mManager.redo();
    // The vectors hold shared pointers, so this compares identity: redo must put the same pin
    // back, not an equal copy that other holders would not know.
    EXPECT_EQ(mSet->getPins(), (std::vector<PinPtr>{pin}));
    EXPECT_EQ(mSteps.size(), 1u);
}

TEST_F(PinUndoTest, MoveIsOneStepThatPutsEverythingBack)
{
    PinPtr const pin = makePin();
    mSet->addPin(pin);
    pin->setLabel("Before");
    pin->setPosition({1.0f, 1.0f, 1.0f});
    // This clears only the test's list. The manager still holds the earlier steps, but undo takes
    // the latest one first, which is the move.
    mSteps.clear();

    auto heart = std::make_shared<zopMorphidex::cStructure>(7, "Heart", "Heart", 0);
    mSet->movePin(pin, 7, heart, "Heart", {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_EQ(mSteps.size(), 1u);
    // A step stores the pin as it was before the change, so the old label is found here although
    // the pin already has the new one.
    EXPECT_EQ(mSteps[0]->getStates().front().getLabel(), "Before");

    mManager.undo();
    EXPECT_EQ(pin->getLabel(), "Before");
    EXPECT_EQ(pin->getStructureId(), 0);
    EXPECT_EQ(pin->getPosition(), (zopMath::Vector3<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(pin->getDirection(), (zopMath::Vector3<float>{}));
    mManager.redo();
    EXPECT_EQ(pin->getLabel(), "Heart");
    EXPECT_EQ(pin->getStructureId(), 7);
    EXPECT_EQ(pin->getDirection(), (zopMath::Vector3<float>{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(mSteps.size(), 1u);
}

TEST_F(PinUndoTest, PinEditRecordsTheLabelBeforeTheEdit)
{
    PinPtr const pin = makePin();
    mSet->addPin(pin);
    pin->setLabel("Old");
    mSteps.clear();
    // Between start and end the label is set twice, as happens while typing, and the result is one
    // step. Its state is taken at the start, so undo goes back to "Old" and not to "Ne".
    mSet->startPinEdit(pin, nullptr);
    pin->setLabel("Ne");
    pin->setLabel("New");
    mSet->endPinEdit();
    ASSERT_EQ(mSteps.size(), 1u);
    EXPECT_EQ(mSteps[0]->getStates().front().getLabel(), "Old");
    mManager.undo();
    EXPECT_EQ(pin->getLabel(), "Old");
}

TEST_F(PinUndoTest, HidingUserPinsIsOneStepThatRestoresTheOrder)
{
    std::vector<PinPtr> const pins{makePin(), makePin(), makePin()};
    mSet->addPins(pins);
    mSteps.clear();
    mSet->setPinsState(zopVolumeApp::kPinStateHidePins);
    EXPECT_TRUE(mSet->getPins().empty());
    ASSERT_EQ(mSteps.size(), 1u);
    // The step keeps the removed pins in their order in the set, which lets undo rebuild the same
    // sequence.
    EXPECT_EQ(mSteps[0]->getPins(), pins);

    mManager.undo();
    EXPECT_EQ(mSet->getPins(), pins);
    mManager.redo();
    EXPECT_TRUE(mSet->getPins().empty());
    EXPECT_EQ(mSteps.size(), 1u);
}

TEST_F(PinUndoTest, RemoveIsUndoneToTheEndAndRebindingToNothingStopsRecording)
{
    std::vector<PinPtr> const pins{makePin(), makePin()};
    mSet->addPins(pins);
    mSteps.clear();
    mSet->removePin(pins[0]);
    mManager.undo();
    // Undoing a single removal appends the pin at the end, so the order changes from 0, 1 to 1, 0;
    // only the removal of all pins gives the old order back.
    EXPECT_EQ(mSet->getPins(), (std::vector<PinPtr>{pins[1], pins[0]}));

    // With no set bound, emptying mSet goes unrecorded. The one remaining step is the earlier
    // removal, as its undo added none.
    mProducer->setPinSet(nullptr);
    mSet->removeAllPins();
    EXPECT_EQ(mSteps.size(), 1u);
}

TEST(DatasetPinUndo, OnlyLabelVisibilityOfPinsPresentAtBindingIsRecorded)
{
    auto set = std::make_shared<cPinSet>("DatasetPins", zopVolumeApp::kPinSetTypeDataset, nullptr, nullptr);
    PinPtr const present = makePin(zopVolumeApp::kPinSetTypeDataset);
    // Added before the producer is created, so this pin is present at binding; the pin added after
    // it is not watched, even for its label.
    set->addPin(present);
    auto producer = std::make_shared<cPinUndoableProducer>(zopVolumeApp::kPinSetTypeDataset, set);
    std::vector<std::shared_ptr<zopUtilities::cUndoable>> steps;
    producer->getUndoableEvent().connect(&steps, [&](std::shared_ptr<zopUtilities::cUndoable> const& step)
                                         { steps.push_back(step); });

    PinPtr const later = makePin(zopVolumeApp::kPinSetTypeDataset);
    set->addPin(later);
    later->setTextVisible(true);
    present->setPosition({1.0f, 0.0f, 0.0f});
    set->removePin(later);
    EXPECT_TRUE(steps.empty());

    present->setTextVisible(true);
    ASSERT_EQ(steps.size(), 1u);
    // The step is played back directly, without a manager, so it must carry all it needs to switch
    // the label both ways.
    steps[0]->undo();
    EXPECT_FALSE(present->isTextVisible());
    steps[0]->redo();
    EXPECT_TRUE(present->isTextVisible());
}

} // namespace
