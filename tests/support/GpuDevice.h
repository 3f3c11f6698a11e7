#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace gpu_test
{

// Whether a test that draws must find a GPU device (the software rasteriser
// counts as one): in CI, where .ci/run sets QRX_CI, a missing device means the
// drawing tests would prove nothing, so they fail instead of skipping.
inline bool deviceRequired()
{
    char const* const ci = std::getenv("QRX_CI");
    return ci != nullptr && std::string_view(ci) != "" && std::string_view(ci) != "0";
}

} // namespace gpu_test

// Ends the running test when no GPU device was found: a skip on a machine
// without one, a failure in CI. The reason says what was missing.
#define QRX_SKIP_WITHOUT_GPU(reason)                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (gpu_test::deviceRequired())                                                                      \
            GTEST_FAIL() << "no GPU device, which CI requires: " << (reason);                                \
        GTEST_SKIP() << (reason);                                                                            \
    } while (false)
