/*
 * Drives the two faces of a slice quad, one in the plane colour and one with the slice image, from
 * a single draw state. Each setter stores the new state and updates the faces before it fires its
 * event, so listeners see the finished plane. The clip state is only stored and announced here,
 * and whether it may be switched on depends on the draw state.
 */
#include "volumeapp/cPlane.h"

namespace zopVolumeApp
{

namespace
{

constexpr int kColorFace = zopGraphics::cSliceVisualization::kColorRoot;
constexpr int kImageFace = zopGraphics::cSliceVisualization::kImageRoot;

zopCore::cString nodeNameOf(uint32_t axis)
{
    switch (axis)
    {
    case 0:
        return zopCore::cString("sagittal");
    case 1:
        return zopCore::cString("coronal");
    case 2:
        return zopCore::cString("transverse");
    default:
        return zopCore::cString();
    }
}

// Unlike the node name, this has no empty case: axis 2 and any higher value give "Axial".
zopCore::cString axisNameOf(uint32_t axis)
{
    return zopCore::cString(axis == 0 ? "Sagittal" : axis == 1 ? "Coronal" : "Axial");
}

} // namespace

cPlane::cPlane(uint32_t axis, zopMath::Color4<float> const& color, zopCore::cString const& label,
               zopCore::cString const& shaderFile)
    : cSliceVisualization(shaderFile, nodeNameOf(axis)), mAxis(axis), mAxisName(axisNameOf(axis)),
      mLabel(label)
{
    // Both faces start hidden to match the initial kPlaneNotDrawn; setDrawState would return early
    // for that state and not hide them.
    setDisplayMode(kColorFace, kHidden);
    setColor(kImageFace, zopMath::Vector3<float>(1, 1, 1));
    setDisplayMode(kImageFace, kHidden);
    setColor(kColorFace, zopMath::Vector3<float>(color.red, color.green, color.blue));
    mOpacity = color.alpha;
}

cPlane::~cPlane() = default;

void cPlane::setDrawState(PlaneDrawState state)
{
    if (state == mDrawState)
        return;
    PlaneDrawState old = mDrawState;
    mDrawState = state;
    if (state == kPlaneOutline)
    {
        setDisplayMode(kColorFace, kOutline);
        setTransparency(kColorFace, 0);
    }
    else if (state == kPlaneTranslucent)
    {
        setDisplayMode(kColorFace, kFilled);
        // Transparency is the complement of opacity: an alpha of 0.25 gives 0.75.
        setTransparency(kColorFace, 1 - mOpacity);
    }
    else
    {
        setDisplayMode(kColorFace, kHidden);
        if (state == kPlaneSliceImage)
            setDisplayMode(kImageFace, kImage);
    }
    // The image face is visible in the slice image state alone, so each other state has to hide
    // it.
    if (state != kPlaneSliceImage)
        setDisplayMode(kImageFace, kHidden);
    mDrawStateEvent.fire(*this, state, old);
}

void cPlane::setClipState(PlaneClipState state)
{
    if (state == mClipState)
        return;
    // Switching clipping off is accepted in every draw state. A plane that kept its clip state
    // after leaving the slice image can therefore be cleared, but not turned from front to back.
    if (state != kPlaneNoClip && mDrawState != kPlaneSliceImage)
        return;
    PlaneClipState old = mClipState;
    mClipState = state;
    mClipStateEvent.fire(*this, state, old);
}

void cPlane::setOpacity(float opacity)
{
    mOpacity = opacity;
    if (mDrawState == kPlaneTranslucent)
        setTransparency(kColorFace, 1 - opacity);
}

// The choice is not stored: it is ignored in other draw states, and entering the slice image state
// hides the colour face again.
void cPlane::setImageOutline(bool outline)
{
    if (mDrawState == kPlaneSliceImage)
        setDisplayMode(kColorFace, outline ? kOutline : kHidden);
}

zopMath::Color4<float> cPlane::getAxisColor(uint32_t axis)
{
    if (axis == 0)
        return zopMath::Color4<float>::kRed;
    if (axis == 1)
        return zopMath::Color4<float>::kGreen;
    return zopMath::Color4<float>::kBlue;
}

} // namespace zopVolumeApp
