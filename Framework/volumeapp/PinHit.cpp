/*
 * Builds pin hits from a node alone, from a location with or without a normal, or from a raw hit
 * record. No constructor sets a pin or label point; the caller adds them through the setters.
 */
#include "volumeapp/PinHit.h"

#include "graphics/cNode.h"

namespace zopVolumeApp
{

PinHit::PinHit(std::shared_ptr<zopGraphics::cNode> node) : GeometryHit(std::move(node)) {}

PinHit::PinHit(std::shared_ptr<zopGraphics::cNode> node, zopMath::Vector3<float> const& location,
               float distance)
    : GeometryHit(std::move(node), location, {}, distance)
{
}

PinHit::PinHit(std::shared_ptr<zopGraphics::cNode> node, zopMath::Vector3<float> const& location,
               zopMath::Vector3<float> const& normal, float distance)
    : GeometryHit(std::move(node), location, normal, distance)
{
}

// The base starts from the node only, and the body then copies the rest field by field, since the
// raw record may be a plain node hit.
PinHit::PinHit(zopGraphics::NodeHit const& raw) : GeometryHit(raw.getNode())
{
    mDistance = raw.getDistance();
    mLocation = raw.getLocation();
    mObject = raw.getObject();
    mType = raw.getType();
    mIndex = raw.getIndex();
    setHitTypeInfo(raw.getHitTypeInfo());
    // The cast gives null for a hit without geometry, and the normal and triangle then keep the
    // values the base constructor gave them.
    if (auto const* geometry = dynamic_cast<zopGraphics::GeometryHit const*>(&raw))
    {
        setNormal(geometry->getNormal());
        setTriangleIndex(geometry->getTriangleIndex());
    }
}

PinHit::~PinHit() = default;

} // namespace zopVolumeApp
