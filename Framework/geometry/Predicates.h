#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>

namespace kwrGeometry
{

// Triangle measures, barycentric weights and orientation and in-circle
// predicates, some with a tolerance and a caller-chosen tie value. Weights
// (u, v, w) belong to the corners (a, b, c) in argument order.

using Point2 = zopMath::Vector2<float>;
using Point3 = zopMath::Vector3<float>;

// The closest feature of a triangle (a, b, c).
enum eTriangleFeature : int32_t
{
    kVertexA = 0,
    kEdgeAB = 1,
    kVertexB = 2,
    kEdgeBC = 3,
    kVertexC = 4,
    kEdgeCA = 5,
    kFace = 6,
};

// (b - a) x (c - a) in the plane.
float orient2D(Point2 const& a, Point2 const& b, Point2 const& c);
float getTriangleArea(Point3 const& a, Point3 const& b, Point3 const& c);
// Planar coordinates of b and c in the frame (u, v) at a with unit normal n;
// returns the plane offset n . a.
float getTriangleFrame(Point3 const& a, Point3 const& b, Point3 const& c, Point2& planarB, Point2& planarC,
                       Point3& n, Point3& u, Point3& v);
bool barycentric2D(Point2 const& p, Point2 const& a, Point2 const& b, Point2 const& c, Point3& weights);
// Weights of p projected along the dominant axis of m = (b - a) x (c - a)
// (unnormalised). With clamping negative weights become 0 and the result tells
// whether p was inside.
bool barycentricByProjection(Point3 const& p, Point3 const& a, Point3 const& b, Point3 const& c,
                             Point3 const& m, bool clamp, Point3& weights);
eTriangleFeature getClosestTriangleFeature(Point3 const& p, Point3 const& a, Point3 const& b, Point3 const& c,
                                           Point3& weights, Point3& normal);
bool inCircleTolerant(Point2 const& a, Point2 const& b, Point2 const& c, Point2 const& d, bool tie);
bool inCircleTolerantOnAxes(Point3 const& a, Point3 const& b, Point3 const& c, Point3 const& d, int i, int j,
                            bool tie);
bool isCrossPositiveTolerant(Point2 const& p, Point2 const& q, Point2 const& r, Point2 const& s, bool tie);
bool isCrossNegativeTolerant(Point2 const& p, Point2 const& q, Point2 const& r, Point2 const& s, bool tie);
// Radius, or the largest float for a flat triangle (centre then unchanged).
float getCircumcircle2D(Point2 const& a, Point2 const& b, Point2 const& c, Point2& centre);
float getCircumcircle(Point3 const& a, Point3 const& b, Point3 const& c, Point3& centre);
float getIncircle2D(Point2 const& a, Point2 const& b, Point2 const& c, Point2& centre);
float getIncircle(Point3 const& a, Point3 const& b, Point3 const& c, Point3& centre);
// Circumradius over twice the inradius: 1 for an equilateral triangle.
float getRadiusRatio2D(Point2 const& a, Point2 const& b, Point2 const& c);
float getRadiusRatio(Point3 const& a, Point3 const& b, Point3 const& c);
// True when p lies in the counter-clockwise triangle q, r, s; the outputs are the
// weights of q and r.
bool isPointInTriangle2D(Point2 const& p, Point2 const& q, Point2 const& r, Point2 const& s, float& weightQ,
                         float& weightR);
bool inCircle(Point2 const& a, Point2 const& b, Point2 const& c, Point2 const& d);
bool inSphere(Point3 const& a, Point3 const& b, Point3 const& c, Point3 const& d, Point3 const& e);

} // namespace kwrGeometry
