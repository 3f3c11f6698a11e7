#pragma once

#include <memory>
#include <vector>

#include "tools/phantom/core/Vec3.h"

namespace phantom
{

// An implicit shape: eval is negative inside, zero on the surface and roughly the distance in
// millimetres near it; box bounds the region where eval can be negative.
class cShape
{
public:
    virtual ~cShape() = default;
    virtual double eval(sVec3 const& p) const = 0;
    virtual sBox box() const = 0;
};

using Shape = std::shared_ptr<cShape const>;

Shape ellipsoid(sVec3 c, sVec3 radii);
Shape sphere(sVec3 c, double r);
// A capsule whose radius runs linearly from ra at a to rb at b.
Shape capsule(sVec3 a, sVec3 b, double ra, double rb);
Shape capsule(sVec3 a, sVec3 b, double r);
Shape roundBox(sVec3 c, sVec3 half, double rounding);
// An elliptic cylinder along z from z0 to z1 whose centre and radii follow a table of rows
// (z, centre x, centre y, radius x, radius y), interpolated linearly.
struct sSection
{
    double z, cx, cy, rx, ry;
};
Shape ellipticCylinder(std::vector<sSection> sections);
// The half-space on the far side of the plane through q from its normal n.
Shape halfSpace(sVec3 q, sVec3 n);

Shape unite(std::vector<Shape> parts);
Shape smoothUnite(std::vector<Shape> parts, double k);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape shell(Shape a, double thickness);
Shape offset(Shape a, double d);
Shape translate(Shape a, sVec3 d);
// The cell of seed `index` among `seeds` (nearest-seed partition), cut from the shape.
Shape partition(Shape a, std::vector<sVec3> seeds, size_t index);

// A point of a tube: centre, radius and the curve parameter there.
struct sTubeSample
{
    sVec3 p;
    double r;
};

// A tube along a uniform Catmull-Rom curve through the given points (phantom end points are made
// by reflection), with a radius per point, sampled finely enough for labels and sweeps.
class cTube
{
public:
    cTube(std::vector<sVec3> points, std::vector<double> radii, double step = 3.0);

    std::vector<sVec3> const& points() const { return mPoints; }
    std::vector<double> const& radii() const { return mRadii; }
    std::vector<sTubeSample> const& samples() const { return mSamples; }
    // The samples from curve parameter t0 to t1 (0 to 1 over the whole tube).
    size_t sampleAt(double t) const;
    // The distance from p to the tube's axis minus the radius there, over samples [from, to],
    // and the index of the nearest segment.
    // With a minimum radius, thinner parts of the tube count as that thick.
    double distance(sVec3 const& p, size_t from, size_t to, size_t* nearest = nullptr,
                    double minimumRadius = 0) const;
    sBox box(size_t from, size_t to) const;
    sVec3 curvePoint(double t) const;

private:
    std::vector<sVec3> mPoints;
    std::vector<double> mRadii;
    std::vector<sTubeSample> mSamples;
    std::vector<sBox> mSegmentBoxes;
    static constexpr size_t kChunk = 8;
    std::vector<sBox> mChunkBoxes; // boxes of kChunk segments each
};

using Tube = std::shared_ptr<cTube const>;

// The part of a tube between two of its samples, cut flat where it meets the neighbouring
// parts: a point belongs to the part whose segment is nearest to it.
Shape tubePart(Tube tube, size_t from, size_t to, double minimumRadius = 0);
Shape tubeShape(Tube tube, double minimumRadius = 0);

} // namespace phantom
