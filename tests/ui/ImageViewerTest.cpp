/*
 * Checks the mapping between view and image coordinates, the placement of an image in its viewer,
 * and what the viewer paints. The conversions put the centre of the image on the centre of the
 * view and scale around it. The viewer tests reuse one viewer while its image, bounds or mode
 * change, so a stale value from the step before would show up. The paint test draws into an
 * off-screen surface and reads the pixels back.
 */
#include "graphics/cMacQuartzGraphics2D.h"
#include "imaging/cImage.h"
#include "ui/cImageViewer.h"

#include <gtest/gtest.h>

using namespace zopUI;
using Point = cImageLocationConversion::Point;

namespace
{
struct sConversionCase
{
    float zoom, ratio;
    Point view, image;   // view maps to image
    Point origin, drawn; // image origin drawn at
};
} // namespace

TEST(ImageLocationConversion, CentredMappingsAndTheRoundTrip)
{
    // The scale is zoom divided by pixel ratio. At zoom 2 and ratio 1 the image origin lies 50 * 2
    // left of and 25 * 2 above the view centre (100, 50), thus at (0, 0). With ratio 2 the scale
    // is 1 again and the origin is back at (50, 25).
    for (sConversionCase const& k : {sConversionCase{1, 1, {100, 50}, {50, 25}, {0, 0}, {50, 25}},
                                     sConversionCase{2, 1, {100, 50}, {50, 25}, {0, 0}, {0, 0}},
                                     sConversionCase{2, 2, {100, 50}, {50, 25}, {0, 0}, {50, 25}}})
    {
        SCOPED_TRACE(k.zoom);
        cCenteredImageLocationConversion conversion;
        conversion.setViewBounds({0, 0, 200, 100});
        conversion.setImageSize({100, 50});
        conversion.setZoom(k.zoom);
        conversion.setPixelRatio({k.ratio, k.ratio});
        EXPECT_EQ(conversion.viewToImage(k.view), k.image);
        EXPECT_EQ(conversion.imageToView(k.origin), k.drawn);
        // Fractional and outside the image, so rounding or clamping in either direction would
        // break the round trip.
        Point const some{13.5f, -7.25f};
        Point const back = conversion.viewToImage(conversion.imageToView(some));
        EXPECT_FLOAT_EQ(back.x, some.x);
        EXPECT_FLOAT_EQ(back.y, some.y);
    }
}

TEST(ImageLocationConversion, FlippingAndAVetoedPosition)
{
    cCenteredImageLocationConversion conversion;
    conversion.setViewBounds({0, 0, 200, 100});
    conversion.setFlipped(true);
    EXPECT_EQ(conversion.imageToView({10, 0}), (Point{110, 50})); // no image size: no flip
    conversion.setImageSize({100, 50});
    cCenteredImageLocationConversion plain;
    plain.setViewBounds({0, 0, 200, 100});
    plain.setImageSize({100, 50});
    // Flipping measures y from the other edge of the image: with a height of 50, y 0 is drawn
    // where an unflipped conversion draws y 50. Without a height there is nothing to measure from.
    EXPECT_EQ(conversion.imageToView({10, 0}), plain.imageToView({10, 50}));

    int changes = 0;
    conversion.positionChanged.connect(nullptr, [&](Point const&) { ++changes; });
    // Listeners get the proposed position by reference and may rewrite it. Writing back the
    // current one cancels the move, so positionChanged must not fire.
    conversion.positionWillChange.connect(nullptr,
                                          [&](Point& proposal) { proposal = conversion.getPosition(); });
    conversion.setPosition({4, 4});
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(conversion.getPosition(), (Point{0, 0}));
}

TEST(ImageViewer, PoliciesPlaceTheImageAndAnEmptyImageIsNotDivided)
{
    auto viewer = std::make_shared<cImageViewer>();
    EXPECT_EQ(viewer->getPreferredSize(), (Size{0, 0}));
    viewer->setImage(std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{64, 32}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8));
    EXPECT_EQ(viewer->getPreferredSize(), (Size{64, 32}));
    viewer->setSizePolicy(kImageFitted);
    // A fitted image adapts to the bounds it gets, so it asks for no size of its own, whereas the
    // default policy asks for the image's size.
    EXPECT_EQ(viewer->getPreferredSize(), (Size{0, 0}));

    struct sFit
    {
        Bounds view;
        uint32_t w, h;
        int x, y;
        float scale;
    };
    // The smaller ratio of view to image wins and the rest is split evenly. 200 x 100 in 100 x 100
    // gives 0.5, so the height is 50 and y is 25. 2 x 2 in 11 x 7 gives 3.5, so the width is 7 and
    // x is (11 - 7) / 2 = 2.
    for (sFit const& k :
         {sFit{{0, 0, 100, 100}, 200, 100, 0, 25, 0.5f}, sFit{{0, 0, 11, 7}, 2, 2, 2, 0, 3.5f}})
    {
        viewer->setBounds(k.view);
        viewer->setImage(std::make_shared<zopImaging::cImage>(
            zopImaging::cImage::Size{k.w, k.h}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8));
        auto const placement = viewer->getPlacement();
        ASSERT_TRUE(placement.has_value());
        EXPECT_EQ(placement->x, k.x);
        EXPECT_EQ(placement->y, k.y);
        EXPECT_FLOAT_EQ(placement->scale, k.scale);
    }

    // An image without a size would mean dividing by zero, so there is no placement and
    // zoomToFit() keeps the zoom it had.
    viewer->setImage(std::make_shared<zopImaging::cImage>());
    EXPECT_FALSE(viewer->getPlacement().has_value());
    float const zoom = viewer->getZoom();
    viewer->zoomToFit();
    EXPECT_EQ(viewer->getZoom(), zoom);
    viewer->setImage(nullptr);
    EXPECT_EQ(viewer->getImageSize(), (zopMath::Dimension2<int>{0, 0}));
}

TEST(ImageViewer, PaintsItsBackgroundUnlessTheModeLeavesItAlone)
{
    auto viewer = std::make_shared<cImageViewer>();
    viewer->setBounds({0, 0, 40, 20});
    viewer->setBackgroundColor({255, 0, 0, 255});
    viewer->setSizePolicy(kImageFitted);
    auto image = std::make_shared<zopImaging::cImage>(
        zopImaging::cImage::Size{2, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    // Makes the image opaque white, distinct from the red background.
    std::fill(image->getWritableData(), image->getWritableData() + image->getDataSize(), uint8_t(255));
    viewer->setImage(image);
    for (int mode : {0, cImageViewer::kNoBackgroundFill})
    {
        viewer->setBackgroundMode(mode);
        // A new surface for each mode, so that the fill of the first pass cannot show through in
        // the second.
        zopGraphics::cMacQuartzGraphics2D surface({40, 20}, true);
        surface.beginDraw({0, 0, 40, 20});
        viewer->paint(surface);
        surface.endDraw();
        auto const pixels = surface.getContext()->copyPixels();
        uint8_t const* corner = pixels.mPixels.data();
        // Row 10, column 20 in rows of 40 pixels with 4 bytes each. The 2 x 2 image is scaled by
        // 10 and covers x 10 to 30, so this is its middle, while the corner shows background
        // alone.
        uint8_t const* middle = pixels.mPixels.data() + (10 * 40 + 20) * 4;
        EXPECT_EQ(corner[3], mode == 0 ? 255 : 0) << "mode " << mode;
        EXPECT_EQ(middle[0], 255) << "the image is drawn in mode " << mode;
        EXPECT_EQ(middle[3], 255);
    }
}
