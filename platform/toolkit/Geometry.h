#pragma once

namespace platform::toolkit
{

// A rectangle in a view's coordinates: origin at the bottom-left corner, y
// growing upwards, in points.
struct sRect
{
    double mX = 0;
    double mY = 0;
    double mWidth = 0;
    double mHeight = 0;
    bool operator==(sRect const&) const = default;
};

struct sSize
{
    double mWidth = 0;
    double mHeight = 0;
    bool operator==(sSize const&) const = default;
};

// GTK places with the origin at the top-left corner, y growing downwards. This
// is the one conversion between the two: the y of a span of the given extent in
// a parent of the given height, either way round.
inline double flipY(double y, double parentHeight, double extent = 0)
{
    return parentHeight - y - extent;
}

} // namespace platform::toolkit
