/*
 * Checks how panels map to GTK widgets, and two helpers that turn fonts and cursor kinds into
 * GTK's terms. The fixture builds a root and a child panel without widgets; show() makes them
 * displayable, puts the root's widget in a toolkit window and waits for it to be drawn. Only then
 * can placed() measure the child, and setDisplayable(false) takes the widgets away again. The
 * helper tests need no window.
 */
#include "graphics/cFont.h"
#include "platform/toolkit/FrameContainer.h"
#include "platform/toolkit/Window.h"
#include "ui/cContainer.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkView.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{
// A root panel (300 x 200) with one child panel at (10, 20, 100, 50), shown in
// a desktop window through the desktop peers.
class NativePanelTest : public ::testing::Test
{
protected:
    // The toolkit is started before the window is made, and the component factory is set before
    // the root is initialized.
    void SetUp() override
    {
        ui_test::initToolkit();
        window = std::make_unique<platform::toolkit::Window>();
        cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
        root->initialize();
        root->setBounds({0, 0, 300, 200});
        root->setLayoutManager(layout);
        layout->addComponent(child, Bounds{10, 20, 100, 50});
    }
    void TearDown() override { cNativeComponentFactory::set(nullptr); }

    // The handle is null while the component isn't displayable, so callers outside show() and its
    // matching teardown get no widget.
    GtkWidget* widgetOf(std::shared_ptr<cComponent> const& component)
    {
        return static_cast<GtkWidget*>(component->getNativeHandle());
    }
    void show()
    {
        // This step creates the native widgets, so the handle can't be used before it.
        root->setDisplayable(true);
        ASSERT_NE(widgetOf(root), nullptr);
        gtk_widget_set_size_request(widgetOf(root), 300, 200);
        gtk_window_set_child(window->gtkWindow(), widgetOf(root));
        window->show();
        ASSERT_TRUE(ui_test::waitUntilDrawn(widgetOf(root)));
    }
    // Measures relative to the root's widget, so the window's position and decorations don't
    // affect the numbers.
    graphene_rect_t placed(std::shared_ptr<cComponent> const& component)
    {
        graphene_rect_t bounds{};
        EXPECT_TRUE(gtk_widget_compute_bounds(widgetOf(component), widgetOf(root), &bounds));
        return bounds;
    }

    // Made in SetUp rather than here, because field initializers run before the toolkit is
    // started.
    std::unique_ptr<platform::toolkit::Window> window;
    std::shared_ptr<cCustomLayoutManager> layout = std::make_shared<cCustomLayoutManager>();
    std::shared_ptr<cPanel> root = std::make_shared<cPanel>();
    std::shared_ptr<cPanel> child = std::make_shared<cPanel>();
};
} // namespace

TEST_F(NativePanelTest, ChildWidgetsSitAtTheirComponentBoundsAndFollowThem)
{
    show();
    ASSERT_EQ(gtk_widget_get_parent(widgetOf(child)), widgetOf(root));
    graphene_rect_t bounds = placed(child);
    EXPECT_FLOAT_EQ(bounds.origin.x, 10);
    EXPECT_FLOAT_EQ(bounds.origin.y, 20);
    EXPECT_FLOAT_EQ(bounds.size.width, 100);
    EXPECT_FLOAT_EQ(bounds.size.height, 50);

    layout->setComponentBounds(child, {40, 60, 80, 30});
    // The new place takes effect with a later layout pass, so the test polls x until it goes from
    // 10 to 40 and then reads y.
    ASSERT_TRUE(ui_test::waitUntil([&] { return placed(child).origin.x == 40; }));
    EXPECT_FLOAT_EQ(placed(child).origin.y, 60);

    child->setVisible(false);
    EXPECT_FALSE(gtk_widget_get_visible(widgetOf(child)));
    child->setToolTip("Slices");
    EXPECT_STREQ(gtk_widget_get_tooltip_text(widgetOf(child)), "Slices");

    // Once the root stops being displayable, the child loses its widget as well, though the child
    // component lives on.
    root->setDisplayable(false);
    EXPECT_EQ(widgetOf(child), nullptr);
    window->hide();
}

TEST_F(NativePanelTest, ClosingReleasesTheWidgets)
{
    show();
    ui_test::FinalizeWatch watch;
    watch.watch(widgetOf(child));
    // The window's hold on the root widget is dropped first; otherwise the widget tree would stay
    // alive after the panels let go of it.
    gtk_window_set_child(window->gtkWindow(), nullptr);
    root->setDisplayable(false);
    // A count of 1 shows that the child's widget was really freed, not just detached.
    EXPECT_EQ(watch.finalized(), 1);
    window->hide();
}

TEST(GtkView, FontStyleSheets)
{
    // Availability is given as an input, so the expected sheets don't depend on which fonts are
    // installed.
    struct sCase
    {
        zopGraphics::cFont font;
        bool available;
        char const* sheet;
    };
    // An unavailable family is left out while size and style stay. Size 0 gives no size rule for
    // an available family but 13pt for an unavailable one. In the last case the quote is escaped
    // and the newline dropped.
    sCase const cases[] = {
        {{"Sans", 14, true, true},
         true,
         "* { font-family: \"Sans\"; font-size: 14pt; font-weight: bold; font-style: italic; }"},
        {{"Sans", 0, false, false}, true, "* { font-family: \"Sans\"; }"},
        {{"No\"Such\\Font", 9, true, false}, false, "* { font-size: 9pt; font-weight: bold; }"},
        {{"Sans Bold", 12, true, true},
         false,
         "* { font-size: 12pt; font-weight: bold; font-style: italic; }"},
        {{"NoSuchFont", 0, false, false}, false, "* { font-size: 13pt; }"},
        {{"A\"B\n", 10, false, false}, true, "* { font-family: \"A\\\"B\"; font-size: 10pt; }"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(fontStyleSheet(c.font, c.available), c.sheet) << c.font.getName().toStdString();
    EXPECT_FALSE(isFontFamilyAvailable("No Such Family Here"));
    EXPECT_FALSE(isFontFamilyAvailable(""));
}

TEST(GtkView, CursorNames)
{
    // Kinds 1, 7, 10 and 12 share the default cursor with 0, so a kind without a shape of its own
    // still yields a usable name.
    std::pair<int, char const*> const cases[] = {
        {0, "default"},   {1, "default"}, {2, "pointer"}, {3, "grab"},      {4, "grabbing"}, {5, "ns-resize"},
        {6, "ew-resize"}, {7, "default"}, {8, "text"},    {9, "crosshair"}, {10, "default"}, {12, "default"}};
    for (auto const& [kind, name] : cases)
        EXPECT_STREQ(cursorName(kind), name) << kind;
}
