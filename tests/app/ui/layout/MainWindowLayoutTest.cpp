/*
 * Builds a main window of 1000 by 620 around a UI manager whose panes are plain buttons, then
 * checks where the manager puts them. The fixture creates the frame, hands the panes to the
 * manager, publishes the manager and waits for a first drawing, so a test body starts from a
 * settled layout. Positions are read back from the GTK widgets, relative to the frame's content.
 * Teardown undoes the shared state, since the property store and the component factory are reached
 * through static calls.
 */
#include "../../state/UIServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/uimanager/cTouchViewTemplate.h"
#include "app/uimanager/cUIManager.h"
#include "ui/cButton.h"
#include "ui/cContainer.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeFrame.h"

#include "FrameWidgets.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quoravex;

namespace
{

// The main window under the UI manager, its work areas and lesson pane stood in
// for by buttons named after them, so that a screenshot shows the arrangement.
class MainWindowLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        QRXPropertyStore::setProperty(QRXProperty::kTableLayout, true);
        mFrame = zopUI::cFrame::create("Quoravex");
        sUIManagerPanes panes;
        char const* const names[] = {"Dissection", "Axial",       "Coronal",      "Sagittal",
                                     "Aux axial",  "Aux coronal", "Aux sagittal", "Prosection"};
        // Area ids start at 1 while the names start at index 0: id 1 gets "Dissection" and id 8
        // "Prosection".
        for (int id = 1; id <= 8; ++id)
            panes.mAreas[id] = pane(names[id - 1]);
        panes.mLessonView = pane("Lesson");
        mManager = std::make_shared<cUIManager>(mFrame, nullptr, panes);
        QRXPropertyStore::setProperty(QRXProperty::kUIManager, mManager);
        mUIServices->mUIManager = mManager;
        mFrame->setBounds({0, 0, 1000, 620});
        mFrame->setDisplayable(true);
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(ui_test::waitUntilDrawn(content()));
    }
    void TearDown() override
    {
        // The template is null when SetUp stopped before making the manager, or when the current
        // template is of another type.
        if (auto const touch = touchTemplate())
            touch->collapseView(nullptr);
        QRXPropertyStore::removeProperty(QRXProperty::kUIManager);
        QRXPropertyStore::removeProperty(QRXProperty::kTableLayout);
        mFrame->setDisplayable(false);
        mManager.reset();
        mFrame.reset();
        zopUI::cNativeComponentFactory::set(nullptr);
    }

    static std::shared_ptr<zopUI::cComponent> pane(char const* name) { return ui_test::paneButton(name); }
    GtkWidget* window() const { return ui_test::frameWindow(*mFrame); }
    GtkWidget* content() const { return ui_test::frameContent(*mFrame); }
    std::shared_ptr<cTouchViewTemplate> touchTemplate() const
    {
        return mManager ? std::dynamic_pointer_cast<cTouchViewTemplate>(mManager->getCurrentViewTemplate())
                        : nullptr;
    }
    graphene_rect_t placed(int area) const
    {
        // Zeroed so that a failed computation, which records a test failure without stopping,
        // still returns a defined rectangle.
        graphene_rect_t bounds{};
        EXPECT_TRUE(gtk_widget_compute_bounds(
            static_cast<GtkWidget*>(mManager->getArea(area)->getNativeHandle()), content(), &bounds));
        return bounds;
    }

    std::shared_ptr<zopUI::cFrame> mFrame;
    cUIServicesScope mUIServices;
    std::shared_ptr<cUIManager> mManager;
};

} // namespace

TEST_F(MainWindowLayoutTest, TheWindowShowsSectionsThreeDAndLessonSideBySide)
{
    auto const panel = mManager->getBackgroundPanel();
    // The pixel positions expected below hold for this width, so the test stops if it differs.
    ASSERT_EQ(panel->getBounds().width, 1000);
    EXPECT_FLOAT_EQ(placed(kAreaDissection).origin.x, 335);
    EXPECT_FLOAT_EQ(placed(kAreaSagittal).origin.y,
                    static_cast<float>(mManager->getArea(kAreaSagittal)->getBounds().y));
    EXPECT_FALSE(gtk_widget_get_visible(
        static_cast<GtkWidget*>(mManager->getArea(kAreaProsection)->getNativeHandle())));
    ui_test::saveScreenshot(window(), "main-window-layout-all");

    touchTemplate()->setViewFlags(kViewFlagMPR | kViewFlag3D);
    touchTemplate()->expandView(mManager->getArea(kAreaAxial));
    // Polls, because the widget may take its new width only in a later pass of the main loop.
    ASSERT_TRUE(ui_test::waitUntil([&] { return placed(kAreaAxial).size.width == 664; }));
    EXPECT_FALSE(
        gtk_widget_get_visible(static_cast<GtkWidget*>(mManager->getArea(kAreaCoronal)->getNativeHandle())));
    ui_test::saveScreenshot(window(), "main-window-layout-axial-expanded");
}
