// Slice extraction of c3DImage: oblique slices with nearest, trilinear and
// majority sampling, and axis-aligned slices. Reads go through the concrete
// volume's getVoxelRel, so one implementation serves every kind; a kind may
// read trilinear colour blocks (getColourBlock) or nearest colour rows
// (extractNearestColourRow) faster itself.
#include "imaging/c3DImage.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zopImaging
{

namespace
{

// The slice code uses one failure value for both float conversions and nearest lookups, so an
// unusable coordinate reaches getVoxelRel as an index that it answers with false.
constexpr uint32_t kOutside = c3DImage::kOutsideIndex;

// A continuous coordinate turned into a relative voxel index; values that no
// voxel can have become kOutside, so the read fails instead of wrapping.
uint32_t toIndex(float value)
{
    // The negated test also catches NaN, for which every comparison is false. 4294967040 is the
    // largest float below 2^32, and converting a float outside the range of uint32_t is undefined,
    // so the limit has to be tested before the cast.
    if (!(value >= 0.0f) || value >= 4294967040.0f)
        return kOutside;
    return uint32_t(value);
}

// Truncation toward zero, as a voxel index.
uint32_t truncateIndex(float value)
{
    // Everything between -1 and 1 lands on voxel 0: -0.4 truncates to negative zero, which is
    // replaced by plain zero, while -1.2 becomes -1 and is then rejected by toIndex.
    float const t = std::trunc(value);
    return toIndex(t == 0.0f ? 0.0f : t);
}

// Scratch space for one voxel of whatever kind the volume holds. getVoxelRel and getEmptyVoxel
// write straight into it through a void pointer, so a voxel may take at most 8 bytes. The zero
// fill makes an unread sample black.
struct sSample
{
    uint8_t bytes[8] = {};
};

// A trilinear sample's colour corners, x fastest, then y, then z.
using ColourCorners = uint8_t[8][3];

bool isBlack(uint8_t const* rgb)
{
    return rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0;
}

bool isBlack(sSample const& s)
{
    return isBlack(s.bytes);
}

// Compares every corner with corner 0, which is enough because equality carries over between them.
// It lets trilinearColour skip the blend in uniform areas.
bool sameColour(ColourCorners const& corners)
{
    for (int c = 1; c < 8; ++c)
        if (std::memcmp(corners[c], corners[0], 3) != 0)
            return false;
    return true;
}

// Copies the bytes instead of casting the pointer, which keeps the read free of alignment and
// aliasing trouble.
int16_t asSigned16(sSample const& s)
{
    int16_t value;
    std::memcpy(&value, s.bytes, 2);
    return value;
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Trilinear blend of eight corner values in the corner order of the reads.
float blend(float const (&c)[8], float fx, float fy, float fz)
{
    // Bit 0 of a corner's number selects the upper x, bit 1 the upper y and bit 2 the upper z, so
    // corner 5 is x + 1, y, z + 1. The name x01 therefore means lower y, upper z. Pairs are merged
    // along x first, then y, then z.
    float const x00 = lerp(c[0], c[1], fx);
    float const x10 = lerp(c[2], c[3], fx);
    float const x01 = lerp(c[4], c[5], fx);
    float const x11 = lerp(c[6], c[7], fx);
    return lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
}

// Red, green and blue (and an unused lane) blended at once: each lane takes
// the steps of blend, so it gives the same bits.
using Channels = float __attribute__((vector_size(16)));

Channels channelsOf(uint8_t const* rgb)
{
    return Channels{float(rgb[0]), float(rgb[1]), float(rgb[2]), 0.0f};
}

Channels lerp(Channels a, Channels b, float t)
{
    return a + (b - a) * t;
}

// Must keep the same order of operations as blend. The result is truncated, not rounded, so a
// blended 254.9 is stored as 254. The fourth lane is ignored and alpha is left to the caller.
void blendColour(ColourCorners const& corners, float fx, float fy, float fz, uint8_t* pixel)
{
    Channels const x00 = lerp(channelsOf(corners[0]), channelsOf(corners[1]), fx);
    Channels const x10 = lerp(channelsOf(corners[2]), channelsOf(corners[3]), fx);
    Channels const x01 = lerp(channelsOf(corners[4]), channelsOf(corners[5]), fx);
    Channels const x11 = lerp(channelsOf(corners[6]), channelsOf(corners[7]), fx);
    Channels const value = lerp(lerp(x00, x10, fy), lerp(x01, x11, fy), fz);
    for (int channel = 0; channel < 3; ++channel)
        pixel[channel] = uint8_t(std::trunc(value[channel]));
}

// A trilinear colour pixel from its corners. Black corners are no colour:
// the lit ones stand in for them, and a pixel of black corners only is clear.
void trilinearColour(ColourCorners& corners, float fx, float fy, float fz, uint8_t bytesPerPixel,
                     uint8_t* pixel)
{
    // Taking this exit early also settles the case of eight black corners, which gives alpha 0
    // when the pixel has an alpha byte.
    if (sameColour(corners))
    {
        // Every blend of one colour is that colour.
        std::memcpy(pixel, corners[0], 3);
        if (bytesPerPixel >= 4)
            pixel[3] = isBlack(corners[0]) ? 0 : 255;
        return;
    }
    // Only pixels with an alpha byte get the black replacement; with 3 bytes per pixel, black
    // corners are blended as ordinary black and darken the result.
    if (bytesPerPixel >= 4)
    {
        int lastLit = -1;
        int blackCount = 0;
        for (int c = 0; c < 8; ++c)
            isBlack(corners[c]) ? ++blackCount : lastLit = c;
        if (blackCount == 8)
            pixel[3] = 0;
        else
        {
            // Overwrites the caller's corners. All black ones take the lit corner with the highest
            // number: if only corner 7 is lit with (200, 100, 50), all eight become that colour
            // and the pixel is an opaque (200, 100, 50) instead of a dark fringe.
            if (blackCount > 0)
                for (int c = 0; c < 8; ++c)
                    if (isBlack(corners[c]))
                        std::memcpy(corners[c], corners[lastLit], 3);
            pixel[3] = 255;
        }
    }
    blendColour(corners, fx, fy, fz, pixel);
}

// The pixel range [first, last] of a row whose samples can touch the volume;
// false when the row is skipped.
bool clipRow(Vector3f const& p, Vector3f const& step, Vector3u const& dims, uint32_t width, uint32_t& first,
             uint32_t& last)
{
    // These defaults hold only when the step is zero on all three axes; then every pixel samples
    // the same place and the whole row is kept.
    float exit = float(width - 1);
    float entry = 0.0f;
    bool exitSet = false;
    bool entrySet = false;
    for (int a = 0; a < 3; ++a)
    {
        float const s = step[a];
        // Moving along the row never changes this coordinate, and dividing by the step would be
        // meaningless. The axis is not tested here, so a row lying outside on it may still be
        // sampled, with its reads failing.
        if (s == 0.0f)
            continue;
        // The volume spans -1 to dims on each axis, not 0 to dims, because a trilinear sample just
        // above -1 still has voxel 0 as its upper corner. With dims 10, p -3 and step 0.5, low is
        // pixel 4 and high is pixel 26; a negative step swaps their roles.
        float const high = (float(dims[a]) - p[a]) / s;
        float const low = (-1.0f - p[a]) / s;
        float const axisExit = s > 0 ? high : low;
        float const axisEntry = s > 0 ? low : high;
        // The first moving axis replaces the default and later ones narrow the range, since the
        // row is within the volume only where all axes are.
        exit = exitSet ? std::min(exit, axisExit) : axisExit;
        entry = entrySet ? std::max(entry, axisEntry) : axisEntry;
        exitSet = entrySet = true;
    }
    float const lastPixel = float(width - 1);
    // Rounds outwards, so the range may hold a pixel too many but does not lose one at the edge.
    // The clamps come before the casts because the float may be far beyond uint32_t. An entry
    // beyond the row gives first = width, which is greater than last, so the row is skipped.
    first = entry > 0.0f ? uint32_t(std::min(std::floor(entry), float(width))) : 0;
    last = exit > 0.0f ? uint32_t(std::min(std::ceil(exit), lastPixel)) : 0;
    return first <= last;
}

} // namespace

void c3DImage::extractSlice(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                            Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t firstRow,
                            uint32_t rowCount, int mode, CancelFlag const* cancel) const
{
    // The third test catches a row range that wraps past 32 bits. Two bytes is the smallest pixel
    // the sampling modes write.
    if (rowCount == 0 || width == 0 || firstRow + rowCount < firstRow || bytesPerPixel < 2)
        return;
    Vector3f const start = origin - Vector3f{float(mOffset.x), float(mOffset.y), float(mOffset.z)};
    // origin already belongs to row firstRow, so the buffer is advanced to that row and the rows
    // are then counted from 0. Passing firstRow on as well would apply the offset twice.
    extractRows(static_cast<uint8_t*>(buffer) + size_t(firstRow) * width * bytesPerPixel, bytesPerPixel,
                start, xStep, yStep, width, 0, rowCount, mode, cancel);
}

void c3DImage::extractRows(uint8_t* buffer, uint8_t bytesPerPixel, Vector3f const& start,
                           Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t from,
                           uint32_t to, int mode, CancelFlag const* cancel) const
{
    for (uint32_t r = from; r < to; ++r)
    {
        // Relaxed order is enough because the flag announces no other data. Rows finished before
        // it was seen stay in the buffer.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return;
        // Computed from the row number rather than by adding yStep repeatedly, so a row's position
        // does not depend on which block it was taken in.
        Vector3f const p = start + yStep * float(r);
        uint32_t first = 0;
        uint32_t last = 0;
        if (!clipRow(p, xStep, mDimensions, width, first, last))
            continue;
        uint8_t* row = buffer + size_t(r) * width * bytesPerPixel;
        extractRow(row, bytesPerPixel, p + xStep * float(first), xStep, yStep, first, last, mode);
    }
}

void c3DImage::extractSliceBlocks(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                                  Vector3f const& xStep, Vector3f const& yStep, uint32_t width,
                                  uint32_t height, int mode, CancelFlag const* cancel,
                                  std::atomic<uint32_t>& nextRow) const
{
    if (width == 0 || bytesPerPixel < 2)
        return;
    Vector3f const start = origin - Vector3f{float(mOffset.x), float(mOffset.y), float(mOffset.z)};
    for (;;)
    {
        // The atomic add hands each block to one thread, so no two threads write the same row.
        // With height 20 the blocks start at 0, 8 and 16, the last one being cut to rows 16 to 19;
        // threads that draw 24 or more leave. The counter ends beyond height and must be reset to
        // 0 before another slice.
        uint32_t const first = nextRow.fetch_add(kSliceRowBlock, std::memory_order_relaxed);
        if (first >= height || (cancel && cancel->load(std::memory_order_relaxed)))
            return;
        // Row positions as one extraction over the whole slice computes them.
        extractRows(static_cast<uint8_t*>(buffer), bytesPerPixel, start, xStep, yStep, width, first,
                    std::min(first + kSliceRowBlock, height), mode, cancel);
    }
}

// Samples pixels first to last, where point is already the position of pixel first. The caller
// guarantees first <= last through clipRow; the prefetch count would wrap otherwise.
void c3DImage::extractRow(uint8_t* row, uint8_t bytesPerPixel, Vector3f point, Vector3f const& xStep,
                          Vector3f const& yStep, uint32_t first, uint32_t last, int mode) const
{
    bool const colour = bytesPerPixel >= 3;
    if (colour && mode != kTrilinear && mode != kMajority &&
        extractNearestColourRow(row, bytesPerPixel, point, xStep, first, last))
        return;
    // A kind's own nearest colour rows load what they read themselves.
    prefetchRow(point, xStep, last - first + 1, mode);
    sSample empty;
    getEmptyVoxel(empty.bytes);
    for (uint32_t x = first; x <= last; ++x, point += xStep)
    {
        uint8_t* pixel = row + size_t(x) * bytesPerPixel;
        if (mode == kTrilinear)
        {
            // Floor, not truncation, keeps the fractions between 0 and 1 below zero too: -0.25
            // gives cell -1 and fraction 0.75, so voxel 0 weighs three quarters. Index -1 becomes
            // kOutside and its read fails.
            float const fi = std::floor(point.x), fj = std::floor(point.y), fk = std::floor(point.z);
            float const fx = point.x - fi, fy = point.y - fj, fz = point.z - fk;
            uint32_t const i[2] = {toIndex(fi), toIndex(fi + 1)};
            uint32_t const j[2] = {toIndex(fj), toIndex(fj + 1)};
            uint32_t const k[2] = {toIndex(fk), toIndex(fk + 1)};
            if (colour)
            {
                // The corners stay where the volume decoded them: copying them
                // into wider samples stalled on the bytes just stored.
                ColourCorners corners;
                // The fallback reads corners singly when the block crosses the border or the kind
                // has no fast path. A failed corner repeats corner 0, so corner 0 must be settled
                // first; if it fails itself it becomes black.
                if (!getColourBlock(i[0], j[0], k[0], corners))
                    for (int c = 0; c < 8; ++c)
                    {
                        // The read goes through a full sample because the voxel may be wider than
                        // the 3 bytes a corner holds.
                        sSample sample;
                        if (getVoxelRel(i[c & 1], j[(c >> 1) & 1], k[c >> 2], sample.bytes))
                            std::memcpy(corners[c], sample.bytes, 3);
                        else if (c == 0)
                            std::memset(corners[0], 0, 3);
                        else
                            std::memcpy(corners[c], corners[0], 3);
                    }
                trilinearColour(corners, fx, fy, fz, bytesPerPixel, pixel);
                continue;
            }
            // Same border rule as for colour, but a failing corner 0 takes the volume's empty
            // voxel.
            sSample corners[8];
            for (int c = 0; c < 8; ++c)
                if (!getVoxelRel(i[c & 1], j[(c >> 1) & 1], k[c >> 2], corners[c].bytes))
                    corners[c] = c == 0 ? empty : corners[0];
            float values[8];
            for (int c = 0; c < 8; ++c)
                values[c] = float(asSigned16(corners[c]));
            int16_t const value = int16_t(std::trunc(blend(values, fx, fy, fz)));
            std::memcpy(pixel, &value, 2);
        }
        else if (mode == kMajority)
        {
            // Nine entries suffice because the vote takes nine samples. Neighbours lie one pixel
            // step apart in the slice plane, not one voxel apart in the volume.
            sSample values[9];
            int counts[9] = {};
            int distinct = 0;
            size_t const valueBytes = colour ? 3 : 2;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    Vector3f const q = point + yStep * float(dy) + xStep * float(dx);
                    sSample sample;
                    // Samples outside still vote, as the empty voxel, so a pixel near the border
                    // can come out empty.
                    if (!getVoxelRel(truncateIndex(q.x), truncateIndex(q.y), truncateIndex(q.z),
                                     sample.bytes))
                        sample = empty;
                    int n = 0;
                    while (n < distinct && std::memcmp(values[n].bytes, sample.bytes, valueBytes) != 0)
                        ++n;
                    if (n == distinct)
                        values[distinct++] = sample;
                    ++counts[n];
                }
            int best = 0;
            // The strict comparison settles ties for the value met first, scanning from the
            // previous row and pixel onwards.
            for (int n = 1; n < distinct; ++n)
                if (counts[n] > counts[best])
                    best = n;
            std::memcpy(pixel, values[best].bytes, valueBytes);
        }
        else
        {
            sSample sample;
            // Outside the volume a colour pixel is black, and so transparent when it has an alpha
            // byte, whereas a 16-bit pixel takes the empty voxel.
            if (!getVoxelRel(nearestIndex(point.x), nearestIndex(point.y), nearestIndex(point.z),
                             sample.bytes))
                sample = colour ? sSample{} : empty;
            if (colour)
            {
                std::memcpy(pixel, sample.bytes, 3);
                if (bytesPerPixel >= 4)
                    pixel[3] = isBlack(sample) ? 0 : 255;
            }
            else
                std::memcpy(pixel, sample.bytes, 2);
        }
    }
}

} // namespace zopImaging

namespace zopImaging
{

void c3DImage::extractSliceAt(void* buffer, uint8_t bytesPerPixel, Vector3f const& centre,
                              Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t height,
                              uint32_t firstRow, uint32_t rowCount, int mode, CancelFlag const* cancel) const
{
    // Puts centre at pixel (width / 2, height / 2). For a 4 x 2 slice with unit steps along x and
    // y and centre (10, 10, 5), the origin is (8, 9, 5).
    Vector3f const origin = centre - (xStep * float(width) + yStep * float(height)) / 2.0f;
    extractSlice(buffer, bytesPerPixel, origin, xStep, yStep, width, firstRow, rowCount, mode, cancel);
}

void c3DImage::extractAxisSlice(void* buffer, uint8_t bytesPerPixel, uint32_t width, uint32_t /*height*/,
                                uint8_t const axes[2], int8_t const steps[2], uint32_t firstRow,
                                uint32_t rowCount, Vector3i const& start) const
{
    uint8_t const voxelBytes = getBytesPerVoxel();
    // The loop lets getVoxelRel write directly into the target pixel, so a wider voxel would spill
    // into the next pixel and past the end of the buffer.
    if (voxelBytes > bytesPerPixel)
        throw zopCore::cExceptionBase("Target image pixel size less than voxel size.");
    for (uint32_t r = 0; r < rowCount; ++r)
    {
        Vector3i c = start;
        // start already belongs to row firstRow, so only r moves the voxel; firstRow counts in the
        // buffer address alone.
        c[axes[1]] = start[axes[1]] + steps[1] * int32_t(r);
        uint8_t* pixel = static_cast<uint8_t*>(buffer) + size_t(firstRow + r) * width * bytesPerPixel;
        for (uint32_t x = 0; x < width; ++x, pixel += bytesPerPixel)
        {
            // A negative coordinate turns into a huge unsigned index, which the read reports as
            // outside. At most three bytes are cleared because alpha is set next.
            if (!getVoxelRel(uint32_t(c.x), uint32_t(c.y), uint32_t(c.z), pixel))
                std::memset(pixel, 0, std::min<size_t>(voxelBytes, 3));
            if (bytesPerPixel >= 4)
                pixel[3] = (pixel[0] | pixel[1] | pixel[2]) != 0 ? 255 : 0;
            c[axes[0]] += steps[0];
        }
    }
}

// The centre is in relative voxel coordinates, since it goes to extractAxisSlice without
// subtracting the offset.
void c3DImage::extractAxisSliceAt(void* buffer, uint8_t bytesPerPixel, uint32_t width, uint32_t height,
                                  uint8_t const axes[2], int8_t const steps[2], Vector3i const& centre) const
{
    Vector3i start = centre;
    uint32_t const size[2] = {width, height};
    for (int a = 0; a < 2; ++a)
    {
        // With size 4 and centre 10, step 1 starts at 8 and covers 8 to 11. Step -1 gives 12, and
        // the extra -1 below makes it 11, so the same voxels are covered in reverse. The product
        // is formed in 64 bits to avoid overflow.
        start[axes[a]] -= int32_t(int64_t(size[a]) * steps[a] / 2);
        if (steps[a] < 0)
            start[axes[a]] -= 1;
    }
    extractAxisSlice(buffer, bytesPerPixel, width, height, axes, steps, 0, height, start);
}

} // namespace zopImaging
