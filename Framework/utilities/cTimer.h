#pragma once

#include "core/EventBase.h"
#include "core/cString.h"

#include <cstdint>

namespace zopUtilities
{

// A timer on the main loop, used from the main thread. Mode 0 repeats every
// interval; any other mode fires once and then stops. The fire event carries the
// timer and fires on the main thread at each expiry while the timer runs.
class cTimer
{
public:
    // Only the mode and the interval are used.
    cTimer(int mode, int intervalMilliseconds, bool flag = false, zopCore::cString const& name = {});
    virtual ~cTimer();

    // Schedules the timer unless it runs already.
    virtual void start();
    // Cancels it; nothing when it does not run.
    virtual void stop();
    virtual void restart();
    virtual bool isRunning() const { return mTimerId != 0; }

    zopCore::EventBase<cTimer&>& getFireEvent() { return mFireEvent; }

private:
    void tick();

    int const mMode;
    int const mInterval;
    uint64_t mTimerId = 0;
    zopCore::EventBase<cTimer&> mFireEvent;
};

} // namespace zopUtilities
