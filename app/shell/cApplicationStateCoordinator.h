#pragma once

#include "core/EventBase.h"
#include "math/Vector2.h"

namespace Quoravex
{

// How the parts of the application that save, restore or adjust the state of the
// views reach them without knowing the window layout. The UI manager is its
// implementation.
class cApplicationStateCoordinator
{
public:
    virtual ~cApplicationStateCoordinator() = default;

    // (plane axis, scale, centre) of a main cross-section area whose view scale changed.
    zopCore::EventBase<int, float, zopMath::Vector2<float> const&> mViewScaleChanged;
    zopCore::EventBase<bool> mStructuresChanged;

    // Around a re-layout of the view template or the application of a view state.
    virtual void beginLayoutUpdate() = 0;
    virtual void endLayoutUpdate() = 0;
};

} // namespace Quoravex
