/*
 * Keeps a spline's identity, structure, shape and display state, and tells listeners when they
 * change. Identifiers are recorded in one process-wide registry behind a mutex: construction takes
 * a free one, changeId swaps it and destruction gives it back. Setters store the new state before
 * firing, so a listener reads the new values. Visibility is not stored here but asked of the
 * model, which the spline does not keep alive.
 */
#include "spline/cSpline.h"

#include "core/cExceptionBase.h"

#include <mutex>
#include <set>
#include <utility>

namespace zopSpline
{

namespace
{

// The identifiers held by living splines, and the process-wide counter that
// numbers new ones.
struct sIdentifiers
{
    std::mutex mMutex;
    // A multiset, because setSplineNumber and setStructure can give two living splines the same
    // identifier; each then has its own entry.
    std::multiset<kwrGeometry::cGeometricObjectId> mInUse;
    uint16_t mCounter = 0;
};

sIdentifiers& identifiers()
{
    static sIdentifiers shared;
    return shared;
}

// The next counter value (never 0) whose identifier no living spline of the
// structure holds, registered at once.
kwrGeometry::cGeometricObjectId takeNewId(uint16_t structureId)
{
    sIdentifiers& ids = identifiers();
    std::lock_guard lock(ids.mMutex);
    // The 65536 rounds take the 16-bit counter once through its whole range. After 65535 it wraps
    // to 0, which is skipped, and goes on at 1. The lock spans search and insertion, so two
    // threads cannot take the same identifier.
    for (int attempt = 0; attempt < 65536; ++attempt)
    {
        if (++ids.mCounter == 0)
            continue;
        kwrGeometry::cGeometricObjectId const id(structureId, ids.mCounter);
        if (ids.mInUse.count(id) == 0)
        {
            ids.mInUse.insert(id);
            return id;
        }
    }
    throw zopCore::cExceptionBase(L"No free spline number left for the structure.");
}

void replaceRegistered(kwrGeometry::cGeometricObjectId old, kwrGeometry::cGeometricObjectId id)
{
    sIdentifiers& ids = identifiers();
    std::lock_guard lock(ids.mMutex);
    // Erasing through the iterator removes a single entry; erasing by value would also drop the
    // entries of other splines with that identifier. A null new identifier just releases the old
    // one.
    auto const found = ids.mInUse.find(old);
    if (found != ids.mInUse.end())
        ids.mInUse.erase(found);
    if (!id.isNull())
        ids.mInUse.insert(id);
}

} // namespace

// The structure must not be null. Its id is read before the pointer is moved because mStructureId
// is declared before mStructure; swapping those declarations would read a moved-from pointer.
cSpline::cSpline(std::shared_ptr<zopMorphidex::cStructure> structure)
    : mUUID(zopUtilities::cUUID::generate()), mStructureId(structure->getId()),
      mStructure(std::move(structure))
{
    mId = takeNewId(uint16_t(mStructureId));
}

cSpline::~cSpline()
{
    replaceRegistered(mId, {});
}

// Registry, spline and splined object are updated together, since lookups and attachments go by
// this identifier.
void cSpline::changeId(kwrGeometry::cGeometricObjectId id)
{
    replaceRegistered(mId, id);
    mId = id;
    if (mSplinedObject)
        mSplinedObject->setId(id);
}

void cSpline::setSplineNumber(int number)
{
    mSplineNumber = number;
    changeId({uint16_t(mStructureId), uint16_t(number)});
}

// Takes a non-null structure. A spline indexed by a cSplineDatabase should be changed through its
// setSplineStructure, as the index is keyed by the structure id replaced here.
void cSpline::setStructure(std::shared_ptr<zopMorphidex::cStructure> structure)
{
    if (structure == mStructure)
        return;
    mStructure = std::move(structure);
    mStructureId = mStructure->getId();
    changeId({uint16_t(mStructureId), uint16_t(mSplineNumber)});
    mChangedEvent.fire();
}

void cSpline::setSplinedObject(std::shared_ptr<kwrGeometry::cSplinedGeometricObject> object)
{
    if (object == mSplinedObject)
        return;
    mSplinedObject = std::move(object);
    mSplinedObjectChangedEvent.fire(*this);
}

bool cSpline::isVisible() const
{
    std::shared_ptr<cSplineModelBase> const model = mModel.lock();
    return model && model->isVisible();
}

// Without a living model the request is dropped: nothing is remembered and no event fires. With
// one, the event fires even when the value is unchanged.
void cSpline::setVisible(bool visible)
{
    std::shared_ptr<cSplineModelBase> const model = mModel.lock();
    if (!model)
        return;
    model->setVisible(visible);
    mVisibilityChangedEvent.fire(visible);
}

void cSpline::setFlipped(bool flipped)
{
    if (flipped == mFlipped)
        return;
    mFlipped = flipped;
    mChangedEvent.fire();
}

zopCore::cString cSpline::getName() const
{
    if (mStructure)
        return mStructure->getNameWithSide();
    return zopCore::cString::format(L"Spline %ls(%d)", mUUID.toString(), int(mStructureId));
}

} // namespace zopSpline
