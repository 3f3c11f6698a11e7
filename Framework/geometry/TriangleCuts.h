#pragma once

#include "core/cArray.h"
#include "math/Vector3.h"

#include <cstdint>

namespace kwrGeometry
{

// Triangles against spheres, planes, other triangles and tetrahedra. Triangle
// edge ids: 0 runs from corner 0 to 1, 1 from 1 to 2, 2 from 2 to 0.
// Tetrahedron edges: 0 (Q0, Q1), 1 (Q0, Q2), 2 (Q0, Q3), 3 (Q1, Q2), 4 (Q1, Q3),
// 5 (Q2, Q3).

using Point = zopMath::Vector3<float>;

extern int const kTetrahedronFaces[4][3];
extern int const kFaceEdgeToTetrahedronEdge[4][3];
extern unsigned char const kEdgeToOppositeVertex[6];

bool overlapSphereTriangle(Point const& centre, Point const& a, Point const& b, Point const& c, float radius,
                           Point& weights);
// Weights of Q0 .. Q3 (written unless the tetrahedron is flat).
bool isPointInTetrahedron(Point const& p, Point const& q0, Point const& q1, Point const& q2, Point const& q3,
                          float weights[4]);
bool isPointInTetrahedronByVolumes(Point const& p, Point const& q0, Point const& q1, Point const& q2,
                                   Point const& q3, float weights[4]);
// The cut of the triangle by the plane n . x + k = 0.
bool intersectPlaneTriangle(Point const& n, float k, Point const& a, Point const& b, Point const& c,
                            Point& first, Point& second);
// The segment in which two triangles cut each other and the ids of the edges its
// ends lie on (0 to 2 the first triangle's, 3 to 5 the second's; with remap the
// ids of the opposite corners instead).
bool intersectTriangles(Point const& v0, Point const& v1, Point const& v2, Point const& u0, Point const& u1,
                        Point const& u2, bool remap, Point& first, Point& second, int& firstId,
                        int& secondId);

// Where a point of a triangle-tetrahedron cut comes from: (face, triangle edge)
// for a face cut on a triangle edge, (-1, tetrahedron edge) for a cut on a
// tetrahedron edge, (corner, -1) for a triangle corner inside.
struct sCutOrigin
{
    int mFirst = -1;
    int mSecond = -1;
};

struct sCutSegment
{
    uint32_t mFirst = 0;
    uint32_t mSecond = 0;
    // 0 cut by a face, 1 along a triangle edge.
    int mKind = 0;
};

// The outline of the triangle's part inside the tetrahedron, appended to the
// caller's arrays (cleared first). True when a point was produced.
bool intersectTriangleTetrahedron(Point const& t0, Point const& t1, Point const& t2, Point const& q0,
                                  Point const& q1, Point const& q2, Point const& q3,
                                  zopCore::cArray<Point>& points, zopCore::cArray<sCutOrigin>& origins,
                                  zopCore::cArray<sCutSegment>& segments);

} // namespace kwrGeometry
