#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace ci_test
{

// Whether the tests run in CI, where .ci/run sets QRX_CI: there a test that
// lacks what it needs (a GPU device, data the build makes) would prove
// nothing, so it fails instead of skipping.
inline bool inCI()
{
    char const* const ci = std::getenv("QRX_CI");
    return ci != nullptr && std::string_view(ci) != "" && std::string_view(ci) != "0";
}

} // namespace ci_test

// Ends the running test for want of what it needs: a skip on a developer's
// machine, a failure in CI. The reason says what was missing.
#define QRX_SKIP_OUTSIDE_CI(reason)                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        if (ci_test::inCI())                                                                                 \
            GTEST_FAIL() << "missing, which CI requires: " << (reason);                                      \
        GTEST_SKIP() << (reason);                                                                            \
    } while (false)
