/*
 * Checks that a tabbed pane and its native strip agree, whichever side a change starts from. The
 * fixture adds three pages and selects the second before the frame is shown, so the strip's first
 * state comes from earlier calls on the pane. One test changes the pane and reads the strip; the
 * other switches the GTK notebook's page and reads the pane and the strip.
 */
#include "platform/toolkit/TabStrip.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cContainer.h"
#include "ui/cLabel.h"
#include "ui/cTabbedPane.h"
#include "ui/cWindow.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeTabbedPane.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{
class NativeTabbedPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        pane = std::make_shared<cTabbedPane>();
        pane->initialize();
        for (char const* title : {"Terms", "Layers", "Notes"})
        {
            auto page = std::make_shared<cLabel>(zopCore::cString("Page: ") + title);
            pane->addTab(page, title);
        }
        pane->setSelectedIndex(1);
        frame = cFrame::create("Tabs");
        auto layout = std::make_shared<cBorderLayoutManager>(0);
        frame->setLayoutManager(layout);
        layout->addComponent(pane, kBorderCenter);
        frame->setBounds({0, 0, 360, 240});
        frame->setDisplayable(true);
        ASSERT_TRUE(ui_test::waitUntilDrawn(static_cast<GtkWidget*>(pane->getNativeHandle())));
    }
    void TearDown() override
    {
        frame->setDisplayable(false);
        frame.reset();
        pane.reset();
        cNativeComponentFactory::set(nullptr);
    }

    platform::toolkit::TabStrip& strip() const
    {
        // Dereferenced without a check, so call this only while the pane has its peer, between
        // SetUp and TearDown.
        return *std::dynamic_pointer_cast<cNativeTabbedPane>(pane->getNativeComponent())->tabStrip();
    }

    std::shared_ptr<cFrame> frame;
    std::shared_ptr<cTabbedPane> pane;
};
} // namespace

TEST_F(NativeTabbedPaneTest, TabsFollowThePagesAndTheSelection)
{
    ASSERT_EQ(strip().tabCount(), 3);
    EXPECT_EQ(strip().tabTitle(2), "Notes");
    EXPECT_EQ(strip().selectedTab(), 1);
    // The selected page sits below the tab row.
    auto const page = pane->getComponents()[1];
    EXPECT_TRUE(page->isVisible());
    EXPECT_GE(page->getBounds().y, strip().tabRowHeight());
    ui_test::saveScreenshot(static_cast<GtkWidget*>(frame->getNativeHandle()), "native-tabbed-pane");

    // With three tabs, index 5 is out of range: the request is ignored and tab 1 stays selected.
    pane->setSelectedIndex(5);
    EXPECT_EQ(strip().selectedTab(), 1);
    pane->setSelectedIndex(2);
    EXPECT_EQ(strip().selectedTab(), 2);

    // Removing the first page moves the others down a place: "Layers" goes from index 1 to 0.
    pane->removeComponent(pane->getComponents()[0]);
    EXPECT_EQ(strip().tabCount(), 2);
    EXPECT_EQ(strip().tabTitle(0), "Layers");
}

TEST_F(NativeTabbedPaneTest, AChosenTabGoesThroughThePaneAndARefusalSnapsBack)
{
    // The strip's first child is the GtkNotebook; switching its page directly plays the part of a
    // click on a tab.
    gtk_notebook_set_current_page(GTK_NOTEBOOK(gtk_widget_get_first_child(strip().widget())), 0);
    EXPECT_EQ(pane->selectedIndex(), 0u);

    // The index is passed by reference, so the handler can redirect the choice from 2 to 0. The
    // notebook was already told to show 2, so the strip has to be set back as well.
    pane->selectionChanging.connect(this, [](unsigned long& index, unsigned long) { index = 0; });
    gtk_notebook_set_current_page(GTK_NOTEBOOK(gtk_widget_get_first_child(strip().widget())), 2);
    EXPECT_EQ(pane->selectedIndex(), 0u);
    EXPECT_EQ(strip().selectedTab(), 0);
    pane->selectionChanging.disconnect(this);
}
