#pragma once

#include "math/Dimension2.h"
#include "math/Rectangle.h"

namespace zopMath
{

// Margins inside an area, in the order left, top, right, bottom.
template <typename T>
struct Inset
{
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr bool operator==(Inset const&) const = default;

    // The area that remains inside an outer size once the margins are taken off.
    constexpr Rectangle<T> innerArea(Dimension2<T> const& outer) const
    {
        return {left, top, outer.width - left - right, outer.height - top - bottom};
    }
};

} // namespace zopMath
