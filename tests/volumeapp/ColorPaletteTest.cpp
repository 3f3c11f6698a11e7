/*
 * Checks that a palette's plain colour list and named colour list follow each other, whichever one
 * is set.
 */
#include "uibase/cColorPalette.h"

#include <gtest/gtest.h>

namespace
{

using Color = zopUI::cColorPalette::Color;

TEST(ColorPalette, EitherListRebuildsTheOther)
{
    zopUI::cColorPalette palette("Pin Colors");
    palette.setColors(std::vector<Color>{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
    ASSERT_EQ(palette.namedColors().size(), 3u);
    // Colours set without names get empty ones.
    EXPECT_TRUE(palette.namedColors()[2].name.isEmpty());
    EXPECT_EQ(palette.namedColors()[2].color, (Color{0, 0, 255, 255}));

    palette.setColors(std::vector<zopUI::cColorPalette::sNamedColor>{{"Red", {255, 0, 0, 255}},
                                                                     {"Grey", {128, 128, 128, 255}}});
    EXPECT_EQ(palette.colors(), (std::vector<Color>{{255, 0, 0, 255}, {128, 128, 128, 255}}));
    EXPECT_TRUE(palette.containsColor({128, 128, 128, 255}));
    // Alpha takes part in the match: the same grey with 254 instead of 255 is not found.
    EXPECT_FALSE(palette.containsColor({128, 128, 128, 254}));
    EXPECT_EQ(palette.name(), "Pin Colors");
}

} // namespace
