/*
 * Fires mouse, wheel and key events at a leaf and checks which listeners hear them, in what order,
 * and what the producers add of their own. Mouse events go along a listener list until one
 * consumes them, unless capture listeners are connected, which then hear the event instead. Key
 * events climb from the leaf through its parents until a reply consumes them. Press and hold
 * depends on time, so that test moves a manual clock.
 */
#include "UITestSupport.h"
#include "platform/foundation/MainLoop.h"
#include "ui/cInputEventProducers.h"
#include "utilities/cLog.h"

#include "ManualClockTest.h"
#include <gtest/gtest.h>

using namespace zopUI;
using platform::foundation::MainLoop;
using namespace std::chrono_literals;

namespace
{
class cLines : public zopUtilities::cLog
{
public:
    void log(zopCore::cString const& line) override { lines.push_back(line.getUTF8()); }
    std::vector<std::string> lines;
};

// Time moves when advance is called, so the 300 ms limit can be tested to the millisecond.
class PressAndHold : public cManualClockTest
{
};

} // namespace

TEST_F(PressAndHold, APressThatNothingFollowsIsHeldOnceAfter300Milliseconds)
{
    auto leaf = uitest::makeLeaf();
    leaf->setPressAndHoldEnabled(true);
    std::vector<cMouseEvent> seen;
    leaf->mouseListeners.connect(nullptr, [&](cMouseEvent const& e) { seen.push_back(e); });

    leaf->fireMouseEvent(cMouseEvent(kMousePressed, {7, 9}, kButtonRight, kModifierShift));
    // One millisecond short of the limit just the press has been heard; the next advance reaches
    // 300 exactly.
    advance(299ms);
    ASSERT_EQ(seen.size(), 1u);
    advance(1ms);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].getType(), kMousePressedAndHeld);
    EXPECT_EQ(seen[1].getPoint(), (Location{7, 9}));
    EXPECT_EQ(seen[1].getButton(), kButtonRight);
    EXPECT_EQ(seen[1].getModifiers(), kModifierShift);
    advance(1s);
    EXPECT_EQ(seen.size(), 2u);

    // A drag within the 300 ms cancels the held event.
    leaf->fireMouseEvent(cMouseEvent(kMousePressed, {1, 1}, kButtonLeft, 0));
    advance(100ms);
    leaf->fireMouseEvent(cMouseEvent(kMouseDragged, {5, 1}, kButtonLeft, 0));
    advance(1s);
    // Two events from the first press, then this press and the drag make 4; a held event would be
    // a fifth.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.back().getType(), kMouseDragged);
}

TEST(MouseEventProducer, ConsumptionStopsTheWalkButNotTheCaptureListeners)
{
    auto leaf = uitest::makeLeaf();
    std::vector<std::string> calls;
    leaf->mouseListeners.connect(&calls, [&](cMouseEvent const&) { calls.push_back("first"); });
    leaf->mouseListeners.connect(&leaf,
                                 [&](cMouseEvent const& e)
                                 {
                                     calls.push_back("second");
                                     e.consume();
                                 });
    leaf->mouseListeners.connect(nullptr, [&](cMouseEvent const&) { calls.push_back("third"); });
    leaf->fireMouseEvent(cMouseEvent(kMouseMoved, {1, 2}, kButtonNone, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    calls.clear();
    // Once capture listeners are connected the event goes to them instead of the three listeners
    // above, and consuming it in the first does not hide it from the second.
    leaf->captureListeners.connect(&calls,
                                   [&](cMouseEvent const& e)
                                   {
                                       calls.push_back("capture 1");
                                       e.consume();
                                   });
    leaf->captureListeners.connect(nullptr, [&](cMouseEvent const&) { calls.push_back("capture 2"); });
    leaf->fireMouseEvent(cMouseEvent(kMouseMoved, {1, 2}, kButtonNone, 0));
    EXPECT_EQ(calls, (std::vector<std::string>{"capture 1", "capture 2"}));
}

TEST(MouseEventProducer, EnteringAndLeavingTellWhetherThePointerIsOver)
{
    auto leaf = uitest::makeLeaf();
    std::vector<bool> changes;
    leaf->mouseOverChanged.connect(&changes, [&](bool over) { changes.push_back(over); });
    EXPECT_FALSE(leaf->isMouseOver());
    leaf->fireMouseEvent(cMouseEvent(kMouseEntered, {1, 2}, kButtonNone, 0));
    EXPECT_TRUE(leaf->isMouseOver());
    leaf->fireMouseEvent(cMouseEvent(kMouseMoved, {3, 2}, kButtonNone, 0));
    // Switching the events off does not stop the tracking of the pointer; otherwise the leaf would
    // stay marked as under it after the exit.
    leaf->disableMouseEvents();
    leaf->fireMouseEvent(cMouseEvent(kMouseExited, {9, 2}, kButtonNone, 0));
    EXPECT_FALSE(leaf->isMouseOver()) << "also while its events are off";
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(MouseEventProducer, ADisabledProducerStillLogsAndTheTextsFollowTheRecords)
{
    auto leaf = uitest::makeLeaf();
    auto log = std::make_shared<cLines>();
    leaf->cMouseEventProducer::setEventLog(log);
    int heard = 0;
    leaf->mouseListeners.connect(nullptr, [&](cMouseEvent const&) { ++heard; });
    std::vector<bool> enabled;
    leaf->mouseEventsEnabledChanged.connect(nullptr, [&](bool v) { enabled.push_back(v); });
    // The second call changes nothing, yet it is reported too: one signal per call, not per
    // change.
    leaf->disableEvents();
    leaf->disableEvents();
    EXPECT_EQ(enabled, (std::vector<bool>{false, false}));

    leaf->fireMouseEvent(cMouseEvent());
    // The log text cuts the delta toward zero, 2.7 to 2 and -1.2 to -1, and modifier value 15
    // prints all four glyphs.
    leaf->fireMouseWheelEvent(cMouseEvent(kScrollBegan, {2.7f, -1.2f}, true, {3, 4}, 15));
    EXPECT_EQ(heard, 0);
    ASSERT_EQ(log->lines.size(), 2u);
    // A default event has no type text, and its line ends after the point because the optional
    // fields are left out.
    EXPECT_EQ(log->lines[0], "Mouse Event: \tPoint: (0, 0)");
    EXPECT_EQ(log->lines[1], "Mouse Event: scroll\tPoint: (3, 4)\tDelta: (2, -1)\tInverted: true\tScroll "
                             "Phase: Began\tModifier Keys: \u2325\u2303\u21e7\u2318");
}

TEST(KeyEventProducer, AnUnhandledKeyBubblesToTheWindowAndAHandledOneStops)
{
    // root holds middle and middle holds leaf; middle has no listener at first, so the key passes
    // through it.
    auto root = std::make_shared<cPanel>();
    auto middle = std::make_shared<cPanel>();
    auto leaf = uitest::makeLeaf();
    root->addComponent(middle);
    middle->addComponent(leaf);
    std::vector<std::string> heard;
    root->keyListeners.connect(nullptr, [&](cKeyEvent const&, int&) { heard.push_back("root"); });
    leaf->keyListeners.connect(nullptr, [&](cKeyEvent const&, int&) { heard.push_back("leaf"); });
    cKeyEvent const event(kKeyPressed, 'a', 119, 0, false, leaf);
    EXPECT_EQ(leaf->fireKeyEvent(event, leaf), kKeyPassOn);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf", "root"}));

    heard.clear();
    // Replying kKeyConsumed ends the climb at middle: the leaf has already heard the key, the root
    // no longer does.
    middle->keyListeners.connect(nullptr, [&](cKeyEvent const&, int& reply) { reply = kKeyConsumed; });
    EXPECT_EQ(leaf->fireKeyEvent(event, leaf), kKeyConsumed);
    EXPECT_EQ(heard, (std::vector<std::string>{"leaf"}));

    heard.clear();
    leaf->disableKeyEvents();
    // A disabled leaf also stops the climb: middle, which would have consumed the key, is not
    // asked, and the reply is kKeyPassOn.
    EXPECT_EQ(leaf->fireKeyEvent(event, leaf), kKeyPassOn);
    EXPECT_TRUE(heard.empty());
}
