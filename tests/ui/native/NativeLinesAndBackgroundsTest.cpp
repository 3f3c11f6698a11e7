/*
 * Shows separators and a background panel in a window and checks their sizes, positions and
 * colours against the values set on their models. Geometry is read from GTK as bounds relative to
 * the root panel, colours as pixels of widget snapshots. The components are initialised and placed
 * first, their size limits are checked before the window exists, and then changes to inset and
 * colour are made while it is shown. Those later changes reach the widgets with a delay, so the
 * test waits for them.
 */
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"
#include "ui/cBackgroundPanel.h"
#include "ui/cContainer.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cNativeComponent.h"
#include "ui/cSlider.h"
#include "ui/native/cGtkComponentFactory.h"

#include "UiTest.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace zopUI;

namespace
{

using Pixel = std::array<int, 4>;

GtkWidget* widgetOf(std::shared_ptr<cComponent> const& component)
{
    return static_cast<GtkWidget*>(component->getNativeHandle());
}

// What the widget shows at a point, as red, green, blue, alpha.
Pixel pixelOf(GtkWidget* widget, int x, int y)
{
    // A widget without a snapshot is reported as four times -1, which the check for clear colours
    // further down relies on.
    auto texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return {-1, -1, -1, -1};
    int const width = gdk_texture_get_width(texture.get());
    std::vector<uint8_t> pixels(size_t(width) * gdk_texture_get_height(texture.get()) * 4);
    gdk_texture_download(texture.get(), pixels.data(), size_t(width) * 4);
    uint8_t const* p = &pixels[(size_t(y) * width + x) * 4];
    return {p[2], p[1], p[0], p[3]};
}

// The rectangle is expressed in the coordinates of the second component. GTK can work it out only
// when both widgets are in the same tree; otherwise the expectation fails and the result stays
// zero.
graphene_rect_t placed(std::shared_ptr<cComponent> const& component, std::shared_ptr<cComponent> const& in)
{
    graphene_rect_t bounds{};
    EXPECT_TRUE(gtk_widget_compute_bounds(widgetOf(component), widgetOf(in), &bounds));
    return bounds;
}

} // namespace

// Separators are one point thick, shortened by their inset at both ends and
// drawn in their colour (the desktop's while theirs is clear); a background
// panel fills itself and draws its border.
TEST(NativeLinesAndBackgrounds, SeparatorsAndABackgroundPanelShowAsTheirModelsSay)
{
    ui_test::initToolkit();
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    auto const layout = std::make_shared<cCustomLayoutManager>();
    auto const root = std::make_shared<cPanel>();
    root->initialize();
    root->setLayoutManager(layout);
    root->setBounds({0, 0, 240, 120});
    // The first argument picks the direction, 1 for a horizontal line and 0 for a vertical one,
    // and the second is the inset at each end.
    auto const across = std::make_shared<cSeparator>(1, 4);
    auto const red = std::make_shared<cSeparator>(1, 0);
    auto const down = std::make_shared<cSeparator>(0, 10);
    auto const background = std::make_shared<cBackgroundPanel>();
    // Separator colours use floats from 0 to 1, while the panel's colours below use bytes from 0
    // to 255.
    red->setColor({1, 0, 0, 1});
    background->setBackgroundColor(cComponent::Color{0, 0, 255, 255});
    background->setBorderColor(cComponent::Color{0, 255, 0, 255});
    for (auto const& [component, bounds] :
         std::vector<std::pair<std::shared_ptr<cComponent>, Bounds>>{{across, {10, 10, 100, 1}},
                                                                     {red, {10, 20, 100, 1}},
                                                                     {down, {130, 10, 1, 100}},
                                                                     {background, {150, 30, 60, 60}}})
    {
        component->initialize();
        layout->addComponent(component, bounds);
    }

    EXPECT_EQ(across->getPreferredSize(), (Size{100, 1}));
    EXPECT_EQ(down->getPreferredSize(), (Size{1, 100}));
    auto const peer = across->getNativeComponent();
    // Along its length a line may shrink to nothing or grow without limit; across it the thickness
    // is fixed at 1 in both the minimum and the maximum.
    EXPECT_EQ(peer->getNativeMinimumSize(), (Size{0, 1}));
    EXPECT_EQ(peer->getNativeMaximumSize(), (Size{kUnlimitedSize.width, 1}));
    EXPECT_EQ(down->getNativeComponent()->getNativeMaximumSize(), (Size{1, kUnlimitedSize.height}));

    platform::toolkit::Window window;
    root->setDisplayable(true);
    gtk_window_set_child(window.gtkWindow(), widgetOf(root));
    window.setContentSize({240, 120});
    window.show();
    ASSERT_TRUE(ui_test::waitUntilDrawn(widgetOf(root)));

    graphene_rect_t const line = placed(across, root);
    // The separator's bounds start at x = 10 and are 100 wide, so an inset of 4 gives a start of
    // 14 and a width of 100 - 8 = 92.
    EXPECT_EQ(int(line.origin.x), 14);
    EXPECT_EQ(int(line.size.width), 92) << "inset 4 at both ends";
    // For the vertical line the inset is 10: it starts at 10 + 10 = 20 and is 100 - 20 = 80 high.
    EXPECT_EQ(int(placed(down, root).origin.y), 20);
    EXPECT_EQ(int(placed(down, root).size.height), 80);
    // Two insets of 60 exceed the length of 100, and the width must stop at 0 instead of going
    // negative.
    across->setInset(60);
    EXPECT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_width(widgetOf(across)) == 0; }))
        << "an inset past the middle leaves no line";

    EXPECT_EQ(pixelOf(widgetOf(red), 50, 0), (Pixel{255, 0, 0, 255}));
    red->setColor(zopMath::Color4<float>::kClear);
    EXPECT_TRUE(ui_test::waitUntil([&] { return pixelOf(widgetOf(red), 50, 0)[0] != 255; }))
        << "the desktop's colour again";

    GtkWidget* const filled = widgetOf(background);
    // The panel is 60 by 60, so (30, 30) is its middle and (0, 30) lies on its left edge, where
    // the border is drawn over the fill.
    EXPECT_EQ(pixelOf(filled, 30, 30), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(pixelOf(filled, 0, 30), (Pixel{0, 255, 0, 255})) << "the border";
    background->clearBorderColor();
    background->clearBackgroundColor();
    // A widget that draws nothing has no picture at all (alpha -1 here).
    EXPECT_TRUE(
        ui_test::waitUntil([&] { return pixelOf(filled, 30, 30)[3] <= 0 && pixelOf(filled, 0, 30)[3] <= 0; }))
        << "clear colours draw nothing";
    // The fill is set again so that the screenshot has a panel to show.
    background->setBackgroundColor(cComponent::Color{0, 0, 255, 255});
    ui_test::waitUntilDrawn(widgetOf(root));
    ui_test::saveScreenshot(widgetOf(root), "native-lines-and-backgrounds");
    root->setDisplayable(false);
    cNativeComponentFactory::set(nullptr);
}
