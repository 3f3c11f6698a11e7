#pragma once

#include "core/EventBase.h"
#include "core/cArray.h"
#include "core/cString.h"
#include "geometry/tubes/cSplinedStructure.h"
#include "io/cFile.h"
#include "io/cUNCPath.h"
#include "morphidex/cMorphidex.h"

#include "json11.hpp"
#include "spline/cSpline.h"
#include "utilities/cUUID.h"

#include <cstdint>
#include <memory>

namespace zopSpline
{

// An attachment read from a group file and not yet resolved to splines.
struct sAttachmentReference
{
    zopUtilities::cUUID mSplineUUID;
    zopUtilities::cUUID mAttachedToUUID;
    int32_t mEnd = 0;
    float mT = 0;
};

// A named, file-backed set of splines with their texture settings, a modified
// flag and the splined structure that records how they are attached. The group
// listens to its members; it disconnects from them when it is destroyed, so a
// spline that outlives it never reaches it.
class cSplineDatabase;
class cSplineGroup;

std::shared_ptr<cSplineGroup> splineGroupFromJSON(json11::Json const& document,
                                                  std::shared_ptr<zopMorphidex::cMorphidex> const& morphidex,
                                                  zopIO::cUNCPath const& baseFolder);
std::shared_ptr<cSplineGroup> readSplineGroupFile(zopIO::cFile const& file,
                                                  std::shared_ptr<zopMorphidex::cMorphidex> const& morphidex);

class cSplineGroup : public std::enable_shared_from_this<cSplineGroup>
{
public:
    using SplinePtr = std::shared_ptr<cSpline>;

    cSplineGroup() = default;
    cSplineGroup(cSplineGroup const&) = delete;
    cSplineGroup& operator=(cSplineGroup const&) = delete;
    virtual ~cSplineGroup();

    int getId() const { return mId; }
    zopCore::cString getName() const { return mName; }
    void setName(zopCore::cString const& name) { mName = name; }
    zopIO::cFile getTextureImageFile() const { return mTextureImageFile; }
    float getTextureRepeatLength() const { return mTextureRepeatLength; }
    zopCore::cArray<SplinePtr> const& getSplines() const { return mSplines; }
    std::shared_ptr<kwrGeometry::cSplinedStructure> getSplinedStructure() const { return mSplinedStructure; }

    void addSpline(SplinePtr const& spline);
    void removeSpline(SplinePtr const& spline);
    // Connects the listeners and the group of every member (after a direct fill).
    void associateSplines();
    SplinePtr findSplineByUUID(zopUtilities::cUUID const& uuid) const;
    SplinePtr findSplineById(kwrGeometry::cGeometricObjectId id) const;
    // The spline that the end (0 head, 1 tail) of the spline is attached to, found
    // through the database; t receives the parameter. Empty without a splined
    // structure, for other ends and for ends not attached.
    SplinePtr getAttachedSpline(cSplineDatabase const& database, SplinePtr const& spline, int end) const;
    SplinePtr getAttachedSpline(cSplineDatabase const& database, SplinePtr const& spline, int end,
                                float& t) const;
    // Attaches the spline's end to attachTo at t, or detaches it when attachTo
    // is empty; nothing without a splined structure.
    void setAttachment(SplinePtr const& spline, int end, SplinePtr const& attachTo, float t);
    bool isModified() const { return mModified; }
    void setModified(bool modified);
    // Resolves the pending attachment references through the database and builds
    // the splined structure; nothing when there is one.
    void createSplinedStructure(cSplineDatabase const& database);
    // Writes the group file and, when that succeeds, clears the modified flag.
    void save(cSplineDatabase const& database);
    zopIO::cFile getFile() const { return mFile; }
    // The texture image's name as the group file gives it, within the group's folder.
    zopCore::cString getTextureImageName() const { return mTextureImageName; }

    zopCore::EventBase<bool> mModifiedChangedEvent;
    zopCore::EventBase<> mSplinesChangedEvent;
    // (spline, 0 added, 1 removed)
    zopCore::EventBase<SplinePtr const&, unsigned> mSplineListChangedEvent;

protected:
    friend std::shared_ptr<cSplineGroup> splineGroupFromJSON(json11::Json const&,
                                                             std::shared_ptr<zopMorphidex::cMorphidex> const&,
                                                             zopIO::cUNCPath const&);
    friend std::shared_ptr<cSplineGroup>
    readSplineGroupFile(zopIO::cFile const&, std::shared_ptr<zopMorphidex::cMorphidex> const&);

    void connect(cSpline& spline);
    void disconnect(cSpline& spline);

    int32_t mId = 0;
    zopIO::cFile mFile;
    zopCore::cString mName;
    zopCore::cArray<SplinePtr> mSplines;
    std::shared_ptr<kwrGeometry::cSplinedStructure> mSplinedStructure;
    zopCore::cArray<sAttachmentReference> mPendingAttachments;
    zopIO::cFile mTextureImageFile;
    zopCore::cString mTextureImageName;
    float mTextureRepeatLength = 100.0f;
    bool mModified = false;
};

} // namespace zopSpline
