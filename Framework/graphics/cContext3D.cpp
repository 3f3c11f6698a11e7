/*
 * Stores context settings and fires the matching event only when a value changes, so repeated
 * calls don't disturb listeners. The value is stored before the event fires, so a listener reading
 * the context back sees the new one.
 */
#include "graphics/cContext3D.h"

namespace zopGraphics
{

void cContext3D::setSize(Size const& size)
{
    if (size.x == mSize.x && size.y == mSize.y)
        return;
    mSize = size;
    mSizeChangedEvent.fire(mSize);
}

void cOnscreenContext3D::setEye(int32_t eye)
{
    if (eye == mEye)
        return;
    mEye = eye;
    mEyeChangedEvent.fire(eye);
}

void cOnscreenContext3D::resetClearValues()
{
    setClearColor(zopMath::Color4<float>::kBlack);
    // Depth 1 is where the camera's projection puts the far plane.
    setClearDepth(1.0f);
}

void cOnscreenContext3D::setBooleanSetting(bool value)
{
    if (value == mBooleanSetting)
        return;
    mBooleanSetting = value;
    mBooleanSettingChangedEvent.fire(value);
}

void cOnscreenContext3D::setIntegerSetting(int32_t value)
{
    if (value == mIntegerSetting)
        return;
    mIntegerSetting = value;
    mIntegerSettingChangedEvent.fire(value);
}

} // namespace zopGraphics
