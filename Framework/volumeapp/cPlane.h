#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "graphics/cSliceVisualization.h"
#include "math/Color4.h"

#include <cstdint>

namespace zopVolumeApp
{

// How a section plane is shown.
enum PlaneDrawState : uint32_t
{
    kPlaneNotDrawn = 0,
    kPlaneOutline = 1,
    kPlaneTranslucent = 2,
    kPlaneSliceImage = 3
};

// Which side of the skin a section plane cuts away.
enum PlaneClipState : uint32_t
{
    kPlaneNoClip = 0,
    kPlaneClipFront = 1,
    kPlaneClipBack = 2
};

// One section plane of the 3D scene: a slice quad along one section axis shown
// as an outline, a translucent colour or the slice image of the volume, and
// optionally cutting the skin on one side. Clipping can only be switched on
// while the plane shows its slice image; leaving that state keeps the clip
// state.
class cPlane : public zopGraphics::cSliceVisualization
{
public:
    using DrawStateEvent = zopCore::EventBase<cPlane&, PlaneDrawState, PlaneDrawState>;
    using ClipStateEvent = zopCore::EventBase<cPlane&, PlaneClipState, PlaneClipState>;

    // The face nodes are named after the axis ("sagittal", "coronal",
    // "transverse"; empty for another axis); the colour's alpha is the opacity.
    cPlane(uint32_t axis, zopMath::Color4<float> const& color, zopCore::cString const& label,
           zopCore::cString const& shaderFile);
    virtual ~cPlane();

    // (plane, new state, old state), after every change.
    DrawStateEvent mDrawStateEvent;
    ClipStateEvent mClipStateEvent;

    uint32_t getAxis() const { return mAxis; }
    zopCore::cString getAxisName() const { return mAxisName; }
    zopCore::cString getLabel() const { return mLabel; }
    float getOpacity() const { return mOpacity; }

    PlaneDrawState getDrawState() const { return mDrawState; }
    void setDrawState(PlaneDrawState state);
    bool isDrawn() const { return mDrawState != kPlaneNotDrawn; }

    PlaneClipState getClipState() const { return mClipState; }
    // A clipping state other than 0 is ignored unless the slice image is shown.
    void setClipState(PlaneClipState state);
    bool isClipping() const { return mClipState != kPlaneNoClip; }

    // In the translucent state the colour face follows at once.
    void setOpacity(float opacity);
    // With the slice image shown: the outline in the plane colour around it, or none.
    void setImageOutline(bool outline);

    static zopMath::Color4<float> getAxisColor(uint32_t axis);

private:
    uint32_t mAxis;
    zopCore::cString mAxisName;
    zopCore::cString mLabel;
    float mOpacity = 1.0f;
    PlaneDrawState mDrawState = kPlaneNotDrawn;
    PlaneClipState mClipState = kPlaneNoClip;
};

} // namespace zopVolumeApp
