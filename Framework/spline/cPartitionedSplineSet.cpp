/*
 * Measures spline tubes for a tree of bounding boxes and tests line segments against them. The
 * bounds, centre and hit methods walk a curve through forEachSample, so they share one
 * approximation of the tube: a change to the sampling moves boxes and hits together. create runs
 * the build in a fixed order, from construction through the size estimate and the reservation to
 * the splitting.
 */
#include "spline/cPartitionedSplineSet.h"

#include "geometry/Distances.h"
#include "geometry/tubes/cCylindricalSpline.h"

namespace zopSpline
{

namespace
{

using Vector3 = zopMath::Vector3<float>;
using Box = zopMath::cBoundingBox<float>;

// The spline must hold a splined object; one that is not a cylindrical spline makes the reference
// cast throw std::bad_cast. The pointer fetched here is temporary, so the returned reference stays
// valid through the spline's own hold on the object and must not be kept across a
// setSplinedObject.
kwrGeometry::cCylindricalSpline const& curveOf(ConstSplinePtr const& spline)
{
    return dynamic_cast<kwrGeometry::cCylindricalSpline const&>(*spline->getSplinedObject());
}

// Calls sample(point, radius) for the 11 samples of the segment.
template <typename Sample>
void forEachSample(kwrGeometry::cCylindricalSpline const& curve, uint32_t segment, Sample&& sample)
{
    // The curve parameter runs from 0 to 1 over the whole curve. With 4 segments, segment 2 at s =
    // 0.5 is sampled at 2.5 * 0.25 = 0.625. The segment count must not be zero here.
    float const step = 1.0f / float(curve.getSegmentCount());
    // The limit lies half a step past 1, so rounding in the repeated additions of 0.1 cannot drop
    // the sample at the segment's end.
    for (float s = 0; s < 1.05f; s += 0.1f)
    {
        kwrGeometry::sCylinderControlPoint const point = curve.getValue((s + float(segment)) * step);
        sample(point.point, point.radius);
    }
}

void growBySphere(Box& box, Vector3 const& point, float radius)
{
    Vector3 const extent{radius, radius, radius};
    box.extend(point + extent);
    box.extend(point - extent);
}

} // namespace

cPartitionedSplineSet::cPartitionedSplineSet(zopCore::cArray<ConstSplinePtr> const& splines)
    : cAABBPartitionedSet(splines)
{
}

std::unique_ptr<cPartitionedSplineSet>
cPartitionedSplineSet::create(zopCore::cArray<ConstSplinePtr> const& splines,
                              uint32_t maxSegmentsPerPartition)
{
    auto set = std::make_unique<cPartitionedSplineSet>(splines);
    // The estimate has to exist before the reservation, which getPartitionBound caps, and
    // splitting comes last.
    uint64_t const estimate = set->initialize(maxSegmentsPerPartition);
    set->reservePartitions(std::min(estimate, set->getPartitionBound()));
    set->splitAll();
    return set;
}

uint32_t cPartitionedSplineSet::getPrimitiveCount(ConstSplinePtr const& spline) const
{
    return spline->getSplinedObject()->getSegmentCount();
}

void cPartitionedSplineSet::getObjectBounds(ConstSplinePtr const& spline, Vector3& centre, Box& bounds) const
{
    kwrGeometry::cCylindricalSpline const& curve = curveOf(spline);
    bounds = Box();
    centre = Vector3();
    uint32_t const segments = curve.getSegmentCount();
    // A curve without segments would make the sampling step and the divisor below degenerate, so
    // its single point serves as centre and box, without the radius.
    if (segments == 0)
    {
        centre = curve.getValue(0).point;
        bounds.extend(centre);
        return;
    }
    for (uint32_t i = 0; i < segments; ++i)
        forEachSample(curve, i,
                      [&](Vector3 const& point, float radius)
                      {
                          centre += point;
                          growBySphere(bounds, point, radius);
                      });
    // Three segments sum 33 points and divide by 30. The two methods below use the same scale, so
    // centres stay comparable as long as the three change together.
    centre = centre / (float(segments) / 0.1f);
}

void cPartitionedSplineSet::getPrimitivesCentre(ConstSplinePtr const& spline,
                                                zopCore::cArray<uint32_t> const& segments,
                                                Vector3& centre) const
{
    kwrGeometry::cCylindricalSpline const& curve = curveOf(spline);
    // The list is ignored for a curve without segments. Otherwise it must name at least one
    // segment, because its count is the divisor.
    if (curve.getSegmentCount() == 0)
    {
        centre = curve.getValue(0).point;
        return;
    }
    centre = Vector3();
    for (uint32_t segment : segments)
        forEachSample(curve, segment, [&](Vector3 const& point, float) { centre += point; });
    centre = centre / (float(segments.count()) / 0.1f);
}

void cPartitionedSplineSet::getPrimitiveBounds(ConstSplinePtr const& spline, uint32_t segment,
                                               Vector3& centre, Box& bounds) const
{
    kwrGeometry::cCylindricalSpline const& curve = curveOf(spline);
    centre = Vector3();
    bounds = Box();
    forEachSample(curve, segment,
                  [&](Vector3 const& point, float radius)
                  {
                      centre += point;
                      growBySphere(bounds, point, radius);
                  });
    centre = centre * 0.1f;
}

bool cPartitionedSplineSet::isObjectVisible(ConstSplinePtr const& spline) const
{
    // Called for its cast alone: a spline of the wrong kind throws here too, as in the other
    // methods.
    curveOf(spline);
    return spline->isVisible();
}

// The tube is tested as 10 straight pieces per segment, between neighbouring samples. distance is
// both input and output: the caller passes the best distance so far, and it stays unchanged when
// -1 is returned.
int32_t cPartitionedSplineSet::intersectPrimitives(ConstSplinePtr const& spline,
                                                   zopCore::cArray<uint32_t> const& segments,
                                                   Vector3 const& origin, Vector3 const& end,
                                                   float& distance) const
{
    kwrGeometry::cCylindricalSpline const& curve = curveOf(spline);
    float const length = (end - origin).length();
    int32_t result = -1;
    for (uint32_t segment : segments)
    {
        // Starting afresh for each segment keeps a piece from bridging two listed segments, which
        // need not be neighbours.
        bool first = true;
        Vector3 previous;
        forEachSample(curve, segment,
                      [&](Vector3 const& point, float radius)
                      {
                          if (!first)
                          {
                              Vector3 offset;
                              float s = 0, t = 0;
                              float const squared = kwrGeometry::closestPointsSegmentSegment(
                                  origin, end, previous, point, offset, s, t, true, true);
                              // s is the fraction of the way from origin to end. With length 10
                              // and a best distance of 6, s = 0.4 gives 4 and is taken; a later s
                              // = 0.5 gives 5 and is refused. The radius is that of the piece's
                              // second sample.
                              if (s >= 0 && s * length < distance && squared < radius * radius)
                              {
                                  distance = s * length;
                                  result = int32_t(segment);
                              }
                          }
                          first = false;
                          previous = point;
                      });
    }
    return result;
}

} // namespace zopSpline
