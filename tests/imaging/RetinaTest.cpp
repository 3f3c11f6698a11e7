/*
 * Checks images that hold several representations of one picture at different pixel densities.
 * Loading a file or URL also picks up its @2x sibling, a cImage can be turned into a platform
 * image, and one image's representations can be added to another's. Enlarging the canvas then has
 * to treat each representation at its own density. The red first pixel made by the helper shows
 * where the picture landed and which way up it is.
 */
#include "imaging/Retina.h"
#include "imaging/ImageFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace zopImaging;
using platform::graphics2d::cPlatformImage;

namespace
{

// An opaque RGB image of the size whose first pixel is red, the rest blue.
cImage marked(unsigned width, unsigned height)
{
    cImage image({width, height}, kColorSpaceRGB, kComponentUInt8);
    unsigned char const blue[3] = {0, 0, 255}, red[3] = {255, 0, 0};
    image.fill(blue);
    image.setPixel(0, 0, red);
    return image;
}

// Steps rows by getRowBytes and pixels by the channel count. Both coordinates must lie inside the
// bitmap, since nothing here checks them; y = 0 is the first row stored.
std::vector<uint8_t> pixelAt(platform::graphics2d::sBitmap const& bitmap, unsigned x, unsigned y)
{
    uint8_t const* at = bitmap.mPixels.data() + y * bitmap.getRowBytes() + size_t{x} * bitmap.mChannels;
    return {at, at + bitmap.mChannels};
}

} // namespace

TEST(RetinaTest, FilesAndUrlsGainTheirDoubleResolutionSibling)
{
    TempFolder folder;
    writeImage(marked(3, 2), zopCore::cString(folder.path("icon.png")), 0);
    writeImage(marked(6, 4), zopCore::cString(folder.path("icon@2x.png")), 0);
    writeImage(marked(5, 5), zopCore::cString(folder.path("alone.png")), 0);

    // Both ways of loading must pass the same checks, so the sibling lookup has to work for a file
    // URL as well as a path.
    for (auto const& image :
         {Retina::initRetinaImageWithContentsOfFile(zopCore::cString(folder.path("icon.png"))),
          Retina::initRetinaImageWithContentsOfURL(
              zopIO::cURI(zopCore::cString("file://" + folder.path("icon.png"))))})
    {
        ASSERT_TRUE(image);
        // The size stays that of the plain file, 3 by 2, although the second representation has 6
        // by 4 pixels.
        EXPECT_EQ(image->getSize(), (Retina::ImageSize{3, 2}));
        ASSERT_EQ(image->getRepresentations().size(), 2u);
        EXPECT_EQ(image->getRepresentations()[1]->mWidth, 6u);
        EXPECT_EQ(image->getRepresentation(2.0)->mWidth, 6u);
        EXPECT_EQ(image->getRepresentation(1.0)->mWidth, 3u);
    }
    auto alone = Retina::initRetinaImageWithContentsOfFile(zopCore::cString(folder.path("alone.png")));
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->getRepresentations().size(), 1u);
    EXPECT_FALSE(Retina::initRetinaImageWithContentsOfFile(zopCore::cString(folder.path("missing.png"))));
    folder.write("broken.png", "not an image");
    // A file that exists but cannot be decoded gives the same empty result as a missing one.
    EXPECT_FALSE(Retina::initRetinaImageWithContentsOfFile(zopCore::cString(folder.path("broken.png"))));

    Retina::addRetinaImage(
        *alone, Retina::initRetinaImageWithContentsOfFile(zopCore::cString(folder.path("icon@2x.png"))));
    // Adding null changes nothing: one representation from alone.png plus one from the @2x file
    // makes 2.
    Retina::addRetinaImage(*alone, nullptr);
    EXPECT_EQ(alone->getRepresentations().size(), 2u);
}

TEST(RetinaTest, ImagesBecomePlatformImagesOfEightBitRows)
{
    cImage wide(cImage::kBottomUp, {2, 1}, kColorSpaceBGRA, kComponentUInt16);
    // Values are in BGRA order, and the high byte of each survives: red 0xFF00 becomes 0xFF and
    // moves to the front, alpha 0x8000 becomes 0x80.
    uint16_t const pixel[4] = {0x1000, 0x2000, 0xFF00, 0x8000};
    wide.setPixel(1, 0, pixel);
    auto image = Retina::initWithZOPImage(&wide);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getSize(), (Retina::ImageSize{2, 1}));
    ASSERT_EQ(image->getRepresentations().size(), 1u);
    EXPECT_EQ(pixelAt(*image->getRepresentations()[0], 1, 0), (std::vector<uint8_t>{0xFF, 0x20, 0x10, 0x80}));
    EXPECT_FALSE(Retina::initWithZOPImage(nullptr));
}

TEST(RetinaTest, LargerCanvasCentresEveryRepresentation)
{
    cImage const normal = marked(10, 10), doubled = marked(20, 20);
    auto image = Retina::initWithZOPImage(&normal);
    Retina::addRetinaImage(*image, Retina::initWithZOPImage(&doubled));
    image->setTemplate(true);

    // A canvas that is no larger in either direction returns the same object, so the smaller
    // height of 8 crops nothing.
    EXPECT_EQ(Retina::imageWithNewCanvasSize(image, {10, 8}), image);
    // The spare width of 5 halves to 2.5 and is cut to 2 before scaling. The doubled
    // representation therefore starts at pixel 4, not 5.
    auto larger = Retina::imageWithNewCanvasSize(image, {15, 10});
    ASSERT_NE(larger, image);
    EXPECT_TRUE(larger->isTemplate());
    EXPECT_EQ(larger->getSize(), (Retina::ImageSize{15, 10}));
    ASSERT_EQ(larger->getRepresentations().size(), 2u);
    auto const& one = *larger->getRepresentations()[0];
    auto const& two = *larger->getRepresentations()[1];
    EXPECT_EQ(one.mWidth, 15u);
    EXPECT_EQ(two.mWidth, 30u);
    // Placed at x = 2 (4 pixels at double density), transparent beside it.
    EXPECT_EQ(pixelAt(one, 2, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(one, 1, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
    // Ten pixels from x = 2 end at 11, so 12 is already transparent.
    EXPECT_EQ(pixelAt(one, 11, 9), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(one, 12, 9), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(two, 4, 0), (std::vector<uint8_t>{255, 0, 0, 255}));

    // Positions count from the bottom-left corner.
    auto raised = Retina::imageWithNewCanvasSize(image, {10, 14}, {0, 4});
    // With y = 4 from the bottom, the ten picture rows fill rows 0 to 9 and leave 10 to 13 clear.
    // Counting from the top would leave row 0 empty.
    EXPECT_EQ(pixelAt(*raised->getRepresentations()[0], 0, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(*raised->getRepresentations()[0], 0, 13), (std::vector<uint8_t>{0, 0, 0, 0}));
}
