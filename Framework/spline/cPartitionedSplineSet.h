#pragma once

#include "geometry/cAABBPartitionedSet.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"
#include "spline/cSpline.h"

#include <memory>

namespace zopSpline
{

using ConstSplinePtr = std::shared_ptr<cSpline const>;

// The partitioned set over splines whose tubes are cylindrical splines: the
// primitives are the curve's segments, each measured by 11 samples (a point
// with a tube radius). Object and primitive-list centres carry the factor 11/10
// of summing 11 samples per segment and dividing by 10 per segment.
class cPartitionedSplineSet : public kwrGeometry::cAABBPartitionedSet<ConstSplinePtr>
{
public:
    static constexpr char kStreamTag[] = "PartitionedSplineSet";

    explicit cPartitionedSplineSet(zopCore::cArray<ConstSplinePtr> const& splines);

    // Builds the whole tree on the calling thread.
    static std::unique_ptr<cPartitionedSplineSet> create(zopCore::cArray<ConstSplinePtr> const& splines,
                                                         uint32_t maxSegmentsPerPartition);

    uint32_t getPrimitiveCount(ConstSplinePtr const& spline) const override;
    void getObjectBounds(ConstSplinePtr const& spline, Vector3& centre, Box& bounds) const override;
    void getPrimitivesCentre(ConstSplinePtr const& spline, zopCore::cArray<uint32_t> const& segments,
                             Vector3& centre) const override;
    void getPrimitiveBounds(ConstSplinePtr const& spline, uint32_t segment, Vector3& centre,
                            Box& bounds) const override;
    bool isObjectVisible(ConstSplinePtr const& spline) const override;
    // The segment whose tube the segment from origin to end meets nearest
    // (closer than the best distance), or -1; hits beyond end are not found.
    int32_t intersectPrimitives(ConstSplinePtr const& spline, zopCore::cArray<uint32_t> const& segments,
                                Vector3 const& origin, Vector3 const& end, float& distance) const override;

    bool read(zopIO::cInputStream& stream) { return cAABBPartitionedSetBase::read(kStreamTag, stream); }
    void write(zopIO::cOutputStream& stream) const { cAABBPartitionedSetBase::write(kStreamTag, stream); }
    // The spline hit nearest along the ray (or -1), its segment and the distance.
    int32_t intersect(Vector3 const& origin, Vector3 const& direction, int32_t& segment,
                      float& distance) const
    {
        return intersectNearest(origin, direction, segment, distance, 0);
    }
};

} // namespace zopSpline
