/*
 * Each setter returns early on an unchanged value and otherwise stores the new one before it fires
 * the event, so listeners find the new state already in place.
 */
#include "geometry/cGeometricObject.h"

namespace kwrGeometry
{

cGeometricObject::cGeometricObject(cGeometricObjectId id, zopCore::cString const& name) : mName(name), mId(id)
{
}

void cGeometricObject::setId(cGeometricObjectId id)
{
    if (id == mId)
        return;
    mId = id;
    mChangedEvent.fire(*this);
}

void cGeometricObject::setName(zopCore::cString const& name)
{
    if (name == mName)
        return;
    mName = name;
    mChangedEvent.fire(*this);
}

void cGeometricObject::setVisible(bool visible)
{
    if (visible == mVisible)
        return;
    mVisible = visible;
    mVisibilityChangedEvent.fire(*this, visible);
}

} // namespace kwrGeometry
