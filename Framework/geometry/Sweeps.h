#pragma once

#include "math/Vector3.h"

namespace kwrGeometry
{

// Continuous tests: a sphere of radius r whose centre moves from C to C + V
// (time t in [0, 1]) against planes, boxes and triangles, and segments against
// the volume a cylinder or capsule sweeps.

using Vec = zopMath::Vector3<float>;

// Plane through point with unit normal n; t may exceed 1.
bool intersectMovingSpherePlane(Vec const& c, Vec const& v, Vec const& planePoint, Vec const& n, float radius,
                                float& t);
bool intersectMovingSphereBox(Vec const& c, Vec const& v, Vec const& boxMin, Vec const& boxMax, float radius,
                              float& t);
// Per axis the maximum when the axis bit of mask is set (bit 0 x, 1 y, 2 z).
Vec getBoxCorner(Vec const& boxMin, Vec const& boxMax, int mask);
// Contact with the triangle's front side; with startTest a sphere already past
// the plane at the start counts when it overlaps the triangle there.
bool intersectMovingSphereTriangle(Vec const& c, Vec const& v, Vec const& a, Vec const& b, Vec const& cc,
                                   float radius, bool startTest, float& t, Vec& weights);
// The segment S -> E against a capsule of axis P - Q and radius r swept along
// +- W (perpendicular to the axis; else throws). Returns 0 to 2 hits.
int intersectSegmentSweptCylinder(Vec const& s, Vec const& e, Vec const& p, Vec const& q, Vec const& w,
                                  float radius, float& first, float& second);

// The precomputed frame of the capsule P - Q of radius r swept along W.
struct sSweptCapsule
{
    Vec mCenter;
    Vec mAxis;
    Vec mSweep;
    Vec mNormalOverRadius;
    Vec mAxisCoordinate;
    Vec mSweepCoordinate;
    Vec mAxisParameter;
    Vec mSweepParameter;
    float mHalfLength = 0;
    float mHalfSweep = 0;
    float mRadiusOverSine = 0;
    float mAxisStretch = 0;
    float mSweepStretch = 0;
    float mSine = 0;

    sSweptCapsule(Vec const& p, Vec const& q, Vec const& w, float radius);
};

// Hits of the segment S -> E on the swept capsule; first and second are the
// segment parameters of the hits counted, in the order found.
int intersectSegmentSweptCapsule(sSweptCapsule const& capsule, Vec const& s, Vec const& e, Vec const& p,
                                 Vec const& q, Vec const& w, float radius, float& first, float& second);

} // namespace kwrGeometry
