#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <compare>
#include <cstdint>

namespace kwrGeometry
{

// The identifier of a geometric object: the anatomy structure it belongs to and a
// number that tells several objects of one structure apart. (0, 0) is null.
class cGeometricObjectId
{
public:
    constexpr cGeometricObjectId() = default;
    constexpr cGeometricObjectId(uint16_t structureId, uint16_t number)
        : mStructureId(structureId), mNumber(number)
    {
    }

    constexpr uint16_t getStructureId() const { return mStructureId; }
    constexpr uint16_t getNumber() const { return mNumber; }
    constexpr bool isNull() const { return mStructureId == 0 && mNumber == 0; }

    constexpr bool operator==(cGeometricObjectId const&) const = default;
    constexpr auto operator<=>(cGeometricObjectId const&) const = default;

    uint16_t mStructureId = 0;
    uint16_t mNumber = 0;
};

// The common base of every shape the system draws and hit-tests: identifier,
// name, visibility, a cached bounding box and two change events.
class cGeometricObject
{
public:
    cGeometricObject(cGeometricObjectId id, zopCore::cString const& name);
    cGeometricObject(cGeometricObject const&) = default;
    cGeometricObject& operator=(cGeometricObject const&) = default;
    virtual ~cGeometricObject() = default;

    virtual cGeometricObjectId getId() const { return mId; }
    // Fires mChangedEvent when the identifier really changes.
    virtual void setId(cGeometricObjectId id);
    virtual zopCore::cString getName() const { return mName; }
    // Fires mChangedEvent, after the new name is in place, when it really changes.
    virtual void setName(zopCore::cString const& name);
    virtual bool isVisible() const { return mVisible; }
    // Fires mVisibilityChangedEvent when the flag really changes.
    virtual void setVisible(bool visible);
    virtual zopMath::cBoundingBox<float> getBoundingBox(bool recompute) const = 0;
    virtual zopMath::Vector3<float> getCenter(bool recompute) const = 0;

    zopCore::EventBase<cGeometricObject&, bool> mVisibilityChangedEvent;
    zopCore::EventBase<cGeometricObject&> mChangedEvent;

protected:
    bool mVisible = true;
    zopCore::cString mName;
    cGeometricObjectId mId;
    // A cache computed by the subclasses' getBoundingBox.
    mutable zopMath::cBoundingBox<float> mBoundingBox;
};

} // namespace kwrGeometry
