#pragma once

#include "graphics/RenderState.h"

namespace zopGraphics
{

// Puts the state's transparency flag back when a geometry is done: the flag its
// own texture or material raised routes that geometry to the transparency pass,
// not the siblings drawn after it.
class cTransparencyFlagScope
{
public:
    explicit cTransparencyFlagScope(RenderState& state) : mState(state), mSaved(state.mInTransparencyGroup) {}
    ~cTransparencyFlagScope() { mState.mInTransparencyGroup = mSaved; }
    cTransparencyFlagScope(cTransparencyFlagScope const&) = delete;
    cTransparencyFlagScope& operator=(cTransparencyFlagScope const&) = delete;

private:
    RenderState& mState;
    bool mSaved;
};

} // namespace zopGraphics
