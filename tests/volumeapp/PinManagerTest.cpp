/*
 * Checks the pin manager's bookkeeping with hand-made pin sets and no dataset or scene:
 * registration and the shared lock, object codes, number labels, selection and hiding. Each test
 * fills the fixture's list of sets, registers them by type, and then reads the manager's state or
 * the recorded events. The events name a set by its position in that list, because the sets all
 * have the same name, so the list must be filled before a set is registered.
 */
#include "volumeapp/cCombinedPinSets.h"
#include "volumeapp/cPinManager.h"
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using zopVolumeApp::cPin;
using zopVolumeApp::cPinManager;
using zopVolumeApp::cPinSet;
using zopVolumeApp::PinPtr;
using zopVolumeApp::PinSetType;

// The flag decides what hiding does to the pins of the set: with true they are removed from it,
// with false they stay and only become invisible.
std::shared_ptr<cPinSet> makeSet(PinSetType type, bool removeOnHide = true)
{
    return std::make_shared<cPinSet>("Pins", type,
                                     std::make_shared<zopVolumeApp::cPinStateApplier>(removeOnHide), nullptr);
}

// The pin has no structure, so it carries no text but the label passed in.
PinPtr makePin(char const* label = "")
{
    auto pin = std::make_shared<cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr);
    pin->setLabel(label);
    return pin;
}

// Registration events as "added:<type>:<set number>" and "removed:...".
class PinManagerTest : public testing::Test
{
protected:
    PinManagerTest()
    {
        mManager.getPinSetAddedEvent().connect(this, [this](std::shared_ptr<cPinSet> set, PinSetType type)
                                               { log("added", set, type); });
        mManager.getPinSetRemovedEvent().connect(this, [this](std::shared_ptr<cPinSet> set, PinSetType type)
                                                 { log("removed", set, type); });
    }

    void log(char const* what, std::shared_ptr<cPinSet> const& set, PinSetType type)
    {
        // A set that is not in the list gets the list's size as its number, so an unexpected set
        // shows up as a number past the last one.
        auto const found = std::find(mSets.begin(), mSets.end(), set);
        mEvents.push_back(std::string(what) + ":" + std::to_string(type) + ":" +
                          std::to_string(found - mSets.begin()));
    }

    cPinManager mManager;
    std::vector<std::shared_ptr<cPinSet>> mSets;
    std::vector<std::string> mEvents;
};

TEST_F(PinManagerTest, RegisteringLendsTheSharedLockAndReplacingReleasesTheOldSet)
{
    mSets = {makeSet(zopVolumeApp::kPinSetTypeUser3D), makeSet(zopVolumeApp::kPinSetTypeUser3D)};
    mManager.addPinSet(mSets[0], zopVolumeApp::kPinSetTypeUser3D);
    EXPECT_EQ(mSets[0]->getLock(), mManager.getSharedLock());

    mManager.addPinSet(mSets[1], zopVolumeApp::kPinSetTypeUser3D);
    // The second set takes over the slot of type 3. The old set is reported as removed before the
    // new one is reported as added, and it no longer holds the manager's lock.
    EXPECT_EQ(mEvents, (std::vector<std::string>{"added:3:0", "removed:3:0", "added:3:1"}));
    EXPECT_NE(mSets[0]->getLock(), mManager.getSharedLock());
    EXPECT_EQ(mSets[1]->getLock(), mManager.getSharedLock());
    EXPECT_EQ(mManager.getPinSet(zopVolumeApp::kPinSetTypeUser3D), mSets[1]);
    // A set that is not registered is reported as the dataset type, so this answer alone does not
    // tell a caller that the set is registered.
    EXPECT_EQ(mManager.getPinSetType(mSets[0]), zopVolumeApp::kPinSetTypeDataset);

    mManager.removePinSet(zopVolumeApp::kPinSetTypeUser3D);
    EXPECT_NE(mSets[1]->getLock(), mManager.getSharedLock());
    EXPECT_EQ(mEvents.back(), "removed:3:1");
    // Nothing is registered under the type now, so removing it again sends no event and the count
    // stays at the four from before.
    mManager.removePinSet(zopVolumeApp::kPinSetTypeUser3D);
    EXPECT_EQ(mEvents.size(), 4u);
}

TEST_F(PinManagerTest, ObjectCodesFollowTheTypesAndThePredicate)
{
    // Without a predicate the codes depend on the types alone: no set is registered yet. An
    // unknown type such as 9 gives 0 and keeps its place in the result.
    EXPECT_EQ(mManager.getPinSetCodes({zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeUser3D}),
              (std::vector<int>{3, 4}));
    EXPECT_EQ(mManager.getPinSetCodes({zopVolumeApp::kPinSetTypeProsection,
                                       zopVolumeApp::kPinSetTypeUserProsection, static_cast<PinSetType>(9)}),
              (std::vector<int>{6, 7, 0}));

    mSets = {makeSet(zopVolumeApp::kPinSetTypeUser3D)};
    mManager.addPinSet(mSets[0], zopVolumeApp::kPinSetTypeUser3D);
    auto const any = [](PinSetType, std::shared_ptr<cPinSet> const&) { return true; };
    // With a predicate, types without a registered set are left out even though this one accepts
    // everything, so only the code of the user's set remains.
    EXPECT_EQ(
        mManager.getPinSetCodes({zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeUser3D}, any),
        (std::vector<int>{4}));
}

TEST_F(PinManagerTest, NumberLabelsTakeTheSmallestFreeNumber)
{
    mSets = {makeSet(zopVolumeApp::kPinSetTypeDataset), makeSet(zopVolumeApp::kPinSetTypeUser3D)};
    mManager.addPinSet(mSets[0], zopVolumeApp::kPinSetTypeDataset);
    mManager.addPinSet(mSets[1], zopVolumeApp::kPinSetTypeUser3D);
    PinPtr const self = makePin("3");
    mSets[0]->addPins({makePin("1"), makePin("03")});
    mSets[1]->addPins({makePin("2"), makePin("4"), self});

    std::vector<PinSetType> const types{zopVolumeApp::kPinSetTypeDataset, zopVolumeApp::kPinSetTypeUser3D};
    // A pin's own label does not block it, so self keeps "3", and the "03" of another pin does not
    // prevent that. For a new pin 1 to 4 are taken across both sets, which gives "5". Looking at
    // the dataset's set alone, 2 is the first gap.
    EXPECT_EQ(mManager.makePinLabel(self, 1, types), "3");
    EXPECT_EQ(mManager.makePinLabel(makePin(), 1, types), "5");
    EXPECT_EQ(mManager.makePinLabel(makePin(), 1, {zopVolumeApp::kPinSetTypeDataset}), "2");
    // The second argument chooses the kind of label. With 2 instead of 1 no number is given out,
    // and this pin gets an empty label.
    EXPECT_EQ(mManager.makePinLabel(makePin(), 2, types), "");
}

TEST_F(PinManagerTest, SelectionIsClearedWhenTheSelectedPinLeavesItsSet)
{
    mSets = {makeSet(zopVolumeApp::kPinSetTypeUser3D)};
    mManager.addPinSet(mSets[0], zopVolumeApp::kPinSetTypeUser3D);
    PinPtr const first = makePin(), second = makePin();
    mSets[0]->addPins({first, second});
    std::vector<PinPtr> selections;
    mManager.getSelectedPinChangedEvent().connect(&selections,
                                                  [&](PinPtr const& pin) { selections.push_back(pin); });

    mManager.selectPin(first);
    // Selecting the same pin again sends no event, which is why the list checked below holds the
    // pin once, followed by the null from its removal.
    mManager.selectPin(first);
    EXPECT_EQ(mManager.getSelectedPinSet(), mSets[0]);
    mSets[0]->removePin(second);
    EXPECT_EQ(mManager.getSelectedPin(), first);
    mSets[0]->removePin(first);
    EXPECT_EQ(selections, (std::vector<PinPtr>{first, nullptr}));

    mManager.selectPin(second); // not in a registered set any more
    mSets[0]->addPin(second);
    mManager.deleteSelectedPin();
    EXPECT_EQ(mManager.getSelectedPin(), nullptr);
}

TEST_F(PinManagerTest, HidingAllPinsRemovesTheUsersPinsAndKeepsProsectionPins)
{
    mSets = {makeSet(zopVolumeApp::kPinSetTypeUser3D), makeSet(zopVolumeApp::kPinSetTypeProsection, false)};
    mManager.addPinSet(mSets[0], zopVolumeApp::kPinSetTypeUser3D);
    mManager.addPinSet(mSets[1], zopVolumeApp::kPinSetTypeProsection);
    PinPtr const prosectionPin = makePin();
    // Made visible first, so that the invisible state checked at the end must come from hiding all
    // pins.
    prosectionPin->setVisible(true);
    mSets[0]->addPin(makePin());
    mSets[1]->addPin(prosectionPin);

    mManager.hideAllPins();
    EXPECT_TRUE(mSets[0]->getPins().empty());
    EXPECT_EQ(mSets[1]->getPins().size(), 1u);
    EXPECT_FALSE(prosectionPin->isVisible());
    EXPECT_EQ(mManager.getPinColors()->colors().size(), 9u);
}

} // namespace
