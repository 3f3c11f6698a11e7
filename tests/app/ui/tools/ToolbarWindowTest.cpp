/*
 * Drives a real toolbar window with X key presses and clicks, and checks that the current tool,
 * the toolbar segments, the options button and the mouse cursor agree. The fixture builds the tool
 * manager, toolbar manager, frame and UI manager in that order and publishes the three managers in
 * the property store. A tool change then travels from the tool manager's event to the cursor of
 * pane 1, while the tests read the toolbar's state from its GTK widgets. Teardown disconnects the
 * event first and clears the component factory last.
 */
#include "../../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/shell/cToolbarManager.h"
#include "app/tools/cToolManager.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIManager.h"
#include "ui/cButton.h"
#include "ui/cContainer.h"
#include "ui/cMouseCursor.h"
#include "ui/cMouseCursorType.h"
#include "ui/cPopupWindow.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/cToolbarSegmentedButton.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkToolbar.h"
#include "ui/native/cNativeFrame.h"

#include "FrameWidgets.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>

using namespace Quoravex;

namespace
{

// Gives the toolbar manager no popup for any kind, so these tests cover the buttons and not what
// they open.
class cPopups : public cToolbarPopups
{
public:
    std::shared_ptr<zopUI::cPopupWindow> makePopup(Kind) override { return nullptr; }
};

// The main window with the toolbar above stand-in panes. The dissection pane
// shows the cursor of the current tool over an available structure, as the 3D
// view does over the body.
class ToolbarWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        zopUI::loadCustomCursors();
        // Set before the UI manager is built; the view segment test relies on its current template
        // being a cTouchViewTemplate.
        QRXPropertyStore::setProperty(QRXProperty::kTableLayout, true);
        mTools = std::make_shared<cToolManager>();
        QRXPropertyStore::setProperty(QRXProperty::kToolManager, mTools);
        mToolbars = std::make_shared<cToolbarManager>(std::make_shared<cPopups>());
        QRXPropertyStore::setProperty(QRXProperty::kToolbarManager, mToolbars);

        mFrame = zopUI::cFrame::create("Quoravex");
        mFrame->setToolbar(mToolbars->getToolbar());
        sUIManagerPanes panes;
        // Pane ids start at 1, and pane 1 is the one whose cursor follows the tool.
        for (int id = 1; id <= 8; ++id)
            panes.mAreas[id] = pane(id == 1 ? "Dissection" : "Section");
        panes.mLessonView = pane("Lesson");
        mManager = std::make_shared<cUIManager>(mFrame, nullptr, panes);
        QRXPropertyStore::setProperty(QRXProperty::kUIManager, mManager);
        mUIServices->mUIManager = mManager;
        mUIServices->mToolManager = mTools;
        mTools->attachToWindow(mFrame);
        // The fixture's address is the connection's key, which lets TearDown disconnect it; the
        // callback uses mManager, so it must not outlive the fixture.
        mTools->mToolChangedEvent.connect(this, [this](ToolType tool) { showToolCursor(tool); });
        // The event reports changes only, so the tool that is already current needs this direct
        // call to get its cursor.
        showToolCursor(mTools->getTool());
        mFrame->setBounds({0, 0, 1000, 620});
        mFrame->setDisplayable(true);
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(ui_test::waitUntilDrawn(content()));
    }
    void TearDown() override
    {
        mTools->mToolChangedEvent.disconnect(this);
        // With another kind of template the cast gives null and there is nothing to collapse.
        if (auto const touch =
                std::dynamic_pointer_cast<cTouchViewTemplate>(mManager->getCurrentViewTemplate()))
            touch->collapseView(nullptr);
        mFrame->setDisplayable(false);
        mFrame->setToolbar(nullptr);
        for (QRXProperty id : {QRXProperty::kUIManager, QRXProperty::kToolbarManager,
                               QRXProperty::kToolManager, QRXProperty::kTableLayout})
            QRXPropertyStore::removeProperty(id);
        mManager.reset();
        mToolbars.reset();
        mTools.reset();
        mFrame.reset();
        zopUI::cNativeComponentFactory::set(nullptr);
    }

    static std::shared_ptr<zopUI::cComponent> pane(char const* name) { return ui_test::paneButton(name); }
    // Asks for the tool's cursor with a fixed structure and state, so the result depends on the
    // tool alone. The highlight tool gives "HighlightPlus"; the rotate tool gives an empty name
    // and so the arrow.
    void showToolCursor(ToolType tool)
    {
        sToolCursorInput input;
        input.mStructure = 5;
        input.mState = 1;
        zopCore::cString const name = cToolManager::getToolCursorName(tool, input);
        mManager->getArea(1)->setMouseCursor(name.isEmpty() ? zopUI::kCursorArrow
                                                            : zopUI::cMouseCursorType::fromName(name));
    }
    GtkWidget* window() const { return ui_test::frameWindow(*mFrame); }
    GtkWidget* content() const { return ui_test::frameContent(*mFrame); }
    zopUI::cGtkToolbar& toolbarPeer() const
    {
        // The cast is to a reference, so a peer of another type throws std::bad_cast instead of
        // giving null.
        return dynamic_cast<zopUI::cGtkToolbar&>(*mToolbars->getToolbar()->nativeToolbar());
    }
    // Segments count from 0: 1 is rotate, 2 dissect and 3 highlight.
    GtkWidget* toolSegment(int index) const
    {
        return toolbarPeer().itemWidget(*mToolbars->getToolButton(), index);
    }
    bool segmentShown(int index) const
    {
        return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(toolSegment(index)));
    }
    bool optionsShowPicture() const
    {
        return ui_test::showsPicture(toolbarPeer().itemWidget(*mToolbars->getToolOptionsButton()));
    }
    GdkCursor* paneCursor() const
    {
        // GTK keeps ownership of the cursor and returns null when the widget has none set, so
        // check it before asking for its texture.
        return gtk_widget_get_cursor(static_cast<GtkWidget*>(mManager->getArea(1)->getNativeHandle()));
    }

    std::shared_ptr<cToolManager> mTools;
    std::shared_ptr<cToolbarManager> mToolbars;
    std::shared_ptr<zopUI::cFrame> mFrame;
    cUIServicesScope mUIServices;
    std::shared_ptr<cUIManager> mManager;
};

} // namespace

TEST_F(ToolbarWindowTest, KeysSwitchTheToolAndTheToolbarAndCursorFollow)
{
    ASSERT_EQ(gtk_window_get_titlebar(GTK_WINDOW(window())), toolbarPeer().headerBar());
    ASSERT_TRUE(ui_test::waitUntilDrawn(toolSegment(0)));
    EXPECT_TRUE(segmentShown(2));
    ASSERT_TRUE(paneCursor());
    // GDK gives a texture only for a cursor made from a picture; a named cursor would give null
    // here.
    EXPECT_TRUE(gdk_cursor_get_texture(paneCursor()));
    // The dissect tool has no options: a greyed options picture, not a blank button.
    EXPECT_TRUE(optionsShowPicture()) << "the options picture";
    EXPECT_FALSE(gtk_widget_get_sensitive(toolbarPeer().itemWidget(*mToolbars->getToolOptionsButton())));
    ui_test::saveScreenshot(window(), "toolbar-dissect");

    ui_test::XInput input;
    input.moveTo(content(), 500, 300);
    input.key(XK_h);
    // X input arrives through the main loop, so the test waits for the tool to change before it
    // reads the toolbar.
    ASSERT_TRUE(ui_test::waitUntil([&] { return mTools->getTool() == kToolHighlight; }));
    EXPECT_TRUE(segmentShown(3));
    EXPECT_FALSE(segmentShown(2));
    EXPECT_EQ(mManager->getArea(1)->getMouseCursor(), zopUI::cMouseCursorType::fromName("HighlightPlus"));
    EXPECT_TRUE(gdk_cursor_get_texture(paneCursor()));
    EXPECT_TRUE(mToolbars->getToolOptionsButton()->enabled());
    EXPECT_TRUE(optionsShowPicture()) << "the options button takes the highlight colour's picture";
    ui_test::saveScreenshot(window(), "toolbar-highlight");

    input.key(XK_d);
    ASSERT_TRUE(ui_test::waitUntil([&] { return mTools->getTool() == kToolDissect; }));
    EXPECT_TRUE(segmentShown(2));
    EXPECT_EQ(mManager->getArea(1)->getMouseCursor(), zopUI::cMouseCursorType::fromName("DissectPlus"));

    // The same switch by mouse: a click must reach the tool manager just as a key does.
    input.click(toolSegment(1), 8, 8);
    ASSERT_TRUE(ui_test::waitUntil([&] { return mTools->getTool() == kToolRotate; }));
    EXPECT_TRUE(segmentShown(1));
    EXPECT_EQ(mManager->getArea(1)->getMouseCursor(), zopUI::kCursorArrow);
    EXPECT_TRUE(optionsShowPicture()) << "the camera options' picture";
    ui_test::saveScreenshot(window(), "toolbar-rotate");
}

TEST_F(ToolbarWindowTest, ViewSegmentsSwitchThePanes)
{
    auto const touch = std::dynamic_pointer_cast<cTouchViewTemplate>(mManager->getCurrentViewTemplate());
    ASSERT_TRUE(touch);
    // Segment 2 of the view button stands for the lesson pane.
    GtkWidget* const lesson = toolbarPeer().itemWidget(*mToolbars->getViewButton(), 2);
    ASSERT_TRUE(lesson);
    ASSERT_TRUE(ui_test::waitUntilDrawn(lesson));
    // The lesson segment starts active, so the click below turns it off.
    EXPECT_TRUE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(lesson)));
    ui_test::XInput input;
    input.click(lesson, 8, 8);
    ASSERT_TRUE(ui_test::waitUntil([&] { return touch->getViewFlags() == 12u; }));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(lesson)));
}
