/*
 * Checks the text and geometry of a progress panel and the font fitting of a text label without
 * drawing a real picture. Progress changes are made on the progress object, and the panel's
 * message line is expected to follow by itself. Layout runs against a recording surface with fixed
 * text measures, which makes the expected rectangles exact numbers.
 */
#include "OverlayTestSupport.h"

#include "core/cProgress.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlProgressBar.h"
#include "ui/overlay/cOverlayControlProgressPanel.h"
#include "ui/overlay/cOverlayControlTextRegion.h"

#include <gtest/gtest.h>

#include <string>

using namespace zopUI;

TEST(OverlayProgressPanel, MessageLineCarriesThePercentageUnderFlagOne)
{
    // Bit 1 adds the percentage and bit 2 the title line. The percentage is cut, not rounded:
    // 0.456 gives 45. With an empty message the " - " is left out too.
    struct sCase
    {
        int32_t flags;
        char const* message;
        float fraction;
        char const* expected;
    } const cases[] = {{1, "Loading", 0.456f, "Loading - 45%"},
                       {1, "", 0.456f, "45%"},
                       {3, "Loading", 1.0f, "Loading - 100%"},
                       {0, "Loading", 0.5f, "Loading"},
                       {2, "Loading", 0.5f, "Loading"}};
    for (auto const& c : cases)
    {
        auto root = std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{0, 0, 600, 200});
        auto panel =
            std::make_shared<cOverlayControlProgressPanel>(zopMath::Rectangle<int>{8, 8, 500, 100}, c.flags);
        auto progress = std::make_shared<zopCore::cProgress>();
        // The progress is attached while still empty and changed afterwards, so the expected text
        // can only come from the panel following the changes.
        panel->setProgress(progress);
        root->addOverlayControl(panel);
        progress->setMessage(c.message);
        progress->setProgress(c.fraction);
        EXPECT_EQ(panel->getMessageRegion()->getTextRegion()->getText(), c.expected) << c.flags;
        EXPECT_EQ(panel->getTitleRegion() != nullptr, (c.flags & 2) != 0);
    }
}

// With a title of 16 units the title, bar and message stack as 20, 16 apart,
// 20 and the rest; without one the bar starts at the top. Detaching the
// progress leaves the message line as it was.
TEST(OverlayProgressPanel, LaysOutTitleBarAndMessage)
{
    cRecordingSurface surface;
    // The surface lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // surface must be declared before the renderer, to outlive it.
    cOverlayControlRenderer renderer(std::shared_ptr<zopGraphics::cGraphics2D>(&surface, [](auto*) {}));
    auto root = std::make_shared<cOverlayControlContainer>(zopMath::Rectangle<int>{0, 0, 600, 200});
    auto panel = std::make_shared<cOverlayControlProgressPanel>(zopMath::Rectangle<int>{8, 8, 500, 100}, 3);
    panel->setTitle("Opening body");
    auto progress = std::make_shared<zopCore::cProgress>();
    panel->setProgress(progress);
    root->addOverlayControl(panel);
    panel->layout(renderer);
    // Child rectangles are relative to the panel, so they start at 0 although the panel sits at
    // (8, 8). Downwards: title to 20, gap 16, bar from 36 to 56, gap 4, message from 60 with the
    // remaining 100 - 60 = 40.
    EXPECT_EQ(panel->getTitleRegion()->getBounds(), (zopMath::Rectangle<int>{0, 0, 500, 20}));
    EXPECT_EQ(panel->getProgressBar()->getBounds(), (zopMath::Rectangle<int>{0, 36, 500, 20}));
    EXPECT_EQ(panel->getMessageRegion()->getBounds(), (zopMath::Rectangle<int>{0, 60, 500, 40}));
    EXPECT_EQ(panel->getTitleRegion()->getTextRegion()->getText(), "Opening body");
    // The message line shows 50% while attached; the 0.9 set after detaching must not arrive.
    progress->setProgress(0.5f);
    panel->setProgress(nullptr);
    progress->setProgress(0.9f);
    EXPECT_EQ(panel->getMessageRegion()->getTextRegion()->getText(), "50%");

    auto plain = std::make_shared<cOverlayControlProgressPanel>(zopMath::Rectangle<int>{0, 0, 500, 100}, 0);
    root->addOverlayControl(plain);
    plain->layout(renderer);
    EXPECT_EQ(plain->getProgressBar()->getBounds(), (zopMath::Rectangle<int>{0, 0, 500, 20}));
    // Without a title the bar ends at 20, the gap of 4 follows, and the message takes 100 - 24 =
    // 76.
    EXPECT_EQ(plain->getMessageRegion()->getBounds(), (zopMath::Rectangle<int>{0, 24, 500, 76}));
}

// The recording surface measures 16 per line at any size, so a text that is
// too wide shrinks to the minimum; a text change restores the maximum.
TEST(OverlayTextRegion, AutoFontSizeShrinksToFitAndAlignmentFollowsTheRegion)
{
    cRecordingSurface surface;
    cOverlayControlRenderer renderer(std::shared_ptr<zopGraphics::cGraphics2D>(&surface, [](auto*) {}));
    auto label = std::make_shared<cOverlayControlTextRegion>(zopMath::Rectangle<int>{0, 0, 40, 20});
    auto const& region = label->getTextRegion();
    // The size 12 given here does not last: once automatic sizing is on, the font moves between
    // the limits 20 and 10.
    region->setFont(std::make_shared<zopGraphics::cFont>("", 12, false, false));
    label->setAutoFontSize(20, 10);
    region->setText("a very long label");
    label->layout(renderer);
    EXPECT_EQ(region->getFont()->getSize(), 10);
    region->setText("ab");
    // The maximum is back as soon as the text changes, before any layout; the layout after it then
    // keeps 20 because the short text fits.
    EXPECT_EQ(region->getFont()->getSize(), 20);
    label->layout(renderer);
    EXPECT_EQ(region->getFont()->getSize(), 20);
    // The value combines two parts, and the label reports just the horizontal one, 4, without the
    // 0x10.
    region->setAlignment(static_cast<zopGraphics::Alignment>(4 | 0x10));
    EXPECT_EQ(label->getHorizontalAlignment(), 4);
}
