// The editing operations of a splined structure: new members, splitting,
// reversing and conversion to an irregular spline.
#include "core/cExceptionBase.h"
#include "geometry/tubes/cSplinedStructure.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kwrGeometry
{

namespace
{

using Vector3 = zopMath::Vector3<float>;

// Packs the identifier into one number for the error messages below: structure 3 with number 2
// gives 3 + 65536 * 2 = 131075.
int asNumber(cGeometricObjectId id)
{
    return int(id.getStructureId()) + 65536 * int(id.getNumber());
}

// Index of the curve point at the given end. Any value other than 0 counts as the tail.
uint32_t endIndexOf(cSplinedGeometricObject const& spline, int32_t end)
{
    return uint32_t(end == 0 ? spline.getFirstCurvePointIndex() : spline.getLastCurvePointIndex());
}

// Keeps a spline's events suppressed for a scope, restoring the previous state.
class cSuppressedEvents
{
public:
    // Remembers the earlier state instead of assuming events were on, so nested scopes work. The
    // destructor also runs when an exception leaves the scope. Only a reference is held, so the
    // spline has to outlive this object.
    explicit cSuppressedEvents(zopMath::cUniformSplineBase& spline)
        : mSpline(spline), mWasSuppressed(spline.areEventsSuppressed())
    {
        mSpline.setEventsSuppressed(true);
    }
    ~cSuppressedEvents() { mSpline.setEventsSuppressed(mWasSuppressed); }
    cSuppressedEvents(cSuppressedEvents const&) = delete;
    cSuppressedEvents& operator=(cSuppressedEvents const&) = delete;

private:
    zopMath::cUniformSplineBase& mSpline;
    bool mWasSuppressed;
};

// Placeholder for control point 0 of a new tail; splitCurve overwrites it once the first curve
// point is in place.
sCylinderControlPoint firstPointOf(cCylindricalSpline const&)
{
    return {};
}

// As above, but the placeholder takes over the outline vertex count of the spline being split.
sIrregularCylinderControlPoint firstPointOf(cIrregularCylindricalSpline const& spline)
{
    return {{0, 0, 0}, spline.getOutlineVertexCount(), {0, 1, 0}, {0, 1, 0}};
}

// Builds the part of s after t as a new spline and truncates s at t. s keeps
// its control points up to keepLast; the new spline copies from copyFrom on.
template <typename TSpline>
std::shared_ptr<TSpline> splitCurve(TSpline& s, cGeometricObjectId newId, float t, uint32_t keepLast,
                                    uint32_t copyFrom)
{
    // The split point and both derivatives must be read before s is truncated, since afterwards
    // the same parameters denote other places on the curve.
    auto const q = s.getValue(t);
    auto const d1 = s.getDerivative(t);
    auto const d2 = s.getDerivative(1);
    auto tail = std::make_shared<TSpline>(newId, zopCore::cString());
    tail->addControlPoint(firstPointOf(s));
    for (uint32_t i = copyFrom; i < s.getControlPointCount(); ++i)
        tail->addControlPoint(s.getControlPoint(i));
    // The first copied point becomes the split point. With 7 control points, k = 1 and copyFrom =
    // 2, the tail is the placeholder plus points 2 to 6, and old point 2 is replaced by q, leaving
    // 3 segments.
    tail->setControlPoint(uint32_t(tail->getFirstCurvePointIndex()), q);
    tail->setControlPoint(0, tail->computeEndControlPoint(0, d1));
    tail->setControlPoint(tail->getControlPointCount() - 1, tail->computeEndControlPoint(1, d2));

    // Removes from the back so that the indices still to be visited don't shift. The outer end
    // control point stays and is recomputed below. In the example keepLast is 3: points 5 and 4
    // go, point 3 becomes q, and 2 segments remain.
    for (uint32_t i = uint32_t(s.getLastCurvePointIndex()); i > keepLast; --i)
        s.removeControlPoint(i);
    s.setControlPoint(uint32_t(s.getLastCurvePointIndex()), q);
    s.setControlPoint(s.getControlPointCount() - 1, s.computeEndControlPoint(1, d1));
    return tail;
}

// A round cross-section is described by its radius alone and needs no mirroring; the overload lets
// reverseCurve serve both spline types.
void mirrorOutline(sCylinderControlPoint&) {}

void mirrorOutline(sIrregularCylinderControlPoint& record)
{
    uint32_t const k = record.getControlPointCount();
    for (uint32_t j = 0; j < k / 2; ++j)
    {
        // Negating x alone would turn the winding of the outline around, so the vertex order is
        // reversed as well. Both values are copied first because each overwrites the other's slot:
        // with 4 vertices, (2, 1) at 0 and (5, -3) at 3 become (-5, -3) at 0 and (-2, 1) at 3.
        zopMath::Vector2<float> const a = record.getControlPoint(j);
        zopMath::Vector2<float> const b = record.getControlPoint(k - 1 - j);
        record.getControlPoint(j) = {-b.x, b.y};
        record.getControlPoint(k - 1 - j) = {-a.x, a.y};
    }
}

template <typename TSpline>
void reverseCurve(TSpline& s)
{
    // Swaps control points pairwise from the outside in, including the two outer ones that shape
    // the end tangents: of 6 points, 0 trades with 5, 1 with 4 and 2 with 3.
    uint32_t const c = s.getControlPointCount();
    for (uint32_t i = 0; i < c / 2; ++i)
    {
        auto first = s.getControlPoint(i);
        auto second = s.getControlPoint(c - 1 - i);
        mirrorOutline(first);
        mirrorOutline(second);
        s.setControlPoint(i, second);
        s.setControlPoint(c - 1 - i, first);
    }
}

} // namespace

std::shared_ptr<cCylindricalSpline>
cSplinedStructure::createCylindricalSpline(cGeometricObjectId id, sCylinderControlPoint const& point,
                                           Vector3 const& direction)
{
    auto spline = std::make_shared<cCylindricalSpline>(id, zopCore::cString());
    // The outer control points lie one unit before and after the position, whatever the length of
    // direction.
    Vector3 const u = normalised(direction);
    for (Vector3 const& position : {point.point - u, point.point, point.point + u})
        spline->addControlPoint({position, point.radius, point.up});
    addSpline(spline);
    return spline;
}

std::shared_ptr<cIrregularCylindricalSpline> cSplinedStructure::createIrregularSpline(cGeometricObjectId id)
{
    // No control points are added here; the spline joins the structure first and is filled by the
    // caller.
    auto spline = std::make_shared<cIrregularCylindricalSpline>(id, zopCore::cString());
    addSpline(spline);
    return spline;
}

cSplinedStructure::SplinePtr cSplinedStructure::splitSpline(cGeometricObjectId splineId,
                                                            cGeometricObjectId newSplineId, float t)
{
    SplinePtr const spline = mSplines[getMemberIndex(splineId)];
    // Taken before the split, because the stored attachment parameters refer to this segment
    // count.
    uint32_t const oldSegments = spline->getSegmentCount();
    uint32_t k = 0;
    float u = 0;
    spline->findSegment(t, k, u);
    SplinePtr tail;
    {
        cSuppressedEvents const quiet(*spline);
        // Segment k runs from control point k + 1 to k + 2, as index 0 lies outside the curve.
        uint32_t const nearest = u < 0.5f ? k + 1 : k + 2;
        uint32_t keepLast = k + 2;
        uint32_t copyFrom = k + 1;
        // A split less than one unit from a control point snaps to it, which avoids a tiny
        // leftover segment. Both parts then share that point, and the split counts as the start of
        // the segment after it (u = 0).
        if ((spline->getControlPointPosition(nearest) - spline->getPositionAt(t)).length() < 1)
        {
            // Checked before anything is modified, so the spline is unchanged when this throws.
            if (int64_t(nearest) == spline->getFirstCurvePointIndex() ||
                int64_t(nearest) == spline->getLastCurvePointIndex())
                throw zopCore::cExceptionBase(L"Can't split a spline at an end point.");
            k = nearest - 1;
            u = 0;
            keepLast = nearest;
            copyFrom = nearest;
        }
        if (auto* round = dynamic_cast<cCylindricalSpline*>(spline.get()))
            tail = splitCurve(*round, newSplineId, t, keepLast, copyFrom);
        else
            tail = splitCurve(dynamic_cast<cIrregularCylindricalSpline&>(*spline), newSplineId, t, keepLast,
                              copyFrom);
        remapSplitAttachments(*spline, *tail, oldSegments, t, k, u);
    }
    mSplineRestructuredEvent.fire(*spline, *this, 1);
    addSpline(tail);
    // The geometry needs no update: splitCurve gave both ends the same point and derivative.
    attachSpline(splineId, 0, newSplineId, false, 1);
    return tail;
}

// Attachments before t stay on the truncated spline, the others move to the
// new one; parameters are re-mapped to the segments each now lies on and kept
// within 0..1 (a split snapped to a control point leaves no room between).
void cSplinedStructure::remapSplitAttachments(cSplinedGeometricObject& spline, cSplinedGeometricObject& tail,
                                              uint32_t oldSegments, float t, uint32_t k, float u)
{
    float const m1 = float(spline.getSegmentCount());
    float const m2 = float(tail.getSegmentCount());
    zopCore::cArray<sSplineAttachment> moved;
    for (sSplineAttachment const& attachment : getAttachmentsTo(spline.getId()))
    {
        uint32_t ka = 0;
        float ua = 0;
        cSplinedGeometricObject::findSegment(oldSegments, attachment.t, ka, ua);
        float next = 0;
        // Example with 4 segments split at t = 0.35 (k = 1, u = 0.4), giving m1 = 2 and m2 = 3. An
        // attachment at 0.3 has ka = 1, ua = 0.2 and stays at (0.2 / 0.4 + 1) / 2 = 0.75; one at
        // 0.5 has ka = 2, ua = 0 and moves to (0 + 2 - 1) / 3 = 0.33. One exactly at t moves to 0
        // on the new spline.
        bool const stays = attachment.t < t;
        if (stays)
            next = ka < k ? (ua + float(ka)) / m1 : (u == 0 ? 1 : (ua / u + float(ka)) / m1);
        else
            next = (ka == k ? (ua - u) / (1 - u) : ua + float(ka) - float(k)) / m2;
        next = std::clamp(next, 0.0f, 1.0f);
        storeParameter(attachment.splineId, attachment.end, next);
        sSplineAttachment updated = attachment;
        updated.t = next;
        if (!stays)
            moved.append(updated);
        if (SplinePtr const carrier = getMemberSpline(attachment.splineId))
        {
            uint32_t const index = endIndexOf(*carrier, attachment.end);
            Vector3 const position = (stays ? spline : tail).getPositionAt(next);
            // Ends within one unit of their new place are left alone.
            if ((carrier->getControlPointPosition(index) - position).length() > 1)
                carrier->setControlPointPosition(index, position);
        }
    }
    for (sSplineAttachment attachment : moved)
    {
        // Removed and inserted again rather than edited in place, since the target identifier
        // decides its sorted place.
        removeAttachment(attachment.splineId, attachment.end);
        attachment.targetId = tail.getId();
        insertAttachment(attachment);
        // updateEndAttachment accepts only 0 and 1. The tail is passed directly because it is not
        // a member yet.
        if (attachment.t == 0 || attachment.t == 1)
            if (SplinePtr const carrier = getMemberSpline(attachment.splineId))
                updateEndAttachment(attachment.end, *carrier, tail, attachment.t);
        mAttachmentParameterChangedEvent.fire(attachment, 0);
    }
}

void cSplinedStructure::reverseSpline(SplinePtr const& spline)
{
    {
        // The swaps pass through half-reversed states that listeners must not react to.
        cSuppressedEvents const quiet(*spline);
        if (auto* round = dynamic_cast<cCylindricalSpline*>(spline.get()))
            reverseCurve(*round);
        else
            reverseCurve(dynamic_cast<cIrregularCylindricalSpline&>(*spline));
        for (sSplineAttachment attachment : getAttachmentsTo(spline->getId()))
        {
            // The same place seen from the other end: 0.25 becomes 0.75.
            attachment.t = 1 - attachment.t;
            storeParameter(attachment.splineId, attachment.end, attachment.t);
            mAttachmentParameterChangedEvent.fire(attachment, 0);
        }
        cGeometricObjectId const id = spline->getId();
        cGeometricObjectId headTarget, tailTarget;
        float headT = 0, tailT = 0;
        // Read before detaching, which discards this information. The old head is now the tail, so
        // each target is attached again at the opposite end.
        getEndAttachments(id, headTarget, headT, tailTarget, tailT);
        detachSpline(id, 0);
        detachSpline(id, 1);
        if (!headTarget.isNull())
            attachSpline(headTarget, 1, id, true, headT);
        if (!tailTarget.isNull())
            attachSpline(tailTarget, 0, id, true, tailT);
    }
    mSplineRestructuredEvent.fire(*spline, *this, 0);
}

std::shared_ptr<cIrregularCylindricalSpline>
cSplinedStructure::convertToIrregularSpline(cGeometricObjectId splineId)
{
    SplinePtr const member = getMemberSpline(splineId);
    if (!member)
        throw zopCore::cExceptionBase(
            zopCore::cString::format(L"Spline %d does not exist.", asNumber(splineId)));
    auto* const round = dynamic_cast<cCylindricalSpline*>(member.get());
    if (round == nullptr)
        throw zopCore::cExceptionBase(zopCore::cString::format(
            L"Spline %d cannot be converted to an irregular spline.", asNumber(splineId)));
    // Keeping the identifier leaves existing attachments valid, as they refer to splines by
    // identifier.
    auto converted = std::make_shared<cIrregularCylindricalSpline>(splineId, round->getName());
    int64_t const first = round->getFirstCurvePointIndex();
    int64_t const last = round->getLastCurvePointIndex();
    // A negative first index means there are no curve points, and the loop is skipped.
    for (int64_t i = first; i <= last && first >= 0; ++i)
    {
        sCylinderControlPoint const& point = round->getControlPoint(uint32_t(i));
        sIrregularCylinderControlPoint record(point.point, 6, point.up, {0, 1, 0});
        for (uint32_t j = 0; j < 6; ++j)
        {
            // The vertices lie on the original circle: for radius 2, vertex 0 is (2, 0) and vertex
            // 1 is (1, 1.73).
            float const angle = float(j) * 2 * std::numbers::pi_v<float> / 6;
            record.getControlPoint(j) = {point.radius * std::cos(angle), point.radius * std::sin(angle)};
        }
        // End records are added twice to supply the outer control points. These coincide with
        // their neighbours and give no direction, so setEndDirection sets it from the round spline
        // below.
        converted->addControlPoint(record);
        if (i == first || i == last)
            converted->addControlPoint(record);
    }
    converted->alignFramesToCurve(false);
    converted->setEndDirection(0, round->getTangentAt(0));
    converted->setEndDirection(1, round->getTangentAt(1));

    cGeometricObjectId headTarget, tailTarget;
    float headT = 0, tailT = 0;
    getEndAttachments(splineId, headTarget, headT, tailTarget, tailT);
    if (!headTarget.isNull() && (headT == 0 || headT == 1))
        updateEndAttachment(0, *converted, *getSpline(headTarget, true), headT);
    if (!tailTarget.isNull() && (tailT == 0 || tailT == 1))
        updateEndAttachment(1, *converted, *getSpline(tailTarget, true), tailT);

    // Subscribing only now keeps the structure's handlers out of the construction above. The
    // identifier is unchanged, so the new spline takes the same slot; pointers held elsewhere
    // still refer to the old object, which is no longer a member.
    subscribe(*converted);
    unsubscribe(*member);
    mSplines[getMemberIndex(splineId)] = converted;
    return converted;
}

} // namespace kwrGeometry
