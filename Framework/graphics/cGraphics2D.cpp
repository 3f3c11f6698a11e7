/*
 * Forwards the image and rounded-rectangle convenience overloads to the virtual ones that a
 * surface implements, and lays out text regions in boxes. A region is measured with measureText,
 * padded by getTextInsets and placed by getTextRect; drawTextRegion then paints background, border
 * and text in that order. The current colour is shared state, so each shape is preceded by its own
 * setColor.
 */
#include "graphics/cGraphics2D.h"

#include <algorithm>
#include <cmath>

namespace zopGraphics
{

// The cast drops the fraction after the shift, so 2.6 gives 3 and -2.6 gives -3. The shift is just
// under 0.5 because with a full 0.5 the largest float below 0.5 would be rounded up to 1 in the
// addition. The result must fit an int.
int roundHalfAway(float value)
{
    return static_cast<int>(value + (value < 0 ? -0.49999997f : 0.49999997f));
}

void cGraphics2D::drawImage(zopImaging::cImage const& image, int x, int y)
{
    int const w = static_cast<int>(image.getWidth());
    int const h = static_cast<int>(image.getHeight());
    drawImage(image, x, y, w, h, 1.0f, 0, 0, w, h);
}

void cGraphics2D::drawImage(zopImaging::cImage const& image, int x, int y, float scale, float alpha)
{
    drawImage(image, sImagePlacement{x, y, scale, alpha});
}

void cGraphics2D::drawImage(zopImaging::cImage const& image, int x, int y, int w, int h, float alpha)
{
    drawImage(image, x, y, w, h, alpha, 0, 0, static_cast<int>(image.getWidth()),
              static_cast<int>(image.getHeight()));
}

void cGraphics2D::strokeRoundedRect(int x, int y, int w, int h, int lineWidth, int radius)
{
    // The casts select the float overload; passing the ints on would call this function again
    // without end.
    strokeRoundedRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h), static_cast<float>(lineWidth), static_cast<float>(radius));
}

void cGraphics2D::fillRoundedRect(int x, int y, int w, int h, int radius)
{
    fillRoundedRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                    static_cast<float>(h), static_cast<float>(radius));
}

zopMath::Rectangle<int> cGraphics2D::measureTextRegion(cTextRegion const& region, Size maximum)
{
    Size const text = measureText(region);
    // A maximum of 0 or less leaves that side unlimited: text of 120 by 20 with a maximum of {100,
    // 0} gives 100 by 20.
    int const width = maximum.width > 0 ? std::min(text.width, maximum.width) : text.width;
    int const height = maximum.height > 0 ? std::min(text.height, maximum.height) : text.height;
    return {0, 0, width, height};
}

void cGraphics2D::getClipBounds(int& x, int& y, int& w, int& h)
{
    x = y = w = h = 0;
}

cGraphics2D::Size cGraphics2D::getTextInsets(cTextRegion const& region, Size textSize)
{
    if (region.getBackgroundColor() == Color::kClear && region.getBorderColor() == Color::kClear)
        return {0, 0};
    // Both insets come from the text's height, not its width: a height of 20 gives 7 on the left
    // and right and 5 above and below.
    float const height = static_cast<float>(textSize.height);
    return {roundHalfAway(0.36f * height), roundHalfAway(0.26f * height)};
}

namespace
{

// Content extent and available extent along one axis: without a bound the text
// and its insets; with one the bound, the text shrunk to fit inside the insets
// (compared unsigned, so a bound below the insets keeps the text).
std::pair<int, int> layoutAxis(int text, int inset, int bound)
{
    if (bound == 0)
        return {text, text + 2 * inset};
    // Text 50 with inset 7 and bound 40 has room 26, giving {26, 40}. With bound 10 the room of -4
    // wraps to a huge unsigned value, so the minimum is the text's 50.
    unsigned const room = static_cast<unsigned>(bound - 2 * inset);
    return {static_cast<int>(std::min(static_cast<unsigned>(text), room)), bound};
}

} // namespace

zopMath::Rectangle<int> cGraphics2D::getTextRect(cTextRegion const& region, Size textSize)
{
    // A zero size stands for "not measured yet" and costs a measureText call.
    if (textSize == Size{0, 0})
        textSize = measureText(region);
    Size const insets = getTextInsets(region, textSize);
    zopMath::Rectangle<float> const bounds = region.getBounds();
    int const bx = static_cast<int>(bounds.x), by = static_cast<int>(bounds.y);
    auto const [contentHeight, availableHeight] =
        layoutAxis(textSize.height, insets.height, static_cast<int>(bounds.height));
    auto const [contentWidth, availableWidth] =
        layoutAxis(textSize.width, insets.width, static_cast<int>(bounds.width));
    int const w = contentWidth + 2 * insets.width;
    int const h = contentHeight + 2 * insets.height;
    int const alignment = region.getAlignment();
    int x = bx, y = by;
    // With x 10, width 100, text 50 and inset 7, w is 64: right alignment gives x 46 and centring
    // 28. Without a bound the available extent equals w, so alignment moves nothing. Right wins
    // when both bits are set.
    if (alignment & kAlignRight)
        x += availableWidth - w;
    else if (alignment & kAlignHorizontalCenter)
        x += (availableWidth - w) / 2;
    if (alignment & kAlignBottom)
        y += availableHeight - h;
    else if (alignment & kAlignVerticalCenter)
        y += (availableHeight - h) / 2;
    return {x, y, w, h};
}

void cGraphics2D::drawTextRegion(cTextRegion const& region)
{
    if (!region.isVisible())
        return;
    Size const text = measureText(region);
    zopMath::Rectangle<float> const bounds = region.getBounds();
    zopMath::Rectangle<float> box;
    // Fixed bounds are kept even when the text is larger; all-zero bounds count as unset and fall
    // back to the laid-out box.
    if (region.isBoundsFixed() && !(bounds == zopMath::Rectangle<float>{}))
        box = bounds;
    else
    {
        zopMath::Rectangle<int> const laid = getTextRect(region, text);
        box = {static_cast<float>(laid.x), static_cast<float>(laid.y), static_cast<float>(laid.width),
               static_cast<float>(laid.height)};
    }
    Size const insets = getTextInsets(region, text);
    zopMath::Vector2<float> const textPosition{box.x + insets.width, box.y + insets.height};
    zopMath::Vector2<float> const textSize{box.width - 2 * insets.width, box.height - 2 * insets.height};
    // The debug view replaces background and border with translucent fills: blue for the region's
    // bounds, green for the box, red for the text area.
    if (region.getDebugOutline() || cTextRegion::getDebugOutlines())
    {
        auto outline = [&](Color const& color, float x, float y, float w, float h)
        {
            setColor(color);
            fillRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
        };
        outline({0, 0, 1, 0.2f}, bounds.x, bounds.y, bounds.width, bounds.height);
        outline({0, 1, 0, 0.2f}, box.x, box.y, box.width, box.height);
        outline({1, 0, 0, 0.2f}, textPosition.x, textPosition.y, textSize.x, textSize.y);
        drawText(region, textPosition, textSize);
        return;
    }
    // A box 60 high gets radius 10, line width 4 and border radius 6; one 20 high falls to the
    // minimums 5 and 2, with border radius 3.
    int const radius = std::max(roundHalfAway(0.17f * box.height), 5);
    if (region.getBackgroundColor() != Color::kClear)
    {
        setColor(region.getBackgroundColor());
        fillRoundedRect(box.x, box.y, box.width, box.height, static_cast<float>(radius));
    }
    if (region.getBorderColor() != Color::kClear)
    {
        setColor(region.getBorderColor());
        int const lineWidth = std::max(roundHalfAway(0.07f * box.height), 2);
        // A clear colour that equals the background, and is not itself clear, selects a border
        // with square corners.
        if (region.getClearColor() == region.getBackgroundColor() && region.getClearColor() != Color::kClear)
            strokeRect(static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                       static_cast<int>(box.height), lineWidth);
        else
            strokeRoundedRect(box.x, box.y, box.width, box.height, static_cast<float>(lineWidth),
                              static_cast<float>(radius - lineWidth));
    }
    drawText(region, textPosition, textSize);
}

} // namespace zopGraphics
