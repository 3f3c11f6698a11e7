#pragma once

#include "core/EventBase.h"
#include "math/Color4.h"
#include "math/Vector2.h"

#include <memory>

namespace zopGraphics
{

// The drop shadow of a text region's text; the offset is measured with y up.
class cShadow
{
public:
    using Color = zopMath::Color4<float>;
    using Offset = zopMath::Vector2<float>;

    cShadow() = default;
    cShadow(cShadow const& other)
        : mColor(other.mColor), mOffset(other.mOffset), mBlurRadius(other.mBlurRadius)
    {
    }
    cShadow& operator=(cShadow const&) = delete;
    virtual ~cShadow() = default;

    Color const& getColor() const { return mColor; }
    Offset const& getOffset() const { return mOffset; }
    float getBlurRadius() const { return mBlurRadius; }
    void setColor(Color const& color);
    void setOffset(Offset const& offset);
    void setBlurRadius(float radius);

    // Offset (3, -3), blur radius 3; black with alpha 0.5 by default.
    static std::shared_ptr<cShadow> makeDropShadow(Color const& color = {0.0f, 0.0f, 0.0f, 0.5f});
    // Offset (0, 0), blur radius 8.
    static std::shared_ptr<cShadow> makeGlow(Color const& color);

    zopCore::EventBase<Color> mColorChangedEvent;
    zopCore::EventBase<Offset> mOffsetChangedEvent;
    zopCore::EventBase<float> mBlurRadiusChangedEvent;

private:
    Color mColor{0.0f, 0.0f, 0.0f, 0.5f};
    Offset mOffset{2.0f, -2.0f};
    float mBlurRadius = 0.0f;
};

} // namespace zopGraphics
