#pragma once

#include "platform/gpu/Device.h"

#include <gtest/gtest.h>

#include <string>

// Included by one source file of a test program: every OpenGL debug message of
// the program's devices fails the running test.
inline bool const kGpuDebugMessagesFailTests = []
{
    platform::gpu::setDebugMessageHandler([](std::string const& message)
                                          { ADD_FAILURE() << "OpenGL debug message: " << message; });
    return true;
}();
