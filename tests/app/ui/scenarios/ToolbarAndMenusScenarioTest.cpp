/*
 * Drives the main window with X input in one run of the program and checks the results in the
 * toolbar's widgets, the tool manager, the property store and the display state of the object
 * clicked. The steps share that one running program and build on each other: the structure picked
 * in the 3D view is hidden by a click, stays hidden through the view and menu steps, and is
 * brought back by the last menu item. Menu steps go in pairs, first opening a menu until a given
 * item shows, then clicking an item in it.
 */
#include "app/tools/cToolManager.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "core/cNativeLocalization.h"
#include "math/Color3.h"
#include "ui/cMenu.h"
#include "ui/cMouseCursorType.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"

#include "FrameWidgets.h"

// Last: the X11 headers it brings define names that other headers use.
#include "ScenarioSupport.h"

namespace
{

using namespace scenario;
using Quoravex::ToolType;

std::string text(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

// Opens the menu of the title and waits for one of its items; answers its popover.
GtkWidget* openMenu(std::string const& title, std::string const& item)
{
    ui_test::XInput input;
    ui_test::clickLabel(input, menuBar(), title);
    GtkWidget* label = nullptr;
    // The label is assigned inside the condition, so once the wait succeeds it points at the item
    // that was found and its popover can be looked up from it.
    if (!ui_test::waitUntil([&] { return (label = ui_test::findLabel(menuBar(), item)) != nullptr; }, 20s))
        return nullptr;
    GtkWidget* const popover = gtk_widget_get_ancestor(label, GTK_TYPE_POPOVER);
    return popover && ui_test::waitUntilDrawn(popover) ? popover : nullptr;
}

// Chooses the item of the open menus, as a click does.
void choose(std::string const& item)
{
    // Does not wait for the item, so the menu holding it must already be open, as it is after
    // openMenu has answered a popover.
    ui_test::XInput input;
    ui_test::clickLabel(input, menuBar(), item);
}

// Reads the toggle state of the segment's widget, not the tool manager, so it tells whether the
// toolbar followed a change of tool. The index counts from 0: dissect is 2 and highlight is 3.
bool toolSegmentShown(int index)
{
    auto const button = toolbarManager()->getToolButton();
    return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(toolbarPeer().itemWidget(*button, index)));
}

using ToolbarAndMenusScenario = cScenarioTest;

} // namespace

TEST_F(ToolbarAndMenusScenario, ToolsViewsAndMenusOfTheMainWindow)
{
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            // The toolbar: five tools, the control buttons and three view segments.
            auto const toolbars = toolbarManager();
            for (int segment = 0; segment < 5; ++segment)
                EXPECT_TRUE(toolbarPeer().itemWidget(*toolbars->getToolButton(), segment)) << segment;
            for (int segment = 0; segment < 3; ++segment)
                EXPECT_TRUE(toolbarPeer().itemWidget(*toolbars->getViewButton(), segment)) << segment;
            EXPECT_TRUE(toolbarPeer().itemWidget(*toolbars->getAnatomyButton()));
            // A failed assertion inside shoot returns from shoot alone, so a missing picture is
            // reported and the steps after it still run.
            shoot(toolbarPeer().headerBar(), "scenario-48-1-toolbar");

            // D switches to the dissect tool with the pointer over the body;
            // the segment and the cursor follow, and a click hides the structure.
            auto const tools = published<Quoravex::cToolManager>(QRXProperty::kToolManager);
            GtkWidget* const view = modelGLView()->widget();
            // Half across and 40 percent down: in a view of 800 by 600 this is (400, 240). The
            // third value plays no part, as the hit test takes x and y.
            zopMath::Vector3<float> const at{gtk_widget_get_width(view) / 2.0f,
                                             gtk_widget_get_height(view) * 0.4f, 0};
            int const id = structureAt(at);
            ASSERT_NE(id, 0) << "a structure in the middle of the 3D view";
            // The structure has to be visible beforehand, or finding it hidden after the click
            // would prove nothing.
            ASSERT_TRUE(objectVisible(id));
            ui_test::XInput input;
            input.moveTo(view, at.x, at.y);
            // Highlight comes first so that the D key has a real change to make: segment 3 must go
            // off as segment 2 comes on.
            input.key(XK_h);
            ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == Quoravex::kToolHighlight; }));
            EXPECT_TRUE(toolSegmentShown(3));
            EXPECT_TRUE(ui_test::showsPicture(toolbarPeer().itemWidget(*toolbars->getToolOptionsButton())))
                << "the tool options button shows the highlight colour's picture";
            shoot(toolbarPeer().headerBar(), "scenario-48-1-toolbar-highlight");
            input.key(XK_d);
            ASSERT_TRUE(ui_test::waitUntil([&] { return tools->getTool() == Quoravex::kToolDissect; }));
            EXPECT_TRUE(toolSegmentShown(2));
            EXPECT_FALSE(toolSegmentShown(3));
            // The 3D view shows the dissect cursor for the structure under the pointer.
            input.moveTo(view, at.x + 1, at.y);
            int const dissect = zopUI::cMouseCursorType::fromName("DissectMinus");
            EXPECT_TRUE(ui_test::waitUntil([&] { return modelView()->getMouseCursor() == dissect; }, 10s));
            EXPECT_EQ(tools->getToolCursor(), dissect);
            // GDK answers a texture only for a cursor made from one and null for a named cursor,
            // so this checks that the widget carries a picture cursor.
            EXPECT_TRUE(gtk_widget_get_cursor(view) && gdk_cursor_get_texture(gtk_widget_get_cursor(view)));
            input.click(view, at.x + 1, at.y);
            EXPECT_TRUE(ui_test::waitUntil([&] { return !objectVisible(id); }, 10s)) << "dissected";
            // The object's state changes before the view has drawn it; without a new frame the
            // screenshot could still show the structure.
            ASSERT_TRUE(waitForModelFrame());
            shoot(window, "scenario-48-2-dissected");

            // The view buttons switch the panes: the lesson pane off and on again.
            auto const touch = std::dynamic_pointer_cast<Quoravex::cTouchViewTemplate>(
                Quoravex::cUIManager::getPublished()->getCurrentViewTemplate());
            ASSERT_TRUE(touch);
            GtkWidget* const lesson = toolbarPeer().itemWidget(*toolbars->getViewButton(), 2);
            click(lesson);
            // In binary 12 is 1100 and 14 is 1110, so the lesson segment switches the bit worth 2
            // and the other view flags must stay as they are.
            EXPECT_TRUE(ui_test::waitUntil([&] { return touch->getViewFlags() == 12u; }));
            EXPECT_FALSE(gtk_widget_get_mapped(widgetOf(*lessonView())));
            shoot(window, "scenario-48-3-without-lesson");
            click(lesson);
            EXPECT_TRUE(ui_test::waitUntil([&] { return touch->getViewFlags() == 14u; }));

            // Each menu opens; the View menu's items change the views.
            for (auto const& [title, item] :
                 std::vector<std::pair<std::string, std::string>>{{text(101), text(102)},
                                                                  {text(111), text(115)},
                                                                  {text(268), text(419)},
                                                                  {text(247), text(767)}})
            {
                GtkWidget* const popover = openMenu(title, item);
                ASSERT_TRUE(popover) << title;
                shoot(popover, "scenario-48-4-menu-" + title);
                // No item is chosen here, so nothing else closes the menu; left open, it could
                // take the click on the next title as a click outside it.
                gtk_popover_popdown(GTK_POPOVER(popover));
            }
            // The item's label depends on the current setting, so the setting is read first. If it
            // is on, the item to find is text 777 and the wait is for the setting to turn off; if
            // it is off, it is 776 and the wait is for on.
            bool const numbers = QRXPropertyStore::getBoolProperty(QRXProperty::kShowCrossSectionNumbers);
            ASSERT_TRUE(openMenu(text(247), text(numbers ? 777 : 776)));
            choose(text(numbers ? 777 : 776));
            EXPECT_TRUE(ui_test::waitUntil(
                [&] {
                    return QRXPropertyStore::getBoolProperty(QRXProperty::kShowCrossSectionNumbers) !=
                           numbers;
                },
                10s))
                << "Show Cross Section Numbers";

            ASSERT_TRUE(openMenu(text(247), text(768)));
            choose(text(768));
            // Choosing text 768 opens a further level of the menu instead of finishing, so the
            // colour's item must show before it can be clicked.
            ASSERT_TRUE(ui_test::waitUntil([] { return ui_test::findLabel(menuBar(), text(769)); }, 10s));
            shoot(gtk_widget_get_ancestor(ui_test::findLabel(menuBar(), text(769)), GTK_TYPE_POPOVER),
                  "scenario-48-5-menu-background-colour");
            choose(text(769));
            EXPECT_TRUE(ui_test::waitUntil(
                []
                {
                    return QRXPropertyStore::getProperty<zopMath::Color3<float>>(
                               QRXProperty::kBackgroundColor) == zopMath::Color3<float>(1, 1, 1);
                },
                10s))
                << "White background";
            ASSERT_TRUE(waitForModelFrame());
            shoot(window, "scenario-48-6-white-background");

            ASSERT_TRUE(openMenu(text(247), text(267)));
            choose(text(267));
            // This relies on the earlier dissecting click: the same id was hidden there, and no
            // step in between shows it again.
            EXPECT_TRUE(ui_test::waitUntil([&] { return objectVisible(id); }, 20s))
                << "Restore Factory State shows the dissected structure again";
        });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
}
