#pragma once

#include <functional>

namespace zopMath
{

// The integral of f over [a, b] by adaptive Simpson quadrature. An interval is
// accepted when its relative difference between the Simpson estimate S1 and
// the five-point estimate S2 lies below tolerance, or when it has become too
// small to split; it contributes S2 to the result and its width times the
// relative difference to error.
float integrateAdaptiveSimpson(std::function<float(float)> const& f, float& error, float a, float b,
                               float tolerance);

} // namespace zopMath
