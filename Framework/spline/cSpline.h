#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "geometry/cGeometricObject.h"
#include "geometry/tubes/cSplinedGeometricObject.h"
#include "morphidex/cStructure.h"
#include "utilities/cUUID.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace zopSpline
{

class cSplineGroup;

// What a spline needs of the scene model that shows it: its visibility.
class cSplineModelBase
{
public:
    virtual ~cSplineModelBase() = default;
    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
};

// One tube-shaped geometric object tied to the anatomy structure it depicts,
// with a lasting identity (a UUID), an orientation flag, a group and a model.
//
// Its identifier is (structure id, number). New splines take the next number
// that no living spline of the same structure holds, so identifiers do not
// repeat while the counter wraps.
class cSpline
{
public:
    explicit cSpline(std::shared_ptr<zopMorphidex::cStructure> structure);
    cSpline(cSpline const&) = delete;
    cSpline& operator=(cSpline const&) = delete;
    virtual ~cSpline();

    int getSplineNumber() const { return mSplineNumber; }
    // The identifier becomes (structure id, low 16 bits of the number).
    void setSplineNumber(int number);
    zopUtilities::cUUID getUUID() const { return mUUID; }
    kwrGeometry::cGeometricObjectId getId() const { return mId; }
    uint16_t getStructureId() const { return uint16_t(mStructureId); }
    std::shared_ptr<zopMorphidex::cStructure> getStructure() const { return mStructure; }
    void setStructure(std::shared_ptr<zopMorphidex::cStructure> structure);
    std::shared_ptr<kwrGeometry::cSplinedGeometricObject> getSplinedObject() const { return mSplinedObject; }
    void setSplinedObject(std::shared_ptr<kwrGeometry::cSplinedGeometricObject> object);
    std::shared_ptr<cSplineGroup> getGroup() const { return mGroup.lock(); }
    void setGroup(std::weak_ptr<cSplineGroup> group) { mGroup = std::move(group); }
    std::shared_ptr<cSplineModelBase> getModel() const { return mModel.lock(); }
    void setModel(std::weak_ptr<cSplineModelBase> model) { mModel = std::move(model); }
    bool isVisible() const;
    void setVisible(bool visible);
    bool isFlipped() const { return mFlipped; }
    void setFlipped(bool flipped);
    zopCore::cString getName() const;

    // For readers of stored splines: set without events.
    void setUUIDFromFile(zopUtilities::cUUID uuid) { mUUID = std::move(uuid); }
    void setFlippedQuietly(bool flipped) { mFlipped = flipped; }
    void setSplinedObjectQuietly(std::shared_ptr<kwrGeometry::cSplinedGeometricObject> object)
    {
        mSplinedObject = std::move(object);
    }

    zopCore::EventBase<bool> mVisibilityChangedEvent;
    zopCore::EventBase<> mChangedEvent;
    zopCore::EventBase<cSpline&> mSplinedObjectChangedEvent;

private:
    void changeId(kwrGeometry::cGeometricObjectId id);

    int32_t mSplineNumber = 0;
    zopUtilities::cUUID mUUID;
    kwrGeometry::cGeometricObjectId mId;
    int32_t mStructureId = 0;
    std::shared_ptr<zopMorphidex::cStructure> mStructure;
    bool mFlipped = false;
    std::weak_ptr<cSplineGroup> mGroup;
    std::shared_ptr<kwrGeometry::cSplinedGeometricObject> mSplinedObject;
    std::weak_ptr<cSplineModelBase> mModel;
};

} // namespace zopSpline
