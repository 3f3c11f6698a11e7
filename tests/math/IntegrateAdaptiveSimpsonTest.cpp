/*
 * Checks an adaptive integrator on integrals with known results, looking at both the value and the
 * error estimate it reports through a reference. A second test counts calls of the integrand to
 * show that a hopeless input ends early.
 */
#include "math/integrateAdaptiveSimpson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using zopMath::integrateAdaptiveSimpson;

TEST(IntegrateAdaptiveSimpsonTest, IntegratesToTolerance)
{
    struct sCase
    {
        char const* name;
        float (*f)(float);
        float a, b, expected;
    };
    // The hypot of sine and cosine is 1, so that integral equals the length of its range. The
    // exponential comes to about 372.5, with most of its area near the upper end.
    sCase const cases[] = {
        {"sine over a half period", [](float x) { return std::sin(x); }, 0, std::numbers::pi_v<float>, 2},
        {"arc length of a quarter circle", [](float t) { return std::hypot(std::sin(t), std::cos(t)); }, 0,
         std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2},
        {"steep exponential", [](float x) { return std::exp(8 * x); }, 0, 1, (std::exp(8.0f) - 1) / 8},
        // A negative integrand is refined like a positive one.
        {"negative exponential", [](float x) { return -std::exp(8 * x); }, 0, 1, -(std::exp(8.0f) - 1) / 8},
        // A vanishing integrand is accepted at once with no error.
        {"zero", [](float) { return 0.0f; }, -1, 1, 0},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A negative start shows that the function writes the error itself.
        float error = -1;
        float const result = integrateAdaptiveSimpson(c.f, error, c.a, c.b, 1e-6f);
        // The tolerance is absolute up to 1 and relative above it: about 0.0037 for 372.5.
        EXPECT_NEAR(result, c.expected, 1e-5f * std::max(1.0f, std::fabs(c.expected)));
        EXPECT_GE(error, 0);
        EXPECT_LT(error, 1e-4f);
    }
}

TEST(IntegrateAdaptiveSimpsonTest, InfiniteBoundEndsWithoutRefining)
{
    int evaluations = 0;
    float error = 0;
    float const result = integrateAdaptiveSimpson(
        [&](float x)
        {
            ++evaluations;
            return std::sin(x);
        },
        error, 0, std::numeric_limits<float>::infinity(), 1e-6f);
    EXPECT_TRUE(std::isnan(result));
    // Five points are enough for one Simpson estimate over the range and one over its halves. The
    // sine of infinity is NaN, and a NaN difference does not pass a "small enough" test, so
    // refinement must be stopped explicitly.
    EXPECT_EQ(evaluations, 5);
}
