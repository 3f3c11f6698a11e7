#pragma once

#include "core/cExceptionBase.h"
#include "geometry/curves/cCubicSpline.h"
#include "geometry/curves/cCubicSplineBasisFunction.h"

#include <cstdint>

namespace zopMath
{

// The cubic spline with the Catmull-Rom basis. Open, its first and last control
// points are phantoms that shape only the end tangents: the curve starts at
// control point 1 (t = 0), passes control point i at t = (i - 1) / (count - 3)
// and ends at control point count - 2 (t = 1). Closed, every control point lies
// on the curve.
template <typename T>
class cCatmullRomSpline : public cCubicSpline<T, cCatmullRomBasisFunction>
{
public:
    // Never leaves fewer than 3 control points; refused before any event fires.
    void removeControlPoint(uint32_t index) override
    {
        if (this->getControlPointCount() <= 3)
            throw zopCore::cExceptionBase(L"Spline must contain at least 3 control points.");
        cUniformSpline<T>::removeControlPoint(index);
    }

    int64_t getFirstCurvePointIndex() const override { return this->getControlPointCount() < 3 ? -1 : 1; }

    int64_t getLastCurvePointIndex() const override
    {
        uint32_t const count = this->getControlPointCount();
        return count < 3 ? -1 : int64_t(count) - 2;
    }
};

} // namespace zopMath
