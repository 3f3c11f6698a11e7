/*
 * Manages the members of a spline group and turns their events into the group's own. Adding or
 * loading a spline connects listeners and sets its back reference; removing it or destroying the
 * group disconnects them. Attachments are kept in the splined structure as identifiers, which are
 * turned back into splines through the database. Edits end in setModified, which reports changes
 * of the flag.
 */
#include "spline/cSplineGroup.h"

#include "spline/cSplineDatabase.h"

namespace zopSpline
{

cSplineGroup::~cSplineGroup()
{
    // The listeners capture this group's raw pointer, and splines are shared, so they may live on
    // after it.
    for (SplinePtr const& spline : mSplines)
        disconnect(*spline);
}

void cSplineGroup::connect(cSpline& spline)
{
    // A visibility change is passed on without marking the group modified; a change of structure
    // or orientation does mark it. The group's address is the key by which disconnect finds both
    // listeners.
    spline.mVisibilityChangedEvent.connect(this, [this](bool) { mSplinesChangedEvent.fire(); });
    spline.mChangedEvent.connect(this, [this] { setModified(true); });
}

void cSplineGroup::disconnect(cSpline& spline)
{
    spline.mVisibilityChangedEvent.disconnect(this);
    spline.mChangedEvent.disconnect(this);
}

void cSplineGroup::addSpline(SplinePtr const& spline)
{
    if (!spline)
        return;
    // The back reference is weak, so group and spline do not keep each other alive. It is empty
    // unless a shared_ptr owns the group. No check is made for a spline already in the list.
    spline->setGroup(weak_from_this());
    connect(*spline);
    mSplines.append(spline);
    mSplineListChangedEvent.fire(spline, 0);
    setModified(true);
}

void cSplineGroup::removeSpline(SplinePtr const& spline)
{
    if (!spline)
        return;
    for (uint64_t i = 0; i < mSplines.count(); ++i)
        if (mSplines[i] == spline)
        {
            spline->setGroup({});
            disconnect(*spline);
            mSplines.remove(i);
            mSplineListChangedEvent.fire(spline, 1);
            setModified(true);
            // Removal shifts the list, so the loop ends here; a spline that is not a member
            // changes nothing and fires nothing.
            return;
        }
}

// Unlike addSpline, this fires no event and leaves the modified flag alone, so a freshly filled
// group does not count as edited.
void cSplineGroup::associateSplines()
{
    for (SplinePtr const& spline : mSplines)
    {
        connect(*spline);
        spline->setGroup(weak_from_this());
    }
}

cSplineGroup::SplinePtr cSplineGroup::findSplineByUUID(zopUtilities::cUUID const& uuid) const
{
    for (SplinePtr const& spline : mSplines)
        if (spline->getUUID() == uuid)
            return spline;
    return {};
}

cSplineGroup::SplinePtr cSplineGroup::findSplineById(kwrGeometry::cGeometricObjectId id) const
{
    for (SplinePtr const& spline : mSplines)
        if (spline->getId() == id)
            return spline;
    return {};
}

cSplineGroup::SplinePtr cSplineGroup::getAttachedSpline(cSplineDatabase const& database,
                                                        SplinePtr const& spline, int end) const
{
    float t = 0;
    return getAttachedSpline(database, spline, end, t);
}

cSplineGroup::SplinePtr cSplineGroup::getAttachedSpline(cSplineDatabase const& database,
                                                        SplinePtr const& spline, int end, float& t) const
{
    if (!mSplinedStructure || (end != 0 && end != 1))
        return {};
    kwrGeometry::cGeometricObjectId head, tail;
    float headT = 0, tailT = 0;
    mSplinedStructure->getEndAttachments(spline->getId(), head, headT, tail, tailT);
    // Both ends are fetched in one call and one is picked. An unattached end leaves the caller's t
    // untouched; an attached one sets it even if the database then finds no spline.
    kwrGeometry::cGeometricObjectId const target = end == 0 ? head : tail;
    if (target.isNull())
        return {};
    t = end == 0 ? headT : tailT;
    // The search spans the database's groups because the target may belong to a group other than
    // this one.
    return database.findSplineById(target);
}

void cSplineGroup::setAttachment(SplinePtr const& spline, int end, SplinePtr const& attachTo, float t)
{
    if (!mSplinedStructure)
        return;
    // The spline attached to comes first in attachSpline, the one whose end is being fixed third.
    if (attachTo)
        mSplinedStructure->attachSpline(attachTo->getId(), end, spline->getId(), true, t);
    else
        mSplinedStructure->detachSpline(spline->getId(), end);
    setModified(true);
}

void cSplineGroup::setModified(bool modified)
{
    // Listeners hear transitions alone: two edits in a row fire once, and the next edit fires
    // again after the flag has been cleared.
    if (modified == mModified)
        return;
    mModified = modified;
    mModifiedChangedEvent.fire(modified);
}

} // namespace zopSpline
