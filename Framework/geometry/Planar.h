#pragma once

#include "core/cArray.h"
#include "math/Vector2.h"

namespace kwrGeometry
{

// Lines, rays, segments, rectangles and polygons in the plane. A line is
// P + t D; a segment P0 to P1 has 0 at P0 and 1 at P1.

using Point2D = zopMath::Vector2<float>;

// Distance between the lines (0 when they cross), the crossing X and the two
// line parameters (the largest float where there is none).
float intersectLines2D(Point2D const& p, Point2D const& d1, Point2D const& r, Point2D const& d2, Point2D& x,
                       float& t1, float& t2);
// Where the line leaves the rectangle centre +- a +- b: the largest hit
// parameter <= 0 and the smallest > 0 (outputs without a hit keep their values).
bool intersectLineRectangle(Point2D const& point, Point2D const& direction, Point2D const& centre,
                            Point2D const& a, Point2D const& b, float& tBelow, float& tAbove);
// A closed end limits a segment there, an open one extends it into a ray.
bool intersectSegments2D(Point2D const& p0, Point2D const& p1, Point2D const& q0, Point2D const& q1,
                         bool closeP0, bool closeP1, bool closeQ0, bool closeQ1);
bool intersectSegments2D(Point2D const& p0, Point2D const& p1, Point2D const& q0, Point2D const& q1);
// True when (p1 - p0) x (q1 - q0) is zero within about one unit in the last
// place of the largest product in it.
bool areParallel2D(Point2D const& p0, Point2D const& p1, Point2D const& q0, Point2D const& q1);
// Even-odd test; a polygon of fewer than three corners contains no point, an
// empty one throws "Index outside of array bounds".
bool isPointInPolygon2D(Point2D const& point, zopCore::cArray<Point2D> const& polygon);
bool doRaysMeet2D(Point2D const& p, Point2D const& d1, Point2D const& q, Point2D const& d2);
// Quadrant 0 to 3 of P relative to the directed segment A -> B.
int getQuadrant(Point2D const& a, Point2D const& p, Point2D const& b, bool& nearAxis);

} // namespace kwrGeometry
