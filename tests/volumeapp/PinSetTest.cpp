/*
 * Tests the list behaviour of a pin set without any scene: which events each change fires and in
 * what order, how an edit is bundled, how visible pins are tracked, and how lookups work. The
 * fixture turns each event into a short string, so a test compares whole sequences at once. A last
 * test, without the fixture, uses one set from several threads.
 */
#include "volumeapp/cPinSet.h"
#include "volumeapp/cPinStateApplier.h"

#include "morphidex/cStructure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

using zopVolumeApp::cPin;
using zopVolumeApp::cPinSet;
using zopVolumeApp::cPinStateApplier;
using zopVolumeApp::PinPtr;

PinPtr makePin(bool visible = true)
{
    auto pin = std::make_shared<cPin>(zopVolumeApp::kPinSetTypeUser3D, 0, nullptr);
    pin->setVisible(visible);
    return pin;
}

// A set with a log of its events: "will:2:<n>" names the pin by its number in
// the fixture's pins list ("-" for none, "?" for a pin not in the list).
class PinSetTest : public testing::Test
{
protected:
    // TEST_F builds the fixture without arguments, so its tests run with removeOnHide set to true.
    explicit PinSetTest(bool removeOnHide = true)
        : mSet("User3DPins", zopVolumeApp::kPinSetTypeUser3D,
               std::make_shared<cPinStateApplier>(removeOnHide), nullptr)
    {
        mSet.getListWillChangeEvent().connect(this, [this](zopCore::ListChangeType type, PinPtr const& pin)
                                              { log("will", type, pin); });
        mSet.getListChangedEvent().connect(this, [this](zopCore::ListChangeType type, PinPtr const& pin)
                                           { log("changed", type, pin); });
        mSet.getGraphicsChangedEvent().connect(this, [this] { mEvents.push_back("graphics"); });
        mSet.getVisiblePinsChangedEvent().connect(this, [this] { mEvents.push_back("visible"); });
    }

    void log(char const* what, zopCore::ListChangeType type, PinPtr const& pin)
    {
        std::string name = "-";
        if (pin)
        {
            // Pins are matched by pointer, so a test must put its pins into mPins before the set
            // announces them, and a copy of a member shows as "?".
            auto const found = std::find(mPins.begin(), mPins.end(), pin);
            name = found == mPins.end() ? "?" : std::to_string(found - mPins.begin());
        }
        // The number is the list change type. In the sequences below 0 goes with adding, 1 with
        // removing one pin, 2 with changing a pin and 3 with removing all.
        mEvents.push_back(std::string(what) + ":" + std::to_string(type) + ":" + name);
    }

    void addThree()
    {
        // Pins 0 and 1 are visible and pin 2 is hidden. The log is cleared afterwards so that the
        // adding events do not show up in the tests.
        mPins = {makePin(), makePin(), makePin(false)};
        mSet.addPins(mPins);
        mEvents.clear();
    }

    using Events = std::vector<std::string>;
    cPinSet mSet;
    std::vector<PinPtr> mPins;
    Events mEvents;
};

TEST_F(PinSetTest, AddingAnnouncesEachPinBeforeAndAfter)
{
    mPins = {makePin(false)};
    mSet.addPin(mPins[0]);
    // A hidden pin brings neither a "visible" nor a "graphics" entry.
    EXPECT_EQ(mEvents, (Events{"will:0:0", "changed:0:0"}));

    mEvents.clear();
    mPins = {mPins[0], makePin(false), makePin(false), makePin(false)};
    mSet.addPins({mPins[1], mPins[2], mPins[3]});
    // A batch announces all its pins before the first one is reported as added, so the pairs are
    // not interleaved as they would be with single calls.
    EXPECT_EQ(mEvents,
              (Events{"will:0:1", "will:0:2", "will:0:3", "changed:0:1", "changed:0:2", "changed:0:3"}));
    EXPECT_EQ(mSet.getPins(), mPins);
}

TEST_F(PinSetTest, RemovingOnePinKeepsTheOrderAndIgnoresBadIndexes)
{
    addThree();
    // The set has three pins, so index 3 is just past the end: nothing is removed and no event
    // fires.
    EXPECT_EQ(mSet.removePinAt(3), 3u);
    EXPECT_TRUE(mEvents.empty());

    mSet.removePin(mPins[0]);
    // The closing "changed" comes last, after the visible subset and the drawing have been brought
    // up to date.
    EXPECT_EQ(mEvents, (Events{"will:1:0", "visible", "graphics", "changed:1:0"}));
    EXPECT_EQ(mSet.getPins(), (std::vector<PinPtr>{mPins[1], mPins[2]}));
    mEvents.clear();
    // The pin outlives its membership; its changes must no longer be forwarded by the set.
    // Removing it a second time is silent too.
    mPins[0]->setColor({0.0f, 1.0f, 0.0f});
    mSet.removePin(mPins[0]);
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(PinSetTest, RemovingAllPinsFiresOncePairAndForgetsTheMembers)
{
    mSet.removeAllPins();
    EXPECT_TRUE(mEvents.empty());

    addThree();
    mSet.removeAllPins();
    // One pair stands for the whole list and names no pin, so listeners must accept a null pin
    // with type 3.
    EXPECT_EQ(mEvents, (Events{"will:3:-", "visible", "graphics", "changed:3:-"}));
    EXPECT_TRUE(mSet.getPins().empty());
    mEvents.clear();
    mPins[1]->setPosition({1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(PinSetTest, MemberChangesBecomeListChangesOutsideAPinEdit)
{
    addThree();
    mPins[1]->setColor({0.0f, 0.0f, 1.0f});
    // A change made directly on a member reaches the list's listeners as a pair, followed by a
    // redraw.
    EXPECT_EQ(mEvents, (Events{"will:2:1", "changed:2:1", "graphics"}));

    mEvents.clear();
    mSet.startPinEdit(mPins[1], nullptr);
    mPins[1]->setColor({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(mEvents, (Events{"graphics"}));
    // During the edit only the redraw gets through. A colour change alone also brings no pair when
    // the edit ends, unlike the label change in the next test.
    mSet.endPinEdit();
    EXPECT_EQ(mEvents, (Events{"graphics"}));
}

TEST_F(PinSetTest, PinEditEndsWithOneChangeCarryingTheSnapshot)
{
    addThree();
    mPins[0]->setLabel("Old");
    mEvents.clear();
    std::vector<std::string> labels;
    // Registered under its own key, next to the fixture's listener, to read the label that the
    // announced pin carries.
    mSet.getListWillChangeEvent().connect(&labels, [&](zopCore::ListChangeType, PinPtr const& pin)
                                          { labels.push_back(pin->getLabel().toStdString()); });

    mSet.startPinEdit(mPins[0], nullptr);
    mPins[0]->setLabel("N");
    mPins[0]->setLabel("New");
    mSet.endPinEdit();
    // Two label changes give two redraws but a single pair. The "?" is the point here: the first
    // half carries a separate pin with the state from before the edit, still labelled "Old", while
    // the second half carries the real member.
    EXPECT_EQ(mEvents, (Events{"graphics", "graphics", "will:2:?", "changed:2:0"}));
    EXPECT_EQ(labels, (std::vector<std::string>{"Old"}));
    EXPECT_EQ(mSet.getHeldPin(), nullptr);
}

TEST_F(PinSetTest, VisibleSubsetFollowsTheVisibleFlag)
{
    addThree();
    mPins[0]->setVisible(false);
    EXPECT_EQ(std::count(mEvents.begin(), mEvents.end(), "visible"), 1);
    mEvents.clear();
    // Setting the flag to the value it already has must stay silent, or listeners would refresh
    // for nothing.
    mPins[0]->setVisible(false);
    EXPECT_TRUE(mEvents.empty());

    std::vector<PinPtr> visible;
    mSet.forEachVisiblePin([&](PinPtr const& pin) { visible.push_back(pin); });
    // Pin 0 was just hidden and pin 2 was hidden from the start, which leaves pin 1.
    EXPECT_EQ(visible, (std::vector<PinPtr>{mPins[1]}));
}

TEST_F(PinSetTest, UpdatePinAndMovePinGiveOneListPair)
{
    addThree();
    // Starts from a copy of the member, so that the update differs from it only in the label.
    cPin value(*mPins[2]);
    value.setLabel("Moved");
    mSet.updatePin(mPins[2], value);
    EXPECT_EQ(mEvents.front(), "will:2:2");
    EXPECT_EQ(mEvents.back(), "changed:2:2");
    EXPECT_EQ(mPins[2]->getLabel(), "Moved");

    mEvents.clear();
    auto heart = std::make_shared<zopMorphidex::cStructure>(7, "Heart", "Heart", 0);
    zopMath::RigidBodyTransformT<float> model;
    model.setTranslation({10.0f, 0.0f, 0.0f});
    // The position is given in world space and stored relative to the model: (11, 2, 3) less the
    // translation (10, 0, 0) gives (1, 2, 3). The transform has no rotation, so the direction
    // stays as it is.
    mSet.movePin(mPins[1], 7, heart, "", {11.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, model);
    // Structure, position and direction all change, yet listeners get one pair and one redraw.
    EXPECT_EQ(mEvents, (Events{"will:2:1", "changed:2:1", "graphics"}));
    EXPECT_EQ(mPins[1]->getStructureId(), 7);
    EXPECT_TRUE(mPins[1]->isStructureAvailable());
    EXPECT_EQ(mPins[1]->getPosition(), (zopMath::Vector3<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(mPins[1]->getDirection(), (zopMath::Vector3<float>{0.0f, 1.0f, 0.0f}));
}

TEST_F(PinSetTest, FindPinIgnoresLetterCase)
{
    addThree();
    // Stored in lower case and searched in upper case, so an exact string comparison would fail.
    mPins[2]->setPinId(zopUtilities::cUUID("abcdef-01"));
    EXPECT_EQ(mSet.findPin(zopUtilities::cUUID("ABCDEF-01")), mPins[2]);
    EXPECT_EQ(mSet.findPin(zopUtilities::cUUID("other")), nullptr);
    EXPECT_TRUE(mSet.contains(mPins[2]));
    EXPECT_FALSE(mSet.contains(makePin()));
}

} // namespace

// Writers add and remove their own pins while readers copy, search and remove by
// position: every read sees a whole list and every removal takes the pin it names.
TEST(PinSetConcurrentTest, ReadersAndWritersOnOtherThreadsSeeWholeLists)
{
    cPinSet set("User3DPins", zopVolumeApp::kPinSetTypeUser3D, std::make_shared<cPinStateApplier>(true),
                nullptr);
    // Being constexpr, it can be used inside the writers' lambda although that captures only the
    // set.
    constexpr int kRounds = 200;
    std::atomic<bool> brokenRead{false};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 2; ++writer)
        threads.emplace_back(
            [&set]
            {
                for (int round = 0; round < kRounds; ++round)
                {
                    // Alternates visible and hidden pins, so the visible subset changes under the
                    // readers as well as the full list.
                    PinPtr const pin = makePin(round % 2 == 0);
                    set.addPin(pin);
                    // The reader may have removed this pin already, so removing a pin that is no
                    // longer a member must do nothing, and must not take another one instead.
                    set.removePin(pin);
                }
            });
    threads.emplace_back(
        [&]
        {
            for (int round = 0; round < kRounds; ++round)
            {
                for (PinPtr const& pin : set.getPins())
                {
                    // The pin may have gone meanwhile, but no other pin answers for it.
                    PinPtr const found = pin ? set.findPin(pin->getPinId()) : nullptr;
                    // A missing pin is acceptable because a writer can remove it between the copy
                    // and the search; a null entry or a different pin under the same id is not.
                    if (!pin || (found && found != pin))
                        brokenRead = true;
                }
                set.forEachVisiblePin([&](PinPtr const& pin) { brokenRead = brokenRead || !pin; });
                // Takes whichever pin is first at that moment, often one that a writer is about to
                // remove itself; on an empty list it does nothing.
                set.removePinAt(0);
            }
        });
    // The threads use locals of this test by reference, so all must be joined before the checks
    // and before the set is destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(brokenRead);
    // Two writers add 400 pins in total, and each pin is removed by its writer or by the reader,
    // so none can remain.
    EXPECT_TRUE(set.getPins().empty());
}
