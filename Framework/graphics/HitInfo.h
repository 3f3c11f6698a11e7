#pragma once

#include "math/TransformT.h"
#include "math/Vector3.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace kwrGeometry
{

// The generic hit: a distance along the query and a location. A hit is valid
// exactly when its distance differs from kNoHitDistance (the largest float).
// Records are owned through single-owner pointers and copied through clone.
class HitInfo
{
public:
    static constexpr float kNoHitDistance = 3.4028235e38f;

    HitInfo() = default;
    HitInfo(HitInfo const&) = default;
    HitInfo& operator=(HitInfo const&) = default;
    virtual ~HitInfo() = default;

    virtual std::unique_ptr<HitInfo> clone() const { return std::make_unique<HitInfo>(*this); }
    virtual void reset();
    virtual bool isValid() const { return mDistance != kNoHitDistance; }
    virtual float getDistance() const { return mDistance; }
    virtual zopMath::Vector3<float> getLocation() const { return mLocation; }
    virtual zopMath::Vector3<float> getNormal() const { return {}; }
    // Stores the distance when it is strictly smaller than the current one.
    virtual bool setDistanceIfCloser(float distance);
    // Throws "Location cannot set on invalid hit." on an invalid hit.
    virtual void setLocation(zopMath::Vector3<float> const& location);
    // Maps the location through the transform's point mapping.
    virtual void transform(zopMath::TransformT<float> const& transform);

protected:
    float mDistance = kNoHitDistance;
    zopMath::Vector3<float> mLocation;
};

// A hit with the identity of what was hit: owner object, object type, sub-index.
class ObjectHitInfo : public HitInfo
{
public:
    std::unique_ptr<HitInfo> clone() const override { return std::make_unique<ObjectHitInfo>(*this); }
    void reset() override;
    // Throws "Object cannot set on invalid hit." on an invalid hit.
    virtual void setObject(int64_t object, int type, int index);
    virtual int64_t getObject() const { return mObject; }
    virtual int getType() const { return mType; }
    virtual int getIndex() const { return mIndex; }
    virtual bool isType(int type) const { return mType == type; }
    virtual bool isTypeAndIndex(int type, int index) const { return mType == type && mIndex == index; }
    virtual bool isAnyType(int const* types, int count) const;
    virtual bool isAnyType(std::initializer_list<int> types) const;
    // Stores distance and identity when the distance is strictly smaller.
    virtual bool setIfCloser(int64_t object, int type, int index, float distance);

protected:
    int64_t mObject = -1;
    int mType = -1;
    int mIndex = -1;
};

} // namespace kwrGeometry
