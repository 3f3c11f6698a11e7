#pragma once

#include "core/cArray.h"
#include "geometry/curves/cUniformSpline.h"

#include <cstdint>

namespace zopMath
{

// A curve through its control points, each with its own tangent, evaluated
// segment by segment with the cubic Hermite basis. Segment k runs from control
// point k to control point k + 1 and covers the parameters k / n to (k + 1) / n
// of the n segments.
//
// Points added without a tangent are allowed, but evaluating a segment whose
// tangent is missing throws "Index outside of array bounds".
template <typename T>
class cHermiteSpline : public cUniformSpline<T>
{
public:
    // Every control point lies on the curve.
    bool isHeadOnCurve() const override { return true; }
    bool isTailOnCurve() const override { return true; }
    uint32_t getSegmentCount() const override
    {
        uint32_t const count = this->getControlPointCount();
        return count == 0 ? 0 : count - 1;
    }

    T getValue(float t) const override
    {
        if (this->getControlPointCount() == 1)
            return this->mControlPoints[0];
        return blend(t, &valueWeights);
    }

    T getDerivative(float t) const override
    {
        if (this->getControlPointCount() == 1)
            return T();
        return blend(t, &firstDerivativeWeights) * float(getSegmentCount());
    }

    // Scaled once by the segment count, as the first derivative is.
    T getSecondDerivative(float t) const override
    {
        if (this->getControlPointCount() == 1)
            return T();
        return blend(t, &secondDerivativeWeights) * float(getSegmentCount());
    }

    // Drops the tangents with the points.
    void removeAllControlPoints() override
    {
        mTangents.clear();
        cUniformSpline<T>::removeAllControlPoints();
    }

    // The point's tangent, when it has one, goes first.
    void removeControlPoint(uint32_t index) override
    {
        if (index < mTangents.count())
            mTangents.remove(index);
        cUniformSpline<T>::removeControlPoint(index);
    }

    void addControlPoint(T const& point, T const& tangent)
    {
        mTangents.append(tangent);
        cUniformSpline<T>::addControlPoint(point);
    }

    void insertControlPoint(uint32_t index, T const& point, T const& tangent)
    {
        mTangents.insert(index, tangent);
        cUniformSpline<T>::insertControlPoint(index, point);
    }
    using cUniformSpline<T>::addControlPoint;
    using cUniformSpline<T>::insertControlPoint;

    zopCore::cArray<T> const& getTangents() const { return mTangents; }
    T const& getTangent(uint32_t index) const { return mTangents[index]; }
    // Replaces a tangent; fires nothing.
    void setTangent(uint32_t index, T const& tangent) { mTangents[index] = tangent; }

    bool isEmpty() const { return this->getControlPointCount() == 0; }
    int64_t getLastIndex() const { return int64_t(this->getControlPointCount()) - 1; }

private:
    // Weights of P0, T0, P1 and T1 at the local parameter.
    using tWeights = void (*)(float, float[4]);

    static void valueWeights(float t, float w[4])
    {
        float const t2 = t * t;
        float const t3 = t2 * t;
        w[0] = 2 * t3 - 3 * t2 + 1;
        w[1] = t3 - 2 * t2 + t;
        w[2] = 3 * t2 - 2 * t3;
        w[3] = t3 - t2;
    }

    static void firstDerivativeWeights(float t, float w[4])
    {
        float const t2 = t * t;
        w[0] = 6 * t2 - 6 * t;
        w[1] = 3 * t2 - 4 * t + 1;
        w[2] = 6 * t - 6 * t2;
        w[3] = 3 * t2 - 2 * t;
    }

    static void secondDerivativeWeights(float t, float w[4])
    {
        w[0] = 12 * t - 6;
        w[1] = 6 * t - 4;
        w[2] = 6 - 12 * t;
        w[3] = 6 * t - 2;
    }

    // An empty spline has no segment 0, so its point lookup throws too.
    T blend(float t, tWeights weightsOf) const
    {
        uint32_t const segments = getSegmentCount();
        uint32_t segment = 0;
        float local = 0;
        if (segments > 0)
            cUniformSplineBase::findSegment(segments, t, segment, local);
        float w[4];
        weightsOf(local, w);
        auto const& points = this->mControlPoints;
        return points[segment] * w[0] + mTangents[segment] * w[1] + points[segment + 1] * w[2] +
               mTangents[segment + 1] * w[3];
    }

    zopCore::cArray<T> mTangents;
};

} // namespace zopMath
