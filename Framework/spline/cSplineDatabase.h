#pragma once

#include "core/cArray.h"
#include "geometry/cGeometricObject.h"
#include "morphidex/cMorphidex.h"
#include "spline/cSpline.h"
#include "spline/cSplineGroup.h"
#include "utilities/cUUID.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zopSpline
{

// All loaded spline groups over one term database: a locked group in front of
// the others, searches across all groups and an index of splines by anatomy
// structure. A copy shares the groups, splines and term database.
class cSplineDatabase
{
public:
    using SplinePtr = std::shared_ptr<cSpline>;
    using GroupPtr = std::shared_ptr<cSplineGroup>;

    cSplineDatabase() = default;
    cSplineDatabase(cSplineDatabase const&) = default;
    cSplineDatabase& operator=(cSplineDatabase const&) = default;
    virtual ~cSplineDatabase() = default;

    std::shared_ptr<zopMorphidex::cMorphidex> getMorphidex() const { return mMorphidex; }
    void setMorphidex(std::shared_ptr<zopMorphidex::cMorphidex> morphidex);
    zopCore::cArray<GroupPtr> const& getGroups() const { return mGroups; }
    zopCore::cArray<GroupPtr> const& getAllGroups() const { return mAllGroups; }
    GroupPtr getLockedGroup() const { return mLockedGroup; }
    // Without a locked group a new one named "Locked" is made.
    void setGroups(zopCore::cArray<GroupPtr> const& groups, GroupPtr const& lockedGroup);

    zopCore::cArray<SplinePtr> getAllSplines() const;
    SplinePtr findSplineByUUID(zopUtilities::cUUID const& uuid) const;
    SplinePtr findSplineById(kwrGeometry::cGeometricObjectId id) const;

    // The index by structure; the groups are not changed.
    void addSpline(SplinePtr const& spline);
    void removeSpline(SplinePtr const& spline);
    void setSplineStructure(SplinePtr const& spline,
                            std::shared_ptr<zopMorphidex::cStructure> const& structure);
    zopCore::cArray<SplinePtr> getSplines(zopMorphidex::cStructure const& structure) const;
    SplinePtr getSpline(zopMorphidex::cStructure const& structure, unsigned n) const;
    unsigned getSplineIndex(SplinePtr const& spline) const;
    int64_t getSplineCount(uint16_t structureId) const;

private:
    void rebuildIndex();
    void index(SplinePtr const& spline);

    std::shared_ptr<zopMorphidex::cMorphidex> mMorphidex;
    zopCore::cArray<GroupPtr> mGroups;
    GroupPtr mLockedGroup;
    zopCore::cArray<GroupPtr> mAllGroups;
    std::multimap<int, SplinePtr> mSplinesByStructure;
    std::map<uint16_t, int64_t> mSplineCounts;
};

} // namespace zopSpline
