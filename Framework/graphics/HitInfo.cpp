#include "graphics/HitInfo.h"

#include "core/cExceptionBase.h"

namespace kwrGeometry
{

void HitInfo::reset()
{
    mDistance = kNoHitDistance;
    mLocation = {};
}

bool HitInfo::setDistanceIfCloser(float distance)
{
    if (!(distance < mDistance))
        return false;
    mDistance = distance;
    return true;
}

void HitInfo::setLocation(zopMath::Vector3<float> const& location)
{
    if (!isValid())
        throw zopCore::cExceptionBase("Location cannot set on invalid hit.");
    mLocation = location;
}

void HitInfo::transform(zopMath::TransformT<float> const& transform)
{
    mLocation = transform.transformPoint(mLocation);
}

void ObjectHitInfo::reset()
{
    HitInfo::reset();
    mObject = -1;
    mType = -1;
    mIndex = -1;
}

void ObjectHitInfo::setObject(int64_t object, int type, int index)
{
    if (!isValid())
        throw zopCore::cExceptionBase("Object cannot set on invalid hit.");
    mObject = object;
    mType = type;
    mIndex = index;
}

bool ObjectHitInfo::isAnyType(int const* types, int count) const
{
    for (int i = 0; i < count; ++i)
        if (isType(types[i]))
            return true;
    return false;
}

bool ObjectHitInfo::isAnyType(std::initializer_list<int> types) const
{
    return isAnyType(types.begin(), static_cast<int>(types.size()));
}

bool ObjectHitInfo::setIfCloser(int64_t object, int type, int index, float distance)
{
    if (!(distance < mDistance))
        return false;
    mDistance = distance;
    mObject = object;
    mType = type;
    mIndex = index;
    return true;
}

} // namespace kwrGeometry
