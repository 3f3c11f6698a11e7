/*
 * Draws window views, fills regions, masks, shifts and copies images by writing into their pixel
 * buffers. Small helpers give row addresses, build whole pixels in an image's format and translate
 * picture rows into memory rows for images stored bottom-up. Image operations that write through
 * raw addresses finish with a setPixels call that has a null source and marks the touched area, so
 * it must follow the writes. The two region fills know no image: they see pixels only through an
 * interface or callbacks and keep a list of pending points in place of recursion.
 */
#include "imaging/cImageOps.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace zopImaging
{

namespace
{

// The bytes of one pixel of the image holding grey in every colour channel and
// the alpha in the alpha channel, 8-bit values widened for 16-bit components.
std::vector<unsigned char> greyPixel(cImage const& image, uint8_t grey, uint8_t alpha)
{
    unsigned const componentBytes = image.getComponentBytes();
    int const alphaIndex = getAlphaIndex(image.getColorSpace());
    std::vector<unsigned char> pixel(image.getBytesPerPixel());
    for (unsigned k = 0; k < image.getChannelCount(); ++k)
    {
        // The index is compared as a signed number, so a negative one would match no channel and
        // leave the whole pixel grey.
        uint8_t const value = static_cast<int>(k) == alphaIndex ? alpha : grey;
        if (componentBytes == 1)
            pixel[k] = value;
        else
        {
            // Multiplying by 257 repeats the byte in both halves and so spans the full 16-bit
            // range: 0 stays 0, 128 becomes 32896 and 255 becomes 65535.
            uint16_t const wide = static_cast<uint16_t>(value * 257u);
            std::memcpy(&pixel[2 * k], &wide, 2);
        }
    }
    return pixel;
}

// Gives 0 to 255 for an 8-bit sample and a signed value for a 16-bit one. The two bytes are copied
// out because a row address need not be aligned for int16_t.
int16_t readSample(unsigned char const* row, unsigned x, unsigned componentBytes)
{
    if (componentBytes == 1)
        return row[x];
    int16_t value;
    std::memcpy(&value, row + 2 * size_t{x}, 2);
    return value;
}

// The memory row of picture row y (top first).
unsigned memoryRow(cImage const& image, unsigned y)
{
    // The mapping is its own inverse: with 10 rows stored bottom-up, picture row 0 is memory row 9
    // and picture row 9 is memory row 0. y must be below the height, or the subtraction wraps.
    return image.isBottomUp() ? image.getHeight() - 1 - y : y;
}

unsigned char* rowAddress(cImage& image, unsigned row)
{
    // The row is widened first so that the product is not computed in 32 bits.
    return image.getData() + size_t{row} * image.getRowBytes();
}

unsigned char const* rowAddress(cImage const& image, unsigned row)
{
    return image.getConstData() + size_t{row} * image.getRowBytes();
}

void markWholeImage(cImage& image)
{
    if (image.getWidth() && image.getHeight())
        image.setPixels(0, 0, image.getWidth(), image.getHeight(), nullptr);
}

// Guards the unsigned subtraction of valueSize from the pixel size in fillOutside and
// trailingValuePixel, which would wrap for a larger value.
void requireValueFits(cImage const& image, unsigned valueSize)
{
    if (valueSize > image.getBytesPerPixel())
        throw zopCore::cExceptionBase("Mask value size must not exceed image pixel size.");
}

// A whole pixel holding the value in its last bytes and zeros before it.
std::vector<unsigned char> trailingValuePixel(cImage const& image, void const* value, unsigned valueSize)
{
    std::vector<unsigned char> pixel(image.getBytesPerPixel(), 0);
    std::memcpy(pixel.data() + pixel.size() - valueSize, value, valueSize);
    return pixel;
}

} // namespace

// Prepares one finished pixel for each possible outcome in the target's format, so the loop only
// classifies a sample and copies bytes, whatever the target's channels and component size.
void cImageOps::applyWindow(cImage const& source, cImage& target, int16_t centre, int16_t width,
                            int16_t invalid)
{
    target.resize(source.getSize(), target.getColorSpace(), target.getComponentType(), false);
    if (source.getChannelCount() != 1)
    {
        target.copyPixels(source, 255);
        return;
    }
    unsigned const w = source.getWidth(), h = source.getHeight();
    if (!w || !h || !source.getConstData() || !target.getData())
        return;
    // The window is open at low and closed at high. Centre 40 and width 400 give low -160 and high
    // 240; a sample of 40 then maps to 200 * 255 / 400 = 127, and 240 maps to 255.
    int16_t const low = static_cast<int16_t>(centre - width / 2);
    int16_t const high = static_cast<int16_t>(low + width);
    auto const transparent = greyPixel(target, 0, 0);
    auto const black = greyPixel(target, 0, 255);
    auto const white = greyPixel(target, 255, 255);
    std::vector<unsigned char> greys;
    for (unsigned g = 0; g < 256; ++g)
    {
        auto const grey = greyPixel(target, static_cast<uint8_t>(g), 255);
        // The grey pixels lie one after another, so grey level g starts at byte g times the pixel
        // size.
        greys.insert(greys.end(), grey.begin(), grey.end());
    }
    unsigned const bytes = target.getBytesPerPixel();
    unsigned const componentBytes = source.getComponentBytes();
    bool const reversed = source.getRowOrder() != target.getRowOrder();
    std::vector<unsigned char> row(size_t{w} * bytes);
    for (unsigned i = 0; i < h; ++i)
    {
        // i counts memory rows of the target; with differing row orders the source is read from
        // its other end so the picture stays upright.
        unsigned char const* from = rowAddress(source, reversed ? h - 1 - i : i);
        for (unsigned x = 0; x < w; ++x)
        {
            int16_t const v = readSample(from, x, componentBytes);
            unsigned char* pixel = row.data() + size_t{x} * bytes;
            // The invalid value is tested first, so it turns transparent even when it lies inside
            // the window. Only samples above low and up to high reach the division; a width of 0
            // leaves none, so there is no division by zero.
            if (v == invalid)
                std::memcpy(pixel, transparent.data(), bytes);
            else if (v <= low)
                std::memcpy(pixel, black.data(), bytes);
            else if (v > high)
                std::memcpy(pixel, white.data(), bytes);
            else
                std::memcpy(pixel, &greys[size_t{static_cast<uint8_t>((v - low) * 255 / width)} * bytes],
                            bytes);
        }
        target.setPixels(0, i, w, 1, row.data());
    }
}

// Fills a run of pixels in one direction and pushes a start point wherever a free stretch begins
// in the row above or below. It ends because each step sets a clear pixel and pixels outside the
// image read as set.
void cImageOps::fillContour(cBinaryImage& image, zopMath::Vector2<unsigned int> seed)
{
    struct sSearch
    {
        uint32_t x;
        uint32_t y;
        // The step along the row, 1 or -1. Adding -1 to the unsigned x relies on wrapping.
        int32_t direction;
    };
    if (image.isSet(seed.x, seed.y))
        return;
    // Two runs cover the seed's row: one from the seed to the right, one from its left neighbour
    // to the left. For a seed in column 0 the second starts at 0xFFFFFFFF, which reads as set and
    // is dropped.
    std::vector<sSearch> stack{{seed.x, seed.y, 1}, {seed.x - 1, seed.y, -1}};
    while (!stack.empty())
    {
        auto [x, y, d] = stack.back();
        stack.pop_back();
        // A point can be pushed more than once, or be reached by another run while it waits on the
        // stack.
        if (image.isSet(x, y))
            continue;
        // The state of the neighbour rows one step behind the start tells whether their free
        // stretches reach back beyond this run.
        bool prevUp = image.isSet(x - d, y + 1);
        bool prevDown = image.isSet(x - d, y - 1);
        bool first = true;
        do
        {
            image.set(x, y);
            bool const up = image.isSet(x, y + 1);
            bool const down = image.isSet(x, y - 1);
            // After the first pixel, a push needs a set pixel just behind it in that row, so a
            // stretch free over columns 3 to 5 is pushed once, at 3, by a run going right. At the
            // first pixel a free neighbour is always pushed, and if the one behind is free too, a
            // second run goes the opposite way.
            if (!up && (first || prevUp))
            {
                stack.push_back({x, y + 1, d});
                if (!prevUp)
                    stack.push_back({x - d, y + 1, -d});
            }
            if (!down && (first || prevDown))
            {
                stack.push_back({x, y - 1, d});
                if (!prevDown)
                    stack.push_back({x - d, y - 1, -d});
            }
            x += d;
            prevUp = up;
            prevDown = down;
            first = false;
        } while (!image.isSet(x, y));
    }
}

// Fills breadth-first, one row run at a time. fill must make isFilled return true for the same
// point, since that is the only record of progress. Both callbacks receive only coordinates inside
// size.
void cImageOps::floodFill(Size size, IsFilledFunction isFilled, FillFunction fill, void* context,
                          zopMath::Vector2<unsigned int> seed, bool allowDiagonalBridge)
{
    if (allowDiagonalBridge)
        throw zopCore::cExceptionBase("allowDiagonalBridge not tested.");
    // The bounds are tested before the callback so that it is not asked about a seed outside the
    // area.
    if (seed.x >= size.x || seed.y >= size.y || isFilled(context, seed.x, seed.y))
        return;
    // Each queued point is the right end of a free stretch of a row; it is
    // walked back to the stretch's start and the run filled rightwards.
    std::deque<zopMath::Vector2<unsigned int>> queue{seed};
    auto queueNeighbour = [&](uint32_t x, uint32_t neighbourY, bool runEnds)
    {
        if (isFilled(context, x, neighbourY))
            return;
        // Queues a neighbouring stretch once, at its last column under the run. For a run over
        // columns 2 to 6 and a neighbour row free at 3 to 4 and 6 to 9, it queues 4 and 6. runEnds
        // is tested first because x + 1 may lie outside the row when the run ends.
        if (runEnds || isFilled(context, x + 1, neighbourY))
            queue.push_back({x, neighbourY});
    };
    while (!queue.empty())
    {
        auto [x, y] = queue.front();
        queue.pop_front();
        while (x > 0 && !isFilled(context, x - 1, y))
            --x;
        // Another queued point may already have led to the filling of this stretch.
        if (isFilled(context, x, y))
            continue;
        for (bool running = true; running; ++x)
        {
            fill(context, x, y);
            // Decided before the neighbours are looked at, because they need to know whether this
            // is the run's last pixel.
            running = x + 1 < size.x && !isFilled(context, x + 1, y);
            if (y > 0)
                queueNeighbour(x, y - 1, !running);
            if (y + 1 < size.y)
                queueNeighbour(x, y + 1, !running);
        }
    }
}

// Walks both images in picture order through memoryRow, so a mask and an image of opposite row
// orders still line up.
void cImageOps::maskFill(cImage const& mask, cImage& image)
{
    if (mask.getSize() != image.getSize())
        throw zopCore::cExceptionBase("Image dimensions must match.");
    if (mask.getChannelCount() != 1 && image.getChannelCount() < 3)
        throw zopCore::cExceptionBase(
            "Mask image must have single channel and color images must have at least 3 channels.");
    if (!mask.getConstData() || !image.getData())
        return;
    // The colour components (at most three) are cleared, never bytes past the
    // pixel.
    unsigned const cleared = std::min(image.getChannelCount(), 3u) * image.getComponentBytes();
    unsigned const bytes = image.getBytesPerPixel(), maskBytes = mask.getBytesPerPixel();
    unsigned const maskComponentBytes = mask.getComponentBytes();
    // The minimums start past the last pixel and the maximums at 0, so in a non-empty image where
    // nothing was cleared the final test fails and nothing is marked. Rows are collected as memory
    // rows.
    unsigned minX = image.getWidth(), minY = image.getHeight(), maxX = 0, maxY = 0;
    for (unsigned y = 0; y < image.getHeight(); ++y)
    {
        unsigned char const* maskRow = rowAddress(mask, memoryRow(mask, y));
        unsigned const row = memoryRow(image, y);
        unsigned char* target = rowAddress(image, row);
        for (unsigned x = 0; x < image.getWidth(); ++x)
        {
            unsigned char const* sample = maskRow + size_t{x} * maskBytes;
            // Only the mask pixel's first component counts. A 16-bit one is zero only if both
            // bytes are: 0x0100 has a zero byte but still protects the pixel.
            if (sample[0] != 0 || (maskComponentBytes == 2 && sample[1] != 0))
                continue;
            // In a four-channel 16-bit image this clears 6 of the 8 bytes and leaves the last
            // channel.
            std::memset(target + size_t{x} * bytes, 0, cleared);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, row);
            maxY = std::max(maxY, row);
        }
    }
    if (minX <= maxX && minY <= maxY)
        image.setPixels(minX, minY, maxX - minX + 1, maxY - minY + 1, nullptr);
}

// A rectangle that reaches over the right or bottom edge is clipped; one that starts outside does
// nothing. The rows must follow each other without padding.
void cImageOps::fillRectRaw(unsigned char* buffer, Size size, unsigned x, unsigned y, unsigned width,
                            unsigned height, void const* value, unsigned bytesPerPixel)
{
    if (!buffer || x >= size.x || y >= size.y)
        return;
    // The width is compared with the room left instead of adding it to x, which could wrap; the
    // row end uses a 64-bit sum for the same reason.
    unsigned const columns = std::min(width, size.x - x);
    unsigned const endRow = static_cast<unsigned>(std::min<uint64_t>(uint64_t{y} + height, size.y));
    size_t const rowBytes = size_t{size.x} * bytesPerPixel;
    for (unsigned row = y; row < endRow; ++row)
    {
        unsigned char* target = buffer + row * rowBytes + size_t{x} * bytesPerPixel;
        for (unsigned j = 0; j < columns; ++j)
            std::memcpy(target + size_t{j} * bytesPerPixel, value, bytesPerPixel);
    }
}

void cImageOps::fillOutside(cImage& image, int x0, int y0, int x1, int y1, void const* value,
                            unsigned valueSize)
{
    requireValueFits(image, valueSize);
    // An inverted rectangle leaves the image untouched. This is tested before the bounds, so such
    // a rectangle does not throw even when it lies outside.
    if (x1 < x0 || y1 < y0)
        return;
    if (x0 < 0 || y0 < 0 || static_cast<unsigned>(x1) >= image.getWidth() ||
        static_cast<unsigned>(y1) >= image.getHeight())
        throw zopCore::cExceptionBase("Interior bounds must be contained by image.");
    if (!image.getData() || valueSize == 0)
        return;
    unsigned const bytes = image.getBytesPerPixel();
    // A one-byte value in a four-byte pixel goes to byte 3, and bytes 0 to 2 keep their content.
    unsigned const offset = bytes - valueSize;
    for (unsigned y = 0; y < image.getHeight(); ++y)
    {
        // y is a memory row here, so y0 and y1 count in memory order.
        unsigned char* row = rowAddress(image, y);
        bool const inside = static_cast<int>(y) >= y0 && static_cast<int>(y) <= y1;
        for (unsigned x = 0; x < image.getWidth(); ++x)
        {
            // Jumps to the last interior column, and the loop's increment then leaves the
            // rectangle: with x0 = 2 and x1 = 4, columns 0, 1 and 5 onwards are written.
            if (inside && static_cast<int>(x) == x0)
                x = static_cast<unsigned>(x1);
            else
                std::memcpy(row + size_t{x} * bytes + offset, value, valueSize);
        }
    }
    markWholeImage(image);
}

// The argument's type selects how many bytes are written. A plain int is ambiguous between the
// integer overloads, so callers must pass the exact type.
void cImageOps::fillOutside(cImage& image, int x0, int y0, int x1, int y1, uint8_t value)
{
    fillOutside(image, x0, y0, x1, y1, &value, 1);
}

void cImageOps::fillOutside(cImage& image, int x0, int y0, int x1, int y1, uint16_t value)
{
    fillOutside(image, x0, y0, x1, y1, &value, 2);
}

void cImageOps::fillOutside(cImage& image, int x0, int y0, int x1, int y1, std::array<uint8_t, 3> value)
{
    fillOutside(image, x0, y0, x1, y1, value.data(), 3);
}

void cImageOps::fillOutside(cImage& image, int x0, int y0, int x1, int y1, uint32_t value)
{
    fillOutside(image, x0, y0, x1, y1, &value, 4);
}

// Copies each row's surviving columns from a snapshot of the old pixels, then fills the strips
// that were uncovered if a value is given.
void cImageOps::shift(cImage& image, int dx, int dy, void const* value, unsigned valueSize)
{
    if (value)
        requireValueFits(image, valueSize);
    unsigned const w = image.getWidth(), h = image.getHeight();
    if (!image.getData() || !w || !h)
        return;
    std::vector<unsigned char> pixel;
    if (value)
        pixel = trailingValuePixel(image, value, valueSize);
    int64_t const width = w, height = h;
    // Returning here also keeps width + dx from going negative in the unsigned casts below. An
    // offset equal to the size goes on, and the covered test then finds nothing to copy.
    if (std::llabs(dx) > width || std::llabs(dy) > height)
    {
        if (value)
            image.fillRect(0, 0, w, h, pixel.data());
        else
            std::memset(image.getData(), 0, image.getDataSize());
        markWholeImage(image);
        return;
    }
    unsigned const bytes = image.getBytesPerPixel();
    // Without the snapshot a row could be overwritten before it is read: with dy = 1 on a top-down
    // image, row 1 takes row 0 after row 0 was already replaced.
    std::vector<unsigned char> const original(image.getConstData(),
                                              image.getConstData() + image.getDataSize());
    // Picture row y takes picture row y - dy; columns x take x - dx.
    unsigned const firstColumn = static_cast<unsigned>(std::max(dx, 0));
    // For a width of 10, dx = 3 moves columns 0 to 6 to 3 to 9, and dx = -3 moves columns 3 to 9
    // to 0 to 6.
    unsigned const endColumn = static_cast<unsigned>(std::min<int64_t>(width, width + dx));
    unsigned const sourceColumn = static_cast<unsigned>(std::max(-dx, 0));
    for (unsigned y = 0; y < h; ++y)
    {
        unsigned const row = memoryRow(image, y);
        int64_t const sourceY = int64_t{y} - dy;
        bool const covered = sourceY >= 0 && sourceY < height && firstColumn < endColumn;
        if (covered)
        {
            unsigned const sourceRow = memoryRow(image, static_cast<unsigned>(sourceY));
            std::memcpy(rowAddress(image, row) + size_t{firstColumn} * bytes,
                        original.data() + size_t{sourceRow} * image.getRowBytes() +
                            size_t{sourceColumn} * bytes,
                        size_t{endColumn - firstColumn} * bytes);
        }
        if (!value)
            continue;
        if (!covered)
            image.fillRect(0, row, w, 1, pixel.data());
        else
        {
            // At least one of the two strips has zero width, since the picture moves to one side
            // only.
            image.fillRect(0, row, firstColumn, 1, pixel.data());
            image.fillRect(endColumn, row, w - endColumn, 1, pixel.data());
        }
    }
    markWholeImage(image);
}

void cImageOps::shift(cImage& image, int dx, int dy, uint8_t value)
{
    shift(image, dx, dy, &value, 1);
}

void cImageOps::shift(cImage& image, int dx, int dy, uint16_t value)
{
    shift(image, dx, dy, &value, 2);
}

void cImageOps::shift(cImage& image, int dx, int dy, std::array<uint8_t, 3> value)
{
    shift(image, dx, dy, value.data(), 3);
}

void cImageOps::shift(cImage& image, int dx, int dy, uint32_t value)
{
    shift(image, dx, dy, &value, 4);
}

// Intersects the two placed images in picture coordinates with 64-bit sums, then turns each row
// into a memory row of either image.
void cImageOps::copyOverlap(cImage& target, cImage const& source, Origin targetPosition,
                            Origin sourcePosition, Size size)
{
    // Only component type and pixel size are compared. Images with the same channels in another
    // order pass and are copied byte for byte.
    if (target.getComponentType() != source.getComponentType() ||
        target.getBytesPerPixel() != source.getBytesPerPixel())
        throw zopCore::cExceptionBase("Image pixel layouts must match.");
    int64_t const left = std::max<int64_t>(targetPosition.x, sourcePosition.x);
    int64_t const top = std::max<int64_t>(targetPosition.y, sourcePosition.y);
    // With the target at 0 and the source at 60, both 100 wide, and size.x = 30, left is 60 and
    // right is min(100, 160, 90) = 90. The copy then starts at target column 60 and source column
    // 0.
    int64_t const right = std::min({int64_t{targetPosition.x} + target.getWidth(),
                                    int64_t{sourcePosition.x} + source.getWidth(), left + size.x});
    int64_t const bottom = std::min({int64_t{targetPosition.y} + target.getHeight(),
                                     int64_t{sourcePosition.y} + source.getHeight(), top + size.y});
    if (right <= left || bottom <= top || !target.getData() || !source.getConstData())
        return;
    unsigned const bytes = target.getBytesPerPixel();
    size_t const span = static_cast<size_t>(right - left) * bytes;
    unsigned const targetX = static_cast<unsigned>(left - targetPosition.x);
    unsigned const sourceX = static_cast<unsigned>(left - sourcePosition.x);
    unsigned minRow = target.getHeight(), maxRow = 0;
    for (int64_t y = top; y < bottom; ++y)
    {
        unsigned const targetRow = memoryRow(target, static_cast<unsigned>(y - targetPosition.y));
        unsigned const sourceRow = memoryRow(source, static_cast<unsigned>(y - sourcePosition.y));
        // memmove permits the two rows to overlap, as they may when both images are the same.
        std::memmove(rowAddress(target, targetRow) + size_t{targetX} * bytes,
                     rowAddress(source, sourceRow) + size_t{sourceX} * bytes, span);
        minRow = std::min(minRow, targetRow);
        maxRow = std::max(maxRow, targetRow);
    }
    // Consecutive picture rows are consecutive memory rows in either order, so the range from
    // minRow to maxRow holds exactly the rows written.
    target.setPixels(targetX, minRow, static_cast<unsigned>(right - left), maxRow - minRow + 1, nullptr);
}

} // namespace zopImaging
