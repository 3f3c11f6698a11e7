/*
 * These tests run the window model against a fake screen and read back bounds, state and events.
 * The fixture installs a native factory whose frames sit on a screen of fixed size, so placement
 * can be checked to the pixel. Most tests connect handlers that count or log, drive a frame
 * through its setters, then compare the record with the exact expected sequence. The menu bar and
 * toolbar tests follow both ends of the link with the window as it is shown, hidden and given a
 * replacement. The WindowRules tests call pure functions and need no fixture.
 */
#include "UITestSupport.h"
#include "ui/WindowRules.h"
#include "ui/cMenu.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cToolbar.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zopUI;

namespace
{
// A native window on a screen whose usable area is (0, 25, 1440, 875).
class cScreenWindow : public cNativeWindow
{
public:
    using cNativeWindow::cNativeWindow;
    // The top edge at 25 rather than 0 makes a placement that forgets the screen's origin fail:
    // every expected y below includes it.
    std::optional<Bounds> getScreenVisibleFrame() const override { return Bounds{0, 25, 1440, 875}; }
};

// Only frames are replaced; a request for another kind of component falls through to the base
// factory.
class cScreenFactory : public cNativeComponentFactory
{
public:
    // The frame is passed through the constructor inherited from cNativeWindow, so the peer is
    // bound to its model from the start.
    std::shared_ptr<cNativeComponent> createFrame(cComponent& frame) override
    {
        return std::make_shared<cScreenWindow>(frame);
    }
};

class WindowTest : public ::testing::Test
{
protected:
    // The fixture is constructed before the test body runs, so the factory is in place before the
    // first frame asks for a peer.
    WindowTest() { cNativeComponentFactory::set(std::make_shared<cScreenFactory>()); }
    // The locals of a test body are gone by now, so the frames held there are released before the
    // factory is withdrawn and nothing leaks into later tests.
    ~WindowTest() override { cNativeComponentFactory::set(nullptr); }
};
} // namespace

TEST_F(WindowTest, PlacementCentresOnTheScreenEachTimeItIsShown)
{
    auto frame = cFrame::create("Title");
    // Only the size matters here: the placement overwrites the origin 3, 4 when the window is
    // shown.
    frame->setBounds({3, 4, 400, 300});
    frame->setPlacement(kPlacementCentered);
    frame->setDisplayable(true);
    // x is (1440 - 400) / 2 = 520; y is 25 + (875 - 300) / 2 = 25 + 287 = 312, with the half pixel
    // dropped.
    EXPECT_EQ(frame->getBounds(), (Bounds{520, 312, 400, 300}));

    // Placement is applied on showing, so the window has to be hidden before a second policy can
    // take effect.
    frame->setDisplayable(false);
    frame->setPlacement(kPlacementUpperThird);
    // The origin is moved away from the centred position, so that 520 must be computed again and
    // cannot be left over from the first showing.
    frame->setBounds({0, 0, 400, 300});
    frame->setDisplayable(true);
    // The window's middle lies a third of the way down the usable area: 25 + 875 / 3 = 316, less
    // half the height, 150, gives 166.
    EXPECT_EQ(frame->getBounds(), (Bounds{520, 166, 400, 300}));
}

TEST_F(WindowTest, ADialogIsCentredOnAComponentOfAnotherWindow)
{
    auto main = cFrame::create("Main");
    // An origin other than 0, 0 shows whether the parent window's position is added to the
    // button's.
    main->setBounds({100, 50, 800, 600});
    auto button = uitest::makeLeaf();
    main->addComponent(button);
    // These bounds are relative to the main window, so the button's corner is at 300, 150 on the
    // screen.
    button->setBounds({200, 100, 80, 20});

    auto dialog = cFrame::create("Dialog");
    dialog->setBounds({0, 0, 40, 10});
    dialog->setRelativeTo(button);
    dialog->setCenterOnShow();
    dialog->setDisplayable(true);
    // Each sum is window origin + button origin + half the button - half the dialog, which gives
    // 320, 155. The dialog is centred on the button, not on the window or the screen.
    EXPECT_EQ(dialog->getBounds(), (Bounds{100 + 200 + 40 - 20, 50 + 100 + 10 - 5, 40, 10}));
}

TEST_F(WindowTest, AVetoKeepsTheWindowOpenAndShowingAgainReopensItSilently)
{
    auto frame = cFrame::create("Title");
    bool refuse = true;
    // The handler receives the proposed value by reference; writing false back refuses the close.
    // It reads refuse on each call, so one connection serves both halves of the test.
    frame->closedWillChange.connect(nullptr,
                                    [&](bool& closed)
                                    {
                                        if (refuse)
                                            closed = false;
                                    });
    int closedEvents = 0;
    frame->closedChanged.connect(nullptr, [&](bool) { ++closedEvents; });

    frame->setDisplayable(true);
    frame->setClosed(true);
    // The refused attempt leaves the state as it was and, as the count of 1 below shows, raises no
    // change event.
    EXPECT_FALSE(frame->isClosed());
    refuse = false;
    frame->setClosed(true);
    EXPECT_TRUE(frame->isClosed());
    EXPECT_EQ(closedEvents, 1);

    // The window is still displayable after closing, so it is hidden first to make the next call a
    // real showing.
    frame->setDisplayable(false);
    frame->setDisplayable(true);
    EXPECT_FALSE(frame->isClosed());
    // Showing clears the closed state without an event, so a listener counting closes does not
    // hear the reopening.
    EXPECT_EQ(closedEvents, 1);
}

TEST_F(WindowTest, FocusMovesBetweenComponentsWithTheirEvents)
{
    auto frame = cFrame::create("Title");
    auto a = uitest::makeLeaf();
    auto b = uitest::makeLeaf();
    std::vector<std::string> log;
    // A plus marks focus gained and a minus focus lost, so one log holds the order across both
    // components.
    a->focusChanged.connect(nullptr, [&](bool f) { log.push_back(f ? "a+" : "a-"); });
    b->focusChanged.connect(nullptr, [&](bool f) { log.push_back(f ? "b+" : "b-"); });
    frame->setFocusOwner(a);
    // Naming the current owner again must add nothing to the log.
    frame->setFocusOwner(a);
    frame->setFocusOwner(b);
    // The old owner hears its loss before the new owner hears its gain.
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+"}));
    EXPECT_EQ(frame->getFocusOwner(), b);
}

TEST_F(WindowTest, SettingsFireOnlyOnChangeAndAVetoSuppressesTheChange)
{
    auto frame = cFrame::create("Title");
    int changes = 0;
    frame->documentEditedChanged.connect(nullptr, [&](bool) { ++changes; });
    frame->closableChanged.connect(nullptr, [&](bool) { ++changes; });
    frame->fullScreenChanged.connect(nullptr, [&](bool) { ++changes; });
    frame->activeChanged.connect(nullptr, [&](bool) { ++changes; });
    // This veto turns every request to activate into false, which is already the window's state.
    frame->activeWillChange.connect(nullptr, [](bool& active) { active = false; });
    // These three calls repeat the values a new frame already has; only the activation below asks
    // for a real change, and that is vetoed.
    frame->setDocumentEdited(false);
    frame->setClosable(true);
    frame->setFullScreen(false);
    frame->setActive(true);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(frame->isActive());
    frame->setDocumentEdited(true);
    // The second call repeats the value, so the count stays at 1.
    frame->setDocumentEdited(true);
    EXPECT_EQ(changes, 1);
}

TEST_F(WindowTest, AMenuBarNamesTheWindowThatShowsIt)
{
    auto first = cFrame::create("First");
    auto second = cFrame::create("Second");
    auto bar = std::make_shared<cMenuBar>();
    // Raw pointers are enough for comparing identity, because the local bar outlives the list's
    // use.
    std::vector<std::pair<cMenuBar*, cMenuBar*>> changes;
    second->menuBarChanged.connect(
        nullptr, [&](std::shared_ptr<cMenuBar> const& now, std::shared_ptr<cMenuBar> const& old)
        { changes.emplace_back(now.get(), old.get()); });
    bar->setWindow(first.get());
    EXPECT_EQ(first->getMenuBar(), bar);
    // Moving the bar straight to another window must also clear the first window's side of the
    // link.
    bar->setWindow(second.get());
    EXPECT_EQ(first->getMenuBar(), nullptr);
    EXPECT_EQ(second->getMenuBar(), bar);
    bar->setWindow(nullptr);
    EXPECT_EQ(second->getMenuBar(), nullptr);
    // Only the second window is observed: it hears (bar, none) when the bar arrives and (none,
    // bar) when it leaves.
    EXPECT_EQ(changes,
              (std::vector<std::pair<cMenuBar*, cMenuBar*>>{{bar.get(), nullptr}, {nullptr, bar.get()}}));
}

// The window hands its displayable flag to its menu bar: at once when the bar is
// set (made initialized), then on every show and hide; a replaced bar gets false
// first and is detached.
TEST_F(WindowTest, TheMenuBarFollowsTheWindowsDisplayableFlag)
{
    auto frame = cFrame::create("Main");
    auto first = std::make_shared<cMenuBar>();
    // The menu is added before the bar has a window, so the checks below show that initialization
    // and the flag reach menus already in the bar.
    first->addMenuComponent(std::make_shared<cMenu>("File"));
    std::vector<bool> firstFlags;
    first->displayableChanged.connect(nullptr, [&](bool displayable) { firstFlags.push_back(displayable); });

    frame->setMenuBar(first);
    EXPECT_EQ(first->window(), frame.get());
    EXPECT_NE(first->nativeMenuComponent(), nullptr) << "the bar is initialized";
    EXPECT_NE(first->menuComponents().front()->nativeMenuComponent(), nullptr) << "and its menus";
    EXPECT_FALSE(first->displayable()) << "a hidden window";
    frame->setDisplayable(true);
    EXPECT_TRUE(first->displayable());
    EXPECT_TRUE(first->menuComponents().front()->displayable());
    frame->setDisplayable(false);
    EXPECT_FALSE(first->displayable());
    frame->setDisplayable(true);

    int changes = 0;
    frame->menuBarChanged.connect(nullptr, [&](auto const&, auto const&) { ++changes; });
    frame->setMenuBar(first);
    EXPECT_EQ(changes, 0) << "the current bar again";

    auto second = std::make_shared<cMenuBar>();
    frame->setMenuBar(second);
    EXPECT_EQ(changes, 1);
    // Attaching to the hidden window gave no event, as the flag was already false. Show, hide and
    // show gave true, false, true, and the replacement gave the last false.
    EXPECT_EQ(firstFlags, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(first->window(), nullptr);
    EXPECT_TRUE(second->displayable()) << "set on a shown window";
    EXPECT_EQ(second->window(), frame.get());
    frame->setDisplayable(false);
    EXPECT_FALSE(second->displayable());
}

// The window keeps the menu bar it is given, by either side of the link, when
// the caller lets its own go: the bar stays the window's and is shown with it.
// A bar that outlives its window no longer names it.
TEST_F(WindowTest, TheWindowKeepsItsMenuBar)
{
    // Both directions are run, since each setter has to leave the window as an owner of the bar.
    for (bool const byBar : {false, true})
    {
        auto frame = cFrame::create("Main");
        // A weak pointer watches the bar without keeping it alive, so a successful lock after the
        // inner scope proves that the window owns it.
        std::weak_ptr<cMenuBar> given;
        {
            auto const bar = std::make_shared<cMenuBar>();
            bar->addMenuComponent(std::make_shared<cMenu>("File"));
            byBar ? bar->setWindow(frame.get()) : frame->setMenuBar(bar);
            given = bar;
        }
        auto const kept = given.lock();
        ASSERT_NE(kept, nullptr) << (byBar ? "set by the bar" : "set by the window");
        EXPECT_EQ(frame->getMenuBar(), kept);
        frame->setDisplayable(true);
        EXPECT_TRUE(kept->displayable());
        EXPECT_TRUE(kept->menuComponents().front()->displayable());
        // This drops the test's hold on the window, while kept still holds the bar and can be
        // asked about its window.
        frame.reset();
        EXPECT_EQ(kept->window(), nullptr);
    }
}

// A component has the focus while it is its root window's focus owner; without
// a window at its root it never has it.
TEST_F(WindowTest, AComponentHasTheFocusWhileItsWindowNamesIt)
{
    auto frame = cFrame::create("Main");
    auto panel = std::make_shared<cPanel>();
    auto inner = uitest::makeLeaf();
    auto other = uitest::makeLeaf();
    panel->addComponent(inner);
    frame->addComponent(panel);
    frame->addComponent(other);
    EXPECT_FALSE(inner->hasFocus());
    frame->setFocusOwner(inner);
    EXPECT_TRUE(inner->hasFocus()) << "two levels below the window";
    EXPECT_FALSE(other->hasFocus());
    EXPECT_FALSE(panel->hasFocus());
    frame->setFocusOwner(other);
    EXPECT_FALSE(inner->hasFocus());
    EXPECT_TRUE(other->hasFocus());

    auto loose = std::make_shared<cPanel>();
    auto leaf = uitest::makeLeaf();
    loose->addComponent(leaf);
    // The window accepts an owner outside its tree, but hasFocus looks up from the leaf to its own
    // root, finds the loose panel and answers false.
    frame->setFocusOwner(leaf);
    EXPECT_FALSE(leaf->hasFocus()) << "its root is a panel, not the window";
}

TEST(WindowRules, AMinimisedWindowReportsTheMinimisedState)
{
    // The first argument is the minimised flag and the second the zoomed flag; minimised wins when
    // both are set.
    EXPECT_EQ(windowStateOf(true, false), kWindowMinimized) << "not normal";
    EXPECT_EQ(windowStateOf(true, true), kWindowMinimized);
    EXPECT_EQ(windowStateOf(false, true), kWindowZoomed);
    EXPECT_EQ(windowStateOf(false, false), kWindowNormal);
}

TEST(WindowRules, BackgroundImageSizesByPolicy)
{
    struct sRow
    {
        int policy;
        Size content, image, drawn;
    };
    // Scaled sides are cut to whole pixels: fitting 40 x 30 to a height of 200 gives 40 * 200 / 30
    // = 266. Policy 7 matches no named policy and keeps the image's size, and an image of zero
    // width is returned unchanged instead of being divided by.
    for (sRow const row : {
             sRow{kResizeStretch, {300, 200}, {40, 20}, {300, 200}},
             sRow{kResizeFitWidth, {300, 200}, {40, 30}, {300, 225}},
             sRow{kResizeFitHeight, {300, 200}, {40, 30}, {266, 200}},
             // Wider in proportion than the area: the area's width; taller: its height.
             sRow{kResizeFitInside, {300, 200}, {60, 20}, {300, 100}},
             sRow{kResizeFitInside, {300, 200}, {20, 60}, {66, 200}},
             sRow{kResizeKeepSize, {300, 200}, {40, 30}, {40, 30}},
             sRow{7, {300, 200}, {40, 30}, {40, 30}},
             sRow{kResizeFitWidth, {300, 200}, {0, 30}, {0, 30}},
         })
        EXPECT_EQ(backgroundImageSize(row.policy, row.content, row.image), row.drawn)
            << "policy " << row.policy;
}

// The window owns its toolbar: an attached toolbar links to the window and
// takes its displayable flag, follows every show and hide, and a replaced one
// is hidden and unlinked before the change is announced with (new, old).
TEST_F(WindowTest, TheWindowOwnsItsToolbarAndShowsItWhileShown)
{
    auto const frame = cFrame::create("Main");
    auto const first = std::make_shared<cToolbar>();
    auto const second = std::make_shared<cToolbar>();
    std::vector<std::string> heard;
    // Both toolbars write to one log, which shows the order between them. Each handler holds its
    // own copy of the name, as the loop's variables end with each pass.
    for (auto const& [bar, name] : {std::pair{first, "first"}, std::pair{second, "second"}})
        bar->displayableChanged.connect(nullptr, [&heard, name = std::string(name)](bool shown)
                                        { heard.push_back(name + (shown ? " shown" : " hidden")); });
    frame->toolbarChanged.connect(
        nullptr,
        [&](std::shared_ptr<cToolbar> const& now, std::shared_ptr<cToolbar> const& old)
        {
            // By the time the change is announced, the getter already returns the new toolbar.
            EXPECT_EQ(frame->getToolbar(), now);
            heard.push_back(std::string("changed ") +
                            (now == second ? "second"
                             : now         ? "first"
                                           : "none") +
                            " from " +
                            (old == first ? "first"
                             : old        ? "second"
                                          : "none"));
        });

    frame->setToolbar(first);
    EXPECT_EQ(first->window(), frame);
    EXPECT_TRUE(first->nativeToolbar());
    EXPECT_FALSE(first->displayable()) << "a hidden window keeps its toolbar hidden";
    // Setting the same toolbar again must leave no entry in the log.
    frame->setToolbar(first);
    frame->setDisplayable(true);
    frame->setDisplayable(false);
    frame->setDisplayable(true);
    frame->setToolbar(second);
    EXPECT_EQ(first->window(), nullptr);
    EXPECT_EQ(second->window(), frame);
    EXPECT_TRUE(second->displayable()) << "attached to a shown window, it shows at once";
    frame->setToolbar(nullptr);
    EXPECT_EQ(frame->getToolbar(), nullptr);
    // In the replacement both flag changes come first: the old toolbar hides, the new one shows,
    // and only then is the change announced. Removal follows the same order, hiding before
    // announcing.
    EXPECT_EQ(heard, (std::vector<std::string>{"changed first from none", "first shown", "first hidden",
                                               "first shown", "first hidden", "second shown",
                                               "changed second from first", "second hidden",
                                               "changed none from second"}));
}
