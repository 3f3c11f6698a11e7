/*
 * Works the application's menus in a real window with X pointer and key input, and checks the
 * effect on the objects behind them. A plane change is recorded by the undo manager, and the Edit
 * menu or its keys take it back and bring it again. A derived fixture supplies two background
 * colours through a virtual method that SetUp calls, and its test compares the pixels drawn in the
 * menu with the colours reported when an item is chosen. Menus open and act asynchronously, so
 * each step waits for its result before the next begins.
 */
#include "../../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/shell/cColorMenu.h"
#include "app/shell/cMenuManager.h"
#include "app/state/cPlaneManager.h"
#include "app/state/cUndoManager.h"
#include "core/cNativeLocalization.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Snapshot.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeMenu.h"
#include "volumeapp/cPlane.h"

#include "FrameWidgets.h"
#include "MenuClicks.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Quoravex;

namespace
{

using Store = QRXPropertyStore;

// The main window with the application's menus, the undo manager and the
// section planes: a plane change is undone and redone through the Edit menu.
class MenuWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        // Set before the menu manager is made. The call is virtual and made from SetUp, not from a
        // constructor, so a derived fixture's colours are the ones stored.
        Store::setProperty(QRXProperty::kBackgroundColors, backgroundColors());
        mPlanes = std::make_shared<cPlaneManager>();
        mServices->mPlaneManager = mPlanes;
        Store::setProperty(QRXProperty::kPlaneManager, mPlanes);
        mUndo = std::make_shared<cUndoManager>(mPlanes);
        Store::setProperty(QRXProperty::kUndoManager, mUndo);
        mMenus = std::make_shared<cMenuManager>();
        // Converted explicitly, so that the store is handed a pointer to the cMenuItemDirectory
        // base and not to the concrete manager.
        Store::setProperty(QRXProperty::kMenuManager, std::shared_ptr<cMenuItemDirectory>(mMenus));
        mUndo->setMenus(mMenus);
        // Started before a test body runs, since the tests count on their first plane change being
        // undoable.
        mUndo->startRecording();

        mFrame = zopUI::cFrame::create("Quoravex");
        // Gives the window some content; the keyboard test also rests the pointer on this button.
        mFrame->addComponent(ui_test::paneButton("Body"));
        mFrame->setBounds({0, 0, 640, 360});
        mFrame->setMenuBar(mMenus->getMenuBar());
        mFrame->setDisplayable(true);
        ASSERT_TRUE(ui_test::waitUntilDrawn(ui_test::frameWindow(*mFrame)));
    }
    void TearDown() override
    {
        mFrame->setDisplayable(false);
        mMenus->getMenuBar()->setWindow(nullptr);
        // The store was given shared pointers to the managers, so these entries go before the
        // fixture's own pointers are reset. kPlanesClip is removed too, though SetUp does not set
        // it, so that no value of it stays for the next test.
        for (QRXProperty id :
             {QRXProperty::kMenuManager, QRXProperty::kUndoManager, QRXProperty::kPlaneManager,
              QRXProperty::kPlanesClip, QRXProperty::kBackgroundColors})
            Store::removeProperty(id);
        mFrame.reset();
        mMenus.reset();
        mUndo.reset();
        mPlanes.reset();
        // The main menu and the component factory are set through static calls and outlive the
        // fixture, so both are cleared by hand.
        platform::toolkit::Menu::setMainMenu(nullptr);
        zopUI::cNativeComponentFactory::set(nullptr);
    }

    // A derived fixture overrides this to fill the background colour menu; here the menu gets no
    // colours of its own.
    virtual std::vector<cColorMenu::Entry> backgroundColors() const { return {}; }

    GtkWidget* menuBar() const
    {
        auto const peer =
            std::dynamic_pointer_cast<zopUI::cNativeMenuBar>(mMenus->getMenuBar()->nativeMenuComponent());
        // Null while the menu bar has no native peer, so a caller should check the result before
        // searching under it.
        return peer ? peer->windowMenuBar() : nullptr;
    }
    // Opens the Edit menu and waits for the item of the title; answers its popover.
    GtkWidget* openEditMenu(ui_test::XInput& input, std::string const& itemTitle)
    {
        ui_test::clickLabel(input, menuBar(), "Edit");
        GtkWidget* item = nullptr;
        // A method that returns a value cannot use ASSERT, so a missing item is noted here and
        // null is returned. The callers assert on the popover to stop the test.
        EXPECT_TRUE(
            ui_test::waitUntil([&] { return (item = ui_test::findLabel(menuBar(), itemTitle)) != nullptr; }))
            << itemTitle;
        GtkWidget* const popover = item ? gtk_widget_get_ancestor(item, GTK_TYPE_POPOVER) : nullptr;
        EXPECT_TRUE(popover && ui_test::waitUntilDrawn(popover));
        return popover;
    }

    std::shared_ptr<cPlaneManager> mPlanes;
    cStateServicesScope mServices;
    std::shared_ptr<cUndoManager> mUndo;
    std::shared_ptr<cMenuManager> mMenus;
    std::shared_ptr<zopUI::cFrame> mFrame;
};

} // namespace

TEST_F(MenuWindowTest, APlaneChangeIsUndoneAndRedoneThroughTheEditMenu)
{
    GtkWidget* const window = ui_test::frameWindow(*mFrame);
    ASSERT_TRUE(menuBar());
    EXPECT_EQ(gtk_widget_get_ancestor(menuBar(), GTK_TYPE_HEADER_BAR),
              gtk_window_get_titlebar(GTK_WINDOW(window)))
        << "the menus stand in the window's title bar";
    for (char const* title : {"File", "Edit", "View", "Help"})
        EXPECT_TRUE(ui_test::findLabel(menuBar(), title)) << title;

    auto const plane = mPlanes->getPlanes().at(0);
    auto const before = plane->getDrawState();
    // Picks a state that is sure to differ: a translucent plane becomes a slice image, and a plane
    // in any other state becomes translucent. Setting the state it already has would leave nothing
    // to undo.
    auto const after = before == zopVolumeApp::kPlaneTranslucent ? zopVolumeApp::kPlaneSliceImage
                                                                 : zopVolumeApp::kPlaneTranslucent;
    plane->setDrawState(after);
    // Looked up in the localized strings, as the search for a menu item goes by the wording on
    // screen.
    std::string const undoTitle = zopCore::cNativeLocalization::getString(759).toStdString();
    std::string const redoTitle = zopCore::cNativeLocalization::getString(760).toStdString();

    ui_test::XInput input;
    GtkWidget* popover = openEditMenu(input, undoTitle);
    ASSERT_TRUE(popover);
    ui_test::saveScreenshot(window, "menus-main-window");
    ui_test::saveScreenshot(popover, "menus-edit-undo");
    // A fatal failure inside a helper returns from the helper alone; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(ui_test::clickLabel(input, menuBar(), undoTitle));
    ASSERT_TRUE(ui_test::waitUntil([&] { return plane->getDrawState() == before; })) << "Undo chose";

    // The menu is opened afresh for Redo, and the helper waits until the item with that title is
    // there.
    popover = openEditMenu(input, redoTitle);
    ASSERT_TRUE(popover);
    ui_test::saveScreenshot(popover, "menus-edit-redo");
    ASSERT_NO_FATAL_FAILURE(ui_test::clickLabel(input, menuBar(), redoTitle));
    ASSERT_TRUE(ui_test::waitUntil([&] { return plane->getDrawState() == after; })) << "Redo chose";
}

// The Edit menu's keys reach the undo manager from anywhere in the window. The
// test server runs no window manager: no window is ever active and the keyboard
// follows the pointer, so the keys go to the window only with the pointer in it.
TEST_F(MenuWindowTest, ControlZUndoesAndShiftControlZRedoes)
{
    GtkWidget* const window = ui_test::frameWindow(*mFrame);
    auto const plane = mPlanes->getPlanes().at(0);
    auto const before = plane->getDrawState();
    auto const after = before == zopVolumeApp::kPlaneTranslucent ? zopVolumeApp::kPlaneSliceImage
                                                                 : zopVolumeApp::kPlaneTranslucent;
    plane->setDrawState(after);

    ui_test::XInput input;
    GtkWidget* const body = ui_test::findLabel(window, "Body");
    ASSERT_TRUE(body);
    // Must come before the keys are sent, and the pointer must stay here for the second shortcut
    // too.
    ASSERT_NO_FATAL_FAILURE(ui_test::pointAt(body));
    input.key(XK_z, {XK_Control_L});
    ASSERT_TRUE(ui_test::waitUntil([&] { return plane->getDrawState() == before; }, std::chrono::seconds(10)))
        << "Ctrl+Z undid";
    ui_test::saveScreenshot(window, "menus-after-ctrl-z");
    input.key(XK_z, {XK_Control_L, XK_Shift_L});
    ASSERT_TRUE(ui_test::waitUntil([&] { return plane->getDrawState() == after; }, std::chrono::seconds(10)))
        << "Shift+Ctrl+Z redid";
}

namespace
{
// The View menu's background colours as the user sets them.
class BackgroundMenuWindowTest : public MenuWindowTest
{
protected:
    std::vector<cColorMenu::Entry> backgroundColors() const override
    {
        // The order matters: the test takes item 1 of the colour menu to be Meadow. The components
        // run from 0 to 1, so in bytes Crimson's 0.9 is 229.5 and its 0.1 is 25.5, which the pixel
        // checks write as 229 and 25.
        return {{{0.9f, 0.1f, 0.1f}, "Crimson"}, {{0.1f, 0.7f, 0.2f}, "Meadow"}};
    }
    // Opens View > Background Colour and waits for the item of the title;
    // answers the popover that shows it.
    GtkWidget* openBackgroundMenu(ui_test::XInput& input, std::string const& itemTitle)
    {
        std::string const view = zopCore::cNativeLocalization::getString(247).toStdString();
        std::string const backgrounds = zopCore::cNativeLocalization::getString(768).toStdString();
        ui_test::clickLabel(input, menuBar(), view);
        // The second label is an item of the View menu just opened, and clicking it opens the
        // submenu with the colours.
        ui_test::clickLabel(input, menuBar(), backgrounds);
        GtkWidget* item = nullptr;
        EXPECT_TRUE(ui_test::waitUntil(
            [&]
            {
                item = ui_test::findLabel(menuBar(), itemTitle);
                // Finding the label is not enough, because a widget can be in the tree without
                // being on screen. Only a mapped label shows that the submenu is open.
                return item && gtk_widget_get_mapped(item);
            }))
            << itemTitle;
        GtkWidget* const popover = item ? gtk_widget_get_ancestor(item, GTK_TYPE_POPOVER) : nullptr;
        EXPECT_TRUE(popover && ui_test::waitUntilDrawn(popover));
        return popover;
    }
};

// How many pixels of the row left of its title are close to the colour.
int pixelsOfColour(GtkWidget* popover, GtkWidget* title, std::array<int, 3> colour)
{
    // Draws the popover into a texture and reads that, not the screen. Failure gives -1, which
    // fails the checks for more than 30 pixels as well as the check for exactly 0.
    auto const texture = platform::toolkit::snapshotWidget(popover);
    if (!texture)
        return -1;
    int const width = gdk_texture_get_width(texture.get());
    int const height = gdk_texture_get_height(texture.get());
    // Four bytes a pixel with no padding between rows, which matches the stride passed to the
    // download.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    gdk_texture_download(texture.get(), pixels.data(), size_t(width) * 4);
    graphene_rect_t label;
    if (!gtk_widget_compute_bounds(title, popover, &label))
        return -1;
    // Label bounds are in widget units and the texture is in pixels. With a texture 400 wide for a
    // popover 200 wide the scale is 2, so a label at y 30 that is 20 high is searched in pixel
    // rows 60 to 99. The same scale serves both axes.
    double const scale = double(width) / gtk_widget_get_width(popover);
    int count = 0;
    for (int y = int(label.origin.y * scale); y < int((label.origin.y + label.size.height) * scale); ++y)
        for (int x = 0; x < int(label.origin.x * scale); ++x)
        {
            // Cairo's downloads are B, G, R, A.
            uint8_t const* p = pixels.data() + (size_t(y) * width + x) * 4;
            // Each channel may be off by up to 39, which lets in shades at the circle's edge. For
            // 229, 25, 25 a pixel of red 200, green 40, blue 40 counts, with differences of 29, 15
            // and 15. Alpha is not looked at.
            if (std::abs(p[2] - colour[0]) < 40 && std::abs(p[1] - colour[1]) < 40 &&
                std::abs(p[0] - colour[2]) < 40)
                ++count;
        }
    return count;
}
} // namespace

// Each background colour shows its colour circle before its title; choosing
// an item with the pointer sets that colour, and the menu shows it checked.
TEST_F(BackgroundMenuWindowTest, ColourItemsShowTheirCirclesAndAreChosenByClick)
{
    ui_test::XInput input;
    GtkWidget* popover = openBackgroundMenu(input, "Meadow");
    ASSERT_TRUE(popover);
    ui_test::saveScreenshot(popover, "menus-background-colours");
    EXPECT_GT(pixelsOfColour(popover, ui_test::findLabel(popover, "Crimson"), {229, 25, 25}), 30)
        << "a crimson circle before Crimson";
    EXPECT_GT(pixelsOfColour(popover, ui_test::findLabel(popover, "Meadow"), {25, 178, 51}), 30)
        << "a green circle before Meadow";
    // The search covers just the rows of the given title, so Crimson's circle must not show up
    // beside Meadow.
    EXPECT_EQ(pixelsOfColour(popover, ui_test::findLabel(popover, "Meadow"), {229, 25, 25}), 0);

    std::vector<cColorMenu::Color> chosen;
    auto const colours = mMenus->getColorMenu();
    colours->mColorChangedEvent.connect(this, [&chosen](cColorMenu::Color const& c) { chosen.push_back(c); });
    ASSERT_NO_FATAL_FAILURE(ui_test::clickLabel(input, menuBar(), "Meadow"));
    bool const reported = ui_test::waitUntil([&] { return !chosen.empty(); });
    // Disconnected before the ASSERT, which may return from the test: the handler holds a
    // reference to the local vector and must not outlive it.
    colours->mColorChangedEvent.disconnect(this);
    ASSERT_TRUE(reported) << "choosing Meadow reported its colour";
    EXPECT_EQ(chosen, (std::vector<cColorMenu::Color>{{0.1f, 0.7f, 0.2f}}));
    // The items follow the order of the entries the fixture supplied, so index 1 is Meadow.
    EXPECT_TRUE(colours->getItems()[1]->toggled());
    // The menu must be gone before it is opened again, because openBackgroundMenu() takes a mapped
    // label as proof that the menu is up, and the old popover's label would satisfy it.
    ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); })) << "the menu closed";

    popover = openBackgroundMenu(input, "Meadow");
    ASSERT_TRUE(popover);
    ui_test::saveScreenshot(popover, "menus-background-meadow-chosen");

    // The rows take the keyboard as GTK's own do: arrows move, Return chooses.
    chosen.clear();
    colours->mColorChangedEvent.connect(this, [&chosen](cColorMenu::Color const& c) { chosen.push_back(c); });
    input.key(XK_Down);
    input.key(XK_Up);
    input.key(XK_Return);
    bool const typed = ui_test::waitUntil([&] { return !chosen.empty(); }, std::chrono::seconds(10));
    colours->mColorChangedEvent.disconnect(this);
    ASSERT_TRUE(typed) << "Return chose the row the arrows reached";
    // Down and then Up end on Crimson. Meadow was the colour already chosen, so a Return that
    // merely chose it again would not pass.
    EXPECT_EQ(chosen, (std::vector<cColorMenu::Color>{{0.9f, 0.1f, 0.1f}}));
}
