#pragma once

#include "CiRequirement.h"

// Ends the running test when no GPU device was found (the software rasteriser
// counts as one): a skip on a machine without one, a failure in CI, where the
// drawing tests would otherwise prove nothing. The reason says what was missing.
#define QRX_SKIP_WITHOUT_GPU(reason)                                                                         \
    do                                                                                                       \
    {                                                                                                        \
        if (ci_test::inCI())                                                                                 \
            GTEST_FAIL() << "no GPU device, which CI requires: " << (reason);                                \
        GTEST_SKIP() << (reason);                                                                            \
    } while (false)
