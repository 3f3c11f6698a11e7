/*
 * Checks fonts and the text regions that hold them, mainly which setter calls raise events. A font
 * announces a new size before taking it, so that a listener can alter it, and again afterwards. A
 * region reports text and bounds through events of their own and also through a general change
 * event, so the running total in changes covers both kinds.
 */
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopGraphics;

TEST(Font, SizeChangesCanBeVetoedAndDropTheFace)
{
    cFont font;
    int changing = 0;
    std::vector<int32_t> changed;
    font.mSizeChangingEvent.connect(&font,
                                    [&](int32_t& proposed, int32_t old)
                                    {
                                        // The proposed size arrives by reference. Writing the old
                                        // size back cancels the change, so 99 never reaches the
                                        // changed event.
                                        ++changing;
                                        if (proposed == 99)
                                            proposed = old;
                                    });
    font.mSizeChangedEvent.connect(&font, [&](int32_t size) { changed.push_back(size); });
    font.setSize(12);
    EXPECT_EQ(changing, 0);
    font.setSize(99);
    EXPECT_EQ(changing, 1);
    EXPECT_TRUE(changed.empty());
    font.setSize(14);
    EXPECT_EQ(changed, std::vector<int32_t>{14});

    EXPECT_FALSE(font.getNativeFont()->getPlatformFont().mBold);
    font.setBold(true);
    // The native font fetched before setBold was not bold. The next fetch must reflect the new
    // style and keep the size of 14.
    EXPECT_TRUE(font.getNativeFont()->getPlatformFont().mBold);
    EXPECT_EQ(font.getNativeFont()->getPlatformFont().mSize, 14);

    cFont other("dejavu sans", 14, true, false);
    font.setName("DejaVu Sans");
    // Font names match regardless of case, while a different size is enough to make two fonts
    // unequal.
    EXPECT_TRUE(font.isSameFace(other));
    EXPECT_EQ(font, other);
    other.setSize(10);
    EXPECT_FALSE(font == other);
}

TEST(Font, BoldSystemFontTakesTheAdjustedSize)
{
    // The callback adjusts the descriptor before the font is made from it; the name it leaves
    // alone must still be filled in.
    auto font = cFont::makeBoldSystemFont([](sFontDescriptor& d) { d.mSize = 20; });
    EXPECT_TRUE(font->isBold());
    EXPECT_EQ(font->getSize(), 20);
    EXPECT_FALSE(font->getName().isEmpty());
    EXPECT_TRUE(font->getNativeFont()->getPlatformFont().mBold);
}

TEST(TextRegion, DefaultsAndChangeEvents)
{
    cTextRegion region;
    EXPECT_TRUE(region.isVisible());
    EXPECT_EQ(region.getAlignment(), 33);
    EXPECT_EQ(region.getTextColor(), cTextRegion::Color::kWhite);
    EXPECT_EQ(region.getBackgroundColor(), cTextRegion::Color::kClear);
    EXPECT_EQ(region.getFont()->getSize(), 12);
    EXPECT_TRUE(region.getFont()->getName().isEmpty());

    int texts = 0, changes = 0;
    std::vector<zopMath::Rectangle<float>> bounds;
    region.mTextChangedEvent.connect(&region, [&](zopCore::cString const&) { ++texts; });
    region.mChangedEvent.connect(&region, [&] { ++changes; });
    region.mBoundsChangedEvent.connect(&region, [&](zopMath::Rectangle<float> b) { bounds.push_back(b); });
    region.setText("a");
    region.setText("a");
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(changes, 1);

    region.setBounds({10.7f, 5.2f, 100.9f, 20.1f}, false);
    region.setBounds({10, 5, 100, 20}, false);
    region.setBounds({10.7f, 5.2f, 100.9f, 20.1f}, false);
    // Three calls give two events. The stored bounds lose their fractions, so the second call
    // matches them and is silent. The third is compared before its fractions are dropped, 10.7
    // against 10, and fires again. With the one text change that makes three changes.
    ASSERT_EQ(bounds.size(), 2u);
    EXPECT_EQ(bounds[0], (zopMath::Rectangle<float>{10, 5, 100, 20}));
    EXPECT_EQ(changes, 3);

    auto font = region.getFont();
    // A null font is ignored: the old one stays and no event is raised.
    region.setFont(nullptr);
    EXPECT_EQ(region.getFont(), font);
    EXPECT_EQ(changes, 3);

    cTextRegion copy(region);
    // The copy has a font of its own, so resizing it leaves the region's font at 12.
    copy.getFont()->setSize(30);
    EXPECT_EQ(region.getFont()->getSize(), 12);

    EXPECT_EQ(region.getLineCount(), 1u);
    region.setWordWrap(true);
    region.setText("one\r\ntwo\nthree");
    // Both \r\n and \n count as a single line break.
    EXPECT_EQ(region.getLineCount(), 3u);
}
