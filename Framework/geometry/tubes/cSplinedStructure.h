#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cString.h"
#include "geometry/cBitSet.h"
#include "geometry/cGeometricObject.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"
#include "geometry/tubes/cSplinedGeometricObject.h"

#include <cstdint>
#include <memory>

namespace kwrGeometry
{

// A branching tube made of several splines (its members) and the joints between
// them: the head or tail of a member may be attached to another spline at a curve
// parameter t of that spline (t = 0 or 1 joins it to that spline's own end).
//
// The structure listens to its members' control-point events and keeps the
// joints closed while they are edited: end tangents an edit would change are
// restored, attachment parameters are re-mapped when control points come or go,
// and attached ends follow the spline they sit on.
class cSplinedStructure
{
public:
    using SplinePtr = std::shared_ptr<cSplinedGeometricObject>;
    using Vector3 = zopMath::Vector3<float>;

    struct sSplineAttachment
    {
        cGeometricObjectId targetId;
        cGeometricObjectId splineId;
        // 0 the carrying spline's head, 1 its tail.
        int32_t end = 0;
        float t = 0;
    };

    explicit cSplinedStructure(zopCore::cString const& name);
    // Members and attachments are put in their sorted places unchecked.
    cSplinedStructure(zopCore::cArray<SplinePtr> const& splines,
                      zopCore::cArray<sSplineAttachment> const& attachments, bool withoutListeners);
    cSplinedStructure(cSplinedStructure const&) = delete;
    cSplinedStructure& operator=(cSplinedStructure const&) = delete;
    ~cSplinedStructure();

    void setName(zopCore::cString const& name) { mName = name; }
    zopCore::cString const& getName() const { return mName; }

    uint32_t addSpline(SplinePtr const& spline);
    void removeSpline(cGeometricObjectId id);
    SplinePtr getMemberSpline(cGeometricObjectId id) const;
    // A member, else the last external spline with the identifier.
    SplinePtr getSpline(cGeometricObjectId id, bool mustExist) const;
    uint32_t getMemberIndex(cGeometricObjectId id) const;
    zopCore::cArray<SplinePtr> const& getSplines() const { return mSplines; }
    zopCore::cArray<sSplineAttachment> const& getAttachmentList() const { return mAttachmentsByTarget; }
    zopCore::cArray<sSplineAttachment> const& getAttachmentsBySpline() const { return mAttachmentsBySpline; }
    void setExternalSplines(zopCore::cArray<SplinePtr> const& splines) { mExternalSplines = splines; }
    void addExternalSpline(SplinePtr const& spline);
    void removeExternalSpline(SplinePtr const& spline);
    void addSplineWithAttachments(SplinePtr const& spline,
                                  zopCore::cArray<sSplineAttachment> const& attachments, bool updateGeometry);

    void attachSpline(cGeometricObjectId targetId, int32_t end, cGeometricObjectId splineId,
                      bool updateGeometry, float t);
    sSplineAttachment detachSpline(cGeometricObjectId splineId, int32_t end);
    bool getEndAttachments(cGeometricObjectId splineId, cGeometricObjectId& headTarget, float& headT,
                           cGeometricObjectId& tailTarget, float& tailT) const;
    zopCore::cArray<sSplineAttachment> getAttachmentsTo(cGeometricObjectId targetId) const;
    void setAttachmentParameter(cGeometricObjectId splineId, int32_t end, bool updateGeometry, float t);
    bool getAttachmentAtControlPoint(cGeometricObjectId splineId, uint32_t index,
                                     sSplineAttachment& attachment) const;
    bool isAttachedAtControlPoint(cGeometricObjectId splineId, uint32_t index) const;
    bool hasReversedEndAttachment(cSplinedGeometricObject const& spline) const;
    // Copies the target's end control point onto the spline's end and aims the
    // spline there along the target's tangent. t must be 0 or 1.
    static void updateEndAttachment(int32_t end, cSplinedGeometricObject& spline,
                                    cSplinedGeometricObject& target, float t);
    static bool isNearHead(cSplinedGeometricObject const& spline, uint32_t index);
    static bool isNearTail(cSplinedGeometricObject const& spline, uint32_t index);

    // Editing: new members, splitting, reversing and conversion.
    // Three control points around the position, one curve point, no segment.
    std::shared_ptr<cCylindricalSpline> createCylindricalSpline(cGeometricObjectId id,
                                                                sCylinderControlPoint const& point,
                                                                Vector3 const& direction);
    std::shared_ptr<cIrregularCylindricalSpline> createIrregularSpline(cGeometricObjectId id);
    // The new member holds the part after t; its head hangs on the old one's tail.
    SplinePtr splitSpline(cGeometricObjectId splineId, cGeometricObjectId newSplineId, float t);
    void reverseSpline(SplinePtr const& spline);
    // Replaces a cylindrical member by an irregular one with hexagonal outlines.
    std::shared_ptr<cIrregularCylindricalSpline> convertToIrregularSpline(cGeometricObjectId splineId);

    void changeSplineId(cGeometricObjectId oldId, cGeometricObjectId newId);
    void repairAttachments();

    // (spline, control-point index, cascaded)
    zopCore::EventBase<cSplinedGeometricObject&, uint32_t, bool> mControlPointChangedEvent;
    // (attachment, 0 explicit change, 1 re-mapped after an insertion or removal)
    zopCore::EventBase<sSplineAttachment const&, int> mAttachmentParameterChangedEvent;
    // (spline, index, 0 inserted, 1 removed)
    zopCore::EventBase<cSplinedGeometricObject&, uint32_t, int> mControlPointListChangedEvent;
    // (attachment, 0 attached, 1 detached)
    zopCore::EventBase<sSplineAttachment const&, int> mAttachmentListChangedEvent;
    // (spline, structure, 0 reversed, 1 split)
    zopCore::EventBase<cSplinedGeometricObject&, cSplinedStructure&, int> mSplineRestructuredEvent;

private:
    void subscribe(cSplinedGeometricObject& spline);
    void unsubscribe(cSplinedGeometricObject& spline);
    void insertAttachment(sSplineAttachment const& attachment);
    void removeAttachment(cGeometricObjectId splineId, int32_t end);
    void storeParameter(cGeometricObjectId splineId, int32_t end, float t);
    bool findBySpline(cGeometricObjectId splineId, int32_t end, uint64_t& index) const;
    bool isTargeted(cGeometricObjectId id) const;
    void moveEndTo(cGeometricObjectId splineId, int32_t end, Vector3 const& position, float threshold);
    void onWillChange(cSplinedGeometricObject& spline, zopCore::ListChangeType change, uint64_t index);
    void onChanged(cSplinedGeometricObject& spline, zopCore::ListChangeType change, uint64_t index);
    void onReplaced(cSplinedGeometricObject& spline, uint32_t index);
    void restoreEndTangents(cSplinedGeometricObject& spline, bool head, bool tail);
    void remapSplitAttachments(cSplinedGeometricObject& spline, cSplinedGeometricObject& tail,
                               uint32_t oldSegments, float t, uint32_t k, float u);
    void remapAttachments(cSplinedGeometricObject& spline, zopCore::ListChangeType change, uint32_t index);

    zopCore::cString mName;
    zopCore::cArray<sSplineAttachment> mAttachmentsByTarget;
    zopCore::cArray<sSplineAttachment> mAttachmentsBySpline;
    zopCore::cArray<SplinePtr> mSplines;
    zopCore::cArray<SplinePtr> mExternalSplines;
    bool mPropagating = false;
    kwrUtilities::cStackArray<Vector3> mHeadTangents;
    kwrUtilities::cStackArray<Vector3> mTailTangents;
    float mSegmentLengthAfter = 0;
    float mSegmentLengthBefore = 0;
};

} // namespace kwrGeometry
