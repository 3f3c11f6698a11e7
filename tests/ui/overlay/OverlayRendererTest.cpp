/*
 * Checks how the control renderer turns drawing calls made in control coordinates into calls on
 * the surface behind it, and how overlay themes look up and derive their values. The renderer
 * tests set translation, colour and opacity first, because these apply to the calls that follow,
 * then compare the strings the recording surface collected, in order. The theme tests need no
 * surface: they build themes from id and value pairs or from system colours and read entries back.
 */
#include "OverlayTestSupport.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include <gtest/gtest.h>

using namespace zopUI;

namespace
{
// GoogleTest builds a new fixture for each test, so recorded calls, translation and opacity never
// carry over. The test keeps its own pointer to the surface the renderer draws on, to read what
// arrived.
struct RendererFixture : ::testing::Test
{
    std::shared_ptr<cRecordingSurface> surface = std::make_shared<cRecordingSurface>();
    cOverlayControlRenderer renderer{surface};
};
} // namespace

TEST_F(RendererFixture, ShapesAreTranslatedAndTakeTheRadiusRuleButClipsAreNot)
{
    renderer.setTranslation({10, 20});
    renderer.fillRect(0, 0, 5, 5, 0, false);
    // With the flag set, the radius is a share of the height: 0.5 × 30 = 15. The 5 x 30 clip below
    // also gets 15, which rules out the shorter side. Radii of 0 and -1 both end as plain
    // rectangles.
    renderer.fillRect(0, 0, 40, 30, 0.5f, true);
    renderer.fillRect(0.0f, 0.0f, 40.0f, 30.0f, 0.5f, true);
    renderer.fillRect(0, 0, 5, 5, -1, false);
    renderer.fillOval(0.0f, 0.0f, 10.0f, 10.0f);
    // Clips stay at 0 0 although the translation is still (10, 20). A rounded clip takes two
    // surface calls, one making the path and one clipping to its handle.
    renderer.clip(0, 0, 5, 5, 0, true);
    renderer.clip(0, 0, 5, 30, 0.5f, true);
    EXPECT_EQ(surface->calls, (std::vector<std::string>{"fillRect 10 20 5 5 1", "fillRounded 10 20 40 30 15",
                                                        "fillRounded 10 20 40 30 15", "fillRect 10 20 5 5 1",
                                                        "fillOval 10 20 9 9", "clip 0 0 5 5",
                                                        "path 0 0 5 30 15", "clipToPath 7"}));
}

TEST_F(RendererFixture, OpacityMultipliesShapeAlphaAndTextKeepsItsColourAtHalfAlpha)
{
    renderer.setColor({1, 1, 1, 0.8f});
    renderer.setAlpha(0.5f);
    renderer.fillRect(0, 0, 1, 1, 0, false);
    // 0.8 × 0.5: opacity scales the colour's own alpha and does not replace it.
    EXPECT_FLOAT_EQ(surface->getColor().alpha, 0.4f);

    // The region drawn is a copy: the caller's region keeps its colour.
    zopGraphics::cTextRegion region;
    region.setText("Hi");
    region.setTextColor({0, 0, 1, 1});
    renderer.drawTextRegion(region);
    EXPECT_FLOAT_EQ(region.getTextColor().alpha, 1.0f);
    EXPECT_EQ(surface->calls.back(), "text Hi");
}

TEST_F(RendererFixture, LinesAreTurnedIntoTheSurfacesBottomUpRows)
{
    // The surface is 300 high: row 0 from the top is row 299 from the bottom.
    renderer.setTranslation({5, 10});
    // Translation comes first, then the flip: y 0 + 10 becomes 299 - 10 = 289, and y 20 + 10
    // becomes 269. x is only moved.
    renderer.drawLine(0, 0, 10, 20);
    EXPECT_EQ(surface->calls.back(), "line 5 289 15 269");
}

TEST_F(RendererFixture, ImagesTakeTheirPlacementSourceAndAlphaFromTheRenderer)
{
    // 300 high surface: an image whose top is at y 30 (10 + 20) and 8 high
    // ends 262 above the bottom.
    zopImaging::cImage image({6, 8}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    renderer.setTranslation({10, 20});
    renderer.setColor({1, 0, 0, 0.8f});
    renderer.setAlpha(0.5f);
    renderer.drawImage(image, 0, 10);
    renderer.drawImageAt(image, 0, 10);
    // Only the rectangle's position counts here: the 99 x 99 size leaves the recorded scale at 1.
    renderer.drawImageAt(image, zopMath::Rectangle<int>{0, 10, 99, 99});
    // The drawn height decides the flipped position, so 16 rows give 300 - 30 - 16 = 254. The
    // source rectangle is in image pixels and passes through unmoved.
    renderer.drawImage(image, zopMath::Rectangle<int>{0, 10, 12, 16}, zopMath::Rectangle<int>{1, 2, 3, 4});
    EXPECT_EQ(surface->calls,
              (std::vector<std::string>{"image 10 262 6 8 0.4 0 0 6 8", "placed 10 262 1 0.4",
                                        "placed 10 262 1 0.4", "image 10 254 12 16 0.4 1 2 3 4"}));
    EXPECT_EQ(renderer.getGraphics(), surface.get());
    EXPECT_EQ(renderer.getGraphics2D(), surface.get());
}

TEST_F(RendererFixture, CornerRadiiAndPathsFollowTheTranslationAndPathBoundsComeBackInControlSpace)
{
    renderer.setTranslation({10, 20});
    renderer.setAlpha(0.5f);
    // With the flag set the four radii are shares of the height 30, giving 3, 6, 0 and 15. The
    // next call clears it and its radii arrive as given.
    renderer.drawRect(1.0f, 2.0f, 40.0f, 30.0f, 2.0f, 0.1f, 0.2f, 0.0f, 0.5f, true);
    renderer.drawRect(1.0f, 2.0f, 40.0f, 30.0f, 1.0f, 3.0f, 4.0f, 5.0f, 6.0f, false);
    // The translation goes into the path when it is made, so copying, combining and clipping
    // afterwards pass on bare handles.
    int32_t const path = renderer.createRectPath(zopMath::Rectangle<float>{1, 2, 3, 4});
    int32_t const copy = renderer.copyPath(path);
    renderer.unionPath(path, copy);
    renderer.intersectPath(path, copy);
    renderer.subtractPath(path, copy);
    renderer.clipToPath(path);
    renderer.releasePaths();
    EXPECT_EQ(surface->calls,
              (std::vector<std::string>{"cornerRect 11 22 40 30 3 6 0 15 2 0.5",
                                        "cornerRect 11 22 40 30 3 4 5 6 1 0.5", "path 11 22 3 4 0",
                                        "copyPath 7", "union 7 8", "intersect 7 8", "subtract 7 8",
                                        "clipToPath 7", "releasePaths"}));
    EXPECT_EQ(renderer.getPathBounds(path), (zopMath::Rectangle<int>{20, 20, 50, 60}));
}

TEST(OverlayTheme, LooksUpEntriesAndFallsBackToMagentaAndZero)
{
    cOverlayControlCustomTheme theme(5, zopMath::Color4<float>{0, 0, 1, 1});
    theme.setColor(5, {0, 1, 0, 1});
    EXPECT_EQ(theme.getColor(5), (zopMath::Color4<float>{0, 1, 0, 1}));
    EXPECT_EQ(theme.getColor(6), cOverlayControlTheme::kMissingColor);
    EXPECT_EQ(theme.getInt(2), 0);
    // Removing an id that has no entry must be harmless.
    theme.removeColor(99);

    cOverlayControlCustomTheme other(5, zopMath::Color4<float>{1, 1, 1, 1}, 2, 7);
    // Colours and integers merge alike: id 5 is already there and stays green, while integer 2 is
    // absent and is taken over as 7.
    theme.addMissing(other);
    EXPECT_EQ(theme.getColor(5), (zopMath::Color4<float>{0, 1, 0, 1})) << "existing entries stay";
    EXPECT_EQ(theme.getInt(2), 7);
}

TEST(OverlayTheme, TheBuiltInThemeHasTheConstantTablesAndLightensTheAccent)
{
    cOverlayControlMacTheme const light;
    EXPECT_EQ(light.getColor(10), (zopMath::Color4<float>{0.5f, 0.53f, 0.56f, 1}));
    EXPECT_EQ(light.getInt(2), 4);
    EXPECT_EQ(light.getInt(13), 0);
    EXPECT_EQ(light.getColor(41), cOverlayControlTheme::kMissingColor);
    EXPECT_TRUE(light.hasColor(30) && light.hasColor(39))
        << "image tints have values without desktop colours";
    EXPECT_EQ(light.getColor(8), (zopMath::Color4<float>{1, 1, 1, 1})) << "text fields are not magenta";
    EXPECT_EQ(light.getColor(53), (zopMath::Color4<float>{0.25f, 0.25f, 0.25f, 1})) << "the dock separator";

    sOverlaySystemColors system;
    system.controlAccent = zopMath::Color4<float>{0.2f, 0.4f, 0.6f, 1};
    struct sCase
    {
        bool dark;
        zopMath::Color4<float> expected;
    };
    // In the light theme each component moves halfway to white: 0.2 becomes 0.6. The dark theme
    // goes the other way and stops at zero, so 0.2 and 0.4 both end at 0.
    for (auto const& c : {sCase{false, {0.6f, 0.7f, 0.8f, 1}}, sCase{true, {0, 0, 0.2f, 1}}})
    {
        cOverlayControlMacTheme const theme(system, c.dark);
        // Both ids are derived from the accent, while id 21 is the accent itself, unchanged.
        for (int id : {22, 32})
        {
            auto const color = theme.getColor(id);
            EXPECT_NEAR(color.red, c.expected.red, 1e-6) << id;
            EXPECT_NEAR(color.green, c.expected.green, 1e-6) << id;
            EXPECT_NEAR(color.blue, c.expected.blue, 1e-6) << id;
        }
        EXPECT_EQ(theme.getColor(21), *system.controlAccent);
    }
}
