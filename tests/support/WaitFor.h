#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

// Waits until the condition holds or the time is up, and answers the condition.
// For what another thread or process does: the condition is checked at once,
// then again after pauses that grow from 50 microseconds to 5 milliseconds, so a
// quick result is seen quickly and a slow one costs little CPU. `between` runs
// before each check (for example the main loop's due tasks). The bound is
// generous: a loaded machine may keep a worker off a core for seconds.
inline bool waitFor(std::function<bool()> const& condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(60),
                    std::function<void()> const& between = {})
{
    auto const limit = std::chrono::steady_clock::now() + timeout;
    std::chrono::microseconds pause(50);
    for (;;)
    {
        if (between)
            between();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
    }
}
