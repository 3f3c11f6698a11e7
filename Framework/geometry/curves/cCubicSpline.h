/*
 * Evaluates a cubic spline and its first two derivatives at a global parameter t. With four or
 * more control points, all three go through blendAt, which finds the segment and local parameter,
 * takes weights from the basis and passes them to computeSegmentValue. Smaller counts cannot fill
 * a four-point window, so they are handled by separate constant or linear formulas.
 */
#pragma once

#include "core/cExceptionBase.h"
#include "geometry/curves/cCubicSplineBasisFunction.h"
#include "geometry/curves/cUniformSpline.h"

#include <cstdint>

namespace zopMath
{

// A uniform spline whose segments blend four neighbouring control points with the
// weights of the basis function B (a class with a class-level instance()).
template <typename T, typename B>
class cCubicSpline : public cUniformSpline<T>
{
public:
    cCubicSpline() : mBasis(B::instance()) {}

    T getValue(float t) const override
    {
        uint32_t const count = this->getControlPointCount();
        auto const& points = this->mControlPoints;
        switch (count)
        {
        case 0:
            return T();
        case 1:
            return points[0];
        case 2:
            return valueOfTwo(t);
        case 3:
            return valueOfThree(t);
        default:
            return blendAt(t, &cCubicSplineBasisFunction::getValues);
        }
    }

    T getDerivative(float t) const override
    {
        uint32_t const count = this->getControlPointCount();
        auto const& points = this->mControlPoints;
        if (count < 2)
            return T();
        // Written as a sum with a factor of -1, so T needs only addition and multiplication by a
        // float.
        if (count == 2)
            return points[1] + points[0] * -1.0f;
        if (count == 3)
            return points[2] * 0.5f + points[0] * -0.5f;
        // The basis differentiates by the local parameter, so the chain rule brings in the segment
        // count: with 5 segments, the local slope is multiplied by 5.
        return blendAt(t, &cCubicSplineBasisFunction::getFirstDerivatives) * float(this->getSegmentCount());
    }

    // With respect to the global parameter: the segment's second derivative times
    // the square of the segment count.
    T getSecondDerivative(float t) const override
    {
        // Below four points getValue is constant or linear in t, so there is no curvature to
        // report.
        if (this->getControlPointCount() < 4)
            return T();
        float const segments = float(this->getSegmentCount());
        return blendAt(t, &cCubicSplineBasisFunction::getSecondDerivatives) * (segments * segments);
    }

    // w0·P(i0) + w1·P(i1) + w2·P(i2) + w3·P(i3) over the four control points of
    // the segment (wrapping round when the spline is closed).
    virtual T computeSegmentValue(uint32_t segment, float const weights[4]) const
    {
        uint32_t const count = this->getControlPointCount();
        uint32_t indices[4];
        if (this->isClosed())
        {
            // Segment 0 is split off because segment - 1 would wrap the unsigned value. With 5
            // closed points, segment 0 blends 4, 0, 1, 2 and segment 4 blends 3, 4, 0, 1.
            indices[0] = segment == 0 ? count - 1 : segment - 1;
            for (int k = 1; k < 4; ++k)
                indices[k] = indices[k - 1] + 1 == count ? 0 : indices[k - 1] + 1;
        }
        else
        {
            // No wrapping here: segment + 3 must be below the point count.
            for (uint32_t k = 0; k < 4; ++k)
                indices[k] = segment + k;
        }
        auto const& points = this->mControlPoints;
        T result = points[indices[0]] * weights[0];
        for (int k = 1; k < 4; ++k)
            result = result + points[indices[k]] * weights[k];
        return result;
    }

protected:
    using tWeights = void (cCubicSplineBasisFunction::*)(float, float[4]) const;

    // The member pointer selects value or derivative weights; calling it through mBasis requires B
    // to derive from cCubicSplineBasisFunction.
    T blendAt(float t, tWeights weightsOf) const
    {
        float weights[4];
        uint32_t segment = 0;
        float local = 0;
        this->findSegment(t, segment, local);
        (mBasis->*weightsOf)(local, weights);
        return computeSegmentValue(segment, weights);
    }

    // Obtained from B::instance() and not deleted here.
    B const* mBasis;

private:
    [[noreturn]] static void throwNotEnoughPoints()
    {
        throw zopCore::cExceptionBase(L"Not enough control points to compute value.");
    }

    // Interpolates only if both ends lie on the curve; with one it stays at that point, with none
    // it throws.
    T valueOfTwo(float t) const
    {
        auto const& points = this->mControlPoints;
        bool const head = this->isHeadOnCurve();
        bool const tail = this->isTailOnCurve();
        if (head && tail)
            return points[0] * (1 - t) + points[1] * t;
        if (head)
            return points[0];
        if (tail)
            return points[1];
        throwNotEnoughPoints();
    }

    T valueOfThree(float t) const
    {
        int64_t const first = this->getFirstCurvePointIndex();
        int64_t const last = this->getLastCurvePointIndex();
        // -1 means no such point, and must be ruled out before the unsigned casts below.
        if (first == -1 || last == -1)
            throwNotEnoughPoints();
        auto const& points = this->mControlPoints;
        return points[uint64_t(first)] * (1 - t) + points[uint64_t(last)] * t;
    }
};

} // namespace zopMath
