#include "geometry/tubes/sIrregularCylinderControlPoint.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace kwrGeometry
{

sIrregularCylinderControlPoint::sIrregularCylinderControlPoint()
{
    mClosed = true;
}

sIrregularCylinderControlPoint::sIrregularCylinderControlPoint(Vector3 const& position, uint32_t vertexCount,
                                                               Vector3 const& upVector,
                                                               Vector3 const& vAxisVector)
    : point(position), up(upVector), vAxis(vAxisVector)
{
    mClosed = true;
    mControlPoints.resize(vertexCount);
}

sIrregularCylinderControlPoint::sIrregularCylinderControlPoint(sIrregularCylinderControlPoint const& other)
    : cUniformSplineBase(other), cCatmullRomSpline(other), point(other.point), up(other.up),
      vAxis(other.vAxis)
{
}

sIrregularCylinderControlPoint::sIrregularCylinderControlPoint(
    sIrregularCylinderControlPoint&& other) noexcept
    : cUniformSplineBase(other), cCatmullRomSpline(std::move(other)), point(other.point), up(other.up),
      vAxis(other.vAxis)
{
}

sIrregularCylinderControlPoint&
sIrregularCylinderControlPoint::operator=(sIrregularCylinderControlPoint const& other)
{
    if (this == &other)
        return *this;
    mControlPoints = other.mControlPoints;
    mClosed = other.mClosed;
    mEventsSuppressed = other.mEventsSuppressed;
    controlPointsWillChange.clear();
    controlPointsChanged.clear();
    point = other.point;
    up = other.up;
    vAxis = other.vAxis;
    return *this;
}

sIrregularCylinderControlPoint
sIrregularCylinderControlPoint::operator+(sIrregularCylinderControlPoint const& other) const
{
    sIrregularCylinderControlPoint sum(point + other.point, 0, up + other.up, vAxis + other.vAxis);
    uint64_t const count = mControlPoints.count();
    sum.mControlPoints.reserve(count);
    for (uint64_t k = 0; k < count; ++k)
        sum.mControlPoints.append(mControlPoints[k] + other.mControlPoints[k]);
    return sum;
}

sIrregularCylinderControlPoint sIrregularCylinderControlPoint::operator*(float s) const
{
    sIrregularCylinderControlPoint product(point * s, 0, up * s, vAxis * s);
    product.mClosed = mClosed;
    product.mControlPoints.reserve(mControlPoints.count());
    for (zopMath::Vector2<float> const& vertex : mControlPoints)
        product.mControlPoints.append(vertex * s);
    return product;
}

float sIrregularCylinderControlPoint::getEquivalentRadius() const
{
    uint64_t const n = mControlPoints.count();
    float twiceArea = 0;
    for (uint64_t k = 0; k < n; ++k)
    {
        zopMath::Vector2<float> const& a = mControlPoints[k];
        zopMath::Vector2<float> const& b = mControlPoints[k + 1 == n ? 0 : k + 1];
        twiceArea += a.x * b.y - a.y * b.x;
    }
    return std::sqrt(std::fabs(twiceArea) / (2 * std::numbers::pi_v<float>));
}

void sIrregularCylinderControlPoint::setVAxis(sIrregularCylinderControlPoint& record,
                                              Vector3 const& vAxisVector, Vector3 const&)
{
    record.vAxis = vAxisVector;
}

} // namespace kwrGeometry
