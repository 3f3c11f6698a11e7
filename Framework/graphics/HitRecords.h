#pragma once

#include "graphics/HitInfo.h"
#include "math/TransformT.h"
#include "math/Vector3.h"

#include <memory>

namespace zopGraphics
{

class cNode;

// The query that produced a hit: the accumulated transform of the hit node.
class HitTypeInfo
{
public:
    explicit HitTypeInfo(zopMath::TransformT<float> const& transform) : mTransform(transform) {}
    virtual ~HitTypeInfo() = default;

    zopMath::TransformT<float> const& getTransform() const { return mTransform; }

private:
    zopMath::TransformT<float> mTransform;
};

// A ray query: the transform and the pick ray.
class HitTypeInfoRay : public HitTypeInfo
{
public:
    HitTypeInfoRay(zopMath::TransformT<float> const& transform, zopMath::Vector3<float> const& origin,
                   zopMath::Vector3<float> const& direction)
        : HitTypeInfo(transform), mOrigin(origin), mDirection(direction)
    {
    }

    zopMath::Vector3<float> const& getOrigin() const { return mOrigin; }
    zopMath::Vector3<float> const& getDirection() const { return mDirection; }
    // Another ray of the same query frame, for a record no hit holds any more.
    void setRay(zopMath::Vector3<float> const& origin, zopMath::Vector3<float> const& direction)
    {
        mOrigin = origin;
        mDirection = direction;
    }

private:
    zopMath::Vector3<float> mOrigin;
    zopMath::Vector3<float> mDirection;
};

// Marks a sphere query.
class HitTypeInfoSphere : public HitTypeInfo
{
public:
    using HitTypeInfo::HitTypeInfo;
};

// A hit on a node's geometry; the identity starts as the node's own hit values.
class NodeHit : public kwrGeometry::ObjectHitInfo
{
public:
    // An invalid hit for the node.
    explicit NodeHit(std::shared_ptr<cNode> node);
    // A hit at the distance; a distance of kNoHitDistance throws from the location step.
    NodeHit(std::shared_ptr<cNode> node, zopMath::Vector3<float> const& location, float distance);

    std::unique_ptr<HitInfo> clone() const override { return std::make_unique<NodeHit>(*this); }
    // Also empties the node; the hit type info stays.
    void reset() override;

    std::shared_ptr<cNode> const& getNode() const { return mNode; }
    void setNode(std::shared_ptr<cNode> node) { mNode = std::move(node); }
    std::shared_ptr<HitTypeInfo> const& getHitTypeInfo() const { return mHitTypeInfo; }
    void setHitTypeInfo(std::shared_ptr<HitTypeInfo> info) { mHitTypeInfo = std::move(info); }

private:
    void takeIdentityOf(cNode const* node);

    std::shared_ptr<cNode> mNode;
    std::shared_ptr<HitTypeInfo> mHitTypeInfo;
};

// A node hit with the surface normal and the triangle that was hit.
class GeometryHit : public NodeHit
{
public:
    explicit GeometryHit(std::shared_ptr<cNode> node) : NodeHit(std::move(node)) {}
    GeometryHit(std::shared_ptr<cNode> node, zopMath::Vector3<float> const& location,
                zopMath::Vector3<float> const& normal, float distance)
        : NodeHit(std::move(node), location, distance), mNormal(normal)
    {
    }
    // Copies take the normal through getNormal, so that a copy of a derived
    // record that works its normal out when asked holds it too.
    GeometryHit(GeometryHit const& other)
        : NodeHit(other), mNormal(other.getNormal()), mTriangleIndex(other.mTriangleIndex)
    {
    }
    GeometryHit& operator=(GeometryHit const& other)
    {
        NodeHit::operator=(other);
        setNormal(other.getNormal());
        mTriangleIndex = other.mTriangleIndex;
        return *this;
    }

    std::unique_ptr<HitInfo> clone() const override { return std::make_unique<GeometryHit>(*this); }
    void reset() override;
    zopMath::Vector3<float> getNormal() const override { return mNormal; }
    // Also turns the normal with the transform's vector mapping.
    void transform(zopMath::TransformT<float> const& transform) override;

    void setNormal(zopMath::Vector3<float> const& normal)
    {
        mNormal = normal;
        mNormalDeferred = false;
    }
    int getTriangleIndex() const { return mTriangleIndex; }
    void setTriangleIndex(int index) { mTriangleIndex = index; }

protected:
    // True while a derived record works its normal out only when asked
    // (getNormal); setNormal, transform and reset end it.
    bool mNormalDeferred = false;

private:
    zopMath::Vector3<float> mNormal;
    int mTriangleIndex = -1;
};

} // namespace zopGraphics
