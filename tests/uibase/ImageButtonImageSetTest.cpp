#include "uibase/cImageButtonImageSet.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using zopImaging::cImage;
using zopImaging::cMultipleResolutionImage;
using zopUI::cImageButtonImageSet;

namespace
{

// The distinct colours of the image's visible pixels, and whether the
// transparent ones kept their bytes.
struct sColours
{
    std::set<std::vector<unsigned char>> mVisible;
    bool mTransparentUntouched = true;
};

sColours coloursOf(cImage const& image)
{
    sColours colours;
    EXPECT_EQ(image.getColorSpace(), zopImaging::kColorSpaceRGBA);
    for (unsigned y = 0; y < image.getHeight(); ++y)
        for (unsigned x = 0; x < image.getWidth(); ++x)
        {
            unsigned char const* p = image.getConstData() + size_t{y} * image.getRowBytes() + x * 4;
            if (p[3] != 0)
                colours.mVisible.insert({p[0], p[1], p[2]});
            else if (p[0] || p[1] || p[2])
                colours.mTransparentUntouched = false;
        }
    return colours;
}

} // namespace

TEST(ImageButtonImageSet, TintedEditIconHasItsFourGreyStates)
{
    auto set = cImageButtonImageSet::createTinted("EditFavoriteIconTemplate", 1, 0.4f, 0.1f, 0.7f);
    ASSERT_TRUE(set);
    struct sCase
    {
        int state;
        unsigned char grey;
    };
    for (sCase const c : {sCase{0, 255}, sCase{1, 102}, sCase{2, 25}, sCase{3, 178}})
    {
        auto image = set->image(c.state);
        ASSERT_TRUE(image) << "state " << c.state;
        auto const colours = coloursOf(*image);
        EXPECT_EQ(colours.mVisible, (std::set<std::vector<unsigned char>>{{c.grey, c.grey, c.grey}}));
        EXPECT_TRUE(colours.mTransparentUntouched);
        auto const* layered = dynamic_cast<cMultipleResolutionImage const*>(image.get());
        ASSERT_TRUE(layered);
        auto doubled = layered->getImage(cMultipleResolutionImage::kDoubleResolution);
        ASSERT_TRUE(doubled) << "state " << c.state;
        EXPECT_EQ(doubled->getWidth(), 2 * image->getWidth());
        EXPECT_EQ(coloursOf(*doubled).mVisible, colours.mVisible);
    }
    EXPECT_EQ(set->imageName(2), zopCore::cString("EditFavoriteIconTemplate"));
}

TEST(ImageButtonImageSet, StateLookupAndOmittedStates)
{
    auto set = cImageButtonImageSet::createTinted("EditFavoriteIconTemplate", 0.5f, 0.5f, -1, 0.2f);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->image(0), set->image(1)); // equal colours share one image
    EXPECT_FALSE(set->disabledImage());
    EXPECT_FALSE(set->getImage(false, true, true));
    EXPECT_EQ(set->getImage(true, true, true), set->downImage());
    EXPECT_EQ(set->getImage(true, true, false), set->mouseOverImage());
    EXPECT_EQ(set->getImage(true, false, false), set->upImage());
    EXPECT_FALSE(cImageButtonImageSet::createTinted("NoSuchIcon", 1, 1, 1, 1));
}

TEST(ImageButtonImageSet, RecolouringByColourSpace)
{
    cImage grey({1, 1}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    EXPECT_FALSE(cImageButtonImageSet::recolour(grey, {1, 2, 3}));

    unsigned char const rgb[4] = {9, 8, 7};
    cImage opaque({1, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8, rgb);
    auto copy = cImageButtonImageSet::recolour(opaque, {1, 2, 3});
    ASSERT_TRUE(copy);
    EXPECT_EQ(std::vector<unsigned char>(copy->getConstData(), copy->getConstData() + 3),
              (std::vector<unsigned char>{9, 8, 7}));

    unsigned char const bgra[8] = {9, 8, 7, 128, 9, 8, 7, 0};
    cImage ordered({2, 1}, zopImaging::kColorSpaceBGRA, zopImaging::kComponentUInt8, bgra);
    auto tinted = cImageButtonImageSet::recolour(ordered, {1, 2, 3});
    EXPECT_EQ(std::vector<unsigned char>(tinted->getConstData(), tinted->getConstData() + 8),
              (std::vector<unsigned char>{3, 2, 1, 128, 9, 8, 7, 0}));
}
