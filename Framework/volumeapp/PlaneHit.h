#pragma once

#include "graphics/HitRecords.h"

#include <cstdint>
#include <memory>

namespace zopVolumeApp
{

// A hit on a section plane or a cross-section slice: the geometry hit with the
// label of the mask volume under it, an object id (0: no object).
class PlaneHit : public zopGraphics::GeometryHit
{
public:
    // A hit on the node at the location, at distance 0.
    PlaneHit(std::shared_ptr<zopGraphics::cNode> node, zopMath::Vector3<float> const& location)
        : GeometryHit(std::move(node), location, {}, 0)
    {
    }
    PlaneHit(std::shared_ptr<zopGraphics::cNode> node, zopMath::Vector3<float> const& location, int triangle,
             float distance)
        : GeometryHit(std::move(node), location, {}, distance)
    {
        setTriangleIndex(triangle);
    }
    PlaneHit(std::shared_ptr<zopGraphics::cNode> node, zopMath::Vector3<float> const& location,
             zopMath::Vector3<float> const& normal, float distance)
        : GeometryHit(std::move(node), location, normal, distance)
    {
    }
    // The geometry part of the record; object id 0.
    explicit PlaneHit(zopGraphics::GeometryHit const& hit) : GeometryHit(hit) {}

    std::unique_ptr<kwrGeometry::HitInfo> clone() const override { return std::make_unique<PlaneHit>(*this); }
    void reset() override;

    uint16_t getStructureId() const { return mStructureId; }
    void setStructureId(uint16_t id) { mStructureId = id; }
    // The identity's object (through the record's virtual accessor): for a
    // plane hit, the section axis.
    int64_t getHitObject() const { return getObject(); }

private:
    uint16_t mStructureId = 0;
};

} // namespace zopVolumeApp
