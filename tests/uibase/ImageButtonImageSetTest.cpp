#include "uibase/ButtonThemeColors.h"
#include "uibase/cImageButtonImageSet.h"

#include "imaging/cMultipleResolutionImage.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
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
    EXPECT_EQ(set->getImageName(2), zopCore::cString("EditFavoriteIconTemplate"));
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

TEST(ImageButtonImageSet, ThemedStatesUseTheirThemeColours)
{
    auto set = cImageButtonImageSet::generateThemedImageSet("EditFavoriteIconTemplate", false);
    ASSERT_TRUE(set);
    for (auto [state, themeId] : {std::pair{0, 30}, {1, 33}, {2, 39}, {3, 36}})
    {
        auto const expected = zopUI::cImageSet::toBytes(zopUI::buttonThemeColor(themeId));
        auto image = set->image(state);
        ASSERT_TRUE(image) << "state " << state;
        EXPECT_EQ(coloursOf(*image).mVisible,
                  (std::set<std::vector<unsigned char>>{{expected.red, expected.green, expected.blue}}))
            << "state " << state;
        auto native = set->getNativeImage(state);
        ASSERT_TRUE(native);
        EXPECT_TRUE(native->mHighResolution) << "the @2x resource is recoloured for the platform image";
    }
    // The mouse-over state must not come out in a placeholder colour.
    EXPECT_NE(set->mouseOverImage(), set->upImage());
    EXPECT_FALSE(cImageButtonImageSet::generateThemedImageSet("NoSuchIcon", false));
}

TEST(ImageButtonImageSet, TemplateFormsAndSymbols)
{
    auto named = cImageButtonImageSet::generateThemedImageSet("EditFavoriteIconTemplate", true);
    EXPECT_TRUE(named->isTemplate());
    EXPECT_FALSE(named->isTemplateSymbolsOnly());
    for (int state = 0; state < 4; ++state)
        EXPECT_EQ(named->getImageName(state), zopCore::cString("EditFavoriteIconTemplate"));

    auto empty = cImageButtonImageSet::generateThemedImageSet(nullptr, true, true);
    ASSERT_TRUE(empty) << "the template form of a null image is an empty set, not null";
    EXPECT_FALSE(empty->hasImages());
    EXPECT_FALSE(cImageButtonImageSet::generateThemedImageSet(nullptr, false, false));

    auto symbol = cImageButtonImageSet::generateThemedImageSet("x", "edit-find", 24, 2, false);
    EXPECT_EQ(symbol->getSymbolName(), zopCore::cString("edit-find"));
    EXPECT_EQ(symbol->getSymbolPointSize(), 24);
    EXPECT_EQ(symbol->getSymbolInset(), 2);
    EXPECT_FALSE(symbol->isTemplate());
}

TEST(ImageButtonImageSet, RestrictedColourSparesOtherPixelsExceptWhenDisabled)
{
    // Red, green and a transparent pixel.
    unsigned char const pixels[12] = {255, 0, 0, 255, 0, 255, 0, 255, 1, 2, 3, 0};
    auto image = std::make_shared<cImage>(cImage::Size{3, 1}, zopImaging::kColorSpaceRGBA,
                                          zopImaging::kComponentUInt8);
    image->setPixels(0, 0, 3, 1, pixels);
    auto set = cImageButtonImageSet::generateThemedImageSet(image, zopMath::Color3<float>(1, 0, 0), "");
    ASSERT_TRUE(set);
    auto const normal = zopUI::cImageSet::toBytes(zopUI::buttonThemeColor(30));
    auto const disabled = zopUI::cImageSet::toBytes(zopUI::buttonThemeColor(39));
    auto bytes = [](zopUI::cImageSet::ImagePtr const& i)
    { return std::vector<unsigned char>(i->getConstData(), i->getConstData() + 12); };
    EXPECT_EQ(bytes(set->upImage()), (std::vector<unsigned char>{normal.red, normal.green, normal.blue, 255,
                                                                 0, 255, 0, 255, 1, 2, 3, 0}));
    EXPECT_EQ(bytes(set->disabledImage()),
              (std::vector<unsigned char>{disabled.red, disabled.green, disabled.blue, 255, disabled.red,
                                          disabled.green, disabled.blue, 255, 1, 2, 3, 0}));
}
