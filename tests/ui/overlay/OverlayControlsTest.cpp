/*
 * Drives the overlay button, slider, drop-down, progress bar and anchor layout directly with
 * events and checks the states, rectangles and signals that come back. The button tests run on a
 * manual clock, so a timed look ends when the test calls advance. The slider, drop-down and
 * progress bar tests lay out or draw through a recording surface. Steps within a test build on one
 * another, because the same control carries its state from one expectation to the next.
 */
#include "ExceptionMessage.h"
#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "core/cProgress.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlDropDown.h"
#include "ui/overlay/cOverlayControlLayoutManager.h"
#include "ui/overlay/cOverlayControlProgressBar.h"
#include "ui/overlay/cOverlayControlSlider.h"
#include "ui/overlay/cOverlayController.h"

#include <gtest/gtest.h>

using namespace zopUI;
using namespace std::chrono_literals;

namespace
{
// The defaults give a left-button event at (5, 5), which is inside the 40 x 20 button. The slider
// tests pass their own location, since there it decides the value.
TouchEventArg touchOf(int action, int button = kButtonLeft, zopMath::Point2<int> at = {5, 5})
{
    TouchEventArg arg;
    arg.location = at;
    arg.action = action;
    arg.mouseButtonType = button;
    arg.sourceType = kSourceMouse;
    return arg;
}

using OverlayButtonTest = cManualClockTest;
} // namespace

// One button goes through the whole table, so the click counts are running totals. State 1 is the
// hover look and 2 the pressed look. A left-button tap falls back to 1 at once, while a tap
// without a button stays at 2 until its timer ends.
TEST_F(OverlayButtonTest, VisualStatesFollowTouchesHoverAndTheTapTimer)
{
    auto button = std::make_shared<cOverlayControlButton>(zopMath::Rectangle<int>{0, 0, 40, 20}, 0, true);
    int clicks = 0;
    button->clicked.connect(this, [&clicks] { ++clicks; });
    struct sStep
    {
        TouchEventArg touch;
        int state;
        int clicks;
    };
    for (auto const& step :
         {sStep{touchOf(kTouchContact), 2, 0}, sStep{touchOf(kTouchTapped), 1, 1},
          sStep{touchOf(kTouchNoTapped), 0, 1}, sStep{touchOf(kTouchTapped, kButtonNone), 2, 2}})
    {
        button->touch(step.touch);
        EXPECT_EQ(button->getVisualState(), step.state) << step.touch.action;
        EXPECT_EQ(clicks, step.clicks) << step.touch.action;
    }
    advance(299ms);
    EXPECT_EQ(button->getVisualState(), 2);
    advance(1ms);
    EXPECT_EQ(button->getVisualState(), 0) << "a touch tap shows the pressed look for 300 ms";

    TouchEventArg twoFingers = touchOf(kTouchContact);
    twoFingers.fingerCount = 2;
    button->touch(twoFingers);
    EXPECT_EQ(button->getVisualState(), 0);
    // The button covers x from 0 to 39, so (39, 19) is its last point inside and x = 40 is already
    // outside.
    button->hitTest({{39, 19}, 0, kSourceMouse, true});
    EXPECT_EQ(button->getVisualState(), 1);
    button->hitTest({{40, 19}, 0, kSourceMouse, true});
    EXPECT_EQ(button->getVisualState(), 0) << "the right edge is outside";

    button->setEnabled(false);
    button->onClicked();
    EXPECT_EQ(clicks, 3) << "clicks fire whatever the enabled flag";
}

// Clicks lead from 0 to 1 and then alternate between 2 and 1, without a return to 0. A double tap
// goes back to 0 from a set state, and from 0 to 1.
TEST_F(OverlayButtonTest, ThreeStateButtonsCycleAndDoubleTapsReset)
{
    auto button = std::make_shared<cOverlayControlButton>(2, false);
    std::vector<int> states;
    for (int i = 0; i < 3; ++i)
    {
        button->onClicked();
        states.push_back(button->getThreeState());
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(button->isToggled());
    button->doubleTapped();
    EXPECT_EQ(button->getThreeState(), 0);
    EXPECT_FALSE(button->isToggled());
    button->doubleTapped();
    EXPECT_EQ(button->getThreeState(), 1);

    // The value 5 is outside the click cycle but is stored without a clamp, and the button stays
    // on as before. Writing the on/off value does replace the state, so switching off turns 5 into
    // 0.
    button->setThreeState(5);
    EXPECT_EQ(button->getThreeState(), 5);
    EXPECT_TRUE(button->isToggled()) << "other values leave the on/off value";
    button->setToggled(false);
    EXPECT_EQ(button->getThreeState(), 0);

    button->setDoubleTapHandler([](cOverlayControlButton*) { return false; });
    button->doubleTapped();
    EXPECT_EQ(button->getThreeState(), 0);

    // A listener that refuses the change stops the click before it fires.
    auto toggle = std::make_shared<cOverlayControlButton>(1, false);
    int clicks = 0;
    toggle->clicked.connect(this, [&clicks] { ++clicks; });
    // The new value arrives by reference, so a listener can rewrite it. The click proposes true,
    // and turning that back into the current false ends the click.
    toggle->toggleChanging.connect(this, [](bool& proposed) { proposed = false; });
    toggle->onClicked();
    EXPECT_FALSE(toggle->isToggled());
    EXPECT_EQ(clicks, 0);
}

TEST_F(OverlayButtonTest, AToggleGroupKeepsOneMemberOn)
{
    auto group = std::make_shared<cOverlayControlToggleButtonGroup>();
    std::vector<std::shared_ptr<cOverlayControlButton>> buttons;
    for (int i = 0; i < 3; ++i)
    {
        buttons.push_back(std::make_shared<cOverlayControlButton>(1, false));
        buttons.back()->setToggleGroup(group);
    }
    auto push = std::make_shared<cOverlayControlButton>(0, false);
    push->setToggleGroup(group);
    EXPECT_EQ(buttons[0]->getClickToggles(), 1);

    buttons[0]->setToggled(true);
    int offEvents = 0;
    buttons[0]->toggled.connect(this, [&offEvents](bool on) { offEvents += on ? 0 : 1; });
    buttons[1]->onClicked();
    EXPECT_FALSE(buttons[0]->isToggled());
    EXPECT_TRUE(buttons[1]->isToggled());
    EXPECT_EQ(offEvents, 1);

    int clicks = 0;
    buttons[1]->clicked.connect(this, [&clicks] { ++clicks; });
    buttons[1]->onClicked();
    EXPECT_TRUE(buttons[1]->isToggled()) << "a click cannot switch the member off";
    EXPECT_EQ(clicks, 1);

    // The test gives up its reference before the group goes over its members, so the call must
    // cope with one that may be gone. Unlike a click, switchAllOff can switch off the member that
    // is on.
    buttons[2].reset();
    group->switchAllOff();
    EXPECT_FALSE(buttons[1]->isToggled());
}

// The position is a whole number of thousandths, so 0.3333 becomes 333. Snapping needs the snap
// flag, a finished layout and a tick count together; they are added in that order, and the
// position stays unsnapped until the last one is there.
TEST(OverlaySlider, SetValueSnapsOnlyWithTicksAfterTheFirstLayout)
{
    auto surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer(surface);
    auto slider = std::make_shared<cOverlayControlSlider>(zopMath::Rectangle<int>{0, 0, 224, 40});
    slider->setValue(0.3333f);
    EXPECT_EQ(slider->getPosition(), 333);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.333f);

    std::vector<int> ticks;
    slider->tickChanged.connect(&ticks, [&ticks](int tick) { ticks.push_back(tick); });
    slider->setSnapToTicks(true);
    slider->setTickStyle(0);
    slider->selectTick(2);
    slider->setValue(0.9f);
    EXPECT_EQ(slider->getPosition(), 900) << "no snapping before the first layout";

    slider->layout(renderer);
    EXPECT_EQ(slider->getPosition(), 900) << "without ticks there is nothing to snap to";
    slider->setTickCount(4);
    // Four ticks split 0 to 1000 into cells of 250. Position 300 falls in cell 1, from 250 to 500,
    // and snaps to its centre, 250 + 125 = 375.
    slider->setValue(0.3f);
    EXPECT_EQ(slider->getPosition(), 375) << "the centre of cell 1";
    EXPECT_EQ(ticks.back(), 1);
    int const events = static_cast<int>(ticks.size());
    slider->setValue(0.3f);
    EXPECT_EQ(static_cast<int>(ticks.size()), events) << "an unchanged position fires nothing";

    slider->setTickLabels(std::vector<zopCore::cString>{"a", "b", "c"});
    EXPECT_EQ(slider->getTickCount(), 3);
    EXPECT_EQ(messageOf([&] { slider->setTickCount(5); }), "Can't set tickCount when using tick labels");
    EXPECT_EQ(messageOf([&] { slider->setTickLabels(std::vector<zopCore::cString>(256, "x")); }),
              "Too many tick labels");
    EXPECT_EQ(slider->getTickCount(), 3);
}

// The track is inset by 12 at both ends, which leaves 224 - 24 = 200. At 0.5 the thumb's centre is
// 12 + 100 = 112, so its 20-pixel box starts at 102. A touch at x = 62 is 50 into the track, a
// quarter, hence 250.
TEST(OverlaySlider, GeometryPlacesTrackAndThumbAndVerticalValuesGrowUpwards)
{
    auto surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer(surface);
    auto slider = std::make_shared<cOverlayControlSlider>(zopMath::Rectangle<int>{0, 0, 224, 40});
    slider->setValue(0.5f);
    slider->layout(renderer);
    EXPECT_EQ(slider->getTrackRect(), (zopMath::Rectangle<float>{12, 17.5f, 200, 5}));
    EXPECT_EQ(slider->getThumbRect(), (zopMath::Rectangle<float>{102, 10, 20, 20}));

    TouchEventArg contact = touchOf(kTouchContact, kButtonLeft, {62, 20});
    std::vector<bool> tracking;
    slider->trackingChanged.connect(&tracking, [&tracking](bool on) { tracking.push_back(on); });
    slider->touch(contact);
    EXPECT_EQ(slider->getPosition(), 250);
    EXPECT_EQ(tracking, (std::vector<bool>{true, false}));

    ManipulationEventArg scroll;
    scroll.mouseButtonType = kButtonNone;
    // Without a button this acts as a scroll: a vertical delta of 2 raises the position by 100,
    // even on a horizontal slider.
    scroll.deltaTranslation = {0, 2};
    scroll.state = kManipulationChanged;
    slider->manipulation(scroll);
    EXPECT_EQ(slider->getPosition(), 350);

    auto vertical = std::make_shared<cOverlayControlSlider>(zopMath::Rectangle<int>{0, 0, 40, 224});
    vertical->setOrientation(0);
    vertical->layout(renderer);
    vertical->touch(touchOf(kTouchContact, kButtonLeft, {20, 12}));
    EXPECT_EQ(vertical->getPosition(), 1000) << "the top of the track is 1";
}

// Keys 21 and 73 move the highlight down and up, 25 opens the list or takes the highlighted row,
// and 27 closes it. Key 21 also opens a closed list, with no row highlighted yet. The result is 0
// when the key was used and 1 when it was not.
TEST(OverlayDropDown, KeysOpenMoveWithWrapAndChooseAndTheListFitsItsTexts)
{
    auto controller = std::make_shared<cOverlayController>();
    controller->getRootContainer()->setOverlayController(controller);
    controller->setRenderer(std::make_shared<cOverlayControlRenderer>(std::make_shared<cRecordingSurface>()));
    controller->setSize({400, 300});
    auto dropDown = std::make_shared<cOverlayControlDropDown>(zopMath::Rectangle<int>{20, 30, 60, 24});
    for (char const* item : {"One", "Two", "A very long third item"})
        dropDown->addItem(item);
    controller->addOverlayControl(dropDown);
    EXPECT_EQ(dropDown->getSelectedIndex(), 0u);

    auto key = [&](int type) { return dropDown->keyEvent(cKeyEvent(0, 0, type, 0, false, nullptr)); };
    auto menu = dropDown->getMenu();
    menu->chooseHighlighted();
    EXPECT_EQ(dropDown->getSelectedIndex(), 0u) << "nothing highlighted: nothing chosen";
    EXPECT_EQ(key(21), 0);
    EXPECT_TRUE(dropDown->isMenuShown());
    EXPECT_EQ(menu->getBounds().y, 54) << "right below the box";
    key(73);
    EXPECT_EQ(menu->getHighlighted(), 2) << "up from nothing wraps to the last row";
    key(21);
    EXPECT_EQ(menu->getHighlighted(), 0) << "down past the end wraps to the first";
    key(21);
    key(25);
    EXPECT_EQ(dropDown->getSelectedIndex(), 1u);
    EXPECT_FALSE(dropDown->isMenuShown());

    key(25);
    controller->render({0, 0, 0, 0});
    EXPECT_GE(menu->getBounds().width, 22 * 8) << "as wide as the longest text";
    EXPECT_EQ(key(27), 0);
    EXPECT_FALSE(dropDown->isMenuShown());
    EXPECT_EQ(key(27), 1) << "Escape means nothing while closed";
}

TEST(OverlayProgressBar, FillsTheFractionInsideItsFrame)
{
    auto surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer(surface);
    auto bar = std::make_shared<cOverlayControlProgressBar>(zopMath::Rectangle<int>{0, 0, 102, 10});
    auto progress = std::make_shared<zopCore::cProgress>();
    bar->setProgress(progress);
    // Setting the same object again must not add a second listener, or the change to 0.5 would
    // request two repaints.
    bar->setProgress(progress);
    int repaints = 0;
    bar->mRepaintRequested.connect(&repaints, [&repaints](cOverlayControl&) { ++repaints; });
    progress->setProgress(0.5f);
    EXPECT_EQ(repaints, 1) << "one listener, one repaint";
    bar->draw(renderer);
    // The one-pixel frame leaves 100 x 8 inside the 102 x 10 bar, and half of 100 is 50.
    EXPECT_EQ(surface->named("fillRect").back(), "fillRect 1 1 50 8 1");
}

TEST(OverlayLayout, AnchorsPlaceControlsAndFollowTheirOwnSizeChanges)
{
    cOverlayControlLayoutManager manager({0, 0, 800, 600});
    struct sCase
    {
        int anchors;
        zopMath::Point2<int> margin;
        zopMath::Rectangle<int> start;
        zopMath::Rectangle<int> expected;
    };
    // Anchors 34 centre across and hold the bottom: (800 - 200) / 2 = 300 and 600 - 50 - 10 = 540.
    // Anchors 36 hold right and bottom: 800 - 100 - 8 = 692 and 600 - 40 - 8 = 552. With 9 the
    // margin is added to the starting corner.
    for (auto const& c : {sCase{34, {0, -10}, {0, 0, 200, 50}, {300, 540, 200, 50}},
                          sCase{36, {-8, -8}, {0, 0, 100, 40}, {692, 552, 100, 40}},
                          sCase{9, {5, 5}, {20, 30, 10, 10}, {25, 35, 10, 10}}})
    {
        auto control = std::make_shared<cProbeControl>(c.start);
        manager.addLayout(control, c.anchors, c.margin, false, false);
        EXPECT_EQ(control->getBounds(), c.expected) << c.anchors;
    }
    auto grower = std::make_shared<cProbeControl>(zopMath::Rectangle<int>{0, 0, 200, 50});
    manager.addLayout(grower, 34, {0, -10}, false, false);
    // The manager reacts to the new size without another addLayout call. The bottom edge was 540 +
    // 50 = 590, so the top moves to 590 - 80 = 510.
    grower->setSize({200, 80});
    EXPECT_EQ(grower->getBounds(), (zopMath::Rectangle<int>{300, 510, 200, 80})) << "the bottom edge stays";
}
