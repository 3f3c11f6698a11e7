/*
 * Pins down the byte layout, pixel access, conversion and change tracking of cImage, along with
 * the colour space helpers and pixel definition it builds on. Most expectations are worked out
 * from small images whose pixel values encode their own position, so a misplaced row, column or
 * channel shows up as a wrong number. Row order matters throughout: a stored row and a picture row
 * differ in a bottom-up image, and the helpers translate between them. Changes are tracked as
 * half-open ranges, which stay pending until they are delivered or cleared.
 */
#include "imaging/cImage.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

using zopImaging::cImage;

namespace
{

using Size = cImage::Size;

// One call of mChangedEvent as the listener received it. Rows are half-open, so {7, 8} means row 7
// alone; the defaulted comparison lets whole lists of calls be compared.
struct sChange
{
    cImage* mImage;
    unsigned mFirst;
    unsigned mEnd;
    bool operator==(sChange const&) const = default;
};

// Takes the whole buffer including the padding after the last row, so comparisons cover those
// bytes too.
std::vector<unsigned char> bytesOf(cImage const& image)
{
    return {image.getConstData(), image.getConstData() + image.getDataSize()};
}

// A w x h RGB image whose pixel (x, y) is (x, y, x + y), top row first.
cImage gradient(unsigned w, unsigned h, int32_t rowOrder = cImage::kTopDown)
{
    cImage image(rowOrder, {w, h}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            // setPixel takes a stored row. In a bottom-up image of height 3, picture row 0 is
            // stored row 2.
            unsigned row = rowOrder == cImage::kTopDown ? y : h - 1 - y;
            // The casts wrap above 255, so positions stay distinguishable only while the image is
            // small.
            unsigned char pixel[3] = {static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                      static_cast<unsigned char>(x + y)};
            image.setPixel(x, row, pixel);
        }
    return image;
}

// Reads by picture position whatever the row order. The buffer holds three bytes, so the image
// must be 8-bit with at most three channels.
std::array<unsigned char, 3> pictureAt(cImage const& image, unsigned x, unsigned y)
{
    unsigned row = image.isBottomUp() ? image.getHeight() - 1 - y : y;
    std::array<unsigned char, 3> pixel{};
    image.getPixel(x, row, pixel.data());
    return pixel;
}

} // namespace

TEST(ColorSpaceTest, TableAndNames)
{
    using namespace zopImaging;
    // space, channels, alpha, red, green, blue, grey, without alpha
    std::vector<std::tuple<ColorSpace, int, int, int, int, int, int, ColorSpace>> rows = {
        {kColorSpaceG, 1, -1, -1, -1, -1, 0, kColorSpaceG},
        {kColorSpaceGA, 2, 1, -1, -1, -1, 0, kColorSpaceG},
        {kColorSpaceRGB, 3, -1, 0, 1, 2, -1, kColorSpaceRGB},
        {kColorSpaceRGBA, 4, 3, 0, 1, 2, -1, kColorSpaceRGB},
        {kColorSpaceBGR, 3, -1, 2, 1, 0, -1, kColorSpaceBGR},
        {kColorSpaceBGRA, 4, 3, 2, 1, 0, -1, kColorSpaceBGR},
    };
    for (auto const& [space, channels, alpha, red, green, blue, grey, noAlpha] : rows)
    {
        // Names the colour space in a failure message, as the checks below are shared by all table
        // rows.
        SCOPED_TRACE(space);
        EXPECT_EQ(getChannelCount(space), channels);
        // The helpers accept a value or a pointer to one; the calls here mix both forms.
        EXPECT_EQ(getChannelCount(&space), channels);
        EXPECT_EQ(getAlphaIndex(space), alpha);
        EXPECT_EQ(getRedIndex(&space), red);
        EXPECT_EQ(getGreenIndex(space), green);
        EXPECT_EQ(getBlueIndex(space), blue);
        EXPECT_EQ(getGreyIndex(space), grey);
        EXPECT_EQ(withoutAlpha(space), noAlpha);
        EXPECT_EQ(parseColorSpace(getColorSpaceName(space)), space);
    }
    // A value that matches no row of the table must give 0 channels and index -1 rather than read
    // past a table.
    auto outside = static_cast<ColorSpace>(6);
    EXPECT_EQ(getChannelCount(outside), 0);
    EXPECT_EQ(getAlphaIndex(outside), -1);
    EXPECT_EQ(parseColorSpace("rgba_color_space"), kColorSpaceRGBA);
    EXPECT_EQ(messageOf([] { parseColorSpace("CMYK"); }), "Unknown color space 'CMYK");
    // The kind is grey or colour: neither alpha nor the order of red and blue counts.
    EXPECT_TRUE(isSameColorKind(kColorSpaceG, kColorSpaceGA));
    EXPECT_TRUE(isSameColorKind(kColorSpaceRGB, kColorSpaceBGRA));
    EXPECT_FALSE(isSameColorKind(kColorSpaceGA, kColorSpaceRGB));
}

TEST(ImagePixelDefTest, SettersKeepTheInvariant)
{
    zopImaging::cImagePixelDef def;
    EXPECT_EQ(def.getBytesPerPixel(), 1u);
    def.setColorSpace(zopImaging::kColorSpaceBGRA);
    EXPECT_EQ(def.getChannelCount(), 4u);
    EXPECT_EQ(def.getBytesPerPixel(), 4u);
    def.setComponentType(zopImaging::kComponentUInt16);
    // Four channels of two bytes each. Changing the component type must update the pixel size,
    // just as changing the colour space did above.
    EXPECT_EQ(def.getBytesPerPixel(), 8u);
    // A bare channel count selects a colour space, here GA for 2, and leaves the component type
    // alone: 2 channels * 2 bytes = 4.
    def.setChannelCount(2);
    EXPECT_EQ(def.getColorSpace(), zopImaging::kColorSpaceGA);
    EXPECT_EQ(def.getBytesPerPixel(), 4u);
    for (unsigned count : {0u, 5u})
        EXPECT_EQ(messageOf([&] { def.setChannelCount(count); }),
                  "Number of channels must be between 1 and 4");
    // The refused counts must leave the previous definition in place.
    EXPECT_EQ(def.getColorSpace(), zopImaging::kColorSpaceGA);
}

TEST(ImageTest, LayoutOfANewImage)
{
    cImage image({5, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    // Rows are packed without padding: 5 pixels * 3 bytes.
    EXPECT_EQ(image.getRowBytes(), 15u);
    // Only the total is padded, to a multiple of 8: 2 * 15 = 30 becomes 32. An 18-byte image
    // likewise takes 24 bytes, and a 6-byte one takes 8.
    EXPECT_EQ(image.getDataSize(), 32u);
    EXPECT_EQ(image.getRowOrder(), cImage::kTopDown);
    EXPECT_EQ(bytesOf(image), std::vector<unsigned char>(32, 0));
    // This is the empty range. With the largest first row and an end of 0, taking the minimum and
    // maximum with a real row yields just that row.
    EXPECT_EQ(image.getModifiedRows(), (cImage::sRowRange{0xFFFFFFFFu, 0}));

    unsigned char red[3] = {9, 8, 7};
    image.setPixel(0, 1, red);
    // Row 1 starts at byte 1 * 15, directly after row 0.
    EXPECT_EQ(image.getConstData()[15], 9);
    EXPECT_EQ(image.getConstData()[17], 7);
}

TEST(ImageTest, PixelAccessOutsideTheImage)
{
    cImage image({2, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    unsigned char pixel[4] = {1, 2, 3, 4};
    // A failed read clears the caller's pixel, so the 1, 2, 3, 4 put there must be gone.
    EXPECT_FALSE(image.getPixel(2, 0, pixel));
    EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 4), std::vector<unsigned char>(4, 0));
    unsigned char value[4] = {5, 5, 5, 5};
    image.setPixel(0, 2, value);
    EXPECT_EQ(image.getModifiedRows().mEnd, 0u);
    // The alpha bytes are still 0 at this point, yet the flag is false: a fresh image does not
    // count as transparent until a write or a rescan says so.
    EXPECT_FALSE(image.hasTransparency());

    // A block read that runs off the image gives zeros for the outside pixels.
    image.setPixel(1, 1, value);
    // The 0xEE filling proves that getPixels writes the zeros itself. Only the block's first
    // pixel, image position (1, 1), lies inside; the other three make up the 12 zero bytes.
    std::vector<unsigned char> block(2 * 2 * 4, 0xEE);
    image.getPixels(1, 1, 2, 2, block.data());
    EXPECT_EQ(block[0], 5);
    EXPECT_EQ(std::vector<unsigned char>(block.begin() + 4, block.end()), std::vector<unsigned char>(12, 0));
}

TEST(ImageTest, ModifiedRowsAndTheChangeEvent)
{
    cImage image({10, 10}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    unsigned char value = 1;

    // Without listeners the rows stay pending.
    image.setModified(true);
    EXPECT_EQ(image.getModifiedRows(), (cImage::sRowRange{0, 10}));
    // Asking for the writable pointer empties the pending range, so a caller that needs those rows
    // must read them first.
    image.getWritableData();
    EXPECT_EQ(image.getModifiedRows(), cImage::sRowRange{});

    std::vector<sChange> changes;
    image.mChangedEvent.connect(&changes,
                                [&](cImage* source, unsigned first, unsigned end) {
                                    changes.push_back({source, first, end});
                                });
    // The write and the setModified(false) after it yield one event between them, covering row 7
    // alone, and nothing stays pending once it is delivered.
    image.setPixel(3, 7, &value);
    image.setModified(false);
    EXPECT_EQ(changes, (std::vector<sChange>{{&image, 7, 8}}));
    EXPECT_EQ(image.getModifiedRows(), cImage::sRowRange{});
    // The rectangle (left, top, right, bottom, with right and bottom exclusive) outlives the event
    // that emptied the rows. Passing true clears it after reading, which is why the next call
    // returns an empty one.
    EXPECT_EQ(image.getModifiedRect(true), (cImage::sRectangle{3, 7, 4, 8}));
    EXPECT_EQ(image.getModifiedRect(false), cImage::sRectangle{});

    // The same size and format is no change; a new size reports the whole image.
    changes.clear();
    image.resize({10, 10}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8, true);
    EXPECT_TRUE(changes.empty());
    // The range follows the new height of 6, not the old one of 10.
    image.resize({4, 6}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8, false);
    EXPECT_EQ(changes, (std::vector<sChange>{{&image, 0, 6}}));

    // Copies start without listeners and with nothing modified.
    image.setPixel(0, 0, &value);
    // The source has a pending change on row 0 and a listener at this moment; the copy must take
    // the bytes but neither of those.
    cImage copy(image);
    EXPECT_TRUE(copy.mChangedEvent.isEmpty());
    EXPECT_EQ(copy.getModifiedRows(), cImage::sRowRange{});
    EXPECT_EQ(bytesOf(copy), bytesOf(image));
}

TEST(ImageTest, SetPixelsChecksTheRegion)
{
    cImage image({10, 2}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    std::vector<unsigned char> data = {1, 2, 3, 4};
    // Columns 8 to 11 do not fit a width of 10. Unlike fillRect, setPixels refuses such a region
    // instead of clipping it.
    EXPECT_EQ(messageOf([&] { image.setPixels(8, 0, 4, 1, data.data()); }),
              "Region exceeds boundaries of image.");
    // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass a plain comparison of the sum with
    // the height.
    EXPECT_EQ(messageOf([&] { image.setPixels(0, 0xFFFFFFFFu, 1, 2, data.data()); }),
              "Region exceeds boundaries of image.");
    // An empty region is accepted and changes nothing, not even the pending rows.
    image.setPixels(8, 0, 0, 1, data.data());
    EXPECT_EQ(bytesOf(image), std::vector<unsigned char>(image.getDataSize(), 0));
    EXPECT_EQ(image.getModifiedRows(), cImage::sRowRange{});

    image.setPixels(8, 0, 2, 2, data.data());
    EXPECT_EQ(image.getConstData()[8], 1);
    // The last source byte belongs at column 9 of row 1: 1 * 10 + 9 = 19.
    EXPECT_EQ(image.getConstData()[19], 4);
    EXPECT_EQ(image.getModifiedRect(false), (cImage::sRectangle{8, 0, 10, 2}));
}

TEST(ImageTest, TransparencyFollowsTheAlphaComponent)
{
    cImage image({2, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    unsigned char opaque[4] = {1, 2, 3, 255};
    unsigned char half[4] = {1, 2, 3, 128};
    image.setPixel(0, 0, opaque);
    EXPECT_FALSE(image.hasTransparency());
    image.setPixel(1, 0, half);
    EXPECT_TRUE(image.hasTransparency());
    // This resets the flag but not the pixels, so the rescan finds the alpha of 128 again.
    image.clearTransparency();
    image.updateTransparency();
    EXPECT_TRUE(image.hasTransparency());
    // With each pixel's alpha at 255, the rescan has to take the flag back down.
    image.fill(opaque);
    image.updateTransparency();
    EXPECT_FALSE(image.hasTransparency());

    // A 16-bit alpha is one 16-bit component: 0x00FF is not opaque.
    cImage wide({1, 1}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt16);
    // Its low byte is 255, so a check that looked at single bytes could take the pixel for opaque.
    uint16_t deep[4] = {0, 0, 0, 0x00FF};
    wide.setPixel(0, 0, deep);
    EXPECT_TRUE(wide.hasTransparency());
    uint16_t full[4] = {0, 0, 0, 0xFFFF};
    wide.setPixel(0, 0, full);
    wide.updateTransparency();
    EXPECT_FALSE(wide.hasTransparency());
}

TEST(ImageTest, SixteenBitPixelsAreWholePixels)
{
    cImage image({3, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt16);
    EXPECT_EQ(image.getRowBytes(), 24u);
    // Eight different bytes, so swapped channels or a half-copied pixel cannot go unnoticed.
    uint16_t value[4] = {0x1234, 0x5678, 0x9ABC, 0xDEF0};
    image.setPixel(2, 1, value);
    uint16_t back[4] = {};
    EXPECT_TRUE(image.getPixel(2, 1, back));
    EXPECT_EQ(std::memcmp(back, value, sizeof(value)), 0);

    // Columns 1 to 5 are asked for, and clipping to the width of 3 leaves 1 and 2.
    image.fillRect(1, 0, 5, 1, value);
    for (unsigned x : {1u, 2u})
    {
        uint16_t pixel[4] = {};
        image.getPixel(x, 0, pixel);
        EXPECT_EQ(std::memcmp(pixel, value, sizeof(value)), 0) << x;
    }
    // The pixel left of the rectangle must still be zero; a fill that counted in bytes or
    // components instead of whole pixels could spill into it.
    uint16_t first[4] = {};
    image.getPixel(0, 0, first);
    EXPECT_EQ(first[0] | first[1] | first[2] | first[3], 0);
}

TEST(ImageTest, FillRectClipsToTheImage)
{
    cImage image({4, 3}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    unsigned char value = 7;
    // Clipped to columns 2 and 3 of rows 1 and 2. The next two calls start just past the right
    // edge and have no height, so they add nothing.
    image.fillRect(2, 1, 10, 10, &value);
    image.fillRect(4, 0, 1, 1, &value);
    image.fillRect(0, 0, 1, 0, &value);
    std::vector<unsigned char> expected = {0, 0, 0, 0, 0, 0, 7, 7, 0, 0, 7, 7};
    EXPECT_EQ(std::vector<unsigned char>(image.getConstData(), image.getConstData() + 12), expected);
}

TEST(ImageTest, CopyPixelsConvertsAndClips)
{
    cImage rgb = gradient(3, 2);
    cImage rgba({3, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    // The second argument supplies the alpha, since the RGB source has none.
    rgba.copyPixels(rgb, 255);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 3; ++x)
        {
            unsigned char pixel[4];
            rgba.getPixel(x, y, pixel);
            EXPECT_EQ(
                std::vector<unsigned char>(pixel, pixel + 4),
                (std::vector<unsigned char>{static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                                            static_cast<unsigned char>(x + y), 255}));
        }

    cImage small({2, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
    // The smaller target receives the top left part of the source.
    small.copyPixels(rgb, 0);
    EXPECT_EQ(pictureAt(small, 1, 0), (std::array<unsigned char, 3>{1, 0, 1}));

    // 8-bit into 16-bit widens each component.
    cImage deep({3, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt16);
    deep.copyPixels(rgb, 255);
    uint16_t pixel[4];
    deep.getPixel(2, 1, pixel);
    // Multiplying by 257 maps 0 to 255 exactly onto 0 to 65535. Red 2 becomes 514, and the alpha
    // argument of 255 becomes 0xFFFF.
    EXPECT_EQ(pixel[0], 2 * 257);
    EXPECT_EQ(pixel[2], 3 * 257);
    EXPECT_EQ(pixel[3], 0xFFFF);
}

TEST(ImageTest, CopyPixelsAcrossRowOrdersKeepsThePicture)
{
    cImage source = gradient(4, 3, cImage::kBottomUp);
    // Width 4 gives rows as long as the source's, 12 bytes, while width 5 gives 15, so the copy is
    // tried with equal and with different row lengths.
    for (unsigned width : {4u, 5u})
    {
        cImage target({width, 3}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
        target.copyPixels(source, 0);
        for (unsigned y = 0; y < 3; ++y)
            for (unsigned x = 0; x < 4; ++x)
                EXPECT_EQ(pictureAt(target, x, y), pictureAt(source, x, y)) << width << " " << x << "," << y;
    }
}

TEST(ImageTest, CopyRegionClipsAndSwapsRedAndBlue)
{
    cImage source = gradient(4, 4);
    cImage target({3, 3}, zopImaging::kColorSpaceBGR, zopImaging::kComponentUInt8);
    // Starts at (2, 1) in the source and (1, 1) in the target. Both have two columns left, and the
    // target two rows, so 5 x 5 shrinks to 2 x 2. Target (1, 1) gets source (2, 1), which is red
    // 2, green 1, blue 3, stored as 3, 1, 2.
    target.copyRegion(source, {2, 1}, {1, 1}, {5, 5});
    unsigned char pixel[3];
    target.getPixel(1, 1, pixel);
    EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3), (std::vector<unsigned char>{3, 1, 2}));
    target.getPixel(2, 2, pixel);
    EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 3), (std::vector<unsigned char>{5, 2, 3}));
    target.getPixel(0, 0, pixel);
    EXPECT_EQ(pixel[0] | pixel[1] | pixel[2], 0);

    cImage grey({3, 3}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt8);
    // Colour to grey is a change of kind, which copyRegion does not convert: the target stays
    // untouched.
    grey.copyRegion(source, {0, 0}, {0, 0}, {3, 3});
    EXPECT_EQ(bytesOf(grey), std::vector<unsigned char>(grey.getDataSize(), 0));
}

TEST(ImageTest, ResizeWithKeepKeepsPixelPositions)
{
    cImage image = gradient(4, 3);
    // Rows grow from 12 to 18 bytes, so row 1 has to move from byte 12 to byte 18 to keep its
    // picture position. The added columns read as zero.
    image.resize({6, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8, true);
    EXPECT_EQ(image.getRowBytes(), 18u);
    for (unsigned y = 0; y < 2; ++y)
    {
        for (unsigned x = 0; x < 4; ++x)
            EXPECT_EQ(pictureAt(image, x, y), pictureAt(gradient(4, 3), x, y)) << x << "," << y;
        EXPECT_EQ(pictureAt(image, 5, y), (std::array<unsigned char, 3>{}));
    }
    // Shrinking moves data the other way: pixel (1, 1) goes from byte 18 + 3 = 21 to byte 6 + 3 =
    // 9.
    image.resize({2, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8, true);
    EXPECT_EQ(pictureAt(image, 1, 1), (std::array<unsigned char, 3>{1, 1, 2}));

    // A new format starts from zeros.
    image.resize({2, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, true);
    EXPECT_EQ(bytesOf(image), std::vector<unsigned char>(image.getDataSize(), 0));
}

TEST(ImageTest, FlipAndRemoveAlpha)
{
    cImage image = gradient(3, 3);
    std::vector<unsigned char> before = bytesOf(image);
    // The stored rows and the row order change together, so the picture stays the same: picture
    // row 0 is now stored row 2. A second flip must restore the exact bytes.
    image.flipVertical();
    EXPECT_TRUE(image.isBottomUp());
    EXPECT_EQ(pictureAt(image, 2, 0), (std::array<unsigned char, 3>{2, 0, 2}));
    image.flipVertical();
    EXPECT_EQ(image.getRowOrder(), cImage::kTopDown);
    EXPECT_EQ(bytesOf(image), before);

    // Six pixels take 12 bytes; the four zeros bring the array up to the padded size of 16.
    std::vector<unsigned char> ga = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60, 0, 0, 0, 0};
    cImage grey({3, 2}, zopImaging::kColorSpaceGA, zopImaging::kComponentUInt8, ga.data());
    grey.removeAlpha();
    EXPECT_EQ(grey.getColorSpace(), zopImaging::kColorSpaceG);
    // Removing alpha repacks the rows from 6 to 3 bytes, and the total shrinks to 6, padded to 8.
    EXPECT_EQ(grey.getRowBytes(), 3u);
    EXPECT_EQ(grey.getDataSize(), 8u);
    EXPECT_EQ(std::vector<unsigned char>(grey.getConstData(), grey.getConstData() + 6),
              (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

TEST(ImageTest, AssignmentCopiesAndReportsTheWholeImage)
{
    cImage source = gradient(3, 2);
    source.setFlagB(true);
    cImage target;
    std::vector<sChange> changes;
    target.mChangedEvent.connect(&changes,
                                 [&](cImage* image, unsigned first, unsigned end) {
                                     changes.push_back({image, first, end});
                                 });
    // The target's listener survives the assignment and hears about both rows of the new content.
    target = source;
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    EXPECT_TRUE(target.getFlagB());
    EXPECT_EQ(changes, (std::vector<sChange>{{&target, 0, 2}}));
    EXPECT_TRUE(target.releaseData());
    // The second call finds nothing left to release. The reported size still follows from the
    // dimensions: 3 * 2 * 3 = 18, padded to 24.
    EXPECT_FALSE(target.releaseData());
    EXPECT_EQ(target.getDataSize(), 24u);
}

TEST(ImageTest, OversizedImagesAreRefused)
{
    EXPECT_EQ(messageOf(
                  [] {
                      // One row needs 0x40000000 * 4 bytes, exactly 2 to the power of 32, which
                      // would wrap to 0 in 32-bit arithmetic and look tiny.
                      cImage({0x40000000u, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
                  }),
              "Image dimensions too large");
}
