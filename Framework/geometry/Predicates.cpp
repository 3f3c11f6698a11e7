/*
 * Computes triangle measures, barycentric weights and the sign tests of orientation and in-circle
 * queries in single precision. The 2D and 3D variants share templates that need only dot products
 * and lengths, and the tolerant predicates all pass their determinant to tolerantSign. Several
 * results depend on the order of the corners, so swapping two arguments can reverse an answer.
 * Flat triangles are caught before the divisions and reported by marker values: the largest float
 * for a radius or ratio, weights with a negative entry for barycentric queries.
 */
#include "geometry/Predicates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kwrGeometry
{

namespace
{

constexpr float kEpsilon = 1.1920929e-07f;
constexpr float kLargest = std::numeric_limits<float>::max();

float cross2(Point2 const& u, Point2 const& v)
{
    return u.x * v.y - u.y * v.x;
}

template <typename P>
float squaredLength(P const& p)
{
    return p.dot(p);
}

// A zero vector comes back unchanged, so the normal of a flat triangle stays zero and does not
// turn into NaN.
Point3 normalised(Point3 const& v)
{
    float length = v.length();
    return length != 0.0f ? v / length : v;
}

// Returns tie when |d| is under two epsilons times the distance of the farthest point from the
// origin, compared in squares. The band follows position, not the size of the figure: near
// distance 1000 it is about 2.4e-4.
bool tolerantSign(float d, float largestSquare, bool tie, bool positive)
{
    if (d * d < 4.0f * kEpsilon * kEpsilon * largestSquare)
        return tie;
    return positive ? d > 0.0f : d < 0.0f;
}

// Expands along the first row; the arguments are the rows (a b c), (d e f), (g h i).
float det3(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

template <typename P>
float circumcircle(P const& a, P const& b, P const& c, P& centre)
{
    P e = b - a;
    P f = c - a;
    float ee = e.dot(e), ff = f.dot(f), ef = e.dot(f);
    // ee ff - ef^2 equals the squared length of e x f in the plane and in space alike, so one
    // template serves both.
    float l = ee * ff - ef * ef;
    // The <= also catches three equal corners, where both sides are 0.
    if (l * l <= kEpsilon * kEpsilon * std::max(ee, ff))
        return kLargest;
    // alpha and beta solve offset . e = ee / 2 and offset . f = ff / 2, which puts the centre
    // equally far from all corners. For (0,0), (2,0), (0,2): l = 16, alpha = beta = 0.5, offset
    // (1,1), radius about 1.414.
    float alpha = ff * (ee - ef) / (2 * l);
    float beta = ee * (ff - ef) / (2 * l);
    P offset = e * alpha + f * beta;
    centre = a + offset;
    return offset.length();
}

// The incircle's centre and radius (the doubled area over the perimeter); a
// triangle of three equal corners has its corner as centre and radius 0.
template <typename P>
float incircle(P const& a, P const& b, P const& c, float doubledArea, P& centre)
{
    float la = (b - c).length(), lb = (c - a).length(), lc = (a - b).length();
    float perimeter = la + lb + lc;
    if (perimeter == 0.0f)
    {
        centre = a;
        return 0.0f;
    }
    // Each corner is weighted by the length of the opposite side. For (0,0), (4,0), (0,3) the
    // weights 5, 3, 4 over 12 give the centre (1,1), and the radius is 12 / 12 = 1.
    centre = (a * la + b * lb + c * lc) * (1.0f / perimeter);
    return doubledArea / perimeter;
}

float radiusRatio(float ee, float ff, float ef, float crossSquared)
{
    // The squared third side, |e - f|^2, obtained without its vector.
    float gg = ee - 2 * ef + ff;
    // Both factors are the squared doubled area, so the root of k has the dimension of an area
    // squared. For an equilateral triangle of side 1, k = 0.75 * 0.75 and the result is 1.333 * 3
    // * 0.25 = 1.
    float k = (ee * ff - ef * ef) * crossSquared;
    if (std::max(ee, ff) * kEpsilon * kEpsilon >= k)
        return kLargest;
    return std::sqrt(ee * ff * gg / k) * (std::sqrt(ee) + std::sqrt(ff) + std::sqrt(gg)) * 0.25f;
}

} // namespace

float orient2D(Point2 const& a, Point2 const& b, Point2 const& c)
{
    return cross2(b - a, c - a);
}

float getTriangleArea(Point3 const& a, Point3 const& b, Point3 const& c)
{
    return 0.5f * (b - a).cross(c - a).length();
}

float getTriangleFrame(Point3 const& a, Point3 const& b, Point3 const& c, Point2& planarB, Point2& planarC,
                       Point3& n, Point3& u, Point3& v)
{
    u = b - a;
    float length = u.length();
    if (length != 0.0f)
        u = u / length;
    planarB = {length, 0.0f};
    // (a - c) x u points the same way as (b - a) x (c - a). With v = n x u this leaves planarC.y
    // at 0 or above. If a equals b, then u, n and v are all zero and so is the returned offset.
    n = normalised((a - c).cross(u));
    v = n.cross(u);
    Point3 ac = c - a;
    planarC = {u.dot(ac), v.dot(ac)};
    return n.dot(a);
}

bool barycentric2D(Point2 const& p, Point2 const& a, Point2 const& b, Point2 const& c, Point3& weights)
{
    // Dividing by the signed doubled area lets clockwise triangles work too: numerator and divisor
    // change sign together.
    float d = cross2(b - a, c - a);
    if (d == 0.0f)
    {
        weights = {-1, -1, -1};
        return false;
    }
    float u = cross2(c - b, p - b) / d;
    float v = cross2(a - c, p - c) / d;
    weights = {u, v, 1 - u - v};
    return u >= 0 && v >= 0 && weights.z >= 0;
}

bool barycentricByProjection(Point3 const& p, Point3 const& a, Point3 const& b, Point3 const& c,
                             Point3 const& m, bool clamp, Point3& weights)
{
    float ax = std::fabs(m.x), ay = std::fabs(m.y), az = std::fabs(m.z);
    // Dropping the axis where m is largest keeps the projected triangle as large as possible and
    // the divisor away from 0.
    int k = ax > ay && ax > az ? 0 : (ay > az ? 1 : 2);
    if (m[k] == 0.0f)
    {
        // Flat triangle: with clamping, the middle of ab and false. Without it, weights whose
        // negative entry fails a sign test made by the caller.
        weights = clamp ? Point3{0.5f, 0.5f, 0.0f} : Point3{1, 1, -1};
        return !clamp;
    }
    // The cyclic order of i and j makes the projected doubled area equal m[k], sign included. A
    // normalised m would scale the weights wrongly.
    int i = (k + 1) % 3, j = (k + 2) % 3;
    auto planar = [i, j](Point3 const& q) { return Point2{q[i], q[j]}; };
    Point2 pp = planar(p), pa = planar(a), pb = planar(b), pc = planar(c);
    float u = cross2(pc - pb, pp - pb) / m[k];
    float v = cross2(pa - pc, pp - pc) / m[k];
    weights = {u, v, 1 - u - v};
    // Without clamping the result is true even for a point outside; the signs of the weights carry
    // that answer.
    if (!clamp)
        return true;
    // Must be read before the clamping wipes out the signs. Removing negatives from weights that
    // add up to 1 leaves a sum of about 1 or more, so the division holds: (1.5, -0.5, 0) becomes
    // (1, 0, 0).
    bool inside = weights.x >= 0 && weights.y >= 0 && weights.z >= 0;
    for (int n = 0; n < 3; ++n)
        weights[n] = std::max(weights[n], 0.0f);
    float sum = weights.x + weights.y + weights.z;
    weights = weights / sum;
    return inside;
}

eTriangleFeature getClosestTriangleFeature(Point3 const& p, Point3 const& a, Point3 const& b, Point3 const& c,
                                           Point3& weights, Point3& normal)
{
    Point2 planarB, planarC;
    Point3 u, v;
    getTriangleFrame(a, b, c, planarB, planarC, normal, u, v);
    float length = planarB.x;
    float cx = planarC.x, cy = planarC.y;
    // length * cy is the doubled area. A flat triangle gets marker weights and a fixed feature,
    // not a measured one; normal has been written by then.
    if (length * cy == 0.0f)
    {
        weights = {1, 1, -1};
        return kEdgeAB;
    }
    Point3 ap = p - a;
    float t = u.dot(ap), s = v.dot(ap);
    // Solves (t, s) = vb * planarB + vc * planarC. The weights are those of p projected onto the
    // plane and are not clamped, even when an edge or corner is returned.
    float vb = (cy * t - s * cx) / (length * cy);
    float vc = s / cy;
    float va = 1 - vb - vc;
    weights = {va, vb, vc};
    Point2 pp{t, s}, pa{0, 0}, pb{length, 0}, pc{cx, cy};
    // Each dot product runs from 0 at the edge's first corner to the squared edge length at its
    // second, so comparing with these two bounds places p before, on or past the edge without a
    // division.
    float dAB = t * length;
    float dAC = (pp - pa).dot(pc - pa);
    float dBC = (pp - pb).dot(pc - pb);
    float ab2 = length * length, ac2 = squaredLength(pc - pa), bc2 = squaredLength(pc - pb);
    // Two negative weights put p beyond a corner, here b. With an obtuse angle there the nearest
    // feature can still be an adjoining edge or its far end, so both edges are tried before and
    // after the corner.
    if (va < 0 && vb >= 0 && vc < 0)
    {
        float pbab = (pp - pb).dot(pb - pa);
        if (dBC >= bc2)
            return kVertexC;
        if (dBC > 0)
            return kEdgeBC;
        if (pbab >= 0)
            return kVertexB;
        return pbab > -ab2 ? kEdgeAB : kVertexA;
    }
    if (va < 0 && vb >= 0 && vc >= 0)
        return dBC <= 0 ? kVertexB : (dBC < bc2 ? kEdgeBC : kVertexC);
    if (va < 0 && vb < 0)
    {
        float pccb = (pp - pc).dot(pc - pb);
        if (dAC <= 0)
            return kVertexA;
        if (dAC < ac2)
            return kEdgeCA;
        if (pccb >= 0)
            return kVertexC;
        return pccb > -bc2 ? kEdgeBC : kVertexB;
    }
    if (va >= 0 && vb >= 0 && vc < 0)
        return dAB <= 0 ? kVertexA : (dAB < ab2 ? kEdgeAB : kVertexB);
    if (va >= 0 && vb >= 0 && vc >= 0)
        return kFace;
    // Beyond corner a: edge AB is tried here, and whatever is left falls through to the CA test
    // below, which also serves points beyond edge CA alone.
    if (va >= 0 && vb < 0 && vc < 0)
    {
        if (dAB >= ab2)
            return kVertexB;
        if (dAB > 0)
            return kEdgeAB;
    }
    return dAC <= 0 ? kVertexA : (dAC < ac2 ? kEdgeCA : kVertexC);
}

bool inCircleTolerant(Point2 const& a, Point2 const& b, Point2 const& c, Point2 const& d, bool tie)
{
    float dd = squaredLength(d);
    Point2 ad = a - d, bd = b - d, cd = c - d;
    // Using |a|^2 - |d|^2 in place of |a - d|^2 leaves the determinant unchanged, since the
    // difference is a combination of the other two columns.
    float la = squaredLength(a) - dd, lb = squaredLength(b) - dd, lc = squaredLength(c) - dd;
    float det = det3(ad.x, ad.y, la, bd.x, bd.y, lb, cd.x, cd.y, lc);
    float largest = std::max({squaredLength(a), squaredLength(b), squaredLength(c), dd});
    // Asks for a negative determinant: with a, b, c clockwise that means d is inside the circle,
    // with counter-clockwise corners that it is outside.
    return tolerantSign(det, largest, tie, false);
}

bool inCircleTolerantOnAxes(Point3 const& a, Point3 const& b, Point3 const& c, Point3 const& d, int i, int j,
                            bool tie)
{
    // The squared lengths use all three coordinates although the differences use only axes i and
    // j. Swapping i and j reverses the sign.
    float dd = squaredLength(d);
    float la = squaredLength(a) - dd, lb = squaredLength(b) - dd, lc = squaredLength(c) - dd;
    float det =
        det3(a[i] - d[i], a[j] - d[j], la, b[i] - d[i], b[j] - d[j], lb, c[i] - d[i], c[j] - d[j], lc);
    float largest = std::max({squaredLength(a), squaredLength(b), squaredLength(c), dd});
    return tolerantSign(det, largest, tie, false);
}

bool isCrossPositiveTolerant(Point2 const& p, Point2 const& q, Point2 const& r, Point2 const& s, bool tie)
{
    float largest = std::max({squaredLength(p), squaredLength(q), squaredLength(r), squaredLength(s)});
    // The second vector runs from s to r, so passing r and s the other way round reverses the
    // answer.
    return tolerantSign(cross2(q - p, r - s), largest, tie, true);
}

bool isCrossNegativeTolerant(Point2 const& p, Point2 const& q, Point2 const& r, Point2 const& s, bool tie)
{
    float largest = std::max({squaredLength(p), squaredLength(q), squaredLength(r), squaredLength(s)});
    return tolerantSign(cross2(q - p, r - s), largest, tie, false);
}

float getCircumcircle2D(Point2 const& a, Point2 const& b, Point2 const& c, Point2& centre)
{
    return circumcircle(a, b, c, centre);
}

float getCircumcircle(Point3 const& a, Point3 const& b, Point3 const& c, Point3& centre)
{
    return circumcircle(a, b, c, centre);
}

float getIncircle2D(Point2 const& a, Point2 const& b, Point2 const& c, Point2& centre)
{
    // The absolute value keeps the radius positive for clockwise corners.
    return incircle(a, b, c, std::fabs(cross2(b - a, c - a)), centre);
}

float getIncircle(Point3 const& a, Point3 const& b, Point3 const& c, Point3& centre)
{
    return incircle(a, b, c, (b - a).cross(c - a).length(), centre);
}

float getRadiusRatio2D(Point2 const& a, Point2 const& b, Point2 const& c)
{
    Point2 e = b - a, f = c - a;
    float cross = cross2(e, f);
    return radiusRatio(e.dot(e), f.dot(f), e.dot(f), cross * cross);
}

float getRadiusRatio(Point3 const& a, Point3 const& b, Point3 const& c)
{
    Point3 e = b - a, f = c - a;
    return radiusRatio(e.dot(e), f.dot(f), e.dot(f), squaredLength(e.cross(f)));
}

bool isPointInTriangle2D(Point2 const& p, Point2 const& q, Point2 const& r, Point2 const& s, float& weightQ,
                         float& weightR)
{
    float area = orient2D(q, r, s);
    if (area == 0.0f)
        return false;
    // b is the doubled area of the part opposite q, the weight of q before division. A clockwise
    // triangle has a negative area, and then no b passes both tests.
    float b = orient2D(r, s, p);
    // Written before the rejections: after a false result the outputs may hold undivided values,
    // or be untouched when the area is 0.
    weightQ = b;
    if (b < 0 || b > area)
        return false;
    float c = orient2D(s, q, p);
    weightR = c;
    if (c < 0 || b + c > area)
        return false;
    // Only an accepted point gets weights as fractions of the area; that of s is 1 - weightQ -
    // weightR. Points on the border are accepted.
    weightQ = b / area;
    weightR = c / area;
    return true;
}

bool inCircle(Point2 const& a, Point2 const& b, Point2 const& c, Point2 const& d)
{
    Point2 ba = b - a, ca = c - a, da = d - a;
    // True with d on the circle, or inside it for clockwise a, b, c. For a (1,0), b (-1,0), c
    // (0,1), d (0,0) the determinant is 2; swapping b and c makes it -2.
    return det3(ba.x, ba.y, squaredLength(ba), ca.x, ca.y, squaredLength(ca), da.x, da.y,
                squaredLength(da)) >= 0;
}

bool inSphere(Point3 const& a, Point3 const& b, Point3 const& c, Point3 const& d, Point3 const& e)
{
    Point3 rows[4] = {b - a, c - a, d - a, e - a};
    float m[4][4];
    for (int r = 0; r < 4; ++r)
    {
        m[r][0] = rows[r].x;
        m[r][1] = rows[r].y;
        m[r][2] = rows[r].z;
        // The fourth column lifts each point by its squared distance from a, so the determinant is
        // 0 when all five points lie on one sphere.
        m[r][3] = squaredLength(rows[r]);
    }
    float det = 0;
    for (int col = 0; col < 4; ++col)
    {
        // Removes the first row and the current column, leaving the 3x3 minor row by row for the
        // expansion along the first row.
        float minor[9];
        int n = 0;
        for (int r = 1; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                if (k != col)
                    minor[n++] = m[r][k];
        float sign = col % 2 == 0 ? 1.0f : -1.0f;
        det += sign * m[0][col] *
               det3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
    }
    // The sign depends on orientation: for a at the origin and b, c, d at 1 on x, y, z, the point
    // (0.5, 0.5, 0.5) gives 0.75 - 1.5 and false, while (2,2,2) gives 12 - 6 and true.
    return det >= 0;
}

} // namespace kwrGeometry
