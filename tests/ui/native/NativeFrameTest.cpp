/*
 * Checks that a frame and its GTK window stay in step, in both directions. Calls on the frame are
 * checked on the window's title, size, place and widgets, while resizing, closing, key presses and
 * clicks on the GTK side are checked on the frame and its signals. The fixture makes one frame
 * under the GTK factory; a test usually prepares it, calls show() to get a window, and reaches
 * that window through the frame's peer. The frame's model often changes at once and GTK later, so
 * drawn places and focus are polled for.
 */
#include "core/cRunnable.h"
#include "core/cThread.h"
#include "imaging/cImage.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Window.h"
#include "ui/WindowRules.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cGraphicsView3D.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cModalFrame.h"
#include "ui/cTextField.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkToolbar.h"
#include "ui/native/cGtkView.h"
#include "ui/native/cNativeFrame.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace zopUI;

namespace
{
// A control with the smallest desktop peer there is: a toolkit button.
class cPlainButton : public cComponent
{
public:
    explicit cPlainButton(std::string title) : cComponent(false), mTitle(std::move(title)) {}
    std::shared_ptr<cNativeComponent> createNativeComponent() override
    {
        // Makes a new peer with its own copy of the title on each call.
        return std::make_shared<cPeer>(*this, mTitle);
    }

private:
    class cPeer : public cNativeComponent
    {
    public:
        cPeer(cComponent& button, std::string title) : cNativeComponent(button), mTitle(std::move(title)) {}

    protected:
        std::unique_ptr<cNativeView> createView() override
        {
            // The toolkit button passes into the view and the view to the caller, so the peer
            // keeps no pointer to either here.
            return std::make_unique<cGtkView>(
                std::make_unique<platform::toolkit::Button>(platform::toolkit::Button::Kind::kPush, mTitle),
                cGtkView::kControl);
        }

    private:
        std::string mTitle;
    };
    std::string mTitle;
};

class NativeFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        // The factory is set before the frame is made, and the peer is the GTK one even before
        // show(): the placement test asks it for the screen before any window exists.
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        frame = cFrame::create("Atlas");
    }
    void TearDown() override
    {
        // The fixture lets go of the frame while the factory is still installed, and only then
        // clears the factory.
        frame.reset();
        cNativeComponentFactory::set(nullptr);
    }

    std::shared_ptr<cNativeFrame> peer() const
    {
        // Gives null for a peer of another type. The callers use the result unchecked and rely on
        // the factory set in SetUp.
        return std::dynamic_pointer_cast<cNativeFrame>(frame->getNativeComponent());
    }
    // The widget that holds the children, not the window around it; positions in these tests are
    // measured in its coordinates.
    GtkWidget* content() const { return static_cast<GtkWidget*>(frame->getNativeHandle()); }
    // Usable only while the frame is shown: the peer has no toolkit window once the frame has
    // closed.
    GtkWindow* gtkWindow() const { return peer()->getToolkitWindow()->gtkWindow(); }
    // Resets the bounds to 400 by 300 at the origin on each call, and can be called again after a
    // close to get a new window.
    void show()
    {
        frame->setBounds({0, 0, 400, 300});
        frame->setDisplayable(true);
        ASSERT_NE(peer()->getToolkitWindow(), nullptr);
        ASSERT_TRUE(ui_test::waitUntilDrawn(content()));
    }
    graphene_rect_t placed(std::shared_ptr<cComponent> const& component) const
    {
        graphene_rect_t bounds{};
        // An EXPECT, because a fatal assertion cannot be used in a function that returns a value.
        // If the bounds cannot be computed the caller gets an empty rectangle.
        EXPECT_TRUE(gtk_widget_compute_bounds(static_cast<GtkWidget*>(component->getNativeHandle()),
                                              content(), &bounds));
        return bounds;
    }

    std::shared_ptr<cFrame> frame;
};

// The four checks are not fatal, so a misplaced component reports each wrong value at once.
void expectPlacedAt(graphene_rect_t const& placed, Bounds const& bounds)
{
    EXPECT_FLOAT_EQ(placed.origin.x, float(bounds.x));
    EXPECT_FLOAT_EQ(placed.origin.y, float(bounds.y));
    EXPECT_FLOAT_EQ(placed.size.width, float(bounds.width));
    EXPECT_FLOAT_EQ(placed.size.height, float(bounds.height));
}
} // namespace

TEST_F(NativeFrameTest, ABorderLayoutOfButtonsIsPlacedWhereTheLayoutSays)
{
    auto layout = std::make_shared<cBorderLayoutManager>(4);
    frame->setLayoutManager(layout);
    std::vector<std::shared_ptr<cComponent>> buttons;
    char const* const titles[] = {"Centre", "Right", "Top", "Bottom", "Left"};
    // The positions serve as indices into the titles and the buttons, so they must start at 0 and
    // run without gaps in the order of the titles.
    for (int position = kBorderCenter; position <= kBorderLeft; ++position)
    {
        buttons.push_back(std::make_shared<cPlainButton>(titles[position]));
        buttons.back()->setPreferredSize({80, 40});
        layout->addComponent(buttons.back(), position);
    }
    show();
    for (auto const& button : buttons)
        expectPlacedAt(placed(button), button->getBounds());
    // The top button keeps its preferred height of 40 but is stretched from 80 to the full width
    // of 400.
    EXPECT_EQ(buttons[kBorderTop]->getBounds(), (Bounds{0, 0, 400, 40}));
    ui_test::saveScreenshot(content(), "native-frame-border-layout");

    // A size the user gives the window reaches the model and the layout.
    gtk_window_set_default_size(gtkWindow(), 500, 360);
    // The model follows at once. The bottom button keeps its height of 40, so in 360 it starts at
    // 320.
    EXPECT_EQ(frame->getBounds(), (Bounds{0, 0, 500, 360}));
    EXPECT_EQ(buttons[kBorderBottom]->getBounds(), (Bounds{0, 320, 500, 40}));
    // GTK moves the widget in a later layout pass, so the drawn place is waited for although the
    // model is already right.
    ASSERT_TRUE(ui_test::waitUntil([&] { return placed(buttons[kBorderBottom]).origin.y == 320; }));
    expectPlacedAt(placed(buttons[kBorderBottom]), buttons[kBorderBottom]->getBounds());
}

TEST_F(NativeFrameTest, TheCloseButtonAsksTheFrameWhichMayRefuse)
{
    show();
    // The listener reads this flag by reference on each attempt to close, and refuses by writing
    // false to its argument.
    bool refuse = true;
    frame->closedWillChange.connect(&refuse,
                                    [&](bool& closed)
                                    {
                                        if (refuse)
                                            closed = false;
                                    });
    peer()->getToolkitWindow()->performClose();
    EXPECT_FALSE(frame->isClosed());
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(gtkWindow())));

    refuse = false;
    peer()->getToolkitWindow()->performClose();
    EXPECT_TRUE(frame->isClosed());
    // Closing takes effect in two steps: the frame counts as closed at once, but its window may go
    // a little later.
    ASSERT_TRUE(ui_test::waitUntil([&] { return !frame->isDisplayable(); }));
    EXPECT_EQ(peer()->getToolkitWindow(), nullptr);

    show(); // shown again: a new window, no longer closed
    EXPECT_FALSE(frame->isClosed());
}

TEST_F(NativeFrameTest, AStatusTextTakesABarAtTheBottomAndTheTitleCanBeHidden)
{
    show();
    frame->setStatusText("Loading");
    ASSERT_NE(peer()->getStatusField(), nullptr);
    EXPECT_EQ(peer()->getStatusField()->text(), "Loading");
    // The bar is taken off the bottom of the content area, whose origin and width stay as they
    // were.
    EXPECT_EQ(frame->getContentArea(), (Bounds{0, 0, 400, 300 - cNativeFrame::kStatusBarHeight}));
    frame->setBounds({0, 0, 600, 300});
    // The field follows the frame's width and stays 22 narrower: 578 in a frame of 600.
    EXPECT_EQ(peer()->getStatusField()->frame().mWidth, 600 - 22);

    // An empty text removes the bar and its field altogether, and the content gets the full height
    // of 300 back.
    frame->setStatusText("");
    EXPECT_EQ(peer()->getStatusField(), nullptr);
    EXPECT_EQ(frame->getContentArea(), (Bounds{0, 0, 600, 300}));

    EXPECT_STREQ(gtk_window_get_title(gtkWindow()), "Atlas");
    frame->setTitleVisible(false);
    EXPECT_STREQ(gtk_window_get_title(gtkWindow()), g_get_application_name()) << "the program's name stands";
    // A title set while it is hidden is kept and appears when the title is made visible again.
    frame->setTitle("Atlas 2");
    frame->setTitleVisible(true);
    EXPECT_STREQ(gtk_window_get_title(gtkWindow()), "Atlas 2");
}

TEST_F(NativeFrameTest, EqualSizeLimitsMakeTheWindowFixed)
{
    // The limits are set before the window exists, so it has to come up fixed; raising the maximum
    // below then has to free the window already shown.
    frame->setMinimumSize({400, 300});
    frame->setMaximumSize({400, 300});
    show();
    EXPECT_FALSE(gtk_window_get_resizable(gtkWindow()));
    EXPECT_EQ(peer()->getStyleMask() & (cGtkWindow::kResizable | cGtkWindow::kMinimizable), 0u);
    frame->setMaximumSize({800, 600});
    EXPECT_TRUE(gtk_window_get_resizable(gtkWindow()));
}

// A dialog made resizable gets both bits even when it holds one already (a
// minimisable dialog once stayed fixed in size); made fixed it loses both.
TEST_F(NativeFrameTest, AResizableDialogCanBeResizedAndAFixedOneCannot)
{
    auto const dialog = cModalFrame::make("Dialog", nullptr);
    dialog->setBounds({0, 0, 300, 200});
    dialog->setMinimumSize({200, 100});
    dialog->setDisplayable(true);
    auto const peer = std::dynamic_pointer_cast<cGtkWindow>(dialog->getNativeComponent());
    ASSERT_TRUE(peer && peer->getToolkitWindow());
    EXPECT_FALSE(gtk_window_get_resizable(peer->getToolkitWindow()->gtkWindow()));
    // Gives the dialog one of the two bits beforehand, so setResizable(true) meets a mask that is
    // only partly set.
    peer->addStyleMask(cGtkWindow::kMinimizable);
    dialog->setResizable(true);
    // Tests the resizable bit alone: with both bits in the mask, the one added above would be
    // enough to pass.
    EXPECT_NE(peer->getStyleMask() & cGtkWindow::kResizable, 0u);
    EXPECT_TRUE(gtk_window_get_resizable(peer->getToolkitWindow()->gtkWindow()));
    dialog->setResizable(false);
    EXPECT_EQ(peer->getStyleMask() & (cGtkWindow::kResizable | cGtkWindow::kMinimizable), 0u);
    EXPECT_FALSE(gtk_window_get_resizable(peer->getToolkitWindow()->gtkWindow()));
    // The dialog belongs to this test and not to the fixture, so its window is taken down here.
    dialog->setDisplayable(false);
}

TEST_F(NativeFrameTest, TheBackgroundImageLiesBehindTheChildrenAtItsPolicysSize)
{
    auto layout = std::make_shared<cBorderLayoutManager>(0);
    frame->setLayoutManager(layout);
    auto const button = std::make_shared<cPlainButton>("On top");
    button->setPreferredSize({80, 40});
    layout->addComponent(button, kBorderTop);
    // An empty panel lets the picture show through below the button.
    layout->addComponent(std::make_shared<cPanel>(), kBorderCenter);
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::c2DImage::Size{40, 20}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    unsigned char const orange[4] = {255, 140, 0, 255};
    image->fill(orange);
    frame->setBackgroundImage(image);
    // Fitting the width scales the 40 by 20 picture by 400 / 40 = 10 to 400 by 200; the 100 left
    // of the height is split into 50 above and 50 below.
    frame->setBackgroundImageScaling(kResizeFitWidth);
    show();
    GtkWidget* const background = peer()->getBackgroundView();
    ASSERT_TRUE(background);
    EXPECT_EQ(gtk_widget_get_first_child(content()), background) << "drawn first, behind the children";
    // 400 wide, 200 high, centred in the 400 by 300 content area.
    graphene_rect_t bounds{};
    // The bounds live outside the wait so that the failure message can print the last ones
    // measured.
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            return gtk_widget_compute_bounds(background, content(), &bounds) && bounds.size.width == 400 &&
                   bounds.origin.y == 50;
        }))
        << bounds.origin.x << ", " << bounds.origin.y << ", " << bounds.size.width << ", "
        << bounds.size.height << " in a content area " << gtk_widget_get_height(content()) << " high";
    expectPlacedAt(bounds, {0, 50, 400, 200});
    ASSERT_TRUE(ui_test::waitUntilDrawn(content()));
    ui_test::saveScreenshot(GTK_WIDGET(gtkWindow()), "native-frame-background");

    frame->setBackgroundImageScaling(kResizeKeepSize);
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_width(background) == 40; }));
    // Taking the image away takes its view too, so the widget held in background is not used after
    // this, and the button becomes the first child.
    frame->setBackgroundImage(nullptr);
    EXPECT_EQ(peer()->getBackgroundView(), nullptr);
    EXPECT_EQ(gtk_widget_get_first_child(content()), static_cast<GtkWidget*>(button->getNativeHandle()));
}

TEST_F(NativeFrameTest, TheEditedMarkPrecedesTheTitleAndTheWindowCanBeCaptured)
{
    show();
    frame->setDocumentEdited(true);
    EXPECT_STREQ(gtk_window_get_title(gtkWindow()), "*Atlas");
    frame->setDocumentEdited(false);
    EXPECT_STREQ(gtk_window_get_title(gtkWindow()), "Atlas");
    // Marked from a worker, the window changes on the main thread.
    struct cMark : zopCore::cRunnable
    {
        // Shares ownership of the frame, so it lives at least as long as the task that marks it.
        std::shared_ptr<cFrame> mFrame;
        void run() override { mFrame->setDocumentEdited(true); }
    };
    auto mark = std::make_shared<cMark>();
    mark->mFrame = frame;
    zopCore::cThread worker(mark, false, "marker");
    worker.start();
    ASSERT_TRUE(worker.wait(-1));
    // Read straight after the wait with no polling, so the worker's change must have reached the
    // window by the time the wait returns.
    EXPECT_STREQ(gtk_window_get_title(gtkWindow()), "*Atlas");
    frame->setDocumentEdited(false);

    ASSERT_TRUE(ui_test::waitUntilDrawn(GTK_WIDGET(gtkWindow())));
    int const width = gtk_widget_get_width(GTK_WIDGET(gtkWindow()));
    int const height = gtk_widget_get_height(GTK_WIDGET(gtkWindow()));
    // A width of 0 asks for the picture at the window's own size.
    auto const whole = frame->createWindowImage(0, {}, 0);
    ASSERT_TRUE(whole);
    EXPECT_EQ(int(whole->getWidth()), width);
    EXPECT_EQ(int(whole->getHeight()), height);
    auto const small = frame->createWindowImage(0, {}, width / 2);
    ASSERT_TRUE(small);
    EXPECT_EQ(int(small->getWidth()), width / 2);
    // The height is scaled by the real ratio of the widths and cut to a whole number: a window of
    // 401 by 300 gives a width of 200 and 300 * 200 / 401 = 149.
    EXPECT_EQ(int(small->getHeight()), int(double(height) * (width / 2) / width));
    // A frame that was never shown has no window to capture and gives null.
    EXPECT_EQ(cFrame::create("Not shown")->createWindowImage(0, {}, 0), nullptr);
}

// The test server has no window manager: no window becomes active, maximised
// or full screen, so the desktop's reports are sent by hand and carry what the
// window really is.
TEST_F(NativeFrameTest, TheDesktopsReportsReachTheFrame)
{
    show();
    frame->setActive(true);
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_window_is_active(gtkWindow()); }));
    // A dialog over the window takes the keys; the window stays active.
    platform::toolkit::Window dialog;
    // Being transient for the frame's window is what sets this dialog apart from the unrelated
    // window opened further down.
    gtk_window_set_transient_for(dialog.gtkWindow(), gtkWindow());
    gtk_window_set_modal(dialog.gtkWindow(), TRUE);
    dialog.show();
    // Waits until GTK itself reports the window inactive; before that the frame would be active
    // anyway and the next check would show nothing.
    ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_window_is_active(gtkWindow()); }));
    EXPECT_TRUE(frame->isActive()) << "a dialog over the window keeps it active";
    dialog.hide();
    frame->toFront();
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_window_is_active(gtkWindow()); }));
    // Another window taking the keys makes it inactive.
    platform::toolkit::Window other;
    other.show();
    ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_window_is_active(gtkWindow()); }));
    EXPECT_FALSE(frame->isActive());

    frame->setWindowState(kWindowZoomed);
    g_object_notify(G_OBJECT(gtkWindow()), "maximized");
    // The expected state is read from GTK, not from the request: if the window was not maximised,
    // the frame must go back to normal although zoomed was asked for.
    EXPECT_EQ(frame->getWindowState(), gtk_window_is_maximized(gtkWindow()) ? kWindowZoomed : kWindowNormal);
    frame->setFullScreen(true);
    g_object_notify(G_OBJECT(gtkWindow()), "fullscreened");
    EXPECT_EQ(frame->isFullScreen(), bool(gtk_window_is_fullscreen(gtkWindow())));
}

// The test server's one monitor is 1280 by 800 points and has no panels.
TEST_F(NativeFrameTest, PlacementCentresTheWindowOnItsMonitorsVisibleFrame)
{
    EXPECT_EQ(peer()->getScreenVisibleFrame(), (Bounds{0, 0, 1280, 800}))
        << "the main monitor before it shows";
    // Placement overrides the origin that show() sets: (1280 - 400) / 2 = 440 and (800 - 300) / 2
    // = 250.
    frame->setPlacement(kPlacementCentered);
    show();
    EXPECT_EQ(frame->getBounds(), (Bounds{440, 250, 400, 300}));
    // The frame knows its new bounds at once, but the window's place on the screen is polled for.
    EXPECT_TRUE(ui_test::waitUntil([&] { return ui_test::screenOrigin(gtkWindow()) == std::pair(440, 250); },
                                   std::chrono::seconds(10)));

    // Shown again in the upper third; a move in code moves the window.
    frame->setDisplayable(false);
    frame->setPlacement(kPlacementUpperThird);
    frame->setDisplayable(true);
    // A top of 116 puts the window's middle at 116 + 150 = 266, a third of the way down the 800;
    // across, it stays centred at 440.
    EXPECT_EQ(frame->getBounds(), (Bounds{440, 116, 400, 300}));
    EXPECT_TRUE(ui_test::waitUntil([&] { return ui_test::screenOrigin(gtkWindow()) == std::pair(440, 116); },
                                   std::chrono::seconds(10)));
    frame->setBounds({100, 80, 400, 300});
    EXPECT_TRUE(ui_test::waitUntil([&] { return ui_test::screenOrigin(gtkWindow()) == std::pair(100, 80); },
                                   std::chrono::seconds(10)));
}

// Keys that no control takes reach the window's listeners with the key types
// of the platform's key map: the apostrophe and the double quote are both the
// Quote key.
TEST_F(NativeFrameTest, KeysTypedInTheWindowReachItsListenersWithTheirKeyTypes)
{
    std::vector<int> typed;
    frame->keyListeners.connect(this,
                                [&](cKeyEvent const& event, int&)
                                {
                                    // Keeps only the typed events, so one character gives one
                                    // entry and three entries mean the whole input has arrived.
                                    if (event.getType() == kKeyTyped)
                                        typed.push_back(event.getKey());
                                });
    show();
    frame->setActive(true);
    // The simulated keys go to whichever window has the keyboard, so typing waits until this one
    // is active.
    ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_window_is_active(gtkWindow()); }));
    ui_test::XInput input;
    input.type("'\"a");
    ASSERT_TRUE(ui_test::waitUntil([&] { return typed.size() == 3; })) << typed.size();
    EXPECT_EQ(typed, (std::vector<int>{kKeyQuote, kKeyQuote, kKeyLetterSmallA}));
    // The listener refers to a local vector, while the frame lives on until TearDown, so it is
    // disconnected before the vector goes.
    frame->keyListeners.disconnect(this);
}

// The component whose view holds the keyboard focus is its window's focus
// owner, with the focus events: clicks move it from the 3D view to a text
// field; a click on the toolbar's button, a widget of no component, leaves the
// window without one, and so does closing the window.
TEST_F(NativeFrameTest, TheFocusOwnerFollowsTheClickedViews)
{
    auto const layout = std::make_shared<cBorderLayoutManager>(4);
    frame->setLayoutManager(layout);
    auto const field = std::make_shared<cTextField>();
    auto const view = std::make_shared<cGraphicsView3D>();
    layout->addComponent(field, kBorderTop);
    layout->addComponent(view, kBorderCenter);
    auto const toolbar = std::make_shared<cToolbar>();
    auto const reset = std::make_shared<cToolbarButton>("Reset view", kToolbarPushButton);
    toolbar->addToolbarItem(reset);
    frame->setToolbar(toolbar);
    std::vector<std::string> heard;
    for (auto const& [component, name] :
         {std::pair<std::shared_ptr<cComponent>, std::string>{view, "view"}, {field, "field"}})
        component->focusChanged.connect(this, [&heard, name](bool focused)
                                        { heard.push_back(name + (focused ? "+" : "-")); });
    show();
    ASSERT_TRUE(ui_test::waitUntilFocused(GTK_WIDGET(gtkWindow())));
    ui_test::XInput input;
    auto const widgetOf = [](auto const& component)
    { return static_cast<GtkWidget*>(component->getNativeHandle()); };
    auto const clickUntilOwner = [&](GtkWidget* widget, std::shared_ptr<cComponent> const& owner)
    {
        // Cleared before each click, so the list afterwards holds only the events of that one
        // move.
        heard.clear();
        input.click(widget);
        return ui_test::waitUntil([&] { return frame->getFocusOwner() == owner; }, std::chrono::seconds(10));
    };

    ASSERT_TRUE(clickUntilOwner(widgetOf(view), view)) << "the 3D view takes the focus";
    EXPECT_TRUE(view->hasFocus());
    EXPECT_FALSE(field->hasFocus());
    ASSERT_FALSE(heard.empty());
    // Only the last event is checked here: if the field held the focus after show(), its loss
    // comes first in the list.
    EXPECT_EQ(heard.back(), "view+");

    ASSERT_TRUE(clickUntilOwner(widgetOf(field), field)) << "the field takes it";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(view->hasFocus());
    // The old owner hears of its loss before the new one hears of its gain.
    EXPECT_EQ(heard, (std::vector<std::string>{"view-", "field+"}));

    // The toolbar's button has no component handle to ask for, so its widget is looked up through
    // the toolbar's peer.
    auto const toolbarPeer = std::dynamic_pointer_cast<cGtkToolbar>(toolbar->nativeToolbar());
    ASSERT_TRUE(toolbarPeer && toolbarPeer->itemWidget(*reset));
    // The field owned the focus until now, so waiting for a null owner really waits for the click
    // to take effect.
    ASSERT_TRUE(clickUntilOwner(toolbarPeer->itemWidget(*reset), nullptr)) << "a widget of no component";
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(heard, (std::vector<std::string>{"field-"}));

    // Gives the window an owner again, so that closing it has a focus to take away; the events of
    // this click are then dropped.
    ASSERT_TRUE(clickUntilOwner(widgetOf(view), view));
    heard.clear();
    frame->setDisplayable(false);
    EXPECT_EQ(frame->getFocusOwner(), nullptr) << "a closed window holds no focus";
    EXPECT_EQ(heard, (std::vector<std::string>{"view-"}));
    frame->setToolbar(nullptr);
    // The listeners refer to the local list, and the frame's layout was given both components, so
    // they are disconnected before the list is destroyed.
    for (auto const& component : {std::shared_ptr<cComponent>(view), std::shared_ptr<cComponent>(field)})
        component->focusChanged.disconnect(this);
}
