/*
 * Gives access to the pixels of a mesh's color map and paints triangles into it. paintTriangle
 * walks the rows a triangle covers, finds the span between its two sides and passes the pixels
 * inside the map to paintPixel, which writes the color or mixes it with an earlier pixel. That
 * earlier pixel comes from the map itself or from mSavedColorMap, a copy made when it is first
 * read and also used to restore the map.
 */
#include "geometry/cTriangleMesh.h"

#include "imaging/cImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kwrGeometry
{

namespace
{

// Room for the widest pixel: four 16-bit components.
constexpr unsigned kMaxPixelBytes = 8;

} // namespace

// Copies pixels into the existing image, so other holders of that image see the restored state.
// The saved copy remains for later use.
void cTriangleMesh::restoreColorMap()
{
    if (mSavedColorMap && mColorMap)
        mColorMap->copyPixels(*mSavedColorMap, 255);
}

unsigned char* cTriangleMesh::getWritableColorMapData()
{
    return mColorMap ? mColorMap->getWritableData() : nullptr;
}

unsigned char const* cTriangleMesh::getColorMapData() const
{
    return mColorMap ? mColorMap->getConstData() : nullptr;
}

void cTriangleMesh::readColorMapPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                       void* out) const
{
    if (mColorMap)
        mColorMap->getPixels(x, y, width, height, out);
}

// Not const, because the first call creates the saved copy. The copy captures the map as it is at
// that moment, including anything already painted.
void cTriangleMesh::readSavedColorMapPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                            void* out)
{
    if (!mColorMap)
        return;
    if (!mSavedColorMap)
        mSavedColorMap = std::make_shared<zopImaging::cImage>(*mColorMap);
    mSavedColorMap->getPixels(x, y, width, height, out);
}

void cTriangleMesh::writeColorMapPixels(uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                                        void const* data)
{
    if (mColorMap)
        mColorMap->setPixels(x, y, width, height, data);
}

// The painting and writing methods here do not call this, so a caller can notify once after a
// batch of changes.
void cTriangleMesh::notifyColorMapChanged()
{
    if (mColorMap && !mColorMap->mChangedEvent.isEmpty())
        mColorMap->setModified(false);
}

void cTriangleMesh::paintTriangle(Vector2 const& p0, Vector2 const& p1, Vector2 const& p2, void const* color,
                                  bool fromCurrent)
{
    paintTriangle(p0, p1, p2, color, fromCurrent, 1.0f);
}

// Needs a color map and a position inside it: the coordinates are narrowed to 32 bits without a
// check. paintTriangle ensures both.
void cTriangleMesh::paintPixel(int64_t column, int64_t row, unsigned char const* color, bool fromCurrent,
                               float opacity)
{
    auto x = static_cast<uint32_t>(column);
    auto y = static_cast<uint32_t>(row);
    if (opacity == 1.0f)
    {
        writeColorMapPixels(x, y, 1, 1, color);
        return;
    }
    unsigned char pixel[kMaxPixelBytes] = {};
    // With color 200, old value 100 and opacity 0.25 the result is 50 + 75 = 125. Painting again
    // from the saved pixel gives 125 once more, while painting from the current one builds up to
    // 143.
    if (fromCurrent)
        readColorMapPixels(x, y, 1, 1, pixel);
    else
        readSavedColorMapPixels(x, y, 1, 1, pixel);
    for (unsigned i = 0, n = mColorMap->getBytesPerPixel(); i < n && i < kMaxPixelBytes; ++i)
        pixel[i] = static_cast<unsigned char>(
            static_cast<int64_t>(color[i] * opacity + pixel[i] * (1.0f - opacity)) & 0xFF);
    writeColorMapPixels(x, y, 1, 1, pixel);
}

// Corners are in pixel coordinates and may come in any order.
void cTriangleMesh::paintTriangle(Vector2 const& p0, Vector2 const& p1, Vector2 const& p2, void const* color,
                                  bool fromCurrent, float opacity)
{
    if (!mColorMap)
        return;
    // Full 32-bit sizes and 64-bit pixel positions: maps of any size are painted
    // where the triangle lies.
    auto width = static_cast<int64_t>(mColorMap->getWidth());
    auto height = static_cast<int64_t>(mColorMap->getHeight());
    auto const* bytes = static_cast<unsigned char const*>(color);

    // The edge with the greatest height becomes the long side and the remaining corner the middle.
    // Heights y = 0, 10 and 4 give differences of 10, 4 and 6, so p0 - p1 is the long side and p2
    // the middle.
    float d01 = std::fabs(p0.y - p1.y), d02 = std::fabs(p0.y - p2.y), d12 = std::fabs(p1.y - p2.y);
    Vector2 e0, e1, middle;
    if (d01 > d02)
    {
        if (d01 > d12)
            e0 = p0, e1 = p1, middle = p2;
        else
            e0 = p1, e1 = p2, middle = p0;
    }
    else if (d02 > d12)
        e0 = p0, e1 = p2, middle = p1;
    else
        e0 = p1, e1 = p2, middle = p0;
    Vector2 top = e1.y < e0.y ? e1 : e0;
    Vector2 bottom = e1.y < e0.y ? e0 : e1;
    // Must precede the slopes: it also keeps the division for slopeLong away from zero.
    if (std::fabs(bottom.y - top.y) < 0.5f)
        return;

    float slopeLong = (bottom.x - top.x) / (bottom.y - top.y);
    // Not finite when the top is flat, but then top and middle share a row and slopeDown replaces
    // it below.
    float slopeUp = (middle.x - top.x) / (middle.y - top.y);
    float slopeDown = bottom.y == middle.y ? 0.0f : (bottom.x - middle.x) / (bottom.y - middle.y);
    // Positive when the middle corner lies right of the long side: top (0,0), bottom (0,10) and
    // middle (5,4) give 50.
    float side = (middle.x - top.x) * (bottom.y - top.y) - (middle.y - top.y) * (bottom.x - top.x);

    float xLong = top.x;
    float xShort = top.x;
    float slopeShort = slopeUp;
    auto middleRow = static_cast<int64_t>(std::trunc(middle.y));
    if (static_cast<int64_t>(std::trunc(top.y)) == middleRow)
    {
        xShort = middle.x;
        slopeShort = slopeDown;
    }
    auto endRow = static_cast<int64_t>(std::ceil(bottom.y));
    for (auto r = static_cast<int64_t>(std::trunc(top.y)); r < endRow; ++r)
    {
        float stepLong, stepShort;
        auto row = static_cast<float>(r);
        // Partial rows advance the sides by a fraction. From y = 2.3 to 6.7, rows 2 to 6 are
        // visited, and the first and last step by 0.7.
        if (top.y > row)
            stepLong = stepShort = std::ceil(top.y) - top.y;
        else if (bottom.y - row < 1.0f)
            stepLong = stepShort = bottom.y - row;
        else
        {
            stepLong = stepShort = 1.0f;
            if (r == middleRow)
            {
                // The short side turns at the middle corner and covers the rest of the row: 0.75
                // for a middle at y = 4.25.
                xShort = middle.x;
                slopeShort = slopeDown;
                stepShort = static_cast<float>(middleRow + 1) - middle.y;
                if (bottom.y == middle.y)
                {
                    slopeShort = 0.0f;
                    stepShort = 1.0f;
                }
            }
        }
        float longEnd = xLong + stepLong * slopeLong;
        float shortEnd = xShort + stepShort * slopeShort;
        // Takes the outermost x at either end of the row, so slanted sides include the columns
        // they cross.
        float left = side > 0 ? std::min(xLong, longEnd) : std::min(xShort, shortEnd);
        float right = side > 0 ? std::max(xShort, shortEnd) : std::max(xLong, longEnd);
        if (r >= 0 && r < height && std::isfinite(left) && std::isfinite(right))
        {
            // Clamped as floats first, since converting a value beyond the 64-bit range is
            // undefined. A span from 2.7 to 5.2 paints columns 2 to 5, or 2 and 3 on a map four
            // pixels wide.
            int64_t first = std::max<int64_t>(0, static_cast<int64_t>(std::max(std::trunc(left), -1.0f)));
            int64_t last =
                std::min<int64_t>(width, static_cast<int64_t>(std::min(std::ceil(right), 4.0e18f)));
            for (int64_t column = first; column < last; ++column)
                paintPixel(column, r, bytes, fromCurrent, opacity);
        }
        // Advances for rows outside the map too, so a triangle that starts above it enters at the
        // right place.
        xLong = longEnd;
        xShort = shortEnd;
    }
}

} // namespace kwrGeometry
