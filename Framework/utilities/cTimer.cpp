/*
 * Wraps one main-loop timer whose id doubles as the running state, 0 meaning stopped. An expiry
 * goes through tick() to the listeners of the fire event.
 */
#include "utilities/cTimer.h"

#include "platform/foundation/MainLoop.h"

#include <chrono>

namespace zopUtilities
{

using platform::foundation::MainLoop;

cTimer::cTimer(int mode, int intervalMilliseconds, bool, zopCore::cString const&)
    : mMode(mode), mInterval(intervalMilliseconds)
{
}

cTimer::~cTimer()
{
    // The scheduled callback captures a bare this, so it has to be cancelled before the object
    // goes.
    stop();
}

void cTimer::start()
{
    if (isRunning())
        return;
    auto const interval = std::chrono::milliseconds(mInterval);
    if (mMode == 0)
        mTimerId = MainLoop::main().postRepeating(interval, [this] { tick(); });
    else
        mTimerId = MainLoop::main().postAfter(interval, [this] { tick(); });
}

void cTimer::stop()
{
    if (!isRunning())
        return;
    MainLoop::main().cancel(mTimerId);
    mTimerId = 0;
}

void cTimer::restart()
{
    // start() alone would return early and leave a running timer's schedule unchanged.
    stop();
    start();
}

void cTimer::tick()
{
    if (mMode != 0)
        mTimerId = 0; // a one-shot timer has run out before its listeners hear of it
    mFireEvent.fire(*this);
}

} // namespace zopUtilities
