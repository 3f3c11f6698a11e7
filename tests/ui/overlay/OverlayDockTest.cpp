/*
 * Checks how docks place their children, pick button images, open and close sub-docks, scroll, and
 * give way to an exclusive control. A click on a dock button reveals or hides its sub-dock, the
 * parent dock keeps track of the revealed child, and the button's toggle, the fade events and the
 * listener calls follow from that. Most tests see the end state right after the call, while the
 * fade test steps a manual clock through the time in between. The pinned sub-dock is shared by the
 * whole process, so a test must not leave one behind for the next.
 */
#include "ManualClockTest.h"
#include "OverlayTestSupport.h"

#include "imaging/cImage.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlAnimator.h"
#include "ui/overlay/cOverlayControlDock.h"
#include "ui/overlay/cOverlayControlDockButton.h"
#include "ui/overlay/cOverlayControlDockContainers.h"
#include "ui/overlay/cOverlayControlDockLayout.h"
#include "ui/overlay/cOverlayController.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zopUI;
using namespace std::chrono_literals;
using Rect = zopMath::Rectangle<int>;

namespace
{

// The pixels are left unset, because the tests look at an image's size or compare its pointer.
std::shared_ptr<zopImaging::cImage> imageOf(int width, int height)
{
    return std::make_shared<zopImaging::cImage>(zopImaging::cImage::Size{unsigned(width), unsigned(height)},
                                                zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
}

std::shared_ptr<cImageButtonImageSet> pushSet(int width = 40, int height = 40)
{
    auto const image = imageOf(width, height);
    return std::make_shared<cImageButtonImageSet>(image, image, image, image);
}

std::shared_ptr<cOverlayControlButton> fixedButton(int width = 40, int height = 40)
{
    auto button = std::make_shared<cOverlayControlButton>(Rect{0, 0, width, height}, 0, false);
    // With auto-size off the layout keeps the given size, which the expected rectangles rely on,
    // since these buttons have no image to size to.
    button->setAutoSize(false);
    return button;
}

// Points at the location, then taps there, as the controller does.
void tapAt(cOverlayControlContainer& container, zopMath::Point2<int> location)
{
    HitTestEventArg hover;
    hover.location = location;
    hover.sourceType = kSourceMouse;
    hover.pointerPresent = true;
    container.hitTest(hover);
    TouchEventArg arg;
    arg.location = location;
    arg.action = kTouchTapped;
    arg.mouseButtonType = kButtonLeft;
    arg.sourceType = kSourceMouse;
    container.touch(arg);
}

// Counts a dock's four fade events, in firing order.
struct sFadeLog
{
    // One list of names, instead of four counters, makes a comparison fail on an event that is
    // missing, doubled or out of order.
    std::vector<std::string> events;

    void watch(cOverlayControlDock& dock)
    {
        // The handlers hold this log's address, so the log must stay where it is for as long as
        // the dock can fire.
        dock.revealStarted.connect(this, [this] { events.push_back("revealStarted"); });
        dock.revealFinished.connect(this, [this] { events.push_back("revealFinished"); });
        dock.hideStarted.connect(this, [this] { events.push_back("hideStarted"); });
        dock.hideFinished.connect(this, [this] { events.push_back("hideFinished"); });
    }
};

struct sListener : cOverlayControlDockListener
{
    std::vector<std::string> calls;
    void subDockShown() override { calls.push_back("shown"); }
    void subDocksHidden() override { calls.push_back("hidden"); }
};

// A root dock at (200, 500) in an 800 x 600 area with two buttons carrying
// 120 x 60 sub-docks; no animator, so fades end inside the call.
struct DockFixture : ::testing::Test
{
    std::shared_ptr<cOverlayControlDock> root =
        std::make_shared<cOverlayControlDock>(Rect{200, 500, 300, 56});
    std::shared_ptr<cOverlayControlDock> first = std::make_shared<cOverlayControlDock>(Rect{0, 0, 120, 60});
    std::shared_ptr<cOverlayControlDock> second = std::make_shared<cOverlayControlDock>(Rect{0, 0, 120, 60});
    std::shared_ptr<cOverlayControlDockButton> firstButton;
    std::shared_ptr<cOverlayControlDockButton> secondButton;
    sFadeLog firstLog;

    DockFixture()
    {
        root->setRootDock(true);
        root->setDockArea({0, 0, 800, 600});
        firstButton = root->addSubDockButton(first, "", pushSet(), 0, 1.0f);
        secondButton = root->addSubDockButton(second, "", pushSet(), 0, 1.0f);
        // Button positions are relative to the root dock. With the dock at x = 200, the first
        // button is centred at 200 + 100 + 20 = 320 in the dock area.
        firstButton->setBounds({100, 8, 40, 40});
        secondButton->setBounds({152, 8, 40, 40});
        firstLog.watch(*first);
    }
    ~DockFixture() override
    {
        // The pinned top-level sub-dock is process-wide.
        root->setPinnedChild(nullptr);
    }
};

} // namespace

TEST(OverlayDockLayout, RowsFollowTheSpacingRules)
{
    // B a 40 x 40 button, h a hidden one, S a separator.
    struct sRow
    {
        std::string items;
        Rect dock;
        std::vector<Rect> placed;
    };
    // Buttons are 12 apart with 10 at both ends and 8 above and below, so BBB is 10 + 3 x 40 + 2 x
    // 12 + 10 = 164 wide and 56 high. A separator is 2 wide with 8 on either side and stops 10
    // short of the top and bottom, so BSB is 10 + 40 + 8 + 2 + 8 + 40 + 10 = 118. A hidden button
    // takes no room and keeps its old bounds: BhB is as wide as two buttons, 112.
    std::vector<sRow> const rows{
        {"BBB", {0, 0, 164, 56}, {{10, 8, 40, 40}, {62, 8, 40, 40}, {114, 8, 40, 40}}},
        {"BSB", {0, 0, 118, 56}, {{10, 8, 40, 40}, {58, 10, 2, 36}, {68, 8, 40, 40}}},
        {"", {0, 0, 0, 16}, {}},
        {"S", {0, 0, 18, 36}, {{8, 10, 2, 16}}},
        {"BhB", {0, 0, 112, 56}, {{10, 8, 40, 40}, {0, 0, 40, 40}, {62, 8, 40, 40}}},
    };
    for (sRow const& row : rows)
    {
        auto dock = std::make_shared<cOverlayControlDock>();
        for (char item : row.items)
        {
            if (item == 'S')
            {
                dock->addSeparator();
                continue;
            }
            auto button = fixedButton();
            button->setVisible(item != 'h');
            dock->addOverlayControl(button);
        }
        cOverlayControlDockLayout::layout(dock, 1, true);
        EXPECT_EQ(dock->getBounds(), row.dock) << row.items;
        std::vector<Rect> placed;
        for (auto const& child : dock->getOverlayControls())
            placed.push_back(child->getBounds());
        EXPECT_EQ(placed, row.placed) << row.items;
    }
}

TEST(OverlayDockLayout, ButtonsSizeToTheirScaledImage)
{
    cOverlayControlRenderer renderer(std::make_shared<cRecordingSurface>());
    auto dock = std::make_shared<cOverlayControlDock>();
    // The index SIZE_MAX is beyond the end of the empty dock, and the insert still succeeds. At
    // scale 0.5 the 48 x 40 image makes the button 24 x 20.
    auto button = dock->insertButton(SIZE_MAX, "", pushSet(48, 40), 0, 0.5f);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getImageScale(), 0.5f);
    dock->performLayout(renderer);
    EXPECT_EQ(button->getBounds().width, 24);
    EXPECT_EQ(button->getBounds().height, 20);
    EXPECT_EQ(dock->getBounds().width, 10 + 24 + 10);
    EXPECT_FALSE(dock->insertButton(SIZE_MAX, "No image", nullptr, 0, 1.0f)) << "a button needs an image set";
}

TEST(OverlayButtonImages, StateImagesFollowKindValueLookAndEnabled)
{
    auto toggleSet = std::make_shared<cImageToggleButtonImageSet>();
    std::vector<std::shared_ptr<zopImaging::cImage>> images;
    for (int state = 0; state < cImageToggleButtonImageSet::kStateCount; ++state)
    {
        // A separate image for each state lets the pointer comparison below tell which state was
        // picked.
        images.push_back(imageOf(1, 1));
        toggleSet->setImage(state, images.back());
    }
    struct sRow
    {
        int kind;
        int value; // toggled (0/1) or the three-state value
        int look;
        bool enabled;
        int expectedState;
    };
    // The expected state is a base plus an offset. The base is 0, 6 or 9 for look 0, 1 or 2, and 3
    // when disabled; the offset is 0 for on, 1 for off and 2 for the third value. Kind 2 with
    // value 2 and look 2 gives 9 + 2 = 11, and disabled with look 0 it gives 3 + 2 = 5.
    for (sRow const& row :
         {sRow{1, 0, 0, true, 1}, sRow{1, 1, 0, true, 0}, sRow{1, 1, 1, true, 6}, sRow{1, 0, 1, true, 7},
          sRow{1, 1, 2, true, 9}, sRow{1, 0, 2, true, 10}, sRow{1, 1, 0, false, 3}, sRow{1, 0, 0, false, 4},
          sRow{2, 2, 0, true, 2}, sRow{2, 2, 1, true, 8}, sRow{2, 2, 2, true, 11}, sRow{2, 0, 2, true, 10},
          sRow{2, 1, 2, true, 9}, sRow{2, 1, 0, false, 3}, sRow{2, 2, 0, false, 5}})
    {
        auto button = std::make_shared<cOverlayControlButton>(row.kind, false);
        button->setImageSet(toggleSet);
        if (row.kind == 1)
            button->setToggled(row.value == 1);
        else
            button->setThreeState(row.value);
        EXPECT_EQ(button->getStateImage(row.look, row.enabled), images[size_t(row.expectedState)])
            << "kind " << row.kind << " value " << row.value << " look " << row.look;
    }
    auto push = std::make_shared<cOverlayControlButton>(0, false);
    push->setImageSet(toggleSet);
    EXPECT_EQ(push->getStateImage(0, true), nullptr) << "a push button takes only a push set";
}

TEST(OverlayButtonImages, AlignmentAndImageHitTestIncludeTheImageEdges)
{
    auto button = std::make_shared<cOverlayControlButton>(Rect{0, 0, 50, 50}, 0, false);
    button->setAutoSize(false);
    button->setImageSet(pushSet(20, 10));
    // By default the image is centred: (50 - 20) / 2 = 15 and (50 - 10) / 2 = 20.
    EXPECT_EQ(button->getImageRect(button->getBaseImage().get()), (Rect{15, 20, 20, 10}));
    button->setImageAlignment(4 | 0x20);
    EXPECT_EQ(button->getImageRect(button->getBaseImage().get()), (Rect{29, 40, 20, 10}))
        << "right is one pixel in from the edge, bottom touches it";
    // The image now spans x from 29 to 49 and y from 40 to 50, so (49, 50) is its far corner and x
    // = 28 just misses it. The button's own bounds end before y = 50, which is why the same point
    // fails without the image test.
    EXPECT_TRUE(button->containsPoint({49.0f, 50.0f}, true)) << "the image area includes its edges";
    EXPECT_FALSE(button->containsPoint({28.0f, 45.0f}, true));
    EXPECT_FALSE(button->containsPoint({49.0f, 50.0f}, false)) << "the bounds exclude theirs";
}

TEST_F(DockFixture, ClicksRevealAboveTheButtonSwitchAndHideSubDocks)
{
    firstButton->onClicked();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getAlpha(), 1.0f);
    EXPECT_EQ(firstLog.events, (std::vector<std::string>{"revealStarted", "revealFinished"}));
    EXPECT_EQ(root->getRevealedChild(), first);
    // The button's centre is at x = 320 and the sub-dock is 120 wide, so it starts at 320 - 60 =
    // 260. Its bottom meets the dock's top: 500 - 60 = 440.
    EXPECT_EQ(first->getBounds(), (Rect{260, 440, 120, 60})) << "centred on the button, on top of the dock";
    EXPECT_TRUE(firstButton->isToggled()) << "a toggle follows its sub-dock's visibility";

    secondButton->onClicked();
    EXPECT_FALSE(first->isVisible()) << "revealing a sub-dock closes the other first";
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(firstButton->isToggled());

    secondButton->onClicked();
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(root->getRevealedChild(), nullptr);

    // Centred on its button the sub-dock would reach from 260 to 380, past the new right edge at
    // 350. It is pushed back to 350 - 120 = 230.
    root->setDockArea({0, 0, 350, 600});
    firstButton->onClicked();
    EXPECT_EQ(first->getBounds().x, 230) << "kept inside the dock area";
}

TEST_F(DockFixture, PinnedAndDetachedSubDocksRefuseTheHidesTheyMust)
{
    firstButton->onClicked();
    first->setPinned(true);
    EXPECT_EQ(cOverlayControlDock::getPinnedTopLevelSubDock(), first);
    // The reveal has already filled the log, so it is emptied to show that the refused hide does
    // not even fire hideStarted.
    firstLog.events.clear();
    first->hide(HideReasonButtonPress, false, false);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(firstLog.events.empty()) << "a pinned sub-dock does not hide";
    secondButton->onClicked();
    EXPECT_FALSE(second->isVisible()) << "other buttons are ignored while a sub-dock is pinned";
    second->reveal();
    EXPECT_FALSE(second->isVisible()) << "only the pinned sub-dock may be revealed";
    // The pin has to go before the later part, where a button press is expected to hide the same
    // sub-dock.
    first->setPinned(false);
    EXPECT_EQ(cOverlayControlDock::getPinnedTopLevelSubDock(), nullptr);

    // Drag the first sub-dock by its handle: it is detached.
    first->setMovable(true);
    // The handle covers (5, 5) to (15, 15) in the sub-dock, so a drag that begins at (8, 8) grabs
    // it.
    first->setDragHandle(std::make_shared<cDragHandle>(pushSet(10, 10), zopMath::Point2<int>{5, 5}));
    ManipulationEventArg drag;
    drag.location = {8, 8};
    drag.mouseButtonType = kButtonLeft;
    drag.state = kManipulationBegan;
    first->manipulation(drag);
    drag.state = kManipulationChanged;
    // The move is far larger than the area, so the limit decides the result. The handle sits 5 in
    // from the sub-dock's left edge, and 15 + 5 = 20 is the closest it may come to the area's
    // edge.
    drag.deltaTranslation = {-1000.0f, 0.0f};
    first->manipulation(drag);
    EXPECT_EQ(first->getBounds().x, 15) << "the handle stays 20 pixels inside the area";
    EXPECT_TRUE(first->isDetached());

    // A detached sub-dock stays open when something is dismissed or a control is tapped. A button
    // press still closes it, as the last hide shows.
    for (HideReason reason : {HideReasonDismiss, HideReasonControlTap})
    {
        first->hide(reason, false, false);
        EXPECT_TRUE(first->isVisible()) << reason;
    }
    root->setBounds({210, 500, 300, 56});
    EXPECT_EQ(first->getBounds().x, 15) << "a detached sub-dock keeps its place when its dock moves";
    first->hide(HideReasonButtonPress, false, false);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(DockFixture, TapsOnItemsCloseTheirSubDockAndHidingDocksTakeNoTaps)
{
    auto item = first->addButton("", pushSet(), 0, 1.0f);
    item->setBounds({10, 10, 40, 40});
    int clicks = 0;
    item->clicked.connect(this, [&clicks] { ++clicks; });
    firstButton->onClicked();
    tapAt(*first, {20, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(first->isVisible()) << "an item's tap closes its sub-dock";

    // The same kind of item in the root dock closes the root's open sub-docks.
    auto rootItem = root->addButton("", pushSet(), 0, 1.0f);
    // The item sits to the right of both sub-dock buttons, whose bounds end at x = 192, so the tap
    // at (230, 20) hits the item and not a button that would toggle a sub-dock itself.
    rootItem->setBounds({220, 8, 40, 40});
    secondButton->onClicked();
    tapAt(*root, {230, 20});
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(root->isVisible());
}

TEST_F(DockFixture, TheRootDocksListenerHearsOfOpenAndClosedSubDocks)
{
    auto listener = std::make_shared<sListener>();
    root->setListener(listener);
    firstButton->onClicked();
    // This click closes the first sub-dock and opens the second. The listener hears nothing,
    // because a sub-dock is open before and after; it is told when the first one opens and when
    // the last one closes.
    secondButton->onClicked();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"shown"})) << "a switch is not a close";
    secondButton->onClicked();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"shown", "hidden"}));
}

using OverlayDockFade = cManualClockTest;

TEST_F(OverlayDockFade, AHideDuringARevealEndsHiddenWithoutRevealFinished)
{
    auto animator = std::make_shared<cOverlayControlAnimator>();
    auto root = std::make_shared<cOverlayControlDock>();
    auto sub = std::make_shared<cOverlayControlDock>();
    sub->setAnimator(animator);
    root->attachSubDock(sub, std::make_shared<cOverlayControlDockButton>(0));
    sFadeLog log;
    log.watch(*sub);
    sub->reveal();
    // The sub-dock counts as visible from the start of the reveal, while its alpha is still 0, so
    // visibility alone does not mean that the fade is over.
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->getAlpha(), 0.0f);
    advance(100ms);
    EXPECT_GT(sub->getAlpha(), 0.0f) << "half way in";
    // The hide takes over from the unfinished reveal. The exact event lists below would catch a
    // revealFinished arriving late from the interrupted fade.
    sub->hide(HideReasonButtonPress, false, true);
    sub->reveal();
    EXPECT_EQ(log.events, (std::vector<std::string>{"revealStarted", "hideStarted"}))
        << "a reveal during a hide's fade does nothing";
    advance(300ms);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(log.events, (std::vector<std::string>{"revealStarted", "hideStarted", "hideFinished"}));
}

TEST(OverlayDockScrolling, TheOffsetStaysInItsRangeAndDragsAreTruncated)
{
    cOverlayControlRenderer renderer(std::make_shared<cRecordingSurface>());
    auto dock = std::make_shared<cOverlayControlDock>();
    auto strip = dock->addScrollingContainer();
    // Seven 100-pixel buttons: 700 + 6 x 12 = 772 long.
    for (int i = 0; i < 7; ++i)
        strip->addOverlayControl(fixedButton(100, 40));
    strip->performLayout(renderer);
    ASSERT_EQ(strip->getContentLength(), 772);
    // The start offset is -10, not 0, which leaves a gap of 10 before the first button.
    strip->setEdgePosition(2);
    EXPECT_EQ(strip->getScrollOffset(), -10) << "the first assignment scrolls to the start";
    strip->scrollTo(1000);
    // The content with 20 of padding is 792 long and 400 of it is in view, so the offset stops at
    // 392 although 1000 was asked for. The content itself is shifted the opposite way, to -392.
    EXPECT_EQ(strip->getScrollOffset(), 772 + 20 - 400);
    EXPECT_EQ(strip->getContentOffset().x, -(772 + 20 - 400));
    strip->setEdgePosition(0);
    EXPECT_EQ(strip->getScrollOffset(), 392) << "later assignments only change the limits";
    ManipulationEventArg drag;
    drag.mouseButtonType = kButtonLeft;
    drag.state = kManipulationChanged;
    // Dragging to the right lowers the offset. The fraction is cut off and not rounded, so 15.7
    // moves it by 15, from 392 to 377.
    drag.deltaTranslation = {15.7f, 0.0f};
    strip->manipulation(drag);
    EXPECT_EQ(strip->getScrollOffset(), 392 - 15);

    auto shortStrip = dock->addScrollingContainer();
    shortStrip->addOverlayControl(fixedButton(300, 40));
    shortStrip->performLayout(renderer);
    shortStrip->scrollTo(100);
    EXPECT_EQ(shortStrip->getScrollOffset(), -10) << "a row shorter than the maximum does not scroll";
}

TEST(OverlayDockController, TheRootDockFollowsTheViewAndGivesWayToAnExclusiveControl)
{
    auto controller = std::make_shared<cOverlayController>();
    controller->getRootContainer()->setOverlayController(controller);
    controller->setRenderer(std::make_shared<cOverlayControlRenderer>(std::make_shared<cRecordingSurface>()));
    auto root = controller->createRootDock({0, 10});
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isRootDock());
    EXPECT_FALSE(controller->createRootDock({0, 0})) << "a second root dock is refused";
    // The root dock was created before the controller had this size, so its dock area must be
    // updated by the resize.
    controller->setSize({400, 300});
    EXPECT_EQ(root->getDockArea(), (Rect{0, 0, 400, 300}));

    auto sub = controller->addDock();
    // The new dock goes directly after the root dock in the controller's order, not just somewhere
    // behind it.
    EXPECT_EQ(controller->indexOfOverlayControl(sub), controller->indexOfOverlayControl(root) + 1);
    auto button = root->addSubDockButton(sub, "", pushSet(), 0, 1.0f);
    button->onClicked();
    ASSERT_TRUE(sub->isVisible());
    auto exclusive = fixedButton();
    // The sub-dock's reveal may still be fading at this point. It has to be hidden at once and its
    // animation removed, or the fade could go on working on a dock that is already closed.
    controller->setExclusiveControl(exclusive, true);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(controller->getAnimator()->findAnimation(sub)) << "the reveal's fade does not finish later";
    EXPECT_FALSE(root->getHandlesInput());
    // Clearing the exclusive control gives input back to the root dock, which had it taken away
    // while that control was set.
    controller->setExclusiveControl(nullptr, false);
    EXPECT_TRUE(root->getHandlesInput());
}
