/*
 * Checks the image set of a toggle button: how a value and three flags become a state index from 0
 * to 11, how images and names are found by that index, and how images are generated or painted
 * over. The images come from one helper that makes 2x2 pixels of a single grey level. Tests can
 * therefore compare pointers to see whether an image is shared, or read one pixel to see what it
 * holds.
 */
#include "uibase/cImageToggleButtonImageSet.h"

#include <gtest/gtest.h>

#include <vector>

using zopImaging::cImage;
using zopUI::cImageToggleButtonImageSet;

namespace
{

std::shared_ptr<cImage> solid(unsigned char value)
{
    auto image = std::make_shared<cImage>(cImage::Size{2, 2}, zopImaging::kColorSpaceRGBA,
                                          zopImaging::kComponentUInt8);
    // Only the grey level tells two images apart; alpha stays opaque.
    unsigned char const pixel[4] = {value, value, value, 255};
    image->fill(pixel);
    return image;
}

} // namespace

TEST(ImageToggleButtonImageSet, StateLookups)
{
    struct sCase
    {
        int value; // 0 unchecked, 1 checked, 2 mixed
        bool enabled, mouseOver, pressed;
        int state;
    };
    // The index is a group plus an offset. The groups are 0 normal, 3 disabled, 6 mouse over and 9
    // pressed; the offsets are 0 checked, 1 unchecked and 2 mixed, so values 1 and 0 swap places.
    // Disabled outranks the other flags (fourth row: 3), and pressed outranks mouse over (tenth
    // row: 9). Example: unchecked and pressed gives 9 + 1 = 10.
    for (sCase const c : std::vector<sCase>{{1, true, false, false, 0},
                                            {0, true, false, false, 1},
                                            {2, true, false, false, 2},
                                            {1, false, true, true, 3},
                                            {0, false, false, false, 4},
                                            {2, false, false, false, 5},
                                            {1, true, true, false, 6},
                                            {0, true, true, false, 7},
                                            {2, true, true, false, 8},
                                            {1, true, true, true, 9},
                                            {0, true, false, true, 10},
                                            {2, true, false, true, 11}})
    {
        EXPECT_EQ(cImageToggleButtonImageSet::toggleState(c.value, c.enabled, c.mouseOver, c.pressed),
                  c.state)
            << "value " << c.value;
        // A bool cannot express mixed, so value 2 is left out here; the other two must give the
        // same index from a bool.
        if (c.value != 2)
        {
            EXPECT_EQ(
                cImageToggleButtonImageSet::toggleState(c.value == 1, c.enabled, c.mouseOver, c.pressed),
                c.state)
                << "two-valued, checked " << c.value;
        }
    }
}

TEST(ImageToggleButtonImageSet, PressedCheckedFallsBackOnlyForImages)
{
    cImageToggleButtonImageSet set(solid(1), solid(2), solid(3));
    // State 6 is mouse over and checked. State 9, pressed and checked, stays empty, which forces
    // the fallback: to state 6 with the mouse over the button, else to state 0.
    set.setImage(6, solid(6));
    EXPECT_EQ(set.toggleImage(1, true, false, true), set.checkedImage());
    EXPECT_EQ(set.toggleImage(1, true, true, true), set.mouseOverCheckedImage());
    EXPECT_FALSE(set.toggleNSImage(1, true, false, true));
    EXPECT_FALSE(set.toggleImage(0, true, false, true)) << "no fallback for the other kinds";
}

TEST(ImageToggleButtonImageSet, NamedConstructorsAndThemedGeneration)
{
    cImageToggleButtonImageSet named("Box");
    EXPECT_EQ(named.getImageName(4), zopCore::cString("BoxDisabledUnchecked"));
    EXPECT_EQ(named.getImageName(9), zopCore::cString("BoxDownChecked"));
    EXPECT_FALSE(named.hasImage(2));
    // The fourth name serves both pressed states asked for here, 9 and 10.
    cImageToggleButtonImageSet pressed("c", "u", "m", "p");
    EXPECT_EQ(pressed.getImageName(9), zopCore::cString("p"));
    EXPECT_EQ(pressed.getImageName(10), zopCore::cString("p"));

    auto set = cImageToggleButtonImageSet::generateThemedImageSet(solid(9), false, false);
    ASSERT_TRUE(set);
    for (int state = 0; state < cImageToggleButtonImageSet::kStateCount; ++state)
        EXPECT_TRUE(set->image(state)) << "state " << state;
    // The disabled states share one image object, so a change to its pixels shows in the three of
    // them.
    EXPECT_EQ(set->disabledCheckedImage(), set->disabledUncheckedImage());
    EXPECT_EQ(set->disabledCheckedImage(), set->disabledMixedImage());
    EXPECT_NE(set->mouseOverCheckedImage(), set->mouseOverMixedImage())
        << "every mouse-over id has its colour";
}

TEST(ImageToggleButtonImageSet, CopyFromChangesSharedImagesInPlace)
{
    cImageToggleButtonImageSet target(solid(0), solid(0), nullptr);
    cImageToggleButtonImageSet source(solid(200), nullptr, solid(100));
    // Taken before the copy: seeing the new pixel through this pointer proves that the existing
    // image was painted, not replaced.
    auto held = target.checkedImage();
    // One pixel changes with these arguments: (1, 1) becomes 200 while (0, 0) keeps 0.
    target.copyFrom(source, {0, 0}, {1, 1}, {1, 1});
    unsigned char pixel[4];
    held->getPixel(1, 1, pixel);
    EXPECT_EQ(pixel[0], 200);
    held->getPixel(0, 0, pixel);
    EXPECT_EQ(pixel[0], 0);
    target.uncheckedImage()->getPixel(1, 1, pixel);
    EXPECT_EQ(pixel[0], 0) << "a state missing in the source is skipped";
}
