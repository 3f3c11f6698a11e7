/*
 * Checks the 2D surface's text layout, drawing, clipping and character geometry by comparing
 * rectangles and pixels. The layout rules run on a subclass with a fixed text size, so their
 * expected numbers hold whatever font is installed; the other tests draw or measure with the real
 * surface. Drawing keeps one order: beginDraw, the drawing calls, endDraw, then copyToImage, whose
 * four-byte pixels are inspected. Paths and text geometry are asked for outside that bracket.
 */
#include "graphics/cMacQuartzGraphics2D.h"
#include "imaging/ImageFiles.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

using namespace zopGraphics;
using zopMath::Rectangle;

namespace
{

// A surface whose text measures a fixed size, for the layout rules.
class cFixedTextSurface : public cMacQuartzGraphics2D
{
public:
    cFixedTextSurface() : cMacQuartzGraphics2D({100, 100}, true) {}
    // The base class's layout code reaches this through the virtual call, so 80 x 20 runs through
    // the expected values below.
    Size measureText(cTextRegion const&) override { return {80, 20}; }
};

// Pixels that fit none of the three, such as blended edges, are left out, so the counts need not
// add up to the image size.
struct sCounts
{
    int mBackground = 0;
    int mText = 0;
    int mClear = 0;
};

// Pixels of the picture by colour: the background box, dark text, clear.
sCounts countPixels(zopImaging::cImage const& image)
{
    sCounts counts;
    for (uint32_t i = 0; i < image.getWidth() * image.getHeight(); ++i)
    {
        unsigned char const* p = image.getConstData() + i * 4;
        // Alpha is tested first because a clear pixel with zero colour bytes would otherwise count
        // as dark text.
        if (p[3] == 0)
            ++counts.mClear;
        else if (p[2] > 200 && p[0] < 50)
            ++counts.mBackground;
        else if (p[0] < 100 && p[1] < 100 && p[2] < 100)
            ++counts.mText;
    }
    return counts;
}

} // namespace

TEST(Graphics2D, TextRectFollowsAlignmentAndInsets)
{
    cFixedTextSurface surface;
    cTextRegion region;
    region.setBounds({10, 10, 200, 50}, false);
    struct sCase
    {
        int mAlignment;
        Rectangle<int> mExpected;
    };
    // In bounds of 200 x 50 at (10, 10), 18 centres the text: 10 + (200 - 80) / 2 = 70 and 10 +
    // (50 - 20) / 2 = 25. 36 puts it in the far corner, 10 + 200 - 80 = 130 and 10 + 50 - 20 = 40,
    // and 9 at the bounds' origin.
    for (sCase const& c :
         {sCase{18, {70, 25, 80, 20}}, sCase{36, {130, 40, 80, 20}}, sCase{9, {10, 10, 80, 20}}})
    {
        region.setAlignment(static_cast<Alignment>(c.mAlignment));
        EXPECT_EQ(surface.getTextRect(region, {80, 20}), c.mExpected) << c.mAlignment;
    }
    EXPECT_EQ(surface.getTextInsets(region, {80, 20}), (cGraphics2D::Size{0, 0}));
    // The insets are zero until the region has a background colour; then they are 7 at each side
    // and 5 above and below.
    region.setBackgroundColor({0, 0, 1, 1});
    EXPECT_EQ(surface.getTextInsets(region, {80, 20}), (cGraphics2D::Size{7, 5}));
    region.setBounds({0, 0, 0, 0}, false);
    region.setAlignment(static_cast<Alignment>(9));
    // A zero size makes the surface measure the text itself, and zero bounds grow to hold text and
    // insets: 80 + 2 * 7 = 94 wide, 20 + 2 * 5 = 30 high.
    EXPECT_EQ(surface.getTextRect(region, {0, 0}), (Rectangle<int>{0, 0, 94, 30}));
    // Bounds lower than the insets keep the text height.
    region.setBounds({0, 0, 200, 6}, false);
    EXPECT_EQ(surface.getTextRect(region, {80, 20}).height, 30);
}

TEST(Graphics2D, RegionDrawnToImageShowsTextAndBox)
{
    auto surface = cGraphics2D::make({160, 60}, true);
    cTextRegion region(nullptr, static_cast<Alignment>(18), {0, 0, 0, 1}, {0, 0, 1, 1},
                       cTextRegion::Color::kClear);
    region.getFont()->setSize(20);
    region.setText("Quoravex");
    region.setBounds({0, 0, 160, 60}, false);
    surface->beginDraw({0, 0, 160, 60});
    // clear() fills with the current colour, so the transparent one has to be set first.
    surface->setColor(cGraphics2D::Color::kClear);
    surface->clear();
    surface->drawTextRegion(region);
    surface->endDraw();
    zopImaging::cImage image;
    surface->copyToImage(image);
    ASSERT_EQ(image.getSize(), (zopImaging::cImage::Size{160, 60}));

    // The counts are taken after a round trip through a PNG file, so they also depend on writer
    // and reader keeping channel order and alpha.
    TempFolder folder;
    zopImaging::writeImage(image, folder.path("region.png"), 0);
    auto back = zopImaging::readImage(zopIO::cFile(folder.path("region.png")), 0);
    sCounts const counts = countPixels(*back);
    // Lower limits out of 160 * 60 = 9600 pixels, loose enough not to depend on exact glyph
    // shapes.
    EXPECT_GT(counts.mBackground, 1000);
    EXPECT_GT(counts.mText, 40);
    EXPECT_GT(counts.mClear, 1000);
    // The box is centred: the corners stay clear.
    EXPECT_EQ(back->getConstData()[3], 0);
}

TEST(Graphics2D, ClearAndStrokeAndMissingBitmap)
{
    cMacQuartzGraphics2D surface({10, 10}, true);
    zopImaging::cImage image;
    // There is no offscreen image until drawing has begun, so copying before beginDraw throws.
    EXPECT_EQ(messageOf([&] { surface.copyToImage(image); }), "No offscreen image.");
    surface.beginDraw({});
    surface.setColor({1, 0, 0, 1});
    surface.clear();
    // Clearing replaces pixels instead of blending: a transparent colour blended over the red
    // would leave it, and the alpha at (5, 5) would not be 0.
    surface.setColor(cGraphics2D::Color::kClear);
    surface.clear();
    surface.setColor({0, 1, 0, 1});
    surface.strokeRect(0, 0, 10, 10, 2);
    surface.endDraw();
    surface.copyToImage(image);
    // Alpha of pixel (5, 5), which lies inside the outline; the next check reads the green of
    // pixel (0, 5), which the stroke covers.
    EXPECT_EQ(image.getConstData()[5 * image.getRowBytes() + 5 * 4 + 3], 0);
    EXPECT_EQ(image.getConstData()[5 * image.getRowBytes() + 0 * 4 + 1], 255);
}

TEST(Graphics2D, ClipsRestrictDrawingUntilEnded)
{
    auto surface = cGraphics2D::make({8, 8}, true);
    // The distinct start values show that all four are overwritten with 0 when no clip is set.
    int x = 1, y = 2, w = 3, h = 4;
    surface->getClipBounds(x, y, w, h);
    EXPECT_EQ((std::array<int, 4>{x, y, w, h}), (std::array<int, 4>{0, 0, 0, 0}));
    int32_t const path = surface->createRoundedRectPath(4, 4, 4, 4, 0);
    EXPECT_EQ(surface->getPathBounds(path), (Rectangle<int>{4, 4, 4, 4}));
    EXPECT_EQ(surface->getPathBounds(surface->copyPath(path)), (Rectangle<int>{4, 4, 4, 4}));
    // An id that belongs to no path gives the zero rectangle, not an exception.
    EXPECT_EQ(surface->getPathBounds(99), Rectangle<int>::kZeroRectangle);

    surface->beginDraw({0, 0, 8, 8});
    surface->clipRect(0, 0, 2, 2, false);
    surface->setColor(cGraphics2D::Color::kWhite);
    surface->fillRect(0, 0, 8, 8);
    // Without this the path clip would shrink to its overlap with the 2 x 2 square, which is
    // empty, and pixel (6, 6) would stay clear.
    surface->endClip();
    surface->clipToPath(path);
    surface->setColor({1, 0, 0, 1});
    surface->fillRect(0, 0, 8, 8);
    surface->endClip();
    surface->endDraw();
    zopImaging::cImage image;
    surface->copyToImage(image);
    auto pixel = [&](int px, int py) { return image.getConstData() + (py * 8 + px) * 4; };
    // Green tells white from red: (1, 1) keeps 255 because the red fill was held to the path,
    // while (6, 6) has 0.
    EXPECT_EQ(pixel(1, 1)[0], 255);
    EXPECT_EQ(pixel(1, 1)[1], 255);
    EXPECT_EQ(pixel(3, 3)[3], 0) << "outside both clips";
    EXPECT_EQ(pixel(6, 6)[0], 255);
    EXPECT_EQ(pixel(6, 6)[1], 0);
}

// A maximum of zero or less sets no limit on that side: {50, 100} cuts the width 80 to 50 and
// keeps the height 20, {-1, 10} keeps 80 and cuts 20 to 10.
TEST(Graphics2D, MeasureTextRegionIsTheTextSizeWithinTheMaximum)
{
    cFixedTextSurface surface;
    cTextRegion region;
    EXPECT_EQ(surface.measureTextRegion(region, {0, 0}), (Rectangle<int>{0, 0, 80, 20}));
    EXPECT_EQ(surface.measureTextRegion(region, {50, 100}), (Rectangle<int>{0, 0, 50, 20}));
    EXPECT_EQ(surface.measureTextRegion(region, {-1, 10}), (Rectangle<int>{0, 0, 80, 10}));
}

// One boundary per UTF-16 unit plus the end, never decreasing, for plain,
// accented (a combining mark), and beyond-the-plane (a surrogate pair) text;
// one rectangle per unit.
TEST(Graphics2DTest, CharacterGeometryCountsUTF16Units)
{
    auto surface = cGraphics2D::make({8, 8}, true);
    cTextRegion region;
    // The last literal is split because a hex escape takes in the hex digits after it, so a b
    // straight after \x80 would become part of the escape. The texts have 2, 3 and 4 units, hence
    // 3, 4 and 5 boundaries.
    for (char const* text : {"ab",
                             "e\xcc\x81"
                             "x",
                             "a\xf0\x9f\x98\x80"
                             "b"})
    {
        region.setText(text);
        int const units = region.getText().length();
        std::vector<float> const boundaries = surface->getCharacterBoundaries(region);
        // Stops on a wrong count, since front() and [1] below need those elements.
        ASSERT_EQ(boundaries.size(), static_cast<size_t>(units + 1)) << text;
        EXPECT_EQ(boundaries.front(), 0.0f);
        EXPECT_TRUE(std::is_sorted(boundaries.begin(), boundaries.end())) << text;
        EXPECT_GT(boundaries.back(), boundaries[1]) << text;
        EXPECT_NEAR(boundaries.back(), static_cast<float>(surface->measureText(region).width), 1.0f);
        EXPECT_EQ(surface->getCharacterRects(region).size(), static_cast<size_t>(units)) << text;
    }
    // The accented letter is one cluster: the letter after it starts where
    // the cluster ends, as wide as the cluster set alone.
    region.setText("e\xcc\x81"
                   "x");
    // Entry 2 is the start of the third unit, the x after e and its combining mark.
    float const afterCluster = surface->getCharacterBoundaries(region)[2];
    region.setText("e\xcc\x81");
    EXPECT_NEAR(afterCluster, surface->getCharacterBoundaries(region).back(), 0.01f);
}

// Word-wrapped text reports its second line below the first.
TEST(Graphics2DTest, CharacterRectsFollowWrappedLines)
{
    auto surface = cGraphics2D::make({8, 8}, true);
    cTextRegion region;
    region.setWordWrap(true);
    // Wrapping follows the region's width of 40, not the 8 x 8 surface.
    region.setBounds({0, 0, 40, 200}, true);
    region.setText("word word word word");
    std::vector<Rectangle<float>> const rects = surface->getCharacterRects(region);
    // Four words of 4 letters and three spaces, 4 * 4 + 3 = 19: spaces have rectangles too, even
    // where a line breaks.
    ASSERT_EQ(rects.size(), 19u);
    EXPECT_GT(rects.back().y, rects.front().y);
}
