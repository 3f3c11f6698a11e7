#pragma once

#include "core/EventBase.h"
#include "core/ListChangeType.h"

#include <cstdint>

namespace zopMath
{

// What every spline has whatever its control-point type: the loop flag, the
// control-point list events and their suppression, and the mapping of a global
// parameter (0 at the start of the curve, 1 at its end) to a segment of equal
// parameter length and a local parameter within it.
//
// Derived virtually, so that a tube deriving it through its geometric-object side
// and through its curve template holds one copy.
class cUniformSplineBase
{
public:
    using ChangeEvent = zopCore::EventBase<cUniformSplineBase&, zopCore::ListChangeType, uint64_t>;

    cUniformSplineBase() = default;
    cUniformSplineBase(cUniformSplineBase const&) = default;
    cUniformSplineBase& operator=(cUniformSplineBase const&) = default;
    virtual ~cUniformSplineBase() = default;

    virtual bool isHeadOnCurve() const { return false; }
    virtual bool isTailOnCurve() const { return false; }
    // Index of the control point where the curve starts (ends); -1 when none.
    virtual int64_t getFirstCurvePointIndex() const { return -1; }
    virtual int64_t getLastCurvePointIndex() const { return -1; }
    virtual bool isClosed() const { return mClosed; }
    // Fires nothing.
    virtual void setClosed(bool closed) { mClosed = closed; }
    virtual float getControlPointParameter(uint32_t index) const;
    virtual float getSegmentParameter(uint32_t index) const;
    virtual uint32_t getControlPointCount() const = 0;
    virtual uint32_t getSegmentCount() const;
    virtual void findSegment(float t, uint32_t& segment, float& local) const;
    virtual float computeArcLength(float from, float to, float tolerance) const = 0;

    void setEventsSuppressed(bool suppressed) { mEventsSuppressed = suppressed; }
    bool areEventsSuppressed() const { return mEventsSuppressed; }

    // Parameters below 0 give the start of the first segment, 1 or more the end of
    // the last; a local parameter within segmentCount float epsilons of 0 or 1
    // snaps to it. Needs at least one segment.
    static void findSegment(uint32_t segmentCount, float t, uint32_t& segment, float& local);

    // Fired before and after the control-point list changes: (spline, change,
    // index). Change 0 added or inserted, 1 removed (all of them when the index
    // is the largest unsigned value), 2 replaced.
    ChangeEvent controlPointsWillChange;
    ChangeEvent controlPointsChanged;

protected:
    void notifyWillChange(zopCore::ListChangeType change, uint64_t index);
    void notifyChanged(zopCore::ListChangeType change, uint64_t index);

    bool mEventsSuppressed = false;
    bool mClosed = false;
};

} // namespace zopMath
