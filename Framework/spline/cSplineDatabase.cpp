/*
 * Searches splines across groups and keeps an index from structure id to splines, with a count per
 * id. Replacing the groups or the term database rebuilds the index; after that it changes through
 * addSpline, removeSpline and setSplineStructure, and it does not follow edits made directly to a
 * group. UUID and identifier searches walk the groups instead, so they also reach splines that the
 * index leaves out.
 */
#include "spline/cSplineDatabase.h"

#include "core/cExceptionBase.h"

namespace zopSpline
{

void cSplineDatabase::setMorphidex(std::shared_ptr<zopMorphidex::cMorphidex> morphidex)
{
    if (morphidex == mMorphidex)
        return;
    mMorphidex = std::move(morphidex);
    // Which splines are indexed depends on the structures the term database knows, so a new one
    // makes the old index stale.
    rebuildIndex();
}

void cSplineDatabase::setGroups(zopCore::cArray<GroupPtr> const& groups, GroupPtr const& lockedGroup)
{
    mGroups = groups;
    mLockedGroup = lockedGroup;
    if (!mLockedGroup)
    {
        mLockedGroup = std::make_shared<cSplineGroup>();
        mLockedGroup->setName("Locked");
    }
    mAllGroups.clear();
    // The locked group goes first, so its spline wins when a search matches in several groups.
    // mGroups keeps the caller's list without it.
    mAllGroups.append(mLockedGroup);
    for (GroupPtr const& group : mGroups)
        mAllGroups.append(group);
    rebuildIndex();
}

// Splines whose structure the term database lacks (or without a term
// database) stay out of the index.
void cSplineDatabase::rebuildIndex()
{
    mSplinesByStructure.clear();
    mSplineCounts.clear();
    if (!mMorphidex)
        return;
    for (GroupPtr const& group : mAllGroups)
        for (SplinePtr const& spline : group->getSplines())
            if (mMorphidex->getStructure(spline->getStructureId()))
                index(spline);
}

// Map and count must change together, because getSplineCount reads the count without looking at
// the map. The same spline indexed twice is counted twice.
void cSplineDatabase::index(SplinePtr const& spline)
{
    mSplinesByStructure.emplace(int(spline->getStructureId()), spline);
    ++mSplineCounts[spline->getStructureId()];
}

zopCore::cArray<cSplineDatabase::SplinePtr> cSplineDatabase::getAllSplines() const
{
    zopCore::cArray<SplinePtr> all;
    for (GroupPtr const& group : mAllGroups)
        for (SplinePtr const& spline : group->getSplines())
            all.append(spline);
    return all;
}

cSplineDatabase::SplinePtr cSplineDatabase::findSplineByUUID(zopUtilities::cUUID const& uuid) const
{
    for (GroupPtr const& group : mAllGroups)
        if (SplinePtr found = group->findSplineByUUID(uuid))
            return found;
    return {};
}

cSplineDatabase::SplinePtr cSplineDatabase::findSplineById(kwrGeometry::cGeometricObjectId id) const
{
    for (GroupPtr const& group : mAllGroups)
        if (SplinePtr found = group->findSplineById(id))
            return found;
    return {};
}

// Unlike rebuildIndex, this does not ask the term database whether it knows the structure.
void cSplineDatabase::addSpline(SplinePtr const& spline)
{
    if (!spline)
        return;
    if (!spline->getStructure())
        throw zopCore::cExceptionBase(L"A new spline must be attached to anatomy");
    index(spline);
}

void cSplineDatabase::removeSpline(SplinePtr const& spline)
{
    if (!spline)
        return;
    // The entry is looked up under the spline's current structure id, so the spline must still
    // have the structure it was indexed with. An unindexed spline leaves the count alone.
    auto const [first, last] = mSplinesByStructure.equal_range(int(spline->getStructureId()));
    for (auto entry = first; entry != last; ++entry)
        if (entry->second == spline)
        {
            mSplinesByStructure.erase(entry);
            --mSplineCounts[spline->getStructureId()];
            return;
        }
}

void cSplineDatabase::setSplineStructure(SplinePtr const& spline,
                                         std::shared_ptr<zopMorphidex::cStructure> const& structure)
{
    if (spline->getStructure() == structure)
        return;
    // The order matters: after setStructure the old entry could no longer be found under the
    // spline's id. The spline joins the end of its new structure's range.
    removeSpline(spline);
    spline->setStructure(structure);
    addSpline(spline);
}

zopCore::cArray<cSplineDatabase::SplinePtr>
cSplineDatabase::getSplines(zopMorphidex::cStructure const& structure) const
{
    zopCore::cArray<SplinePtr> splines;
    // Entries with equal keys keep their insertion order, which gives the splines of a structure
    // stable positions for getSpline and getSplineIndex.
    auto const [first, last] = mSplinesByStructure.equal_range(int(structure.getId()));
    for (auto entry = first; entry != last; ++entry)
        splines.append(entry->second);
    return splines;
}

// Structure id 0 yields nothing, even if splines are indexed under it, and so does a position past
// the end.
cSplineDatabase::SplinePtr cSplineDatabase::getSpline(zopMorphidex::cStructure const& structure,
                                                      unsigned n) const
{
    if (structure.getId() == 0)
        return {};
    zopCore::cArray<SplinePtr> const splines = getSplines(structure);
    return n < splines.count() ? splines[n] : SplinePtr();
}

// The inverse of getSpline. Positions shift on removal: of splines at 0, 1 and 2, removing the
// middle one moves the last to 1. A result of 0 means either the first position or a spline not
// found.
unsigned cSplineDatabase::getSplineIndex(SplinePtr const& spline) const
{
    if (!spline || !spline->getStructure())
        return 0;
    unsigned position = 0;
    auto const [first, last] = mSplinesByStructure.equal_range(int(spline->getStructureId()));
    for (auto entry = first; entry != last; ++entry, ++position)
        if (entry->second == spline)
            return position;
    return 0;
}

int64_t cSplineDatabase::getSplineCount(uint16_t structureId) const
{
    // An id may be missing, or present with 0 after its last spline was removed; both give 0.
    auto const found = mSplineCounts.find(structureId);
    return found == mSplineCounts.end() ? 0 : found->second;
}

} // namespace zopSpline
