#pragma once

#include <atomic>
#include <chrono>

namespace platform::foundation
{

// The time source of the main loop's timers. The loop uses the steady clock
// unless a test installs another one.
class Clock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

class SteadyClock : public Clock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

// A clock that moves only when told to. Tests advance it and then pump the loop
// with runUntilIdle.
class ManualClock : public Clock
{
public:
    TimePoint now() const override { return TimePoint(Duration(mTicks.load())); }
    void advance(Duration step) { mTicks += step.count(); }

private:
    std::atomic<Duration::rep> mTicks{0};
};

} // namespace platform::foundation
