#pragma once

#include "math/Rectangle.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zopUI
{

// An area of the overlay surface as inclusive minimum and maximum corners; it
// is empty when a maximum lies below its minimum.
struct sOverlayRegion
{
    int32_t minX = std::numeric_limits<int32_t>::max();
    int32_t minY = std::numeric_limits<int32_t>::max();
    int32_t maxX = std::numeric_limits<int32_t>::min();
    int32_t maxY = std::numeric_limits<int32_t>::min();

    bool operator==(sOverlayRegion const&) const = default;
    bool isEmpty() const { return maxX < minX || maxY < minY; }
    void include(sOverlayRegion const& other)
    {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }
    sOverlayRegion movedBy(int32_t dx, int32_t dy) const
    {
        return isEmpty() ? *this : sOverlayRegion{minX + dx, minY + dy, maxX + dx, maxY + dy};
    }
    // The rectangle that the region covers; zero for an empty region.
    zopMath::Rectangle<int> toRectangle() const
    {
        return isEmpty() ? zopMath::Rectangle<int>{}
                         : zopMath::Rectangle<int>{minX, minY, maxX - minX + 1, maxY - minY + 1};
    }
    static sOverlayRegion of(zopMath::Rectangle<int> const& r)
    {
        return {r.x, r.y, r.x + r.width - 1, r.y + r.height - 1};
    }
};

// Flags of a shown popup: a tap outside closes it; input outside it goes on to
// what lies below.
enum OverlayControlPopupBehavior : int32_t
{
    kPopupBlocking = 0,
    kPopupDismissOnOutsideTap = 1,
    kPopupPassThrough = 2
};

} // namespace zopUI
