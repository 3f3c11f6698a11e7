#include "graphics/HitRecords.h"

#include "graphics/cNode.h"

namespace zopGraphics
{

NodeHit::NodeHit(std::shared_ptr<cNode> node) : mNode(std::move(node))
{
    takeIdentityOf(mNode.get());
}

NodeHit::NodeHit(std::shared_ptr<cNode> node, zopMath::Vector3<float> const& location, float distance)
    : mNode(std::move(node))
{
    mDistance = distance;
    setLocation(location);
    takeIdentityOf(mNode.get());
}

void NodeHit::takeIdentityOf(cNode const* node)
{
    if (!node)
        return;
    mObject = node->getHitObject();
    mType = node->getHitType();
    mIndex = node->getHitIndex();
}

void NodeHit::reset()
{
    ObjectHitInfo::reset();
    mNode.reset();
}

void GeometryHit::reset()
{
    NodeHit::reset();
    setNormal({});
    mTriangleIndex = -1;
}

void GeometryHit::transform(zopMath::TransformT<float> const& transform)
{
    NodeHit::transform(transform);
    setNormal(transform.transformVector(getNormal()));
}

} // namespace zopGraphics
