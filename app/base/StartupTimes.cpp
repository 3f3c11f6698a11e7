/*
 * Times the start-up on a monotonic clock and logs one line per measured step. Each ended step
 * becomes the base for the next, so the calls must come in start-up order. The first frame is
 * measured from the last ended step and leaves that base alone.
 */
#include "app/base/StartupTimes.h"

#include "platform/foundation/SystemLog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

namespace Quoravex
{

namespace
{
using Clock = std::chrono::steady_clock;

// Launch: the time the program's static data was set up, before main runs.
Clock::time_point const gLaunch = Clock::now();

std::mutex gMutex;
// Must stay below gLaunch, whose value it copies during initialisation; later reads and writes
// hold gMutex.
Clock::time_point gLastStep = gLaunch;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Steps ending 120 ms and 200 ms after launch log "took 120.0 ms (120.0 ms after launch)" and
// "took 80.0 ms (200.0 ms after launch)".
void writeLine(std::string const& what, Clock::time_point now, Clock::time_point previous)
{
    char figures[96];
    std::snprintf(figures, sizeof figures, " took %.1f ms (%.1f ms after launch)",
                  millisecondsBetween(previous, now), millisecondsBetween(gLaunch, now));
    platform::foundation::writeSystemLog("Start-up: " + what + figures);
}
} // namespace

void cStartupTimes::stepEnded(char const* step)
{
    Clock::time_point const now = Clock::now();
    std::lock_guard lock(gMutex);
    writeLine(step, now, gLastStep);
    gLastStep = now;
}

void cStartupTimes::firstFrameDrawn(char const* view)
{
    // One flag serves all kinds of view; exchange lets a single caller through even when several
    // threads draw at once.
    static std::atomic<bool> noted{false};
    if (noted.exchange(true))
        return;
    Clock::time_point const now = Clock::now();
    std::lock_guard lock(gMutex);
    writeLine(std::string("the first frame of the ") + view, now, gLastStep);
}

} // namespace Quoravex
