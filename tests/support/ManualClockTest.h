#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

// A test whose main loop runs on a clock that only the test moves; what the loop
// still holds runs before the real clock comes back.
class cManualClockTest : public ::testing::Test
{
protected:
    cManualClockTest() { platform::foundation::MainLoop::main().setClock(clock); }
    ~cManualClockTest() override
    {
        platform::foundation::MainLoop::main().runUntilIdle();
        platform::foundation::MainLoop::main().setClock(nullptr);
    }

    // Moves the clock and runs what became due.
    void advance(std::chrono::milliseconds step)
    {
        clock->advance(step);
        platform::foundation::MainLoop::main().runUntilIdle();
    }

    std::shared_ptr<platform::foundation::ManualClock> clock =
        std::make_shared<platform::foundation::ManualClock>();
};
