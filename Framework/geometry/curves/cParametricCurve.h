#pragma once

namespace zopMath
{

// A curve that yields a value and its first and second derivative at a parameter.
template <typename T, typename P = float>
class cParametricCurve
{
public:
    virtual ~cParametricCurve() = default;
    virtual T getValue(P t) const = 0;
    virtual T getDerivative(P t) const = 0;
    virtual T getSecondDerivative(P t) const = 0;
};

} // namespace zopMath
