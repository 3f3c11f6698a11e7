/*
 * Keeps raster pixels in one owned byte buffer and reads, writes, converts and reshapes them.
 * mBuffer owns the memory and mData points into it, so both change together with mRowBytes and
 * mDataSize. setPixel and setPixels only record what they touched, and setModified later reports
 * the rows to listeners. copyPixels, assign, resize, flipVertical and removeAlpha report the whole
 * image themselves, while setData, fill, fillRect and copyRegion leave reporting to the caller.
 */
#include "imaging/cImage.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace zopImaging
{

namespace
{

// Component k of a pixel as a 16-bit value (8-bit components widened by 257).
uint16_t readComponent(unsigned char const* pixel, unsigned k, unsigned componentBytes, unsigned targetBytes)
{
    // The result is in the target's range: 0 to 255 for one byte, 0 to 65535 for two. Widening
    // maps 255 to 65535 and 0x80 to 0x8080; narrowing keeps the high byte, so 0x8080 returns to
    // 0x80 and a round trip from 8 bits is exact.
    if (componentBytes == 1)
        return targetBytes == 1 ? pixel[k] : static_cast<uint16_t>(pixel[k] * 257u);
    uint16_t value;
    // Copied bytewise because a pixel address need not be aligned for a 16-bit read.
    std::memcpy(&value, pixel + 2 * k, 2);
    return targetBytes == 2 ? value : static_cast<uint16_t>(value >> 8);
}

void writeComponent(unsigned char* pixel, unsigned k, unsigned componentBytes, uint16_t value)
{
    // The value must already be in the target's range, as readComponent delivers it; the cast
    // keeps only the low byte.
    if (componentBytes == 1)
        pixel[k] = static_cast<unsigned char>(value);
    else
        std::memcpy(pixel + 2 * k, &value, 2);
}

void swapComponents(unsigned char* pixel, unsigned a, unsigned b, unsigned componentBytes)
{
    for (unsigned i = 0; i < componentBytes; ++i)
        std::swap(pixel[a * componentBytes + i], pixel[b * componentBytes + i]);
}

} // namespace

cImage::cImage(int32_t rowOrder, Size size, ColorSpace space, ComponentType type)
    : c2DImage(size, {}, {1.0f, 1.0f}), mRowOrder(rowOrder)
{
    // Colour space and component type must be set before allocate, which derives the layout from
    // the bytes per pixel.
    setColorSpace(space);
    setComponentType(type);
    allocate();
}

cImage::cImage(int32_t rowOrder, Size size, ColorSpace space, ComponentType type, sUninitialized)
    : c2DImage(size, {}, {1.0f, 1.0f}), mRowOrder(rowOrder)
{
    setColorSpace(space);
    setComponentType(type);
    allocate(false);
}

cImage::cImage(Size size, ColorSpace space, ComponentType type, void const* pixels)
    : cImage(kTopDown, size, space, type)
{
    // Reads the full data size, spare end bytes included, so the caller's block must be that long
    // and not just cover the rows.
    if (pixels && mDataSize)
        std::memcpy(mData, pixels, mDataSize);
}

cImage::cImage(cImage const& other)
    : c2DImage(other), mRowBytes(other.mRowBytes), mDataSize(other.mDataSize), mFlagA(other.mFlagA),
      mHasTransparency(other.mHasTransparency), mFlagB(other.mFlagB), mRowOrder(other.mRowOrder)
{
    // A source whose buffer was released gives a copy with its size and format but no buffer.
    if (other.mData)
    {
        mBuffer = std::make_unique<unsigned char[]>(mDataSize);
        mData = mBuffer.get();
        std::memcpy(mData, other.mData, mDataSize);
    }
}

cImage& cImage::assign(cImage const& other)
{
    if (&other == this)
        return *this;
    static_cast<c2DImage&>(*this) = other;
    // Compares the old data size, so it must run before the fields are copied. A buffer of the
    // right size is reused.
    if (mDataSize != other.mDataSize || !mData)
    {
        mBuffer = std::make_unique<unsigned char[]>(other.mDataSize);
        mData = mBuffer.get();
    }
    mRowBytes = other.mRowBytes;
    mDataSize = other.mDataSize;
    mFlagA = other.mFlagA;
    mHasTransparency = other.mHasTransparency;
    mFlagB = other.mFlagB;
    mRowOrder = other.mRowOrder;
    if (other.mData)
        std::memcpy(mData, other.mData, mDataSize);
    // Listeners of this image stay connected through an assignment and learn here that every row
    // changed.
    setModified(true);
    return *this;
}

cImage::sLayout cImage::layoutFor(Size size, unsigned bytesPerPixel)
{
    // Worked in 64 bits so that the limit check sees the true size. A 3 x 2 picture with 3-byte
    // pixels has 9-byte rows and (9 + 3 rounded down to 12) * 2 = 24 data bytes. The second row
    // still starts at byte 9: rows are not padded, and the 6 spare bytes lie at the end.
    uint64_t rowBytes = uint64_t{bytesPerPixel} * size.x;
    uint64_t dataSize = ((rowBytes + 3) & ~uint64_t{3}) * size.y;
    // Sizes are 32-bit: a larger picture would wrap and leave the buffer short.
    if (dataSize > std::numeric_limits<uint32_t>::max())
        throw zopCore::cExceptionBase("Image dimensions too large");
    return {static_cast<uint32_t>(rowBytes), static_cast<uint32_t>(dataSize)};
}

void cImage::allocate(bool zeroed)
{
    sLayout layout = layoutFor(getSize(), getBytesPerPixel());
    if (zeroed)
        mBuffer = std::make_unique<unsigned char[]>(layout.mDataSize);
    else
    {
        // Only the rows are the caller's to write; the spare bytes after them stay zero.
        mBuffer = std::make_unique_for_overwrite<unsigned char[]>(layout.mDataSize);
        size_t const rows = size_t{layout.mRowBytes} * getHeight();
        std::memset(mBuffer.get() + rows, 0, layout.mDataSize - rows);
    }
    mData = mBuffer.get();
    mRowBytes = layout.mRowBytes;
    mDataSize = layout.mDataSize;
    mFlagA = false;
    mHasTransparency = false;
}

void cImage::setStorage(uint32_t rowBytes, uint32_t dataSize, bool keep)
{
    // The old bytes are kept as one block, not row by row as in resize, and any growth is zero.
    // The old buffer is given up only after the copy. Size and pixel format are not touched, so
    // the subclass must keep them in step.
    auto buffer = std::make_unique<unsigned char[]>(dataSize);
    if (keep && mData)
        std::memcpy(buffer.get(), mData, std::min(mDataSize, dataSize));
    mBuffer = std::move(buffer);
    mData = mBuffer.get();
    mRowBytes = rowBytes;
    mDataSize = dataSize;
}

bool cImage::getPixel(unsigned x, unsigned y, void* out) const
{
    unsigned bytes = getBytesPerPixel();
    if (x < getWidth() && y < getHeight() && mData)
    {
        std::memcpy(out, pixelAddress(x, y), bytes);
        return true;
    }
    // Outside the image, or without a buffer, the caller gets a zero pixel, so out needs room for
    // one pixel in either case.
    std::memset(out, 0, bytes);
    return false;
}

void cImage::getPixels(unsigned x, unsigned y, unsigned width, unsigned height, void* out) const
{
    // Added in 64 bits: x = 0xFFFFFFFF with width 2 would wrap to 1 in 32 bits and seem to fit.
    // Regions not wholly inside go to the base class.
    bool inside = mData && uint64_t{x} + width <= getWidth() && uint64_t{y} + height <= getHeight();
    if (!inside)
    {
        c2DImage::getPixels(x, y, width, height, out);
        return;
    }
    // The output rows are packed with the width of the region, not of the image.
    size_t span = size_t{width} * getBytesPerPixel();
    auto* target = static_cast<unsigned char*>(out);
    for (unsigned i = 0; i < height; ++i)
        std::memcpy(target + i * span, pixelAddress(x, y + i), span);
}

bool cImage::isTranslucent(unsigned char const* pixel) const
{
    // Only four-component pixels have an alpha that counts here. Reading it as 16 bits lets one
    // comparison serve both depths: 255 becomes 0xFFFF and is opaque, 254 becomes 65278 and is
    // translucent.
    if (getChannelCount() != 4)
        return false;
    return readComponent(pixel, 3, getComponentBytes(), 2) != 0xFFFF;
}

void cImage::markModified(unsigned x, unsigned y, unsigned width, unsigned height)
{
    // The empty state, kNoRow as minimum and 0 as maximum, needs no special case. Ends are
    // exclusive and one range covers all marks: rows 2 and 9 give [2, 10), untouched rows
    // included. Callers pass regions already checked against the image, so the sums cannot wrap.
    mModifiedRect.mMinX = std::min(mModifiedRect.mMinX, x);
    mModifiedRect.mMinY = std::min(mModifiedRect.mMinY, y);
    mModifiedRect.mMaxX = std::max(mModifiedRect.mMaxX, x + width);
    mModifiedRect.mMaxY = std::max(mModifiedRect.mMaxY, y + height);
    mModifiedRows.mFirst = std::min(mModifiedRows.mFirst, y);
    mModifiedRows.mEnd = std::max(mModifiedRows.mEnd, y + height);
}

void cImage::setPixel(unsigned x, unsigned y, void const* in)
{
    if (x >= getWidth() || y >= getHeight() || !mData)
        return;
    auto const* pixel = static_cast<unsigned char const*>(in);
    std::memcpy(pixelAddress(x, y), pixel, getBytesPerPixel());
    // The flag is only ever raised here. Overwriting the last translucent pixel leaves it set
    // until updateTransparency scans again.
    if (!mHasTransparency && isTranslucent(pixel))
        mHasTransparency = true;
    markModified(x, y, 1, 1);
}

void cImage::setPixels(unsigned x, unsigned y, unsigned width, unsigned height, void const* in)
{
    // An empty region returns before the bounds check, so it never throws, wherever it lies.
    if (width == 0 || height == 0)
        return;
    if (uint64_t{x} + width > getWidth() || uint64_t{y} + height > getHeight())
        throw zopCore::cExceptionBase("Region exceeds boundaries of image.");
    // Marking comes before the null check, so a caller that wrote the pixels through getData can
    // report just that region.
    markModified(x, y, width, height);
    if (!in || !mData)
        return;
    size_t span = size_t{width} * getBytesPerPixel();
    auto const* source = static_cast<unsigned char const*>(in);
    for (unsigned i = 0; i < height; ++i)
        std::memcpy(pixelAddress(x, y + i), source + i * span, span);
}

void cImage::setModified(bool whole)
{
    if (whole)
        mModifiedRows = {0, getHeight()};
    if (mChangedEvent.isEmpty())
        return;
    // The range is taken and emptied before the event fires, so that pixels a listener writes are
    // recorded as a new range. When nothing was marked and whole is false, listeners receive the
    // empty range kNoRow, 0.
    sRowRange rows = mModifiedRows;
    mModifiedRows = {};
    mChangedEvent.fire(this, rows.mFirst, rows.mEnd);
}

cImage::sRectangle cImage::getModifiedRect(bool reset)
{
    // The rectangle is independent of the row range: setModified neither widens nor clears it, and
    // it grows until a caller resets it here.
    sRectangle rect = mModifiedRect;
    if (reset)
        mModifiedRect = {};
    return rect;
}

unsigned char* cImage::getWritableData()
{
    mModifiedRows = {};
    return mData;
}

void cImage::copyPixels(cImage const& source, unsigned char alphaFill)
{
    if (&source == this || !mData || !source.mData)
        return;
    // Colour space is not compared: components are copied in their stored order.
    bool sameFormat = getSize() == source.getSize() && getComponentType() == source.getComponentType() &&
                      getBytesPerPixel() == source.getBytesPerPixel();
    if (!sameFormat)
        convertPixels(source, alphaFill);
    else if (mRowOrder == source.mRowOrder)
        std::memcpy(mData, source.mData, mDataSize);
    else
        for (unsigned i = 0, h = getHeight(); i < h; ++i)
            std::memcpy(mData + rowOffset(h - 1 - i), source.mData + source.rowOffset(i), mRowBytes);
    setModified(true);
}

void cImage::convertPixels(cImage const& source, unsigned char alphaFill)
{
    // Only the overlap is written; target pixels beyond it keep their content.
    unsigned rows = std::min(getHeight(), source.getHeight());
    unsigned columns = std::min(getWidth(), source.getWidth());
    bool reversed = mRowOrder != source.mRowOrder;
    bool sameComponents = getComponentType() == source.getComponentType();
    unsigned sourceBytes = source.getComponentBytes();
    unsigned targetBytes = getComponentBytes();
    // Copied components: the first channels shared by both, at most three; a
    // fourth target channel takes the source's fourth or the fill value.
    unsigned copied = std::min({getChannelCount(), source.getChannelCount(), 3u});
    // From RGB to RGBA three components are copied and the fourth is filled; an alpha fill of 255
    // becomes 65535 for 16-bit components. From RGBA to RGB the source's alpha is left out.
    bool fillAlpha = getChannelCount() == 4 && copied >= 3;
    uint16_t fill = targetBytes == 1 ? alphaFill : static_cast<uint16_t>(alphaFill * 257u);
    for (unsigned i = 0; i < rows; ++i)
    {
        // With opposite row orders source row 0 goes to the target's last row, counted from the
        // target's own height: in a target of 4 rows, source rows 0 and 1 land in rows 3 and 2.
        unsigned char* target = mData + rowOffset(reversed ? getHeight() - 1 - i : i);
        unsigned char const* from = source.mData + source.rowOffset(i);
        // Equal pixel layouts differ only in size here, so whole row parts can be copied.
        if (sameComponents && getBytesPerPixel() == source.getBytesPerPixel())
        {
            std::memcpy(target, from, std::min(mRowBytes, source.mRowBytes));
            continue;
        }
        for (unsigned j = 0; j < columns; ++j)
        {
            unsigned char* pixel = target + j * getBytesPerPixel();
            unsigned char const* input = from + j * source.getBytesPerPixel();
            for (unsigned k = 0; k < copied; ++k)
                writeComponent(pixel, k, targetBytes, readComponent(input, k, sourceBytes, targetBytes));
            if (fillAlpha)
                writeComponent(
                    pixel, 3, targetBytes,
                    source.getChannelCount() == 4 ? readComponent(input, 3, sourceBytes, targetBytes) : fill);
        }
    }
}

void cImage::copyRegion(cImage const& source, Size srcPos, Size dstPos, Size size)
{
    if (dstPos.x >= getWidth() || dstPos.y >= getHeight() || srcPos.x >= source.getWidth() ||
        srcPos.y >= source.getHeight() || size.x == 0 || size.y == 0 ||
        getComponentType() != source.getComponentType() || getBytesPerPixel() != source.getBytesPerPixel() ||
        !mData || !source.mData)
        return;
    // The start positions were checked above, so the subtractions cannot wrap. With a target width
    // of 100, a start at 90 and 20 columns asked for, 10 are copied.
    unsigned columns = std::min({getWidth() - dstPos.x, source.getWidth() - srcPos.x, size.x});
    unsigned rows = std::min({getHeight() - dstPos.y, source.getHeight() - srcPos.y, size.y});
    unsigned bytes = getBytesPerPixel();
    // Component type and bytes per pixel are equal by now, so a differing colour space is taken as
    // red and blue exchanged.
    bool swapRedBlue = getColorSpace() != source.getColorSpace();
    for (unsigned i = 0; i < rows; ++i)
    {
        unsigned char* target = pixelAddress(dstPos.x, dstPos.y + i);
        // memmove, because both images may be the same one and the columns may overlap within a
        // row. The swap then works on the target, leaving the source's order alone.
        std::memmove(target, source.pixelAddress(srcPos.x, srcPos.y + i), size_t{columns} * bytes);
        if (swapRedBlue)
            for (unsigned j = 0; j < columns; ++j)
                swapComponents(target + j * bytes, 0, 2, getComponentBytes());
    }
}

void cImage::setData(void const* source)
{
    // Copies the rows without the spare end bytes, 18 instead of 24 in the example at layoutFor,
    // so the source may be shorter than the data size.
    if (mData)
        std::memcpy(mData, source, rowOffset(getHeight()));
}

void cImage::copyDataTo(void* target) const
{
    if (mData)
        std::memcpy(target, mData, rowOffset(getHeight()));
}

void cImage::fill(void const* pixel)
{
    // The first row is written without a loop over rows, so an image of height 0 must leave here.
    // The other rows are then copied from it.
    if (!mData || getHeight() == 0)
        return;
    unsigned bytes = getBytesPerPixel();
    for (unsigned x = 0; x < getWidth(); ++x)
        std::memcpy(mData + x * bytes, pixel, bytes);
    for (unsigned y = 1; y < getHeight(); ++y)
        std::memcpy(mData + rowOffset(y), mData, mRowBytes);
}

void cImage::fillRect(unsigned x, unsigned y, unsigned width, unsigned height, void const* pixel)
{
    if (x >= getWidth() || y >= getHeight() || height == 0 || !mData)
        return;
    unsigned columns = std::min(width, getWidth() - x);
    // The end is formed in 64 bits, so a huge height is clipped at the last row instead of
    // wrapping.
    unsigned endRow = static_cast<unsigned>(std::min<uint64_t>(uint64_t{y} + height, getHeight()));
    unsigned bytes = getBytesPerPixel();
    for (unsigned row = y; row < endRow; ++row)
    {
        unsigned char* target = pixelAddress(x, row);
        for (unsigned j = 0; j < columns; ++j)
            std::memcpy(target + j * bytes, pixel, bytes);
    }
}

void cImage::resize(Size size, ColorSpace space, ComponentType type, bool keep)
{
    // When nothing changes, the pixels stay even with keep false and no event is fired; callers
    // that want an empty image must clear it themselves.
    bool formatChanges = space != getColorSpace() || type != getComponentType();
    if (!formatChanges && size == getSize())
        return;
    // The new buffer is made before anything changes, so a failure leaves the
    // image as it was.
    sLayout layout = layoutFor(size, cImagePixelDef(space, type).getBytesPerPixel());
    auto buffer = std::make_unique<unsigned char[]>(layout.mDataSize);
    bool kept = keep && !formatChanges && mData;
    if (kept)
    {
        // Row by row, so that pixels keep their positions when the width changes.
        size_t span = std::min(mRowBytes, layout.mRowBytes);
        // rowOffset still uses the old row bytes, so this runs before they are replaced. Widening
        // 3-byte pixels from 4 to 6 columns moves row 1 from byte 12 to byte 18.
        for (unsigned y = 0, rows = std::min(getHeight(), size.y); y < rows; ++y)
            std::memcpy(buffer.get() + size_t{y} * layout.mRowBytes, mData + rowOffset(y), span);
    }
    setColorSpace(space);
    setComponentType(type);
    setSize(size);
    mBuffer = std::move(buffer);
    mData = mBuffer.get();
    mRowBytes = layout.mRowBytes;
    mDataSize = layout.mDataSize;
    // The flags described the discarded pixels; with kept pixels they stay as they were.
    if (!kept)
    {
        mFlagA = false;
        mHasTransparency = false;
    }
    setModified(true);
}

bool cImage::releaseData()
{
    // Returns whether there was a buffer to free. Size, format and data size stay, and getPixel
    // then yields zero pixels.
    if (!mBuffer)
        return false;
    mBuffer.reset();
    mData = nullptr;
    return true;
}

void cImage::updateTransparency()
{
    // Rebuilt from the pixels and cleared first, so the flag can also fall. The scan ends at the
    // first translucent pixel.
    mHasTransparency = false;
    if (getChannelCount() != 4 || !mData)
        return;
    unsigned bytes = getBytesPerPixel();
    for (unsigned y = 0; y < getHeight(); ++y)
    {
        unsigned char const* row = mData + rowOffset(y);
        for (unsigned x = 0; x < getWidth(); ++x)
            if (isTranslucent(row + x * bytes))
            {
                mHasTransparency = true;
                return;
            }
    }
}

void cImage::flipVertical()
{
    if (!mData || getWidth() == 0 || getHeight() == 0)
        return;
    std::vector<unsigned char> row(mRowBytes);
    // Swaps row i with row h - 1 - i for half the height; with 5 rows, 0 and 4 then 1 and 3 change
    // places and row 2 stays.
    for (unsigned i = 0, h = getHeight(); i < h / 2; ++i)
    {
        unsigned char* top = mData + rowOffset(i);
        unsigned char* bottom = mData + rowOffset(h - 1 - i);
        std::memcpy(row.data(), top, mRowBytes);
        std::memcpy(top, bottom, mRowBytes);
        std::memcpy(bottom, row.data(), mRowBytes);
    }
    // Rows and row order change together, so the picture itself looks the same and only its layout
    // in memory differs.
    mRowOrder = mRowOrder == kTopDown ? kBottomUp : kTopDown;
    setModified(true);
}

void cImage::removeAlpha()
{
    if (!mData || getWidth() == 0 || getHeight() == 0 || getAlphaIndex(getColorSpace()) < 0)
        return;
    // The alpha channel is the last one in every space that has it.
    ColorSpace space = withoutAlpha(getColorSpace());
    unsigned bytes = cImagePixelDef(space, getComponentType()).getBytesPerPixel();
    sLayout layout = layoutFor(getSize(), bytes);
    auto buffer = std::make_unique<unsigned char[]>(layout.mDataSize);
    unsigned oldBytes = getBytesPerPixel();
    // With alpha last, the first bytes of each old pixel are exactly the components to keep. For
    // 8-bit RGBA, pixel 2 of a row moves from byte 8 to byte 6.
    for (unsigned y = 0; y < getHeight(); ++y)
        for (unsigned x = 0; x < getWidth(); ++x)
            std::memcpy(buffer.get() + size_t{y} * layout.mRowBytes + size_t{x} * bytes,
                        mData + rowOffset(y) + size_t{x} * oldBytes, bytes);
    // The format changes only after the new buffer is filled, so a failed allocation leaves the
    // image as it was.
    setColorSpace(space);
    mBuffer = std::move(buffer);
    mData = mBuffer.get();
    mRowBytes = layout.mRowBytes;
    mDataSize = layout.mDataSize;
    mFlagA = false;
    mHasTransparency = false;
    setModified(true);
}

} // namespace zopImaging
