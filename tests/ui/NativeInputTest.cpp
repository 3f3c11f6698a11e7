/*
 * Feeds platform mouse, scroll and key events to the producers of two leaves and compares the
 * records their components receive. For the mouse, at() or scroll() builds an event, the producer
 * turns it into cMouseEvent records, and the listeners write these as text lines into log, which
 * take() hands over and empties. Hover, click and modifier state is shared by all views, so the
 * fixture resets it before a test. Event times are given in the events, while the delayed end of a
 * scroll runs on the manual clock and needs advance().
 */
#include "UITestSupport.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cNativeKeyEventProducer.h"
#include "ui/cNativeKeyMap.h"
#include "ui/cNativeMouseEventController.h"
#include "ui/cNativeMouseEventProducer.h"

#include "ManualClockTest.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{

// Height of both leaves. at() mirrors y with the same number, so the two must stay equal.
constexpr int kHeight = 50;

// Two displayable views side by side, each logging the records its
// component receives as "name type button (x, y) modifiers" (scrolls as
// "name scroll phase delta").
class NativeInputTest : public cManualClockTest
{
protected:
    NativeInputTest()
    {
        // The controller is a single shared instance: a hover or a first click left by an earlier
        // test would change the first records of this one.
        cNativeMouseEventController::getInstance().reset();
        cNativeKeyEventProducer::resetPreviousModifierFlags();
        for (auto const& [leaf, name] : {std::pair{a, "A"}, std::pair{b, "B"}})
        {
            leaf->initialize();
            leaf->setBounds({0, 0, 100, kHeight});
            leaf->setDisplayable(true);
            // The listeners outlive this pass of the loop, so they capture a copy of the name.
            std::string const label = name;
            leaf->mouseListeners.connect(this,
                                         [this, label](cMouseEvent const& e)
                                         {
                                             log.push_back(label + " " + std::to_string(e.getType()) + " " +
                                                           std::to_string(e.getButton()) + " (" +
                                                           std::to_string(e.getPoint().x) + ", " +
                                                           std::to_string(e.getPoint().y) + ") " +
                                                           std::to_string(e.getModifiers()));
                                         });
            leaf->wheelListeners.connect(this,
                                         [this, label](cMouseEvent const& e)
                                         {
                                             // The cast makes a delta of 3 read as "3", without
                                             // decimals.
                                             log.push_back(label + " scroll " +
                                                           std::to_string(e.getScrollPhase()) + " " +
                                                           std::to_string(int(e.getDelta().y)) + " " +
                                                           std::to_string(e.getModifiers()));
                                         });
        }
    }
    ~NativeInputTest() override
    {
        // Suppression and the modal flag are static too; left on, they would silence the tests
        // that follow.
        cNativeMouseEventController::getInstance().reset();
        cNativeMouseEventProducer::setMouseEventsSuppressed(false);
        cNativeMouseEventController::setModalDialogDisplayed(false);
    }

    // A platform event at a top-left point of a view, at a time in seconds.
    static sNativeEvent at(double x, double y, double time = 1000, uint32_t flags = 0)
    {
        sNativeEvent event;
        event.mX = x;
        // Platform y counts upward from the bottom edge, records count down from the top: y 10
        // goes in as 50 - 10 = 40 and is expected back as 10.
        event.mY = kHeight - y;
        event.mTimestamp = time;
        event.mModifierFlags = flags;
        return event;
    }
    // Gesture and momentum phases are separate fields; a momentum event passes kNativePhaseNone
    // for the first and its own phase for the second.
    static sNativeEvent scroll(double dy, unsigned phase, unsigned momentum = 0, uint32_t flags = 0)
    {
        sNativeEvent event = at(10, 10, 1000, flags);
        event.mDeltaY = dy;
        event.mPhase = phase;
        event.mMomentumPhase = momentum;
        return event;
    }
    static std::shared_ptr<cNativeMouseEventProducer> mouse(std::shared_ptr<uitest::cLeaf> const& leaf)
    {
        return leaf->getNativeComponent()->getMouseEventProducer();
    }
    // Press and release at (10, 10), 0.05 s apart, so the pause between two clicks is set by the
    // time argument.
    void click(std::shared_ptr<uitest::cLeaf> const& leaf, double time, uint32_t flags = 0)
    {
        mouse(leaf)->onMouseDown(at(10, 10, time, flags), kButtonLeft);
        mouse(leaf)->onMouseUp(at(10, 10, time + 0.05, flags), kButtonLeft);
    }
    std::vector<std::string> take()
    {
        // Swapping leaves log empty, so a check sees only what came in since the previous take().
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    std::shared_ptr<uitest::cLeaf> a = uitest::makeLeaf();
    std::shared_ptr<uitest::cLeaf> b = uitest::makeLeaf();
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(NativeInputTest, ClicksAndDoubleClicksFollowTheTimeAndPlaceBetweenThem)
{
    click(a, 1000);
    // The types are 4 entered, 7 pressed and 1 clicked. No onMouseEntered was sent: the first
    // press over a view brings the entry with it.
    EXPECT_EQ(take(), (Lines{"A 4 3 (10, 10) 0", "A 7 0 (10, 10) 0", "A 1 0 (10, 10) 0"}))
        << "entered, pressed, clicked";
    click(a, 1000.2);
    EXPECT_EQ(take(), (Lines{"A 7 0 (10, 10) 0", "A 2 0 (10, 10) 0"})) << "a second click within 0.3 s";
    click(a, 1000.4);
    // Only 0.2 s after the second click, but the double click (type 2) has used up that pair, so
    // counting starts afresh.
    EXPECT_EQ(take(), (Lines{"A 7 0 (10, 10) 0", "A 1 0 (10, 10) 0"})) << "a third click starts again";
    click(a, 1001.0);
    EXPECT_EQ(take().back(), "A 1 0 (10, 10) 0") << "a click after 0.6 s is a single click";
    mouse(a)->onMouseDown(at(16, 10, 1001.1), kButtonLeft);
    mouse(a)->onMouseUp(at(16, 10, 1001.15), kButtonLeft);
    EXPECT_EQ(take().back(), "A 1 0 (16, 10) 0")
        << "a quick second click 6 points away is a click of its own";
    // The previous click was at (16, 10), so this one is 4 points off on both axes. The straight
    // distance is about 5.7, so the limit of 5 holds for x and y separately.
    mouse(a)->onMouseDown(at(20, 14, 1001.2), kButtonLeft);
    mouse(a)->onMouseUp(at(20, 14, 1001.25), kButtonLeft);
    EXPECT_EQ(take().back(), "A 2 0 (20, 14) 0") << "within 5 points of the first it is a double click";

    a->setDoubleClickEnabled(false);
    // Two clicks 0.1 s apart at one place, which would pair up if double clicks were enabled.
    click(a, 1002);
    click(a, 1002.1);
    EXPECT_EQ(take(),
              (Lines{"A 7 0 (10, 10) 0", "A 1 0 (10, 10) 0", "A 7 0 (10, 10) 0", "A 1 0 (10, 10) 0"}));

    // Control (the Super key here) with the primary button is a right click.
    click(a, 1003, kNativeControlFlag);
    // The press came in as kButtonLeft; the records carry button 2 and still show the modifier, 4.
    EXPECT_EQ(take(), (Lines{"A 7 2 (10, 10) 4", "A 1 2 (10, 10) 4"}));
}

TEST_F(NativeInputTest, DragsStartOutsideTheOnePointZoneAroundThePress)
{
    struct sCase
    {
        double mToX;
        Lines mExpected;
    };
    // The press is at x 10. Releasing at 11 is 1 point away and remains a click (type 1); 12 is 2
    // points away, so a drag (type 3) is reported and the release is type 9, with no click.
    for (sCase const& test : {
             sCase{11, {"A 7 0 (10, 10) 0", "A 1 0 (11, 10) 0"}},
             sCase{12, {"A 7 0 (10, 10) 0", "A 3 0 (12, 10) 0", "A 9 0 (12, 10) 0"}},
         })
    {
        take();
        mouse(a)->onMouseDown(at(10, 10, 2000), kButtonLeft);
        mouse(a)->onMouseDragged(at(test.mToX, 10, 2000.1), kButtonLeft);
        mouse(a)->onMouseUp(at(test.mToX, 10, 2000.2), kButtonLeft);
        Lines seen = take();
        // The first case also brings the entry record, since the pointer was not over the view
        // before; the second does not. Dropping it lets both compare with the same kind of list.
        if (!seen.empty() && seen.front().rfind("A 4", 0) == 0)
            seen.erase(seen.begin());
        EXPECT_EQ(seen, test.mExpected) << "drag to x " << test.mToX;
    }

    // Out of the zone and back: only the drags outside it are reported, and
    // the release at the press point is still a release.
    mouse(a)->onMouseDown(at(10, 10, 3000), kButtonLeft);
    mouse(a)->onMouseDragged(at(20, 10), kButtonLeft);
    mouse(a)->onMouseDragged(at(10, 11), kButtonLeft);
    // Neither the drag back to (10, 11) nor this move leaves a record, as the button is still
    // down.
    mouse(a)->onMouseMoved(at(10, 11));
    mouse(a)->onMouseUp(at(10, 10), kButtonLeft);
    EXPECT_EQ(take(), (Lines{"A 7 0 (10, 10) 0", "A 3 0 (20, 10) 0", "A 9 0 (10, 10) 0"}));
}

TEST_F(NativeInputTest, ADragStaysWithItsViewAndTheOtherIsEnteredAfterTheRelease)
{
    mouse(a)->onMouseMoved(at(50, 20));
    mouse(a)->onMouseDown(at(50, 20), kButtonLeft);
    mouse(a)->onMouseDragged(at(90, 20), kButtonLeft);
    // The exit arrives while the button is held, so it is kept back until the release.
    mouse(a)->onMouseExited(at(101, 20));
    mouse(b)->onMouseEntered(at(1, 20));
    // The events now come in through b's producer but are reported to A, where the press was.
    // Their coordinates stay as b's view gave them, hence (5, 20).
    mouse(b)->onMouseDragged(at(5, 20), kButtonLeft);
    mouse(b)->onMouseUp(at(5, 20), kButtonLeft);
    // After the release (type 9) the delayed crossing is made up for: A is left (type 5), then B
    // is entered (type 4), both at the point of the release.
    EXPECT_EQ(take(), (Lines{"A 4 3 (50, 20) 0", "A 6 3 (50, 20) 0", "A 7 0 (50, 20) 0", "A 3 0 (90, 20) 0",
                             "A 3 0 (5, 20) 0", "A 9 0 (5, 20) 0", "A 5 3 (5, 20) 0", "B 4 3 (5, 20) 0"}));
    EXPECT_FALSE(a->isMouseOver());
    EXPECT_TRUE(b->isMouseOver());

    // While a message box is up, entering and leaving views is not reported.
    cNativeMouseEventController::setModalDialogDisplayed(true);
    mouse(b)->onMouseExited(at(101, 20));
    mouse(a)->onMouseEntered(at(1, 20));
    EXPECT_TRUE(take().empty());
    cNativeMouseEventController::setModalDialogDisplayed(false);

    // Stays on to the end of the test; the fixture's destructor switches it off.
    cNativeMouseEventProducer::setMouseEventsSuppressed(true);
    mouse(b)->onMouseMoved(at(3, 3));
    EXPECT_TRUE(take().empty()) << "suppressed";
}

TEST_F(NativeInputTest, ScrollPhasesAreSmoothed)
{
    mouse(a)->onScrollWheel(scroll(3, kNativePhaseNone));
    // A wheel notch has no phase of its own, so it is spread over a whole gesture: start (0),
    // change (1) and end (2), all with the delta 3.
    EXPECT_EQ(take(), (Lines{"A scroll 0 3 0", "A scroll 1 3 0", "A scroll 2 3 0"})) << "a wheel notch";

    // A gesture that goes on as momentum ends with the momentum, not before.
    mouse(a)->onScrollWheel(scroll(1, kNativePhaseBegan, 0, kNativeShiftFlag));
    mouse(a)->onScrollWheel(scroll(2, kNativePhaseChanged, 0, kNativeShiftFlag));
    mouse(a)->onMouseMoved(at(30, 30));
    mouse(a)->onScrollWheel(scroll(0, kNativePhaseEnded));
    // Half of the 100 ms for which the end is held back. Momentum that starts within that time
    // continues the gesture, so its start is reported as phase 1, not as a second 0.
    advance(50ms);
    mouse(a)->onScrollWheel(scroll(4, kNativePhaseNone, kNativePhaseBegan));
    mouse(a)->onScrollWheel(scroll(5, kNativePhaseNone, kNativePhaseChanged));
    mouse(a)->onScrollWheel(scroll(0, kNativePhaseNone, kNativePhaseEnded));
    // Long enough for a leftover delayed end to fire, which would show up as a second phase 2
    // line.
    advance(200ms);
    Lines seen = take();
    // Only entry lines are removed, so a move record (type 6) slipping through during the gesture
    // would still fail the comparison.
    std::erase_if(seen,
                  [](std::string const& line) { return line.rfind("A 4", 0) == 0; }); // the move's entry
    EXPECT_EQ(seen, (Lines{"A scroll 0 1 8", "A scroll 1 2 8", "A scroll 1 4 8", "A scroll 1 5 8",
                           "A scroll 2 0 0"}))
        << "no move while scrolling, momentum keeps the gesture's modifiers";

    // Without momentum the end comes 100 ms after the last event.
    mouse(a)->onScrollWheel(scroll(1, kNativePhaseBegan));
    mouse(a)->onScrollWheel(scroll(0, kNativePhaseEnded));
    // One millisecond short of the delay: the end must not be there yet, and the next advance(1ms)
    // brings it.
    advance(99ms);
    EXPECT_EQ(take(), (Lines{"A scroll 0 1 0"}));
    advance(1ms);
    EXPECT_EQ(take(), (Lines{"A scroll 2 0 0"}));
}

TEST_F(NativeInputTest, KeysGiveRecordsWithTheirKeyTypes)
{
    std::vector<std::string> keys;
    // The listener writes this into its action argument, and the producer's return value depends
    // on it; changing it between calls tests both answers.
    int reply = kKeyPassOn;
    a->keyListeners.connect(
        this,
        [&](cKeyEvent const& e, int& action)
        {
            // Lines read "type, raw key code, key type, modifiers".
            keys.push_back(std::to_string(e.getType()) + " " + std::to_string(e.getRawKeyCode()) + " " +
                           std::to_string(e.getKey()) + " " + std::to_string(e.getModifiers()));
            action = reply;
        });
    auto const producer = a->getNativeComponent()->getKeyEventProducer();
    auto typed = [](std::u16string characters, uint32_t flags = 0)
    {
        sNativeEvent event;
        event.mCharacters = std::move(characters);
        event.mModifierFlags = flags;
        return event;
    };
    // Modifier changes carry no characters, only the new state of all modifier keys in one word.
    auto flags = [](uint32_t word)
    {
        sNativeEvent event;
        event.mModifierFlags = word;
        return event;
    };

    EXPECT_FALSE(producer->keyDown(typed(u"a", kNativeShiftFlag)));
    EXPECT_FALSE(producer->keyUp(typed(u"a")));
    // One key press gives two records, type 0 and then type 2, and the release gives type 1. Here
    // 97 is the character code of "a" and 119 its key type.
    EXPECT_EQ(keys, (Lines{"0 97 119 8", "2 97 119 8", "1 97 119 0"}));
    keys.clear();

    EXPECT_FALSE(producer->keyDown(typed(u"c", kNativeCommandFlag))) << "left to the menus";
    EXPECT_FALSE(producer->keyDown(typed(u""))) << "a dead key types nothing";
    EXPECT_TRUE(keys.empty());

    producer->keyDown(typed(u"ab"));
    producer->keyDown(typed(std::u16string(1, char16_t(kNativeUpArrowKey))));
    // Of "ab" only the first character gives the raw code, 97, and the key type is 0. The arrow is
    // a single character, 63232, with the key type 73.
    EXPECT_EQ(keys, (Lines{"0 97 0 0", "2 97 0 0", "0 63232 73 0", "2 63232 73 0"}));
    keys.clear();

    reply = kKeyConsumed;
    // A consumed key is reported as handled, so keyDown returns true.
    EXPECT_TRUE(producer->keyDown(typed(u"x")));
    keys.clear();

    // Shift, then Option, then both released at once.
    uint32_t const shift = kNativeShiftFlag, both = kNativeShiftFlag | kNativeOptionFlag;
    producer->flagsChanged(flags(shift));
    producer->flagsChanged(flags(both));
    // The word is compared with the one seen last; an equal one is taken as handled and makes no
    // record.
    EXPECT_TRUE(producer->flagsChanged(flags(both))) << "no change";
    producer->flagsChanged(flags(0));
    // Three changes give four records. Shift pressed gives type 0 with modifiers 8. Adding Option
    // first releases the old combination (type 1, still 8), then presses the new one (type 0, 9).
    // Letting go of both releases 9. The raw code is the new word throughout, so it is 0 in the
    // last record.
    EXPECT_EQ(keys, (Lines{"0 " + std::to_string(shift) + " 0 8", "1 " + std::to_string(both) + " 0 8",
                           "0 " + std::to_string(both) + " 0 9", "1 0 0 9"}));
}

TEST(NativeKeyMap, PunctuationAndArrowsBeforeTheKeyTable)
{
    // Two expectations per row, as the mapping is not symmetric: mKey must give mCharacter, and
    // mCharacter must give mKeyOfCharacter, which may come from the general key table instead.
    struct sCase
    {
        int mKey;
        int mCharacter;
        int mKeyOfCharacter;
    };
    for (sCase const& test : {
             sCase{kKeyDown, kNativeDownArrowKey, kKeyDown},
             sCase{kKeyUp, kNativeUpArrowKey, kKeyUp},
             sCase{kKeyRightParenthesis, 41, kKeyRightParenthesis},
             sCase{kKeyPlus, 43, kKeyPlus},
             sCase{kKeyAsterisk, 42, kKeyAsterisk},
             // Rows used one way only: the character goes to the key table.
             sCase{kKeyComma, 44, cKeyType::fromCharacter(44)},
             sCase{kKeyQuestion, 63, cKeyType::fromCharacter(63)},
             sCase{kKeyLetterSmallA, 97, kKeyLetterSmallA},
         })
    {
        EXPECT_EQ(cNativeKeyMap::getCharacter(test.mKey), test.mCharacter) << test.mKey;
        EXPECT_EQ(cNativeKeyMap::getKeyType(test.mCharacter), test.mKeyOfCharacter) << test.mCharacter;
    }
    // A number without a character gives -1.
    EXPECT_EQ(cNativeKeyMap::getCharacter(500), -1);
}
