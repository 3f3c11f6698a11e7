/*
 * Draws a 2D view through its native peer into a canvas in memory and reads single pixels back.
 * The surface exists once the view is initialized, follows the view's bounds, and has a drawing
 * context only during a redraw.
 */
#include "graphics/cMacQuartzGraphics2D.h"
#include "platform/graphics2d/Canvas.h"
#include "ui/cGraphicsView2D.h"
#include "ui/cNativeGraphicsView2D.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zopUI;

namespace
{

// A view that paints a red square over the base's black.
class cSquareView : public cGraphicsView2D
{
public:
    void paint(zopGraphics::cGraphics2D& graphics) override
    {
        // The base must paint first, or its black would cover the square.
        cGraphicsView2D::paint(graphics);
        graphics.setColor(zopGraphics::cGraphics2D::Color::kRed);
        graphics.fillRect(10, 10, 20, 20);
        ++paints;
    }
    int paints = 0;
};

std::array<int, 4> pixel(platform::graphics2d::cCanvas const& canvas, int x, int y)
{
    auto const pixels = canvas.copyPixels();
    // Rows follow one another at 4 bytes a pixel: in a canvas 300 wide, (5, 5) starts at byte
    // 6020. The position must lie inside the canvas.
    uint8_t const* p = &pixels.mPixels[(size_t(y) * pixels.mWidth + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(GraphicsView2D, ThePeersSurfaceFollowsTheViewAndSeesOnlyOneRedraw)
{
    auto view = std::make_shared<cSquareView>();
    EXPECT_FALSE(view->getGraphics2D()) << "no peer yet";
    view->initialize();
    auto const surface = view->getGraphics2D();
    ASSERT_TRUE(surface);
    view->setBounds({0, 0, 300, 200});
    EXPECT_EQ(surface->getSize(), (zopGraphics::cGraphics2D::Size{300, 200}))
        << "in points, whatever the display";
    EXPECT_TRUE(view->createOverlayControlRenderer());

    // Held apart from the view so that it can still be asked to draw after the view is gone.
    auto const peer = std::dynamic_pointer_cast<cNativeGraphicsView2D>(view->getNativeComponent());
    ASSERT_TRUE(peer);
    auto canvas = std::make_shared<platform::graphics2d::cCanvas>(300, 200);
    peer->draw(canvas);
    EXPECT_EQ(view->paints, 1);
    EXPECT_EQ(pixel(*canvas, 5, 5), (std::array<int, 4>{0, 0, 0, 255})) << "the base paints black";
    EXPECT_EQ(pixel(*canvas, 15, 15), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_FALSE(surface->getContext()) << "no context is kept between redraws";

    view.reset();
    // A new canvas, so that pixels of the first redraw cannot be mistaken for new ones.
    auto other = std::make_shared<platform::graphics2d::cCanvas>(300, 200);
    peer->draw(other);
    EXPECT_EQ(pixel(*other, 5, 5)[3], 0) << "a view that is gone paints nothing";
}
