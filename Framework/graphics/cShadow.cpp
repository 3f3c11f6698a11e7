/*
 * Holds a shadow's color, offset and blur radius and tells listeners when one takes a new value.
 * Setting an equal value is silent, so a listener that writes the same value back starts no loop.
 */
#include "graphics/cShadow.h"

namespace zopGraphics
{

void cShadow::setColor(Color const& color)
{
    if (color == mColor)
        return;
    mColor = color;
    mColorChangedEvent.fire(mColor);
}

void cShadow::setOffset(Offset const& offset)
{
    if (offset == mOffset)
        return;
    mOffset = offset;
    mOffsetChangedEvent.fire(mOffset);
}

void cShadow::setBlurRadius(float radius)
{
    if (radius == mBlurRadius)
        return;
    mBlurRadius = radius;
    mBlurRadiusChangedEvent.fire(mBlurRadius);
}

std::shared_ptr<cShadow> cShadow::makeDropShadow(Color const& color)
{
    // The members are written directly: nobody can have subscribed to the new object yet.
    auto shadow = std::make_shared<cShadow>();
    shadow->mColor = color;
    shadow->mOffset = {3.0f, -3.0f};
    shadow->mBlurRadius = 3.0f;
    return shadow;
}

std::shared_ptr<cShadow> cShadow::makeGlow(Color const& color)
{
    auto shadow = std::make_shared<cShadow>();
    shadow->mColor = color;
    shadow->mOffset = {0.0f, 0.0f};
    shadow->mBlurRadius = 8.0f;
    return shadow;
}

} // namespace zopGraphics
