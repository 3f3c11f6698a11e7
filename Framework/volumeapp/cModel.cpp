#include "volumeapp/cModel.h"

namespace zopVolumeApp
{
namespace
{

// The byte an opacity is drawn with: the truncated value x 255, low 8 bits.
// Values beyond the 32-bit range (and NaN) are pinned so the conversion is defined.
uint8_t opacityByte(float opacity)
{
    float const scaled = opacity * 255.0f;
    if (!(scaled > -2147483648.0f))
        return 0;
    if (scaled >= 2147483648.0f)
        return 0xFF;
    return uint8_t(uint32_t(int32_t(scaled)));
}

} // namespace

cModel::cModel(zopCore::cString const& name, uint16_t objectId) : cSeparator(name), mObjectId(objectId) {}

void cModel::setHighlighted(bool highlighted)
{
    if (highlighted == mHighlighted)
        return;
    mHighlighted = highlighted;
    mHighlightChangedEvent.fire(*this, highlighted);
}

void cModel::setOpacity(float opacity)
{
    if (opacityByte(opacity) == opacityByte(mOpacity))
        return;
    float const old = mOpacity;
    mOpacity = opacity;
    mOpacityChangedEvent.fire(*this, opacity, old);
}

zopCore::cString cModel::getDescriptiveName() const
{
    zopCore::cString const name = getName();
    if (!name.isEmpty())
        return name;
    if (mObjectId == 0)
        return zopCore::cString("cModel");
    return zopCore::cString::format("%d", int(mObjectId));
}

} // namespace zopVolumeApp
