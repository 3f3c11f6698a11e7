/*
 * Draws shapes and text on a canvas and inspects the pixels copied out of it. The first test
 * checks exact colour and alpha at chosen points. The second compares measured text sizes with and
 * without wrapping, then counts the covered pixels of a drawn word.
 */
#include "platform/graphics2d/Canvas.h"

#include <gtest/gtest.h>

using namespace platform::graphics2d;

namespace
{

uint8_t const* pixelAt(sBitmap const& bitmap, unsigned x, unsigned y)
{
    // Assumes four bytes per pixel and rows without padding: (5, 5) on a width of 20 is byte 420.
    return bitmap.mPixels.data() + (y * bitmap.mWidth + x) * 4;
}

} // namespace

TEST(Canvas, ShapesAndStraightAlphaReadBack)
{
    cCanvas canvas(20, 10);
    canvas.clear(nullptr);
    canvas.fillRect(0, 0, 10, 10, {1, 0, 0, 0.5});
    canvas.setAntialias(false);
    canvas.strokeRect(11, 1, 8, 8, 2, {0, 0, 1, 1});
    sBitmap const pixels = canvas.copyPixels();
    ASSERT_EQ(pixels.mWidth, 20u);
    uint8_t const* red = pixelAt(pixels, 5, 5);
    // Half-transparent red keeps its full 255 with an alpha near 128; premultiplied pixels would
    // show about 128 in both.
    EXPECT_EQ(red[0], 255);
    EXPECT_NEAR(red[3], 128, 1);
    // The middle of the stroked square stays transparent, while x = 11 lies on its outline.
    EXPECT_EQ(pixelAt(pixels, 15, 5)[3], 0);
    EXPECT_EQ(pixelAt(pixels, 11, 5)[2], 255);
    EXPECT_EQ(pixelAt(pixels, 11, 5)[3], 255);
}

TEST(Canvas, TextWrapsWithinAWidthAndIsDrawn)
{
    cCanvas canvas(200, 100);
    sTextStyle style;
    style.mSize = 14;
    std::string const text = "several words that need more than one line";
    sTextSize const oneLine = canvas.measureText(text, style, 0);
    EXPECT_GT(oneLine.mWidth, 100);
    style.mWordWrap = true;
    sTextSize const wrapped = canvas.measureText(text, style, 100);
    EXPECT_LE(wrapped.mWidth, 100);
    EXPECT_GT(wrapped.mHeight, oneLine.mHeight * 1.5);

    canvas.clear(nullptr);
    style.mColor = {0, 0, 0, 1};
    canvas.drawText("Hello", style, 0, 0, 200, 100);
    sBitmap const pixels = canvas.copyPixels();
    int inked = 0;
    for (size_t i = 3; i < pixels.mPixels.size(); i += 4)
        inked += pixels.mPixels[i] > 128;
    EXPECT_GT(inked, 20);
}
