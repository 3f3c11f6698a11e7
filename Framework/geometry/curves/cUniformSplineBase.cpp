/*
 * Maps between control points, segments and the global parameter, and fires the list events unless
 * they are suppressed. Derived splines steer the mapping through the virtual queries for closure,
 * curve ends and point count.
 */
#include "geometry/curves/cUniformSplineBase.h"

namespace zopMath
{

namespace
{
constexpr float kFloatEpsilon = 1.1920929e-7f;
}

float cUniformSplineBase::getControlPointParameter(uint32_t index) const
{
    uint32_t const segments = getSegmentCount();
    if (segments == 0)
        return 0;
    // With the head off the curve, point 1 is where the curve starts: with 2 segments, point 1
    // gives 0, point 3 gives 1 and point 0 gives -0.5.
    float const position = isHeadOnCurve() ? float(index) : float(index) - 1;
    return position / float(segments);
}

float cUniformSplineBase::getSegmentParameter(uint32_t index) const
{
    uint32_t const segments = getSegmentCount();
    return segments == 0 ? 0 : float(index) / float(segments);
}

uint32_t cUniformSplineBase::getSegmentCount() const
{
    uint32_t const count = getControlPointCount();
    if (isClosed())
        return count;
    int64_t const first = getFirstCurvePointIndex();
    if (first == -1)
        return count >= 3 ? count - 3 : 0;
    return uint32_t(getLastCurvePointIndex() - first);
}

void cUniformSplineBase::findSegment(float t, uint32_t& segment, float& local) const
{
    findSegment(getSegmentCount(), t, segment, local);
}

void cUniformSplineBase::findSegment(uint32_t segmentCount, float t, uint32_t& segment, float& local)
{
    float const n = float(segmentCount);
    float const offset = t * n;
    if (offset < 0)
        segment = 0;
    else if (offset >= n)
        segment = segmentCount - 1;
    else
        segment = uint32_t(offset);
    // The offset is not clamped, so a t outside the range leaves local below 0 or above 1, and the
    // snap below pulls it back. At t = 1 with 4 segments, segment is 3 and local is 1.
    local = offset - float(segment);
    float const snap = n * kFloatEpsilon;
    if (local < snap)
        local = 0;
    else if (1 - local < snap)
        local = 1;
}

void cUniformSplineBase::notifyWillChange(zopCore::ListChangeType change, uint64_t index)
{
    if (!mEventsSuppressed)
        controlPointsWillChange.fire(*this, change, index);
}

void cUniformSplineBase::notifyChanged(zopCore::ListChangeType change, uint64_t index)
{
    if (!mEventsSuppressed)
        controlPointsChanged.fire(*this, change, index);
}

} // namespace zopMath
