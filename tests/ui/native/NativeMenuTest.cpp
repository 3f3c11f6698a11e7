/*
 * Tests menus on three levels: the application's menu model, the platform menu items that mirror
 * it, and the GTK widgets a user clicks. The early tests change the model and inspect or perform
 * the platform items directly; the later ones open windows and work with simulated keys and
 * clicks, then read back labels, pixels and the log of chosen items. The shared fixture installs
 * the component factory and records choices in the log, which makes both the number and the order
 * of choices checkable. The main menu is shared by the whole process, so it is cleared after each
 * test. Tests that are sensitive to leftover pointer or pop-up state have fixture classes of their
 * own.
 */
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cEditMenu.h"
#include "ui/cLabel.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeMenu.h"
#include "ui/native/cNativeMenuItem.h"

#include "FrameWidgets.h"
#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zopUI;
using platform::toolkit::Menu;
using platform::toolkit::MenuItem;

namespace
{

using ui_test::clickLabel;
using ui_test::clickMiddle;
using ui_test::findLabel;
using ui_test::pointAt;
// The pointer is borrowed: the platform item lives on independently of the caller's variable. The
// component must already have its native counterpart, as it is used without a check.
MenuItem* platformItem(cMenuComponent const& component)
{
    return static_cast<MenuItem*>(component.nativeMenuComponent()->getNativeMenuItem());
}

// The base of the derived fixtures below, which add nothing but a separate test suite name.
class NativeMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    }
    void TearDown() override
    {
        // The bar made by a test becomes the process's main menu, so it is taken away here
        // together with the factory.
        cNativeComponentFactory::set(nullptr);
        Menu::setMainMenu(nullptr);
    }

    std::shared_ptr<cMenuItem> addItem(cMenuContainer& menu, char const* title, KeyType key = kKeyNone,
                                       MenuItemType type = kMenuItemNormal)
    {
        auto item = std::make_shared<cMenuItem>(title, key, type);
        // The log receives the model's text, not the title shown on screen, so ampersand marks
        // stay in it. An item made as "Save && &Close" is logged in exactly that spelling.
        item->selected.connect(this, [this](cMenuItem const& chosen)
                               { log.push_back(chosen.menuText().toStdString()); });
        menu.addMenuComponent(item);
        return item;
    }

    // A bar shown the way a window shows it.
    std::shared_ptr<cMenuBar> showBar()
    {
        // Making the bar displayable is what puts it in place as the main menu that the tests then
        // fetch from the toolkit. Menus added to the bar afterwards show up there too.
        auto bar = std::make_shared<cMenuBar>();
        bar->initialize();
        bar->setDisplayable(true);
        return bar;
    }

    // The texts of chosen items in the order of their choice.
    std::vector<std::string> log;
};
} // namespace

// Follows one item through titles, shortcuts, check state, removal and return, comparing the
// platform item with the model after each change.
TEST_F(NativeMenuTest, PlatformItemsFollowTheModel)
{
    auto bar = showBar();
    auto file = std::make_shared<cMenu>("&File");
    bar->addMenuComponent(file);
    // A single ampersand marks a letter and is dropped from the shown title, while a double one
    // stands for a real ampersand. "Save && &Close" therefore becomes "Save & Close".
    auto save = addItem(*file, "Save && &Close", kKeyLetterS);
    save->setShiftModifier(true);
    auto check = addItem(*file, "Autosave", kKeyNone, kMenuItemCheck);
    file->addSeparator();

    Menu* const mainMenu = Menu::mainMenu().get();
    ASSERT_TRUE(mainMenu);
    ASSERT_EQ(mainMenu->numberOfItems(), 1u);
    EXPECT_EQ(mainMenu->items()[0]->title(), "File");
    // The pointer taken here is used again after the item has been removed and added back, which
    // checks that the same platform item is kept.
    MenuItem* const saveItem = platformItem(*save);
    EXPECT_EQ(saveItem->title(), "Save & Close");
    EXPECT_EQ(saveItem->accelerator(), "<Shift><Control>s");
    // The command modifier belongs to the shortcut from the start; Shift was added to it by the
    // call on the model.
    EXPECT_EQ(saveItem->keyModifiers(),
              unsigned(platform::toolkit::kMenuCommand | platform::toolkit::kMenuShift));
    save->setShortcut(kKeyNone);
    EXPECT_EQ(saveItem->accelerator(), "");
    // Items 0 and 1 are the two added above, so the separator is at index 2.
    auto const separator = std::static_pointer_cast<cMenuItem>(file->menuComponents()[2]);
    EXPECT_FALSE(separator->enabled()) << "a separator is disabled once built";

    // The change goes both ways: toggling the model sets the platform state to 1, and performing
    // the platform item flips the model back and brings the state to 0. Performing it also writes
    // "Autosave" to the log.
    check->setToggled(true);
    EXPECT_EQ(platformItem(*check)->state(), 1);
    EXPECT_TRUE(platformItem(*check)->perform());
    EXPECT_FALSE(check->toggled());
    EXPECT_EQ(platformItem(*check)->state(), 0);

    // Removed and added again: back at its new place, and it still answers.
    file->removeMenuComponent(save);
    EXPECT_EQ(platformItem(*save)->menu(), nullptr);
    // The item returns at index 0, ahead of the check item, and has to report the menu it belongs
    // to again.
    file->addMenuComponent(save, 0);
    EXPECT_EQ(saveItem->menu(), platformMenuOf(*file));
    EXPECT_EQ(saveItem->menu()->indexOfItem(saveItem), 0);
    EXPECT_TRUE(saveItem->perform());
    EXPECT_EQ(log, (std::vector<std::string>{"Autosave", "Save && &Close"}));
}

TEST_F(NativeMenuTest, PlatformItemsDoNotKeepTheirModelAlive)
{
    auto bar = showBar();
    auto file = std::make_shared<cMenu>("File");
    bar->addMenuComponent(file);
    // The weak pointer watches the model item without keeping it alive, while the strong pointer
    // beside it deliberately keeps the platform item.
    std::weak_ptr<cMenuItem> gone;
    std::shared_ptr<MenuItem> kept;
    {
        // The local strong pointer ends with this block, so from then on the menu is the model
        // item's remaining owner.
        auto close = addItem(*file, "Close");
        gone = close;
        kept = platformMenuOf(*file)->items().at(0);
    }
    EXPECT_FALSE(gone.expired()) << "the menu holds its item";
    file->clearMenuComponents();
    EXPECT_TRUE(gone.expired()) << "neither the platform item nor its action holds the model item";
    EXPECT_EQ(kept->menu(), nullptr);
    // With its model gone the kept platform item has nothing to run: performing it reports false
    // and logs nothing.
    EXPECT_FALSE(kept->perform());
    EXPECT_TRUE(log.empty());
}

TEST_F(NativeMenuTest, RemovedSubmenuComesBackAndDetachedMenuIsReinserted)
{
    auto bar = showBar();
    auto file = std::make_shared<cMenu>("File");
    auto recent = std::make_shared<cMenu>("Recent");
    bar->addMenuComponent(file);
    file->addMenuComponent(recent);
    addItem(*recent, "Skull");
    Menu* const fileMenu = platformMenuOf(*file);
    // Kept across the removal to show that the submenu comes back as the same platform item.
    auto* const recentItem = platformItem(*recent);
    ASSERT_EQ(fileMenu->indexOfItem(recentItem), 0);

    file->removeMenuComponent(recent);
    EXPECT_EQ(fileMenu->indexOfItem(recentItem), -1);
    // "Open" takes index 0 while the submenu is away, so the submenu returns at index 1, with the
    // item it held before.
    addItem(*file, "Open");
    file->addMenuComponent(recent);
    EXPECT_EQ(fileMenu->indexOfItem(recentItem), 1);
    EXPECT_EQ(recentItem->submenu()->numberOfItems(), 1u);

    // Hiding and showing the menu builds it anew, and it must return to index 1 instead of the end
    // or a second entry.
    recent->setDisplayable(false);
    recent->setDisplayable(true);
    EXPECT_EQ(fileMenu->indexOfItem(recentItem), 1) << "a menu initialised again goes back in";
}

// No window has focus in this test, which separates the two routes: Undo falls back to the
// application's item, while Copy needs a widget to act on.
TEST_F(NativeMenuTest, EditItemsGoToTheFocusedWidgetOthersToTheirModel)
{
    auto bar = showBar();
    auto edit = cEditMenu::createEditMenu(true);
    bar->addMenuComponent(edit);
    auto undo = edit->undoMenuItem();
    int undos = 0;
    undo->selected.connect(this, [&](cMenuItem const&) { ++undos; });
    int copies = 0;
    edit->copyMenuItem()->selected.connect(this, [&](cMenuItem const&) { ++copies; });

    EXPECT_TRUE(platformItem(*undo)->perform());
    EXPECT_EQ(undos, 1);
    // Performing Copy reports false, and the handler on the model item is not run as a substitute.
    EXPECT_FALSE(platformItem(*edit->copyMenuItem())->perform()) << "no focused widget to copy from";
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(platformItem(*edit->redoMenuItem())->accelerator(), "<Shift><Control>z");
    EXPECT_EQ(platformItem(*edit->deleteMenuItem())->accelerator(), "<Control>BackSpace");
}

TEST_F(NativeMenuTest, ValidationRetitlesAndAModalWindowDisables)
{
    auto bar = showBar();
    auto file = std::make_shared<cMenu>("File");
    bar->addMenuComponent(file);
    auto open = addItem(*file, "Open");
    // The listener receives the title by reference and may rewrite it. Such a title is not
    // searched for ampersand marks, so "Open && Go" keeps both.
    open->update.addListener([](bool&, zopCore::cString& title) { title = "Open && Go"; });
    // Validation is what runs the update listeners, so the platform title changes here and not
    // when the listener is added.
    Menu::mainMenu()->validate();
    EXPECT_EQ(platformItem(*open)->title(), "Open && Go") << "a rewritten title is shown as it stands";
    EXPECT_TRUE(platformItem(*open)->isEnabled());

    platform::toolkit::Window modal;
    // The window is made modal before it is shown, and the menu is validated again afterwards,
    // since the enabled state is worked out during validation.
    gtk_window_set_modal(modal.gtkWindow(), true);
    modal.show();
    Menu::mainMenu()->validate();
    EXPECT_FALSE(platformItem(*open)->isEnabled());
    // A disabled item also refuses to be performed from code, so its handler leaves the log empty.
    EXPECT_FALSE(platformItem(*open)->perform());
    EXPECT_TRUE(log.empty());
}

// A window with a menu bar built from the model, driven by keys and clicks,
// and a context menu opened by a right click.
TEST_F(NativeMenuTest, WindowMenuBarAndContextMenuDrivenByTheUser)
{
    // The menus are complete before the window is built, and the bar's view is then made from the
    // main menu.
    auto bar = showBar();
    auto file = std::make_shared<cMenu>("File");
    bar->addMenuComponent(file);
    addItem(*file, "Open", kKeyLetterO);
    auto recent = std::make_shared<cMenu>("Open Recent");
    file->addMenuComponent(recent);
    addItem(*recent, "Skull.qrx");
    file->addSeparator();
    addItem(*file, "Quit", kKeyLetterQ);
    auto const edit = cEditMenu::createEditMenu(true);
    bar->addMenuComponent(edit);
    // This handler must stay silent while a text entry has the focus and run once it has none; the
    // end of the test checks both.
    edit->undoMenuItem()->selected.connect(this, [this](cMenuItem const&) { log.push_back("Undo"); });
    auto view = std::make_shared<cMenu>("View");
    bar->addMenuComponent(view);
    auto labels = addItem(*view, "Show Labels", kKeyLetterL, kMenuItemCheck);

    auto context = std::make_shared<cMenu>();
    // This menu belongs to no bar, so it is initialised by hand before its items are added.
    context->initialize();
    addItem(*context, "Hide Structure");
    addItem(*context, "Isolate Structure");

    platform::toolkit::Window window;
    platform::toolkit::Box box(true, 4);
    platform::toolkit::MenuBarView barView(Menu::mainMenu());
    platform::toolkit::Entry entry(false);
    platform::toolkit::Label canvas("Right-click here");
    // Makes the label large enough to be a target for the right click.
    gtk_widget_set_size_request(canvas.widget(), 360, 160);
    for (platform::toolkit::View* v :
         std::initializer_list<platform::toolkit::View*>{&barView, &entry, &canvas})
        box.append(*v);
    window.setContentView(box);
    // The default gesture answers the primary button, so it is set to the secondary one. The
    // handler gets the menu as a bare pointer; the menu is declared before the window and
    // therefore outlives it.
    GtkGesture* rightClick = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(rightClick), GDK_BUTTON_SECONDARY);
    g_signal_connect(rightClick, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double x, double y, cMenu* menu)
                                {
                                    GtkWidget* target =
                                        gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
                                    // The cast reaches the native side of the menu that can open
                                    // as a pop-up; the click position is passed on in whole pixels
                                    // of the clicked widget.
                                    auto peer = std::dynamic_pointer_cast<cNativeMenuContainer>(
                                        menu->nativeMenuComponent());
                                    peer->popUpContextMenu(target, {int(x), int(y)});
                                }),
                     context.get());
    // The widget takes over the gesture, so the test does not release it.
    gtk_widget_add_controller(canvas.widget(), GTK_EVENT_CONTROLLER(rightClick));
    window.show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(box.widget()));
    ui_test::saveScreenshot(GTK_WIDGET(window.gtkWindow()), "menus-window");

    ui_test::XInput input;
    ASSERT_NO_FATAL_FAILURE(pointAt(canvas.widget()));
    input.key(XK_o, {XK_Control_L});
    ASSERT_TRUE(ui_test::waitUntil([&] { return log.size() == 1; })) << "the shortcut chooses Open";

    ASSERT_NO_FATAL_FAILURE(clickLabel(input, barView.widget(), "View"));
    // An open menu's widgets hang below the bar's widget, so the search starts there. The item
    // leads on to the pop-up that contains it, which must be drawn before it is photographed.
    GtkWidget* item = nullptr;
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (item = findLabel(barView.widget(), "Show Labels")) != nullptr; }));
    GtkWidget* popover = gtk_widget_get_ancestor(item, GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(popover, "menus-view-menu");
    ASSERT_NO_FATAL_FAILURE(clickLabel(input, barView.widget(), "Show Labels"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return log.size() == 2; })) << "the click chooses Show Labels";
    // The click has to change the model as well as write to the log.
    EXPECT_TRUE(labels->toggled());

    // Button 3 is the secondary button, the one the gesture listens to.
    ASSERT_NO_FATAL_FAILURE(clickMiddle(input, canvas.widget(), 3));
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return findLabel(canvas.widget(), "Isolate Structure") != nullptr; }));
    GtkWidget* contextPopover =
        gtk_widget_get_ancestor(findLabel(canvas.widget(), "Isolate Structure"), GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(contextPopover));
    ui_test::saveScreenshot(contextPopover, "menus-context-menu");
    ASSERT_NO_FATAL_FAILURE(clickLabel(input, canvas.widget(), "Isolate Structure"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return log.size() == 3; })) << "the click chooses the context item";

    // Select All from the Edit menu acts on the focused entry.
    gtk_editable_set_text(GTK_EDITABLE(entry.widget()), "femur");
    // Focusing an entry can select its text, so the selection is emptied right after. A selection
    // from 0 to 5 can then only come from the menu.
    gtk_widget_grab_focus(entry.widget());
    gtk_editable_select_region(GTK_EDITABLE(entry.widget()), 0, 0);
    ASSERT_NO_FATAL_FAILURE(clickLabel(input, barView.widget(), "Edit"));
    ASSERT_NO_FATAL_FAILURE(clickLabel(input, barView.widget(), "Select All"));
    int start = 0, end = 0;
    // "femur" has five letters, so a selection ending at 5 covers the whole text.
    EXPECT_TRUE(ui_test::waitUntil(
        [&] {
            return gtk_editable_get_selection_bounds(GTK_EDITABLE(entry.widget()), &start, &end) && end == 5;
        }));
    // Select All is missing from the log because the focused entry handled it, not an item of the
    // application.
    EXPECT_EQ(log, (std::vector<std::string>{"Open", "Show Labels", "Isolate Structure"}));

    // While the entry edits, Undo acts on its text; without a text in focus it
    // is the application's item again.
    gtk_widget_grab_focus(entry.widget());
    // The insert position is both read and changed by the call; 5 is the end of "femur", which
    // gives "femurx".
    int position = 5;
    gtk_editable_insert_text(GTK_EDITABLE(entry.widget()), "x", 1, &position);
    ASSERT_EQ(entry.text(), "femurx");
    MenuItem* const undo = platformItem(*edit->undoMenuItem());
    MenuItem* const redo = platformItem(*edit->redoMenuItem());
    // The enabled state depends on what has the focus, so the item is validated before it is
    // checked and performed.
    undo->validate();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(undo->perform());
    // Only a change is required, since how much text one undo step takes back is up to GTK. The
    // redo that follows must restore "femurx" exactly.
    EXPECT_NE(entry.text(), "femurx");
    redo->validate();
    EXPECT_TRUE(redo->perform());
    EXPECT_EQ(entry.text(), "femurx");
    EXPECT_EQ(log.size(), 3u) << "the application's Undo did not run";
    // With the focus removed no text can take the command, so the same platform item now runs the
    // application's handler.
    gtk_window_set_focus(window.gtkWindow(), nullptr);
    undo->validate();
    undo->perform();
    EXPECT_EQ(log.back(), "Undo");
}

// The Quote key's equivalent is the double quote, as the platform's key map
// gives it: Control and the double quote choose the item.
TEST_F(NativeMenuTest, TheQuoteKeysEquivalentIsTheDoubleQuote)
{
    auto bar = showBar();
    auto view = std::make_shared<cMenu>("View");
    bar->addMenuComponent(view);
    auto const quoted = addItem(*view, "Show Captions", kKeyQuote);
    // The accelerator names the character that results, not the key, and does not mention Shift.
    EXPECT_EQ(platformItem(*quoted)->accelerator(), "<Control>quotedbl");

    platform::toolkit::Window window;
    platform::toolkit::Box box(true, 4);
    platform::toolkit::MenuBarView barView(Menu::mainMenu());
    platform::toolkit::Label canvas("Captions");
    gtk_widget_set_size_request(canvas.widget(), 200, 80);
    box.append(barView);
    box.append(canvas);
    window.setContentView(box);
    window.show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(box.widget()));
    ui_test::XInput input;
    ASSERT_NO_FATAL_FAILURE(pointAt(canvas.widget()));
    // On a US keyboard layout Shift and the apostrophe key produce the double quote, so this is
    // how a user would type the shortcut.
    input.keys("Ctrl+Shift+apostrophe");
    EXPECT_TRUE(ui_test::waitUntil([&] { return log.size() == 1; })) << "Control and '\"' choose the item";
}

// A context menu still open when the widget it points at goes away leaves with
// it: the widget does not unparent a pop-up it did not make, and one left on it
// would point at a freed widget.
TEST_F(NativeMenuTest, OpenContextMenuLeavesWithItsWidget)
{
    // Built straight from platform classes, without model or bar, so that only the pop-up's own
    // lifetime is under test.
    Menu menu("Context");
    menu.addItem(MenuItem::create("Hide Structure"));
    // Held by pointers so that the window and the label can be destroyed at chosen moments in the
    // middle of the test.
    auto window = std::make_unique<platform::toolkit::Window>();
    auto canvas = std::make_unique<platform::toolkit::Label>("Right-click here");
    window->setContentView(*canvas);
    window->show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(canvas->widget()));
    menu.popUp(canvas->widget(), 10, 10);
    GtkWidget* popover = nullptr;
    ASSERT_TRUE(ui_test::waitUntil(
        [&]
        {
            GtkWidget* label = findLabel(canvas->widget(), "Hide Structure");
            // Success also stores the pop-up for the checks below; a label found before it has a
            // pop-up above it does not count yet.
            return label && (popover = gtk_widget_get_ancestor(label, GTK_TYPE_POPOVER)) != nullptr;
        }));
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    // An extra reference keeps the pop-up's memory valid after its parent has gone, so that its
    // parent can still be asked for.
    g_object_ref(popover);
    bool canvasGone = false;
    // The callback sets the flag when the label's widget is disposed of. Without that proof the
    // check on the pop-up's parent would say nothing, as the widget might still exist.
    g_object_weak_ref(
        G_OBJECT(canvas->widget()), [](gpointer gone, GObject*) { *static_cast<bool*>(gone) = true; },
        &canvasGone);
    // The window goes first and gives up its hold on the label; the label's own owner follows.
    window.reset();
    canvas.reset();
    ASSERT_TRUE(canvasGone);
    EXPECT_EQ(gtk_widget_get_parent(popover), nullptr) << "the pop-up goes with its widget";
    g_object_unref(popover);
}

// Any component may carry a context menu: a secondary click on a label shows
// its menu at the pointer and a click on an item chooses it; a listener that
// keeps the menu shut is obeyed, and a button without a menu shows none.
// A process of its own: a pop-up whose widget went while it was open (above)
// leaves the pointer to no window for the rest of its process.
class ComponentContextMenu : public NativeMenuTest
{
};

// Runs through a full opening, choice and closing, and then repeats the click with a listener that
// refuses, expecting no new entries in either record.
TEST_F(ComponentContextMenu, ASecondaryClickOnAnyComponentShowsItsContextMenu)
{
    auto const frame = cFrame::create("Context menus");
    frame->setBounds({0, 0, 360, 200});
    auto const layout = std::make_shared<cBorderLayoutManager>(8);
    frame->setLayoutManager(layout);
    auto const label = std::make_shared<cLabel>("Right-click this label");
    label->initialize();
    auto const button = std::make_shared<cButton>("No menu here");
    // Carries no menu, so a secondary click on it must leave everything as it is.
    button->initialize();
    layout->addComponent(label, kBorderCenter);
    layout->addComponent(button, kBorderBottom);
    auto const menu = std::make_shared<cMenu>();
    addItem(*menu, "Copy Name");
    addItem(*menu, "Find in Tree");
    label->setContextMenu(menu);
    std::vector<bool> showing;
    bool keepShut = false;
    // The listener gets the decision by reference and can turn it to false, but it leaves an
    // earlier refusal in force. The flag is captured by reference, so setting it later changes the
    // behaviour of this connection.
    label->contextMenuShowingWillChange.connect(nullptr, [&](bool& show) { show = show && !keepShut; });
    // Records each change of visibility, so one complete use leaves true followed by false.
    label->contextMenuShowingChanged.connect(nullptr, [&](bool show) { showing.push_back(show); });
    frame->setDisplayable(true);
    GtkWidget* const window = ui_test::frameWindow(*frame);
    GtkWidget* const labelWidget = static_cast<GtkWidget*>(label->getNativeHandle());
    GtkWidget* const buttonWidget = static_cast<GtkWidget*>(button->getNativeHandle());
    ASSERT_TRUE(ui_test::waitUntilDrawn(labelWidget));
    // Searching below one widget at a time tells which component the menu was opened on.
    auto const shownItem = [&](GtkWidget* root) { return findLabel(root, "Find in Tree"); };

    ui_test::XInput input;
    ASSERT_NO_FATAL_FAILURE(clickMiddle(input, labelWidget, 3));
    GtkWidget* item = nullptr;
    ASSERT_TRUE(ui_test::waitUntil([&] { return (item = shownItem(labelWidget)) != nullptr; }))
        << "the label's menu opened";
    GtkWidget* const popover = gtk_widget_get_ancestor(item, GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(window, "component-context-menu-window");
    ui_test::saveScreenshot(popover, "component-context-menu");
    ASSERT_NO_FATAL_FAILURE(clickLabel(input, labelWidget, "Find in Tree"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return log.size() == 1; })) << "the click chose the item";
    EXPECT_EQ(log, (std::vector<std::string>{"Find in Tree"}));
    EXPECT_EQ(showing, (std::vector<bool>{true, false}));
    EXPECT_FALSE(label->isContextMenuShowing());
    // Waits until the first menu has left the label's widget tree, so that it cannot be mistaken
    // for one opened by the clicks that follow.
    ASSERT_TRUE(ui_test::waitUntil([&] { return shownItem(labelWidget) == nullptr; })) << "the menu closed";

    keepShut = true;
    ASSERT_NO_FATAL_FAILURE(clickMiddle(input, labelWidget, 3));
    ASSERT_NO_FATAL_FAILURE(clickMiddle(input, buttonWidget, 3));
    // The condition is never true, so this simply lets 300 milliseconds of events pass. That a
    // menu does not open can be judged only after it had time to do so.
    ui_test::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(shownItem(labelWidget), nullptr) << "the listener kept the menu shut";
    EXPECT_EQ(shownItem(buttonWidget), nullptr);
    // Still the two entries of the first round: a refused menu reports no change of visibility.
    EXPECT_EQ(showing.size(), 2u);
    EXPECT_EQ(log.size(), 1u);

    frame->setDisplayable(false);
}

namespace
{
// Makes an opaque square of 12 by 12, or 144 pixels, stored as red, green, blue, alpha.
std::shared_ptr<platform::toolkit::sMenuPicture const> squareOf(uint8_t red, uint8_t green, uint8_t blue)
{
    auto picture = std::make_shared<platform::toolkit::sMenuPicture>();
    picture->mWidth = picture->mHeight = 12;
    for (int i = 0; i < 12 * 12; ++i)
        picture->mRgba.insert(picture->mRgba.end(), {red, green, blue, 255});
    return picture;
}

// Pixels of the colour in the popover's rows left of the label.
int colouredPixelsBefore(GtkWidget* popover, GtkWidget* label, int red, int green, int blue)
{
    // Without a picture or a position for the label the answer is -1, which fails both the checks
    // for more than 100 pixels and those for exactly 0.
    auto const texture = platform::toolkit::snapshotWidget(popover);
    graphene_rect_t bounds;
    if (!texture || !gtk_widget_compute_bounds(label, popover, &bounds))
        return -1;
    int const width = gdk_texture_get_width(texture.get());
    std::vector<uint8_t> pixels(size_t(width) * gdk_texture_get_height(texture.get()) * 4);
    gdk_texture_download(texture.get(), pixels.data(), size_t(width) * 4);
    // Label bounds are in widget units, while the picture may have more pixels than that. A pop-up
    // 200 wide with a picture 400 wide gives a scale of 2.
    double const scale = double(width) / gtk_widget_get_width(popover);
    int count = 0;
    // Limited to the height of the label and the space to its left, so pictures in other rows are
    // not counted.
    for (int y = int(bounds.origin.y * scale); y < int((bounds.origin.y + bounds.size.height) * scale); ++y)
        for (int x = 0; x < int(bounds.origin.x * scale); ++x)
        {
            uint8_t const* p = pixels.data() + (size_t(y) * width + x) * 4; // B, G, R, A
            // The match is exact, so blended edge pixels are left out. The tests therefore ask for
            // more than 100 of a square's 144 pixels.
            count += p[2] == red && p[1] == green && p[0] == blue ? 1 : 0;
        }
    return count;
}
// A shown window whose canvas pops the menu up where it is right-clicked.
struct sRightClickWindow
{
    // The click handler keeps the menu's bare address, so the menu must outlive this object. The
    // tests ensure that by declaring the menu first.
    explicit sRightClickWindow(Menu& menu)
    {
        gtk_widget_set_size_request(mCanvas.widget(), 300, 200);
        mWindow.setContentView(mCanvas);
        GtkGesture* rightClick = gtk_gesture_click_new();
        gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(rightClick), GDK_BUTTON_SECONDARY);
        g_signal_connect(rightClick, "pressed",
                         G_CALLBACK(+[](GtkGestureClick* gesture, int, double x, double y, Menu* shown) {
                             shown->popUp(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture)), x,
                                          y);
                         }),
                         &menu);
        // The widget owns the gesture from here on.
        gtk_widget_add_controller(mCanvas.widget(), GTK_EVENT_CONTROLLER(rightClick));
        mWindow.show();
    }

    platform::toolkit::Window mWindow;
    platform::toolkit::Label mCanvas{"Right-click here"};
};

} // namespace

// A context menu shows the pictures of its items, also in a submenu, and a
// pictured item is chosen by a click like any other.
// In a process of its own: the pointer and pop-ups of the other tests stay away.
class NativeMenuPictureTest : public NativeMenuTest
{
};

// One menu holds a pictured item, a plain one for comparison and a submenu with a pictured item;
// it is opened twice, first to choose the red item and then to look into the submenu.
TEST_F(NativeMenuPictureTest, AContextMenuShowsItemPicturesAndTheirItemsAreChosen)
{
    Menu menu("Context");
    auto const red = MenuItem::create("Red Pins");
    red->setPictures(squareOf(255, 0, 0), nullptr);
    red->setAction([this] { log.push_back("Red Pins"); });
    menu.addItem(red);
    // This row has no picture and must show no red pixels, which proves that the count does not
    // pick up the square of the row above.
    menu.addItem(MenuItem::create("Plain"));
    auto const more = MenuItem::create("More");
    auto const submenu = std::make_shared<Menu>("More");
    auto const blue = MenuItem::create("Blue Pins");
    blue->setPictures(squareOf(0, 0, 255), nullptr);
    submenu->addItem(blue);
    more->setSubmenu(submenu);
    menu.addItem(more);

    sRightClickWindow shown(menu);
    platform::toolkit::Label& canvas = shown.mCanvas;
    ASSERT_TRUE(ui_test::waitUntilDrawn(canvas.widget()));

    ui_test::XInput input;
    ASSERT_NO_FATAL_FAILURE(clickMiddle(input, canvas.widget(), 3));
    GtkWidget* label = nullptr;
    ASSERT_TRUE(
        ui_test::waitUntil([&] { return (label = findLabel(canvas.widget(), "Red Pins")) != nullptr; }));
    GtkWidget* const popover = gtk_widget_get_ancestor(label, GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    ui_test::saveScreenshot(popover, "menus-context-pictures");
    EXPECT_GT(colouredPixelsBefore(popover, label, 255, 0, 0), 100) << "the red square before its title";
    EXPECT_EQ(colouredPixelsBefore(popover, findLabel(popover, "Plain"), 255, 0, 0), 0);

    ASSERT_NO_FATAL_FAILURE(clickLabel(input, canvas.widget(), "Red Pins"));
    ASSERT_TRUE(ui_test::waitUntil([&] { return log == std::vector<std::string>{"Red Pins"}; }));
    // The second opening starts only after the first pop-up is no longer on screen.
    ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); })) << "the menu closed";

    // Opened again: the submenu shows its item's picture.
    ASSERT_NO_FATAL_FAILURE(clickMiddle(input, canvas.widget(), 3));
    ASSERT_NO_FATAL_FAILURE(clickLabel(input, canvas.widget(), "More"));
    GtkWidget* blueLabel = nullptr;
    ASSERT_TRUE(ui_test::waitUntil(
        [&] {
            // The submenu's label can exist before it is visible, so it must also be mapped.
            return (blueLabel = findLabel(canvas.widget(), "Blue Pins")) && gtk_widget_get_mapped(blueLabel);
        }));
    // The nearest pop-up above the blue label is the one photographed and counted, wherever the
    // submenu was placed.
    GtkWidget* const nested = gtk_widget_get_ancestor(blueLabel, GTK_TYPE_POPOVER);
    ASSERT_TRUE(ui_test::waitUntilDrawn(nested));
    ui_test::saveScreenshot(nested, "menus-context-submenu-pictures");
    EXPECT_GT(colouredPixelsBefore(nested, blueLabel, 0, 0, 255), 100) << "the blue square in the submenu";
}

// A submenu whose row carries a picture: the row shows the picture before its
// title, a click on it opens the submenu and a click on the submenu's item
// chooses that item and closes the menu. The submenu slides in over the menu's
// page, or, once one of its items has a picture too, opens in a pop-up of its own.
// In a process of its own: the pointer and pop-ups of the other tests stay away.
class NativePicturedSubmenuTest : public NativeMenuTest
{
};

// The same menu is run twice, and between the runs the submenu's item gains a picture, which
// changes how the submenu opens.
TEST_F(NativePicturedSubmenuTest, APicturedSubmenuRowOpensItsSubmenuAndItsItemIsChosen)
{
    Menu menu("Context");
    menu.addItem(MenuItem::create("Plain"));
    auto const colours = MenuItem::create("Pin Colour");
    colours->setPictures(squareOf(0, 255, 0), nullptr);
    auto const submenu = std::make_shared<Menu>("Pin Colour");
    auto const blue = MenuItem::create("Blue Pins");
    blue->setAction([this] { log.push_back("Blue Pins"); });
    submenu->addItem(blue);
    colours->setSubmenu(submenu);
    menu.addItem(colours);

    sRightClickWindow shown(menu);
    platform::toolkit::Label& canvas = shown.mCanvas;
    ASSERT_TRUE(ui_test::waitUntilDrawn(canvas.widget()));

    ui_test::XInput input;
    for (bool const picturedItem : {false, true})
    {
        SCOPED_TRACE(picturedItem ? "the submenu's item has a picture" : "a plain submenu item");
        std::string const name = picturedItem ? "menus-pictured-submenu-nested" : "menus-pictured-submenu";
        // The picture is added to an item that is already in the submenu, so the next opening has
        // to take account of the change.
        if (picturedItem)
            blue->setPictures(squareOf(0, 0, 255), nullptr);
        // Emptied so that each pass can expect exactly one entry.
        log.clear();
        // The pop-up of the previous pass must be gone, or its old row would be found in place of
        // the new one.
        ASSERT_TRUE(ui_test::waitUntil([&] { return findLabel(canvas.widget(), "Pin Colour") == nullptr; }));
        ASSERT_NO_FATAL_FAILURE(clickMiddle(input, canvas.widget(), 3));
        GtkWidget* label = nullptr;
        ASSERT_TRUE(ui_test::waitUntil(
            [&] { return (label = findLabel(canvas.widget(), "Pin Colour")) != nullptr; }));
        GtkWidget* const popover = gtk_widget_get_ancestor(label, GTK_TYPE_POPOVER);
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        ui_test::saveScreenshot(popover, name + "-row");
        EXPECT_GT(colouredPixelsBefore(popover, label, 0, 255, 0), 100)
            << "the green square before the title";
        EXPECT_EQ(colouredPixelsBefore(popover, findLabel(popover, "Plain"), 0, 255, 0), 0);

        // Clicks the very label that was found and measured above instead of searching for its
        // text again.
        ASSERT_NO_FATAL_FAILURE(clickMiddle(input, label));
        GtkWidget* blueLabel = nullptr;
        ASSERT_TRUE(ui_test::waitUntil(
            [&] {
                return (blueLabel = findLabel(canvas.widget(), "Blue Pins")) &&
                       gtk_widget_get_mapped(blueLabel);
            }))
            << "the click opened the submenu";
        // A sliding submenu takes the pointer once it has slid in.
        GtkWidget* const pages = gtk_widget_get_ancestor(blueLabel, GTK_TYPE_STACK);
        // The stack is looked up from the item's label. Where there is none the condition holds at
        // once; otherwise the slide has to finish before the item is clicked, as the row is still
        // moving until then.
        ASSERT_TRUE(ui_test::waitUntil(
            [&] { return !pages || !gtk_stack_get_transition_running(GTK_STACK(pages)); }));
        GtkWidget* const nested = gtk_widget_get_ancestor(blueLabel, GTK_TYPE_POPOVER);
        // In the plain pass both names refer to the same pop-up, so the comparison is false like
        // the flag; in the pictured pass they differ and both sides are true.
        EXPECT_EQ(nested != popover, picturedItem) << "a pop-up of its own";
        ASSERT_TRUE(ui_test::waitUntilDrawn(nested));
        ui_test::saveScreenshot(nested, name);
        ASSERT_NO_FATAL_FAILURE(clickMiddle(input, blueLabel));
        ASSERT_TRUE(ui_test::waitUntil([&] { return log == std::vector<std::string>{"Blue Pins"}; }))
            << "the click chose the submenu's item";
        // The outer pop-up is the one checked, so a choice made in a nested pop-up has to close
        // the whole menu.
        EXPECT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); })) << "the menu closed";
    }
}
