#include "uibase/cImageSet.h"

#include "imaging/cMultipleResolutionImage.h"

#include <gtest/gtest.h>

#include <vector>

using zopImaging::cImage;
using zopUI::cImageSet;

namespace
{

using Bytes = std::vector<unsigned char>;

std::shared_ptr<cImage> imageOf(zopImaging::ColorSpace space, unsigned width, Bytes const& pixels)
{
    // Rows may be padded: the pixels go in through setPixels.
    auto image = std::make_shared<cImage>(cImage::Size{width, 1}, space, zopImaging::kComponentUInt8);
    image->setPixels(0, 0, width, 1, pixels.data());
    return image;
}

Bytes bytesOf(cImage const& image)
{
    return Bytes(image.getConstData(), image.getConstData() + image.getWidth() * image.getBytesPerPixel());
}

} // namespace

TEST(ImageSet, EntriesKeepTheFirstNameAndUseTheLowByteOfTheState)
{
    cImageSet set;
    set.setImageName(0, "a");
    set.setImageName(0, "b");
    EXPECT_EQ(set.getImageName(0), zopCore::cString("a"));
    EXPECT_EQ(set.getImageName(256), zopCore::cString("a"));
    set.replaceImageName(256, "b");
    EXPECT_EQ(set.getImageName(0), zopCore::cString("b"));
    set.setImage(1, nullptr);
    EXPECT_FALSE(set.hasImage(1));
    set.removeImage(0);
    EXPECT_FALSE(set.hasImages());
    EXPECT_EQ(set.getSize(), (zopMath::Dimension2<int>{}));
}

TEST(ImageSet, CopiesShareEntriesAndStartAtTheDefaultSymbolSize)
{
    cImageSet set;
    set.setSymbolPointSize(24);
    set.setSymbolInset(3);
    set.setTemplate(true, true);
    set.setImageName(2, "EditFavoriteIconTemplate");
    set.setImage(3, imageOf(zopImaging::kColorSpaceRGBA, 1, {1, 2, 3, 4}));
    cImageSet copy(set);
    EXPECT_EQ(copy.getSymbolPointSize(), 20);
    EXPECT_EQ(copy.getSymbolInset(), 0);
    EXPECT_TRUE(copy.isTemplateSymbolsOnly());
    EXPECT_EQ(copy.getImage(2), set.getImage(2)) << "loaded once, seen through both";

    cImageSet suffixed(set, "@2x");
    EXPECT_EQ(suffixed.getImageName(2), zopCore::cString("EditFavoriteIconTemplate@2x"));
    EXPECT_FALSE(suffixed.hasImage(3)) << "entries without a name are left out";
    ASSERT_TRUE(suffixed.getImage(2));
    EXPECT_EQ(suffixed.getImage(2)->getWidth(), 2 * set.getImage(2)->getWidth());
}

TEST(ImageSet, LoadingAddsTheHighResolutionVariant)
{
    auto image = cImageSet::loadImage("EditFavoriteIconTemplate");
    auto const* layered = dynamic_cast<zopImaging::cMultipleResolutionImage const*>(image.get());
    ASSERT_TRUE(layered);
    auto doubled = layered->getImage(zopImaging::cMultipleResolutionImage::kDoubleResolution);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->getWidth(), 2 * image->getWidth());
    EXPECT_FALSE(cImageSet::loadImage(""));
    EXPECT_FALSE(cImageSet::loadImage("NoSuchImage"));
}

TEST(ImageSet, TintingByColourSpace)
{
    cImageSet::Color const tint{10, 20, 30};
    auto const red = std::make_shared<cImageSet::Color const>(200, 0, 0);
    struct sCase
    {
        char const* what;
        zopImaging::ColorSpace space;
        Bytes pixels;
        cImageSet::ColorPtr exclude, include;
        Bytes expected;
    };
    // Two pixels: the first red (in the space's channel order), the second blue.
    std::vector<sCase> const cases{
        {"RGB stays",
         zopImaging::kColorSpaceRGB,
         {200, 0, 0, 0, 0, 200},
         nullptr,
         nullptr,
         {200, 0, 0, 0, 0, 200}},
        {"RGBA all visible",
         zopImaging::kColorSpaceRGBA,
         {200, 0, 0, 128, 0, 0, 200, 0},
         nullptr,
         nullptr,
         {10, 20, 30, 128, 0, 0, 200, 0}},
        {"RGBA include red",
         zopImaging::kColorSpaceRGBA,
         {200, 0, 0, 255, 0, 0, 200, 255},
         nullptr,
         red,
         {10, 20, 30, 255, 0, 0, 200, 255}},
        {"BGRA include red",
         zopImaging::kColorSpaceBGRA,
         {0, 0, 200, 255, 200, 0, 0, 255},
         nullptr,
         red,
         {30, 20, 10, 255, 200, 0, 0, 255}},
        {"BGRA exclude red",
         zopImaging::kColorSpaceBGRA,
         {0, 0, 200, 255, 200, 0, 0, 255},
         red,
         nullptr,
         {0, 0, 200, 255, 30, 20, 10, 255}},
    };
    for (sCase const& c : cases)
    {
        auto image = imageOf(c.space, 2, c.pixels);
        auto tinted = cImageSet::createTintedImage(image, tint, nullptr, c.exclude, c.include);
        ASSERT_TRUE(tinted) << c.what;
        EXPECT_NE(tinted, image) << c.what;
        EXPECT_EQ(bytesOf(*tinted), c.expected) << c.what;
        EXPECT_EQ(bytesOf(*image), c.pixels) << c.what << ": the source is untouched";
    }
    EXPECT_FALSE(cImageSet::createTintedImage(imageOf(zopImaging::kColorSpaceGA, 1, {5, 255}), tint));
}

TEST(ImageSet, TintCacheIsKeyedByColour)
{
    auto image = imageOf(zopImaging::kColorSpaceRGBA, 1, {1, 2, 3, 255});
    cImageSet::TintCache cache;
    auto first = cImageSet::createTintedImage(image, zopMath::Color3<float>(1, 0.5f, 0), &cache);
    EXPECT_EQ(bytesOf(*first), (Bytes{255, 127, 0, 255}));
    auto other = imageOf(zopImaging::kColorSpaceRGBA, 1, {9, 9, 9, 255});
    EXPECT_EQ(cImageSet::createTintedImage(other, cImageSet::Color{255, 127, 0}, &cache), first);
}

TEST(ImageSet, NativeImagesOfNamedGivenAndGeneratedEntries)
{
    cImageSet set;
    auto given = imageOf(zopImaging::kColorSpaceRGBA, 1, {1, 2, 3, 255});
    set.setImage(0, given);
    EXPECT_FALSE(set.getNativeImage(0)) << "a given image has no cached platform image";
    ASSERT_TRUE(set.createNativeImage(0));
    EXPECT_EQ(set.createNativeImage(0)->mImage, given);

    set.setImageName(1, "EditFavoriteIconTemplate");
    set.setTemplate(true, false);
    auto named = set.getNativeImage(1);
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->mTemplate);
    EXPECT_TRUE(named->mHighResolution);
    EXPECT_EQ(set.getNativeImage(1), named) << "cached";

    set.addGeneratedImage(2, given, "gen", zopMath::Color4<float>(0, 0, 1, 1));
    ASSERT_TRUE(set.getNativeImage(2));
    EXPECT_EQ(bytesOf(*set.getImage(2)), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(set.getImageName(2), zopCore::cString("gen"));

    set.clearImage(2);
    EXPECT_EQ(bytesOf(*set.getImage(2)), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(set.getImage(2)->getWidth(), 1u);
}

TEST(ImageSet, SymbolServesEveryStateWithAnEntry)
{
    cImageSet::setSymbolRenderer(
        [](zopCore::cString const&, int points)
        {
            return std::make_shared<cImage>(cImage::Size{unsigned(points), unsigned(points)},
                                            zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
        });
    cImageSet set;
    set.setSymbolName("edit-find");
    set.setSymbolInset(2);
    set.setImageName(0, "");
    auto image = set.getImage(0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 20u) << "16-point symbol centred on a 20-point canvas";
    EXPECT_FALSE(set.getImage(1));
    auto native = set.createNativeImage(5);
    ASSERT_TRUE(native);
    EXPECT_EQ(native->mSymbolName, zopCore::cString("edit-find"));
    set.setSymbolInset(-1);
    set.removeImage(0);
    set.setImageName(0, "");
    EXPECT_EQ(set.getImage(0)->getWidth(), 20u) << "no inset: the natural size";
    cImageSet::setSymbolRenderer(nullptr);
}
