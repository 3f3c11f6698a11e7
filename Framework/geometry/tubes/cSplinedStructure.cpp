/*
 * Keeps a set of splines and the attachments that tie an end of one spline, the carrier, to a
 * parameter t on another, the target, and passes edits of a target on to its carriers. The same
 * attachments stand in two lists, sorted by target and by carrier, which have to change together.
 * Each subscribed spline reports an edit twice: onWillChange saves end tangents and segment
 * lengths while the old curve still exists, and onChanged uses them afterwards. The saved tangents
 * are stacks, so the conditions for pushing and popping must match.
 */
#include "geometry/tubes/cSplinedStructure.h"

#include "core/cExceptionBase.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"

#include <algorithm>

namespace kwrGeometry
{

namespace
{

using tAttachment = cSplinedStructure::sSplineAttachment;
using Vector3 = zopMath::Vector3<float>;

// The identifier as one number in messages: structure id + 65536 · number.
int asNumber(cGeometricObjectId id)
{
    return int(id.getStructureId()) + 65536 * int(id.getNumber());
}

// The end is not compared, so the two ends of one carrier on the same target count as equal. A
// search in this list therefore cannot single out an attachment, and removeAttachment scans it.
bool byTarget(tAttachment const& a, tAttachment const& b)
{
    if (a.targetId != b.targetId)
        return a.targetId < b.targetId;
    return a.splineId < b.splineId;
}

// Carrier and end together are the key that findBySpline looks up, which attachSpline keeps to one
// entry for ends 0 and 1.
bool bySpline(tAttachment const& a, tAttachment const& b)
{
    if (a.splineId != b.splineId)
        return a.splineId < b.splineId;
    return a.end < b.end;
}

bool byIdentifier(cSplinedStructure::SplinePtr const& a, cSplinedStructure::SplinePtr const& b)
{
    return a->getId() < b->getId();
}

template <typename T, typename Less>
uint64_t lowerBound(zopCore::cArray<T> const& list, T const& key, Less less)
{
    return uint64_t(std::lower_bound(list.begin(), list.end(), key, less) - list.begin());
}

// The list must already be sorted by the same comparison. A value equal to existing ones goes in
// front of them.
template <typename T, typename Less>
void insertSorted(zopCore::cArray<T>& list, T const& value, Less less)
{
    list.insert(lowerBound(list, value, less), value);
}

template <typename T, typename Less>
void sortList(zopCore::cArray<T>& list, Less less)
{
    std::stable_sort(list.begin(), list.end(), less);
}

// Any end other than 0 means the tail. The index is that of the curve's end point, not of the
// phantom point beyond it.
uint32_t endIndexOf(cSplinedGeometricObject const& spline, int32_t end)
{
    return uint32_t(end == 0 ? spline.getFirstCurvePointIndex() : spline.getLastCurvePointIndex());
}

int64_t firstOf(cSplinedGeometricObject const& spline)
{
    return spline.getFirstCurvePointIndex();
}

int64_t lastOf(cSplinedGeometricObject const& spline)
{
    return spline.getLastCurvePointIndex();
}

} // namespace

cSplinedStructure::cSplinedStructure(zopCore::cString const& name) : mName(name) {}

// Sorts the given splines and attachments into place without the duplicate checks and events of
// addSpline and attachSpline. Without listeners, edits of the splines do not reach this structure,
// so attached ends do not follow.
cSplinedStructure::cSplinedStructure(zopCore::cArray<SplinePtr> const& splines,
                                     zopCore::cArray<sSplineAttachment> const& attachments,
                                     bool withoutListeners)
{
    for (SplinePtr const& spline : splines)
        insertSorted(mSplines, spline, byIdentifier);
    for (sSplineAttachment const& attachment : attachments)
        insertAttachment(attachment);
    if (!withoutListeners)
        for (SplinePtr const& spline : mSplines)
            subscribe(*spline);
}

// The handlers hold a plain pointer to this structure, and a spline can outlive it through other
// holders of its pointer, so they have to go first.
cSplinedStructure::~cSplinedStructure()
{
    for (SplinePtr const& spline : mSplines)
        unsubscribe(*spline);
}

void cSplinedStructure::subscribe(cSplinedGeometricObject& spline)
{
    spline.controlPointsWillChange.connect(
        this, [this, &spline](zopMath::cUniformSplineBase&, zopCore::ListChangeType change, uint64_t index)
        { onWillChange(spline, change, index); });
    spline.controlPointsChanged.connect(
        this, [this, &spline](zopMath::cUniformSplineBase&, zopCore::ListChangeType change, uint64_t index)
        { onChanged(spline, change, index); });
}

void cSplinedStructure::unsubscribe(cSplinedGeometricObject& spline)
{
    spline.controlPointsWillChange.disconnect(this);
    spline.controlPointsChanged.disconnect(this);
}

// A duplicate identifier throws before anything changes. The returned index is the sorted position
// and holds only until splines are added, removed or re-sorted.
uint32_t cSplinedStructure::addSpline(SplinePtr const& spline)
{
    uint64_t const index = lowerBound(mSplines, spline, byIdentifier);
    if (index < mSplines.count() && mSplines[index]->getId() == spline->getId())
        throw zopCore::cExceptionBase(zopCore::cString::format(
            L"Spline %d already a member of structure '%ls'.", asNumber(spline->getId()), mName));
    mSplines.insert(index, spline);
    subscribe(*spline);
    return uint32_t(index);
}

void cSplinedStructure::removeSpline(cGeometricObjectId id)
{
    // Looked up first so that an unknown identifier throws before any attachment is touched.
    uint32_t const index = getMemberIndex(id);
    detachSpline(id, 0);
    detachSpline(id, 1);
    SplinePtr const spline = mSplines[index];
    mSplines.remove(index);
    unsubscribe(*spline);
    // Drops the attachments of other splines to the removed one. It runs backwards because entries
    // vanish on the way, and it copies each entry because removeAttachment deletes the original.
    // Unlike the two detachSpline calls above, it fires no event.
    for (uint64_t i = mAttachmentsByTarget.count(); i-- > 0;)
        if (mAttachmentsByTarget[i].targetId == id)
        {
            sSplineAttachment const attachment = mAttachmentsByTarget[i];
            removeAttachment(attachment.splineId, attachment.end);
        }
}

cSplinedStructure::SplinePtr cSplinedStructure::getMemberSpline(cGeometricObjectId id) const
{
    if (id.isNull())
        return {};
    for (SplinePtr const& spline : mSplines)
        if (spline->getId() == id)
            return spline;
    return {};
}

// Members take precedence over external splines, and among externals the one added last wins.
// Targets are looked up here and may be external, while carriers must be members.
cSplinedStructure::SplinePtr cSplinedStructure::getSpline(cGeometricObjectId id, bool mustExist) const
{
    if (SplinePtr member = getMemberSpline(id))
        return member;
    for (uint64_t i = mExternalSplines.count(); i-- > 0;)
        if (mExternalSplines[i]->getId() == id)
            return mExternalSplines[i];
    if (mustExist)
        throw zopCore::cExceptionBase(zopCore::cString::format(
            L"Unknown spline (%d:%d).", int(id.getStructureId()), int(id.getNumber())));
    return {};
}

uint32_t cSplinedStructure::getMemberIndex(cGeometricObjectId id) const
{
    for (uint64_t i = 0; i < mSplines.count(); ++i)
        if (mSplines[i]->getId() == id)
            return uint32_t(i);
    throw zopCore::cExceptionBase(
        zopCore::cString::format(L"Spline %d not member of structure '%ls'.", asNumber(id), mName));
}

// Duplicates are recognised by pointer, not by identifier. No handlers are connected, so edits of
// an external target are not passed on to its carriers.
void cSplinedStructure::addExternalSpline(SplinePtr const& spline)
{
    for (SplinePtr const& external : mExternalSplines)
        if (external == spline)
            return;
    mExternalSplines.append(spline);
}

void cSplinedStructure::removeExternalSpline(SplinePtr const& spline)
{
    for (uint64_t i = 0; i < mExternalSplines.count(); ++i)
        if (mExternalSplines[i] == spline)
        {
            mExternalSplines.remove(i);
            return;
        }
}

// The spline has to be a member before its attachments are made, since attachSpline refuses a
// carrier it cannot find. If one attachment throws, the spline and the earlier attachments stay.
void cSplinedStructure::addSplineWithAttachments(SplinePtr const& spline,
                                                 zopCore::cArray<sSplineAttachment> const& attachments,
                                                 bool updateGeometry)
{
    addSpline(spline);
    for (sSplineAttachment const& attachment : attachments)
        attachSpline(attachment.targetId, attachment.end, attachment.splineId, updateGeometry, attachment.t);
}

void cSplinedStructure::insertAttachment(sSplineAttachment const& attachment)
{
    insertSorted(mAttachmentsByTarget, attachment, byTarget);
    insertSorted(mAttachmentsBySpline, attachment, bySpline);
}

// On a miss, index is merely the place where the key would be inserted and may equal the list's
// count, so it must not be used to read.
bool cSplinedStructure::findBySpline(cGeometricObjectId splineId, int32_t end, uint64_t& index) const
{
    sSplineAttachment key;
    key.splineId = splineId;
    key.end = end;
    index = lowerBound(mAttachmentsBySpline, key, bySpline);
    return index < mAttachmentsBySpline.count() && mAttachmentsBySpline[index].splineId == splineId &&
           mAttachmentsBySpline[index].end == end;
}

void cSplinedStructure::removeAttachment(cGeometricObjectId splineId, int32_t end)
{
    uint64_t index = 0;
    if (findBySpline(splineId, end, index))
        mAttachmentsBySpline.remove(index);
    for (uint64_t i = 0; i < mAttachmentsByTarget.count(); ++i)
        if (mAttachmentsByTarget[i].splineId == splineId && mAttachmentsByTarget[i].end == end)
        {
            mAttachmentsByTarget.remove(i);
            return;
        }
}

// t takes no part in either sort order, so it can be changed in place and indices into both lists
// stay valid.
void cSplinedStructure::storeParameter(cGeometricObjectId splineId, int32_t end, float t)
{
    for (zopCore::cArray<sSplineAttachment>* list : {&mAttachmentsByTarget, &mAttachmentsBySpline})
        for (sSplineAttachment& attachment : *list)
            if (attachment.splineId == splineId && attachment.end == end)
                attachment.t = t;
}

bool cSplinedStructure::isTargeted(cGeometricObjectId id) const
{
    for (sSplineAttachment const& attachment : mAttachmentsByTarget)
        if (attachment.targetId == id)
            return true;
    return false;
}

// The checks for an occupied end and for an unknown carrier come before the insertion, so a
// refusal leaves both lists as they were.
void cSplinedStructure::attachSpline(cGeometricObjectId targetId, int32_t end, cGeometricObjectId splineId,
                                     bool updateGeometry, float t)
{
    uint64_t index = 0;
    int32_t const existingEnd = end == 1 ? 1 : 0;
    if ((end == 0 || end == 1) && findBySpline(splineId, existingEnd, index))
        throw zopCore::cExceptionBase(zopCore::cString::format(
            L"Spline %d already attatched to spline %d in structure '%ls'.", asNumber(splineId),
            asNumber(mAttachmentsBySpline[index].targetId), mName));
    SplinePtr const spline = getMemberSpline(splineId);
    if (!spline)
        throw zopCore::cExceptionBase(zopCore::cString::format(L"Unable to attach to spline (%d:%d).",
                                                               int(splineId.getStructureId()),
                                                               int(splineId.getNumber())));
    sSplineAttachment const attachment{targetId, splineId, end, t};
    insertAttachment(attachment);
    // Only an attachment to an end of the target reshapes the carrier here. For a t in between,
    // the carrier stays where it is.
    if (updateGeometry && (t == 0 || t == 1))
        updateEndAttachment(end, *spline, *getSpline(targetId, true), t);
    // The second value tells the two uses of this event apart: 0 for an attachment made, 1 in
    // detachSpline for one removed.
    mAttachmentListChangedEvent.fire(attachment, 0);
}

cSplinedStructure::sSplineAttachment cSplinedStructure::detachSpline(cGeometricObjectId splineId, int32_t end)
{
    uint64_t index = 0;
    if (!findBySpline(splineId, end, index))
        return {};
    sSplineAttachment const attachment = mAttachmentsBySpline[index];
    removeAttachment(splineId, end);
    mAttachmentListChangedEvent.fire(attachment, 1);
    return attachment;
}

// An end without an attachment gets a null target, but its t keeps whatever the caller had in it,
// so the target must be tested first.
bool cSplinedStructure::getEndAttachments(cGeometricObjectId splineId, cGeometricObjectId& headTarget,
                                          float& headT, cGeometricObjectId& tailTarget, float& tailT) const
{
    uint64_t index = 0;
    headTarget = {};
    tailTarget = {};
    if (findBySpline(splineId, 0, index))
    {
        headTarget = mAttachmentsBySpline[index].targetId;
        headT = mAttachmentsBySpline[index].t;
    }
    if (findBySpline(splineId, 1, index))
    {
        tailTarget = mAttachmentsBySpline[index].targetId;
        tailT = mAttachmentsBySpline[index].t;
    }
    return !headTarget.isNull() || !tailTarget.isNull();
}

// Returns copies, which lets callers walk the result while the lists themselves are being changed.
zopCore::cArray<cSplinedStructure::sSplineAttachment>
cSplinedStructure::getAttachmentsTo(cGeometricObjectId targetId) const
{
    zopCore::cArray<sSplineAttachment> result;
    for (sSplineAttachment const& attachment : mAttachmentsByTarget)
        if (attachment.targetId == targetId)
            result.append(attachment);
    return result;
}

void cSplinedStructure::setAttachmentParameter(cGeometricObjectId splineId, int32_t end, bool updateGeometry,
                                               float t)
{
    uint64_t index = 0;
    if (!findBySpline(splineId, end, index))
        return;
    storeParameter(splineId, end, t);
    // Copied after storing, so the event carries the new t; the index found above still fits
    // because storing does not reorder the list.
    sSplineAttachment const attachment = mAttachmentsBySpline[index];
    if (updateGeometry)
    {
        SplinePtr const spline = getMemberSpline(splineId);
        SplinePtr const target = getSpline(attachment.targetId, true);
        spline->setControlPointPosition(endIndexOf(*spline, end), target->getPositionAt(t));
    }
    mAttachmentParameterChangedEvent.fire(attachment, 0);
}

bool cSplinedStructure::getAttachmentAtControlPoint(cGeometricObjectId splineId, uint32_t index,
                                                    sSplineAttachment& attachment) const
{
    SplinePtr const spline = getMemberSpline(splineId);
    if (!spline)
        return false;
    uint64_t found = 0;
    // Only the two end points of the curve can match. If both fall on the same control point, the
    // head's attachment is reported first. On failure the output is left untouched.
    for (int32_t end : {0, 1})
        if (int64_t(index) == (end == 0 ? firstOf(*spline) : lastOf(*spline)) &&
            findBySpline(splineId, end, found))
        {
            attachment = mAttachmentsBySpline[found];
            return true;
        }
    return false;
}

bool cSplinedStructure::isAttachedAtControlPoint(cGeometricObjectId splineId, uint32_t index) const
{
    sSplineAttachment unused;
    return getAttachmentAtControlPoint(splineId, index, unused);
}

// True when head meets head (t = 0) or tail meets tail (t = 1), which means that the two splines
// run in opposite directions through the joint.
bool cSplinedStructure::hasReversedEndAttachment(cSplinedGeometricObject const& spline) const
{
    uint64_t index = 0;
    cGeometricObjectId const id = spline.getId();
    return (findBySpline(id, 0, index) && mAttachmentsBySpline[index].t == 0) ||
           (findBySpline(id, 1, index) && mAttachmentsBySpline[index].t == 1);
}

// Makes an end of the carrier continue the end of its target. Two splines of the same kind share
// the whole control point; a round carrier on an irregular target takes the outline's equivalent
// radius. Any t other than exactly 0 or 1 throws.
void cSplinedStructure::updateEndAttachment(int32_t end, cSplinedGeometricObject& spline,
                                            cSplinedGeometricObject& target, float t)
{
    if (t != 0 && t != 1)
        throw zopCore::cExceptionBase(
            L"updateEndAttachment must be called only for splines that are end attached.");
    uint32_t const source = endIndexOf(target, t == 0 ? 0 : 1);
    uint32_t const destination = endIndexOf(spline, end);
    auto* const roundSpline = dynamic_cast<cCylindricalSpline*>(&spline);
    auto* const irregularSpline = dynamic_cast<cIrregularCylindricalSpline*>(&spline);
    auto* const roundTarget = dynamic_cast<cCylindricalSpline*>(&target);
    auto* const irregularTarget = dynamic_cast<cIrregularCylindricalSpline*>(&target);
    if (roundSpline != nullptr && roundTarget != nullptr)
        roundSpline->setControlPoint(destination, roundTarget->getControlPoint(source));
    else if (irregularSpline != nullptr && irregularTarget != nullptr)
        irregularSpline->setControlPoint(destination, irregularTarget->getControlPoint(source));
    else if (roundSpline != nullptr && irregularTarget != nullptr)
    {
        sIrregularCylinderControlPoint const& from = irregularTarget->getControlPoint(source);
        roundSpline->setControlPoint(destination, {from.point, from.getEquivalentRadius(), from.up});
    }
    else if (irregularSpline != nullptr && roundTarget != nullptr)
    {
        sCylinderControlPoint const& from = roundTarget->getControlPoint(source);
        // A round control point has no outline to hand over, so the carrier's own record is copied
        // and only its position and up vector are replaced.
        sIrregularCylinderControlPoint point = irregularSpline->getControlPoint(destination);
        point.point = from.point;
        point.up = from.up;
        irregularSpline->setControlPoint(destination, point);
    }
    // Comes after the end point is set, because the phantom point is placed to suit that point and
    // would no longer fit if it moved later.
    spline.setEndDirection(end, target.getTangentAt(t));
}

// onWillChange uses this test to save a tangent and onReplaced uses it to take one back, so a
// change here affects both sides of the stack. The phantom point does not count, which lets
// setEndDirection move it without saving another tangent.
bool cSplinedStructure::isNearHead(cSplinedGeometricObject const& spline, uint32_t index)
{
    int64_t const first = firstOf(spline);
    return int64_t(index) == first || int64_t(index) == first + 1;
}

bool cSplinedStructure::isNearTail(cSplinedGeometricObject const& spline, uint32_t index)
{
    int64_t const last = lastOf(spline);
    return int64_t(index) == last || int64_t(index) == last - 1;
}

// Renames an identifier in both of its roles, then re-sorts all three lists because identifiers
// are their keys. The spline's own identifier is not set here, so it must already be the new one
// for mSplines to sort correctly.
void cSplinedStructure::changeSplineId(cGeometricObjectId oldId, cGeometricObjectId newId)
{
    for (zopCore::cArray<sSplineAttachment>* list : {&mAttachmentsByTarget, &mAttachmentsBySpline})
        for (sSplineAttachment& attachment : *list)
        {
            if (attachment.targetId == oldId)
                attachment.targetId = newId;
            if (attachment.splineId == oldId)
                attachment.splineId = newId;
        }
    sortList(mSplines, byIdentifier);
    sortList(mAttachmentsByTarget, byTarget);
    sortList(mAttachmentsBySpline, bySpline);
    for (SplinePtr const& spline : mSplines)
        spline->setVisible(true);
}

// Brings attachments and geometry back together. End attachments are applied again in full; for
// the others the carrier stays put and only a t that no longer matches is searched anew. It works
// on a copy, and an attachment with a missing target or carrier is skipped.
void cSplinedStructure::repairAttachments()
{
    zopCore::cArray<sSplineAttachment> const attachments = mAttachmentsByTarget;
    for (sSplineAttachment const& attachment : attachments)
    {
        SplinePtr const target = getSpline(attachment.targetId, false);
        SplinePtr const carrier = getMemberSpline(attachment.splineId);
        if (!target || !carrier)
            continue;
        if (attachment.t == 0 || attachment.t == 1)
        {
            updateEndAttachment(attachment.end, *carrier, *target, attachment.t);
            continue;
        }
        Vector3 const end = carrier->getControlPointPosition(endIndexOf(*carrier, attachment.end));
        if ((end - target->getPositionAt(attachment.t)).length() <= 2)
            continue;
        float best = 0;
        float bestDistance = -1;
        // Tries about a thousand points along the target, with -1 marking that none has been
        // measured yet. The best one is stored only if it lies closer than 2 units; otherwise the
        // attachment keeps its old t. No event is fired.
        for (float u = 0; u <= 1; u += 0.001f)
        {
            float const distance = (target->getPositionAt(u) - end).length();
            if (bestDistance < 0 || distance < bestDistance)
            {
                best = u;
                bestDistance = distance;
            }
        }
        if (bestDistance < 2)
            storeParameter(attachment.splineId, attachment.end, best);
    }
}

// Saves what can no longer be measured once the edit is done. Stacks are needed because moving a
// target's point also moves its carriers, whose own edits push and pop in between, before the
// outer edit takes its tangent back.
void cSplinedStructure::onWillChange(cSplinedGeometricObject& spline, zopCore::ListChangeType change,
                                     uint64_t index)
{
    int64_t const a = int64_t(index);
    int64_t const first = firstOf(spline);
    int64_t const last = lastOf(spline);
    if (change == zopCore::kListChangeChanged)
    {
        // The same limit as in onReplaced, which takes tangents back only from four control points
        // on. A replacement leaves the count alone, so the two agree.
        if (spline.getControlPointCount() < 4)
            return;
        if (isNearHead(spline, uint32_t(index)))
            mHeadTangents.push(spline.getTangentAt(0));
        if (isNearTail(spline, uint32_t(index)))
            mTailTangents.push(spline.getTangentAt(1));
    }
    else if (change == zopCore::kListChangeRemoved)
    {
        if (isTargeted(spline.getId()))
        {
            // h is the width of one segment in t. The lengths of the two segments that meet in the
            // removed point are needed later to place attachments in the merged one; in front of
            // the first point there is none, hence 0.
            float const h = 1.0f / float(spline.getSegmentCount());
            float const ta = spline.getControlPointParameter(uint32_t(index));
            mSegmentLengthAfter = spline.computeArcLength(ta, ta + h, 0.001f);
            mSegmentLengthBefore = a == first ? 0 : spline.computeArcLength(ta - h, ta, 0.001f);
        }
        // Removing an end point makes its neighbour the new end, so the tangent is taken there
        // instead of at the old end.
        if (a == first)
            mHeadTangents.push(spline.getTangentAt(spline.getControlPointParameter(uint32_t(a + 1))));
        if (a == last)
            mTailTangents.push(spline.getTangentAt(spline.getControlPointParameter(uint32_t(a - 1))));
        if (a == first + 1)
            mHeadTangents.push(spline.getTangentAt(0));
        if (a == last - 1)
            mTailTangents.push(spline.getTangentAt(1));
    }
    else if (change == zopCore::kListChangeAdded)
    {
        // An insertion at first + 1 or at last lands right beside an end point. With curve points
        // 1 to 4, inserting at 4 moves the end to 5, and onChanged recognises the case by 4 + 1 ==
        // 5.
        if (a == first + 1)
            mHeadTangents.push(spline.getTangentAt(0));
        if (a == last)
            mTailTangents.push(spline.getTangentAt(1));
    }
}

void cSplinedStructure::restoreEndTangents(cSplinedGeometricObject& spline, bool head, bool tail)
{
    if (head)
        spline.setEndDirection(0, mHeadTangents.pop());
    if (tail)
        spline.setEndDirection(1, mTailTangents.pop());
}

void cSplinedStructure::onReplaced(cSplinedGeometricObject& spline, uint32_t b)
{
    // The flag is still false for the edit that starts a chain and true for those that follow from
    // it, so listeners can tell them apart.
    mControlPointChangedEvent.fire(spline, b, mPropagating);
    mPropagating = true;
    uint32_t const count = spline.getControlPointCount();
    for (sSplineAttachment const& attachment : getAttachmentsTo(spline.getId()))
    {
        SplinePtr const carrier = getMemberSpline(attachment.splineId);
        if (!carrier)
            continue;
        float const t = attachment.t;
        // A change to one of the two outermost points at the attached end calls for the full end
        // update with control point data and direction, not just a new position.
        if ((b <= 1 && t == 0) || (t == 1 && b + 2 >= count))
        {
            updateEndAttachment(attachment.end, *carrier, spline, t);
            continue;
        }
        if (spline.getSegmentCount() == 0)
            continue;
        uint32_t k = 0;
        float u = 0;
        spline.findSegment(t, k, u);
        // Segment k is shaped by control points k to k + 3 alone. A carrier attached in segment 2
        // thus has to move only when one of the points 2 to 5 changes.
        if (k <= b && b <= k + 3)
            carrier->setControlPointPosition(endIndexOf(*carrier, attachment.end), spline.getPositionAt(t));
    }
    if (count >= 4)
        restoreEndTangents(spline, isNearHead(spline, b), isNearTail(spline, b));
    // An empty pair of stacks means that no surrounding edit is still waiting for its tangent.
    if (mHeadTangents.isEmpty() && mTailTangents.isEmpty())
        mPropagating = false;
}

void cSplinedStructure::onChanged(cSplinedGeometricObject& spline, zopCore::ListChangeType change,
                                  uint64_t index)
{
    // Clearing the whole list saved no tangents and leaves nothing to re-map.
    if (zopCore::isAllRemoved(change, index))
        return;
    uint32_t const b = uint32_t(index);
    int64_t const first = firstOf(spline);
    int64_t const last = lastOf(spline);
    if (change == zopCore::kListChangeChanged)
    {
        onReplaced(spline, b);
        return;
    }
    if (change == zopCore::kListChangeRemoved)
    {
        bool const wasSuppressed = spline.areEventsSuppressed();
        spline.setEventsSuppressed(true);
        try
        {
            // last already refers to the shortened list, so last + 1 is the old end point and last
            // the one before it, the same two cases in which onWillChange saved a tail tangent.
            // Moving the phantom points is kept silent, and the previous setting returns even if
            // this throws.
            restoreEndTangents(spline, isNearHead(spline, b), int64_t(b) == last + 1 || int64_t(b) == last);
        }
        catch (...)
        {
            spline.setEventsSuppressed(wasSuppressed);
            throw;
        }
        spline.setEventsSuppressed(wasSuppressed);
    }
    else if (change == zopCore::kListChangeAdded)
    {
        restoreEndTangents(spline, int64_t(b) == first + 1, int64_t(b) + 1 == last);
    }
    // Needs the end tangents in place, since it measures the finished curve. Listeners are told
    // last and find the parameters already adjusted.
    remapAttachments(spline, change, b);
    mControlPointListChangedEvent.fire(spline, b, int(change));
}

void cSplinedStructure::remapAttachments(cSplinedGeometricObject& spline, zopCore::ListChangeType change,
                                         uint32_t b)
{
    if (!isTargeted(spline.getId()))
        return;
    uint32_t const n = spline.getSegmentCount();
    float const h = 1.0f / float(n);
    bool const removed = change == zopCore::kListChangeRemoved;
    // A removal leaves one segment fewer than before and an insertion one more, so the old t has
    // to be read with the old count.
    float const oldSegments = float(removed ? n + 1 : n - 1);
    if (!removed)
    {
        // After an insertion the two names take other sides than after a removal:
        // mSegmentLengthAfter holds the piece in front of the new point and mSegmentLengthBefore
        // the piece behind it. The ratio r below relies on this.
        mSegmentLengthAfter = spline.computeArcLength(float(b - 2) * h, float(b - 1) * h, 0.001f);
        mSegmentLengthBefore = spline.computeArcLength(float(b - 1) * h, float(b) * h, 0.001f);
    }
    float const lb = mSegmentLengthBefore;
    float const la = mSegmentLengthAfter;
    int64_t const merged = int64_t(b) - 2;
    for (sSplineAttachment const& attachment : getAttachmentsTo(spline.getId()))
    {
        float const t = attachment.t;
        // The ends of the target stay at 0 and 1 however many segments it has.
        if (t == 0 || t == 1)
            continue;
        float const m = t * oldSegments;
        int64_t const k = int64_t(m);
        float const u = m - float(k);
        float next = t;
        if (removed)
        {
            // Outside the merged segment only the scale changes. Going from 5 to 4 segments with b
            // = 3, merged is 1; with lb = 3 and la = 1, t = 0.3 gives m = 1.5, so u = 0.5 and next
            // = (0.5 · 3 / 4 + 1) / 4 = 0.34375. In the last segment t = 0.9 becomes 0.9 - 0.1 / 4
            // = 0.875.
            if (k < merged)
                next = t + t * h;
            else if (k == merged)
                next = (u * lb / (lb + la) + float(merged)) * h;
            else if (k == merged + 1)
                next = ((u * la + lb) / (lb + la) + float(merged)) * h;
            else
                next = t - (1 - t) * h;
        }
        else
        {
            // r is the share of the split segment that lies in front of the new point. Going from
            // 4 to 5 segments with b = 3, la = 1 and lb = 3, r is 0.25: t = 0.3 gives u = 0.2,
            // which falls in the first piece at (0.8 + 1) / 5 = 0.36, while t = 0.375 gives u =
            // 0.5 and lands in the second at about 0.467.
            float const r = la / (lb + la);
            if (k < merged)
                next = t - t * h;
            else if (k > merged)
                next = t + (1 - t) * h;
            else if (u < r)
                next = (u / r + float(merged)) * h;
            else
                next = ((u - r) / (1 - r) + float(merged + 1)) * h;
        }
        // Rounding may carry the result slightly past an end. An unchanged t needs neither an
        // event nor a move.
        next = std::clamp(next, 0.0f, 1.0f);
        if (next == t)
            continue;
        storeParameter(attachment.splineId, attachment.end, next);
        sSplineAttachment moved = attachment;
        moved.t = next;
        mAttachmentParameterChangedEvent.fire(moved, 1);
        // Lengths only approximate the old spot on the reshaped curve, so the carrier is moved
        // there, but not for differences up to 0.1, which would set off further change events for
        // little gain.
        moveEndTo(attachment.splineId, attachment.end, spline.getPositionAt(next), 0.1f);
    }
}

// Goes through setControlPointPosition, so the carrier's own edit handling runs and can carry the
// move on to splines attached to it. An unknown carrier is ignored.
void cSplinedStructure::moveEndTo(cGeometricObjectId splineId, int32_t end, Vector3 const& position,
                                  float threshold)
{
    SplinePtr const carrier = getMemberSpline(splineId);
    if (!carrier)
        return;
    uint32_t const index = endIndexOf(*carrier, end);
    if ((carrier->getControlPointPosition(index) - position).length() > threshold)
        carrier->setControlPointPosition(index, position);
}

} // namespace kwrGeometry
