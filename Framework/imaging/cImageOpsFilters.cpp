/*
 * Smooths, blends, converts and resamples 8-bit samples. The median filters share one
 * sliding-histogram routine that takes the choice of median as a parameter, so hue can use a
 * circular median where other channels use the plain one. Hue filtering converts the image to a
 * temporary HSV buffer, filters its hue bytes as a strided plane and converts back. Blurring and
 * slice blending share one integer Gaussian kernel and divide by the weights used. Operations that
 * take a whole image check its format before touching samples and mark the changed rows at the
 * end.
 */
#include "imaging/cImageOps.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace zopImaging
{

namespace
{

using Size = cImageOps::Size;
using Strides = cImageOps::Strides;

void require8Bit(cImage const& image, unsigned minimumChannels)
{
    if (image.getComponentType() != kComponentUInt8 || image.getChannelCount() < minimumChannels)
        throw zopCore::cExceptionBase(
            zopCore::cString::format("Operation needs 8-bit components and at least %d channel(s).",
                                     static_cast<int>(minimumChannels)));
}

void markWholeImage(cImage& image)
{
    if (image.getWidth() && image.getHeight())
        image.setPixels(0, 0, image.getWidth(), image.getHeight(), nullptr);
}

// The histogram of a sliding window of 8-bit samples.
using Histogram = std::array<uint32_t, 256>;

// The smallest value at which the running sum exceeds half the window.
unsigned char plainMedian(Histogram const& histogram, uint32_t half)
{
    // For a 3 x 3 window half is 4, so the result is the fifth smallest of the 9 samples.
    uint32_t sum = 0;
    for (unsigned v = 0; v < 256; ++v)
        if ((sum += histogram[v]) > half)
            return static_cast<unsigned char>(v);
    return 255;
}

// The median of values on a circle: the running sum starts after the largest
// gap between neighbouring values present (the gap across 255 -> 0 included).
unsigned char circularMedian(Histogram const& histogram, uint32_t half)
{
    // -1 means no value seen yet; as a gap it is smaller than any real one.
    int first = -1, previous = -1, gapEnd = -1, largestGap = -1;
    for (int v = 0; v < 256; ++v)
    {
        if (!histogram[v])
            continue;
        if (first < 0)
            first = v;
        else if (v - previous > largestGap)
        {
            largestGap = v - previous;
            gapEnd = v;
        }
        previous = v;
    }
    if (first < 0)
        return 0;
    // The gap across the end is measured last and wins only if it is larger. When a single value
    // is present it is the only gap, so counting starts at that value.
    if (first + 256 - previous > largestGap)
        gapEnd = first;
    // With 4, 250 and 254 three times each, the largest gap ends at 250. Counting from there gives
    // 3, then 6 > 4, so the median is 254, where a plain count from 0 would give 250.
    uint32_t sum = 0;
    for (int i = 0; i < 256; ++i)
    {
        int const v = (gapEnd + i) & 255;
        if ((sum += histogram[v]) > half)
            return static_cast<unsigned char>(v);
    }
    return static_cast<unsigned char>(gapEnd);
}

// Median filter over a plane with the given selection of the median. A ring of
// 2r + 1 rows keeps the samples as they were before filtering.
template <typename Select>
void filterMedian(unsigned char* plane, Size size, Strides strides, unsigned radius, Select select)
{
    unsigned const window = 2 * radius + 1;
    // Requiring a full window in both directions guarantees at least one output column, which the
    // endless column loop below relies on.
    if (radius == 0 || !plane || size.x < window || size.y < window)
        return;
    auto sample = [&](unsigned x, unsigned y) -> unsigned char&
    { return plane[size_t{y} * strides.y + size_t{x} * strides.x]; };
    std::vector<unsigned char> ring(size_t{window} * size.x);
    auto loadRow = [&](unsigned y)
    {
        // Row y goes to slot y % window, so each new row replaces the one that just left the
        // window. With radius 1, row 3 overwrites row 0.
        unsigned char* slot = &ring[size_t{y % window} * size.x];
        for (unsigned x = 0; x < size.x; ++x)
            slot[x] = sample(x, y);
    };
    auto original = [&](unsigned x, unsigned y) { return ring[size_t{y % window} * size.x + x]; };
    // Loads all but the last row of the first window; the main loop adds the missing one before
    // each output row.
    for (unsigned y = 0; y < window - 1; ++y)
        loadRow(y);
    uint32_t const half = window * window / 2;
    for (unsigned y = radius; y + radius < size.y; ++y)
    {
        // This row lies below the output row, so it is still unfiltered when it is saved.
        loadRow(y + radius);
        // The histogram is built anew at the start of each row and then only slides sideways.
        Histogram histogram{};
        for (unsigned dy = y - radius; dy <= y + radius; ++dy)
            for (unsigned x = 0; x < window; ++x)
                ++histogram[original(x, dy)];
        for (unsigned x = radius;; ++x)
        {
            sample(x, y) = select(histogram, half);
            // Leaves before the slide, which would otherwise read a column past the end of the
            // row.
            if (x + radius + 1 >= size.x)
                break;
            for (unsigned dy = y - radius; dy <= y + radius; ++dy)
            {
                // Drops the leftmost column and adds the next one to the right, so a step costs
                // two updates per window row, not a full recount.
                --histogram[original(x - radius, dy)];
                ++histogram[original(x + radius + 1, dy)];
            }
        }
    }
}

// The members are filled by position and hueMedianFilter steps from one h to the next by the size
// of this struct, so a new member changes both.
struct sHSV
{
    unsigned char h, s, v;
};

unsigned char roundByte(float value)
{
    // Clamping before the cast keeps it in range; the cast then cuts off the fraction, so 127.5
    // gives 128 and 127.4 gives 127.
    return static_cast<unsigned char>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// Scales the six hue sectors to one byte: pure green has h = 2 and is stored as 85, pure blue has
// 4 and is stored as 170.
sHSV toHSVPixel(int r, int g, int b)
{
    int const v = std::max({r, g, b});
    int const delta = v - std::min({r, g, b});
    // A pixel without colour gets hue 0 and saturation 0. Returning here also avoids both
    // divisions, as a non-zero delta implies v > 0.
    if (delta == 0)
        return {0, 0, static_cast<unsigned char>(v)};
    float h;
    // Red must be strictly largest here. With red and green equal and blue 0, the second branch
    // gives (0 - 255) / 255 + 2 = 1, halfway between red and green.
    if (r > g && r > b)
        h = static_cast<float>(g - b) / delta;
    else if (g > b)
        h = static_cast<float>(b - r) / delta + 2;
    else
        h = static_cast<float>(r - g) / delta + 4;
    // A red pixel with more blue than green has a negative h; adding 6 moves it to the end of the
    // circle.
    if (h < 0)
        h += 6;
    else if (h > 6)
        h -= 6;
    return {roundByte(h * 255 / 6), roundByte(static_cast<float>(delta) * 255 / v),
            static_cast<unsigned char>(v)};
}

// Undoes toHSVPixel up to rounding. For h = 51 and s = v = 255 the sector is 1 and f is 0.2, so q
// is 0.8 and the result is 204, 255, 0, which converts back to hue 51.
std::array<unsigned char, 3> fromHSVPixel(sHSV hsv)
{
    if (hsv.s == 0)
        return {hsv.v, hsv.v, hsv.v};
    float const h = hsv.h / 255.0f * 6;
    int sector = static_cast<int>(std::floor(h));
    float const f = h - static_cast<float>(sector);
    // Hue 255 gives exactly 6, one past the table; with f = 0 it is the same colour as hue 0.
    if (sector >= 6)
        sector = 0;
    float const v = hsv.v / 255.0f, s = hsv.s / 255.0f;
    float const p = (1 - s) * v, q = (1 - s * f) * v, t = (1 - s * (1 - f)) * v;
    float const table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    return {roundByte(table[sector][0] * 255), roundByte(table[sector][1] * 255),
            roundByte(table[sector][2] * 255)};
}

struct sColorIndexes
{
    unsigned red, green, blue;
};

// Both callers first require three channels, since the indexes are cast to unsigned without a
// test.
sColorIndexes colorIndexes(cImage const& image)
{
    ColorSpace const space = image.getColorSpace();
    return {static_cast<unsigned>(getRedIndex(space)), static_cast<unsigned>(getGreenIndex(space)),
            static_cast<unsigned>(getBlueIndex(space))};
}

} // namespace

void cImageOps::medianFilter(unsigned char* plane, Size size, Strides strides, unsigned radius)
{
    filterMedian(plane, size, strides, radius, plainMedian);
}

// The channels are taken in memory order, whatever colours they hold. A radius of 0 leaves its
// channel unchanged.
void cImageOps::medianFilterRGB(cImage& image, unsigned radius0, unsigned radius1, unsigned radius2)
{
    require8Bit(image, 3);
    unsigned const radii[3] = {radius0, radius1, radius2};
    for (unsigned k = 0; k < 3; ++k)
        medianFilter(image.getData() + k, image.getSize(), {image.getBytesPerPixel(), image.getRowBytes()},
                     radii[k]);
    markWholeImage(image);
}

void cImageOps::medianFilterAll(cImage& image, unsigned radius)
{
    require8Bit(image, 1);
    for (unsigned k = 0; k < image.getChannelCount(); ++k)
        medianFilter(image.getData() + k, image.getSize(), {image.getBytesPerPixel(), image.getRowBytes()},
                     radius);
    markWholeImage(image);
}

// The weights are truncated to integers and need not add up to 32768, so both users divide by the
// sum of the weights. For 7 taps, centre 3 and divisor 3, sigma is 1, the centre weight is 13072
// and the outermost are 145.
void cImageOps::makeGaussianKernel(uint32_t* values, unsigned count, unsigned centre, float divisor)
{
    if (centre > count)
        throw zopCore::cExceptionBase("Center index of kernel invalid.");
    if (count == 0)
        return;
    unsigned const edge = centre >= count / 2 ? centre : count - 1 - centre;
    float const sigma = static_cast<float>(edge) / divisor;
    // Written as a negation so that a NaN sigma, from 0 / 0, also ends here.
    if (!(sigma > 0))
    {
        // A kernel without spread passes the centre sample alone.
        for (unsigned i = 0; i < count; ++i)
            values[i] = i == centre ? 32768u : 0u;
        return;
    }
    for (unsigned i = 0; i < count; ++i)
    {
        // The indexes are made signed first, because the unsigned difference would wrap for taps
        // before the centre.
        float const d = static_cast<float>(static_cast<int>(i) - static_cast<int>(centre));
        values[i] =
            static_cast<uint32_t>(32768.0f * std::exp(-(d * d) / (2 * sigma * sigma)) / (sigma * 2.5066283f));
    }
}

// One call smooths along one direction only; blurring in both takes two calls.
void cImageOps::gaussianBlur(unsigned char* plane, Size size, Strides strides, unsigned radius, int direction)
{
    if (radius < 2 || !plane)
        return;
    unsigned const taps = 2 * radius + 1;
    std::vector<uint32_t> kernel(taps);
    makeGaussianKernel(kernel.data(), taps, radius, 3.0f);
    // Lines are the columns (direction 1) or the rows; each is copied before
    // it is written so that every output reads unfiltered samples.
    bool const columns = direction == 1;
    // Swapping the strides lets the same loops serve rows and columns.
    unsigned const lines = columns ? size.x : size.y;
    unsigned const length = columns ? size.y : size.x;
    size_t const step = columns ? strides.y : strides.x;
    size_t const lineStep = columns ? strides.x : strides.y;
    std::vector<unsigned char> line(length);
    for (unsigned l = 0; l < lines; ++l)
    {
        unsigned char* first = plane + l * lineStep;
        for (unsigned i = 0; i < length; ++i)
            line[i] = first[i * step];
        for (unsigned i = 0; i < length; ++i)
        {
            uint64_t sum = 0, weights = 0;
            // The taps are cut at the ends of the line without letting the unsigned index go below
            // 0. With radius 2 and i = 0, j runs from 0 to 2 and uses kernel entries 2 to 4.
            unsigned const from = i >= radius ? i - radius : 0;
            unsigned const to = std::min(i + radius, length - 1);
            for (unsigned j = from; j <= to; ++j)
            {
                // radius is added before i is subtracted, so the unsigned index stays at 0 or
                // above.
                uint32_t const w = kernel[j + radius - i];
                sum += uint64_t{w} * line[j];
                weights += w;
            }
            // Dividing by the weights really used keeps a constant line constant up to its ends;
            // adding half of them rounds to the nearest value.
            if (weights)
                first[i * step] = static_cast<unsigned char>((sum + weights / 2) / weights);
        }
    }
}

// One offset serves all input planes and out, so they must share size and strides. All planes are
// read at an offset before out is written there.
void cImageOps::blendSlices(std::span<unsigned char const* const> planes, unsigned centre, unsigned char* out,
                            Size size, Strides strides)
{
    if (planes.empty() || !out)
        return;
    std::vector<uint32_t> kernel(planes.size());
    makeGaussianKernel(kernel.data(), static_cast<unsigned>(planes.size()), centre, 3.0f);
    uint64_t total = 0;
    for (uint32_t w : kernel)
        total += w;
    // With no weight at all the output stays as it is, which avoids dividing by zero.
    if (total == 0)
        return;
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
        {
            size_t const offset = size_t{y} * strides.y + size_t{x} * strides.x;
            uint64_t sum = 0;
            for (size_t k = 0; k < planes.size(); ++k)
                sum += uint64_t{planes[k][offset]} * kernel[k];
            // The quotient is truncated, not rounded; equal samples in all planes still come back
            // exactly.
            out[offset] = static_cast<unsigned char>(sum / total);
        }
}

// Rows are matched through the row orders of both images, since the target keeps its own.
void cImageOps::toHSV(cImage const& source, cImage& target, int mode)
{
    if (mode == 0)
    {
        target.assign(source);
        return;
    }
    require8Bit(source, 3);
    target.resize(source.getSize(), source.getColorSpace(), kComponentUInt8, false);
    if (!source.getConstData() || !target.getData())
        return;
    auto const [red, green, blue] = colorIndexes(source);
    unsigned const bytes = source.getBytesPerPixel();
    bool const reversed = source.getRowOrder() != target.getRowOrder();
    for (unsigned y = 0, h = source.getHeight(); y < h; ++y)
    {
        unsigned char const* from =
            source.getConstData() + size_t{reversed ? h - 1 - y : y} * source.getRowBytes();
        unsigned char* to = target.getData() + size_t{y} * target.getRowBytes();
        // Copies the whole row first so that bytes after the first three of each pixel keep the
        // source's values; the loop then overwrites those three.
        std::memmove(to, from, source.getRowBytes());
        for (unsigned x = 0; x < source.getWidth(); ++x, from += bytes, to += bytes)
        {
            sHSV const hsv = toHSVPixel(from[red], from[green], from[blue]);
            // Any mode other than 1, 2 or 3 ends up with the value here.
            unsigned char const chosen = mode == 2 ? hsv.h : mode == 3 ? hsv.s : hsv.v;
            to[0] = mode == 1 ? hsv.h : chosen;
            to[1] = mode == 1 ? hsv.s : chosen;
            to[2] = mode == 1 ? hsv.v : chosen;
        }
    }
    markWholeImage(target);
}

// Grey pixels count in the histogram with hue 0. They stay grey whatever hue they receive, because
// fromHSVPixel ignores it at saturation 0.
void cImageOps::hueMedianFilter(cImage& image, unsigned radius)
{
    require8Bit(image, 3);
    // Radius 0 returns before the conversion to HSV and back, which could change colours by
    // rounding.
    if (radius == 0 || !image.getData())
        return;
    auto const [red, green, blue] = colorIndexes(image);
    unsigned const bytes = image.getBytesPerPixel();
    Size const size = image.getSize();
    std::vector<sHSV> hsv(size_t{size.x} * size.y);
    auto pixel = [&](unsigned x, unsigned y)
    { return image.getData() + size_t{y} * image.getRowBytes() + x * bytes; };
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
        {
            unsigned char const* p = pixel(x, y);
            hsv[size_t{y} * size.x + x] = toHSVPixel(p[red], p[green], p[blue]);
        }
    // Starts at the first hue byte and steps by whole structs, so saturation and value are not
    // touched.
    filterMedian(&hsv[0].h, size, {sizeof(sHSV), static_cast<unsigned>(sizeof(sHSV) * size.x)}, radius,
                 circularMedian);
    for (unsigned y = 0; y < size.y; ++y)
        for (unsigned x = 0; x < size.x; ++x)
        {
            auto const rgb = fromHSVPixel(hsv[size_t{y} * size.x + x]);
            unsigned char* p = pixel(x, y);
            p[red] = rgb[0];
            p[green] = rgb[1];
            p[blue] = rgb[2];
        }
    markWholeImage(image);
}

// Rows can be processed in bands, with the returned row as the next firstRow. Both images are
// addressed by memory row.
unsigned cImageOps::resampleRows(cImage const& source, cImage& target, unsigned firstRow, unsigned endRow)
{
    endRow = std::min(endRow, target.getHeight());
    require8Bit(source, 1);
    require8Bit(target, 1);
    unsigned const sw = source.getWidth(), sh = source.getHeight();
    unsigned const tw = target.getWidth(), th = target.getHeight();
    // A target height of 0 needs no test of its own: endRow is then 0 and the first condition
    // holds.
    if (firstRow >= endRow || !sw || !sh || !tw || !source.getConstData() || !target.getData())
        return endRow;
    unsigned const sourceChannels = source.getChannelCount(), targetChannels = target.getChannelCount();
    // Going from four channels to three, the colour is multiplied by the fourth channel; going
    // from three to four, the fourth is set to 255.
    bool const premultiply = sourceChannels == 4 && targetChannels == 3;
    bool const opaque = sourceChannels == 3 && targetChannels == 4;
    unsigned const channels = std::min(sourceChannels, targetChannels);
    float const ratioX = static_cast<float>(sw) / tw, ratioY = static_cast<float>(sh) / th;
    auto at = [&](int x, int y, unsigned k) -> float
    {
        // The neighbours x0 + 1 and y0 + 1 can lie one past the last sample; they count as 0 and
        // are not read.
        if (x >= static_cast<int>(sw) || y >= static_cast<int>(sh))
            return 0.0f;
        return source.getConstData()[size_t(y) * source.getRowBytes() + size_t(x) * sourceChannels + k];
    };
    for (unsigned ty = firstRow; ty < endRow; ++ty)
    {
        // Pixel centres are mapped onto each other. Shrinking 4 rows to 2 gives 0.5 and 2.5, so
        // each output row averages two source rows. A negative position, possible when enlarging,
        // is raised to 0.
        float const sy = std::max((static_cast<float>(ty) + 0.5f) * ratioY - 0.5f, 0.0f);
        int const y0 = static_cast<int>(sy);
        float const fy = sy - static_cast<float>(y0);
        unsigned char* row = target.getData() + size_t{ty} * target.getRowBytes();
        for (unsigned tx = 0; tx < tw; ++tx)
        {
            float const sx = std::max((static_cast<float>(tx) + 0.5f) * ratioX - 0.5f, 0.0f);
            int const x0 = static_cast<int>(sx);
            float const fx = sx - static_cast<float>(x0);
            // The preset 255 survives when fewer than four channels are sampled and supplies the
            // opaque fourth channel.
            float values[4] = {0, 0, 0, 255};
            unsigned const sampled = premultiply ? 4 : channels;
            for (unsigned k = 0; k < sampled; ++k)
                values[k] = (at(x0, y0, k) * (1 - fx) + at(x0 + 1, y0, k) * fx) * (1 - fy) +
                            (at(x0, y0 + 1, k) * (1 - fx) + at(x0 + 1, y0 + 1, k) * fx) * fy;
            unsigned char* out = row + size_t{tx} * targetChannels;
            for (unsigned k = 0; k < targetChannels; ++k)
            {
                // Target channels the source lacks become 0, apart from the opaque fourth one.
                float value = k < channels || (opaque && k == 3) ? values[k] : 0.0f;
                // A sample of 200 with a fourth channel of 128 becomes 200 * 128 / 255, rounded to
                // 100.
                if (premultiply)
                    value = std::round(value * values[3] / 255.0f);
                out[k] = roundByte(value);
            }
        }
    }
    target.setPixels(0, firstRow, tw, endRow - firstRow, nullptr);
    return endRow;
}

} // namespace zopImaging
