#pragma once

#include "core/cArray.h"
#include "geometry/curves/cParametricCurve.h"
#include "geometry/curves/cUniformSplineBase.h"
#include "math/integrateAdaptiveSimpson.h"

#include <cstdint>
#include <limits>

namespace zopMath
{

// A uniform spline over a control-point type T, which must be copyable and
// default-constructible, have a sum (a + b), a product with a float (a * s) and
// a length() (for control-point records the length of their position).
//
// Every list operation fires the spline base's events unless they are
// suppressed: the will-change event first (before the index is tested), the
// changed event only after the list has changed.
template <typename T>
class cUniformSpline : public cParametricCurve<T, float>, public virtual cUniformSplineBase
{
public:
    virtual void addControlPoint(T const& point)
    {
        notifyWillChange(zopCore::kListChangeAdded, mControlPoints.count());
        mControlPoints.append(point);
        notifyChanged(zopCore::kListChangeAdded, mControlPoints.count() - 1);
    }

    virtual void removeAllControlPoints()
    {
        mControlPoints.clear();
        notifyChanged(zopCore::kListChangeRemoved, std::numeric_limits<uint64_t>::max());
    }

    // The reference stays valid until the list changes.
    virtual T& getControlPoint(uint32_t index) { return mControlPoints[index]; }
    T const& getControlPoint(uint32_t index) const { return mControlPoints[index]; }

    // An index equal to the count appends.
    virtual void insertControlPoint(uint32_t index, T const& point)
    {
        notifyWillChange(zopCore::kListChangeAdded, index);
        mControlPoints.insert(index, point);
        notifyChanged(zopCore::kListChangeAdded, index);
    }

    virtual void removeControlPoint(uint32_t index)
    {
        notifyWillChange(zopCore::kListChangeRemoved, index);
        mControlPoints.remove(index);
        notifyChanged(zopCore::kListChangeRemoved, index);
    }

    virtual void setControlPoint(uint32_t index, T const& point)
    {
        notifyWillChange(zopCore::kListChangeChanged, index);
        mControlPoints[index] = point;
        notifyChanged(zopCore::kListChangeChanged, index);
    }

    uint32_t getControlPointCount() const override { return uint32_t(mControlPoints.count()); }

    // The integral of the derivative's length from `from` to `to`, the tolerance
    // relative. A curve of zero speed has length 0.
    float computeArcLength(float from, float to, float tolerance) const override
    {
        float error = 0;
        return integrateAdaptiveSimpson([this](float t) { return this->getDerivative(t).length(); }, error,
                                        from, to, tolerance);
    }

protected:
    zopCore::cArray<T> mControlPoints;
};

} // namespace zopMath
