#include "math/integrateAdaptiveSimpson.h"

#include <cmath>

namespace zopMath
{

namespace
{

constexpr float kSmallestStep = 1.1920929e-07f;

struct sInterval
{
    float a, m, b;
    float fa, fm, fb;
};

// |S2 - S1| relative to |S2|; 0 when both agree (also when both are 0), so a
// vanishing or negative integrand neither produces NaN nor passes untested.
float relativeDifference(float s1, float s2)
{
    if (s1 == s2)
        return 0;
    return std::fabs(s2 - s1) / std::fabs(s2);
}

float integrate(std::function<float(float)> const& f, sInterval const& iv, float tolerance, float& error)
{
    float const l = (iv.a + iv.m) / 2;
    float const r = (iv.m + iv.b) / 2;
    float const fl = f(l);
    float const fr = f(r);
    float const width = iv.b - iv.a;
    float const s1 = width / 6 * (iv.fa + 4 * iv.fm + iv.fb);
    float const s2 = width / 90 * (7 * iv.fa + 32 * fl + 12 * iv.fm + 32 * fr + 7 * iv.fb);
    float const difference = relativeDifference(s1, s2);
    // Written so that a NaN width (from an infinite bound) also counts as too
    // small to split and the recursion ends.
    bool const tooSmallToSplit = !(r - iv.m >= kSmallestStep && l - iv.a >= kSmallestStep);
    if (tolerance > difference || tooSmallToSplit)
    {
        error += width * difference;
        return s2;
    }
    return integrate(f, {iv.a, l, iv.m, iv.fa, fl, iv.fm}, tolerance, error) +
           integrate(f, {iv.m, r, iv.b, iv.fm, fr, iv.fb}, tolerance, error);
}

} // namespace

float integrateAdaptiveSimpson(std::function<float(float)> const& f, float& error, float a, float b,
                               float tolerance)
{
    error = 0;
    float const m = (a + b) / 2;
    return integrate(f, {a, m, b, f(a), f(m), f(b)}, tolerance, error);
}

} // namespace zopMath
