#pragma once

#include "core/EventBase.h"

namespace zopUtilities
{

// The base of input controllers: an enabled flag (true at first) with an event
// that fires when it changes. Controllers deliver their events only while
// enabled.
class cController
{
public:
    cController() = default;
    virtual ~cController() = default;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    zopCore::EventBase<bool>& getEnabledChangedEvent() { return mEnabledChangedEvent; }

private:
    bool mEnabled = true;
    zopCore::EventBase<bool> mEnabledChangedEvent;
};

} // namespace zopUtilities
