#pragma once

namespace zopMath
{

// The four weights with which a cubic segment blends its control points, and
// their first and second derivatives, at a local parameter u in [0, 1].
class cCubicSplineBasisFunction
{
public:
    virtual ~cCubicSplineBasisFunction() = default;
    virtual void getValues(float u, float weights[4]) const = 0;
    virtual void getFirstDerivatives(float u, float weights[4]) const = 0;
    virtual void getSecondDerivatives(float u, float weights[4]) const = 0;
};

// The Catmull-Rom basis (tension one half): a segment runs from its second
// control point (u = 0) to its third (u = 1). Stateless; one shared instance.
class cCatmullRomBasisFunction : public cCubicSplineBasisFunction
{
public:
    static cCatmullRomBasisFunction const* instance();

    void getValues(float u, float weights[4]) const override;
    void getFirstDerivatives(float u, float weights[4]) const override;
    void getSecondDerivatives(float u, float weights[4]) const override;
};

} // namespace zopMath
