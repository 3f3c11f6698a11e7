/*
 * Finds when a moving sphere meets a plane, box or triangle, and where a segment crosses the
 * surface of a cylinder or capsule swept along a vector. The sphere tests follow only the centre
 * and move or grow the obstacle by the radius; times are fractions of the move v. The swept solids
 * are split into flat faces, cylinders and spheres, and the segment is tested against the pieces
 * it can reach, with hits as fractions of the way from s to e. An sSweptCapsule holds the
 * precomputed frame for intersectSegmentSweptCapsule and has to be built from the same p, q, w and
 * radius that are passed with it.
 */
#include "geometry/Sweeps.h"

#include "core/cExceptionBase.h"
#include "geometry/Distances.h"
#include "geometry/Intersections.h"
#include "geometry/Predicates.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kwrGeometry
{

namespace
{

Vec normalised(Vec const& v)
{
    float length = v.length();
    return length != 0.0f ? v / length : v;
}

// Zero counts as positive, so the result is never 0.
float signOf(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}

// Works on its own copy of the weights, so callers that want the clamped values clamp theirs
// separately. The sum is not 0 as long as the incoming weights add up to 1.
Vec clampedPoint(Vec const& a, Vec const& b, Vec const& c, Vec weights)
{
    for (int i = 0; i < 3; ++i)
        weights[i] = std::max(weights[i], 0.0f);
    weights = weights / (weights.x + weights.y + weights.z);
    return a * weights.x + b * weights.y + c * weights.z;
}

} // namespace

bool intersectMovingSpherePlane(Vec const& c, Vec const& v, Vec const& planePoint, Vec const& n, float radius,
                                float& t)
{
    // The signed distance of the centre, which can be compared with radius only if n has unit
    // length.
    float d = (c - planePoint).dot(n);
    if (std::fabs(d) <= radius)
    {
        t = 0.0f;
        return true;
    }
    float denominator = v.dot(n);
    // Same signs mean the centre moves away, and a product of 0 that it moves parallel to the
    // plane; past this line the divisor is not 0.
    if (d * denominator >= 0.0f)
        return false;
    // Solves for the centre reaching distance radius on its own side: d = 5, radius 1 and v . n =
    // -2 give (1 - 5) / -2 = 2. The result is not capped at 1, so the caller decides whether the
    // move gets that far.
    t = (d > 0.0f ? radius - d : -radius - d) / denominator;
    return true;
}

// Bits 0, 1 and 2 of mask choose the maximum on x, y and z.
Vec getBoxCorner(Vec const& boxMin, Vec const& boxMax, int mask)
{
    return {(mask & 1) ? boxMax.x : boxMin.x, (mask & 2) ? boxMax.y : boxMin.y,
            (mask & 4) ? boxMax.z : boxMin.z};
}

bool intersectMovingSphereBox(Vec const& c, Vec const& v, Vec const& boxMin, Vec const& boxMax, float radius,
                              float& t)
{
    // The grown box has sharp edges where the true shape is rounded, so its entry point is final
    // only opposite a face; near edges and corners the capsule tests below decide.
    Vec grow{radius, radius, radius};
    float entry = 0, exit = 0;
    if (!clipRayToBox(c, v, boxMin - grow, boxMax + grow, entry, exit) || entry > 1.0f)
        return false;
    // Already written when those tests fail, so t has a meaning only with a true result.
    t = entry;
    Vec x = c + v * entry;
    int below = 0, above = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (x[i] < boxMin[i])
            below |= 1 << i;
        if (x[i] > boxMax[i])
            above |= 1 << i;
    }
    int outside = below | above;
    Vec end = c + v;
    // Outside on all three axes: the entry lies by a corner, and the sphere may first touch any of
    // the three edges that meet there. Flipping one bit of the corner's mask gives the other end
    // of one edge, and the earliest hit wins.
    if (outside == 7)
    {
        Vec corner = getBoxCorner(boxMin, boxMax, above);
        bool hit = false;
        float best = 0;
        for (int bit = 0; bit < 3; ++bit)
        {
            float t0 = 0, t1 = 0;
            if (intersectSegmentCapsule(c, end, corner, getBoxCorner(boxMin, boxMax, above ^ (1 << bit)),
                                        radius, t0, t1) > 0 &&
                (!hit || t0 < best))
            {
                hit = true;
                best = t0;
            }
        }
        if (hit)
            t = best;
        return hit;
    }
    // At most one bit set: the centre is opposite a face, where the grown box is exact.
    if ((outside & (outside - 1)) == 0)
        return true;
    float t0 = 0, t1 = 0;
    // Outside on two axes: the two masks differ only in the third, so they name the ends of the
    // edge between both faces. Above on x and below on y gives 2 ^ 7 = 5 and 1, the edge at
    // maximum x and minimum y.
    if (intersectSegmentCapsule(c, end, getBoxCorner(boxMin, boxMax, below ^ 7),
                                getBoxCorner(boxMin, boxMax, above), radius, t0, t1) == 0)
        return false;
    t = t0;
    return true;
}

bool intersectMovingSphereTriangle(Vec const& c, Vec const& v, Vec const& a, Vec const& b, Vec const& cc,
                                   float radius, bool startTest, float& t, Vec& weights)
{
    Vec m = (b - a).cross(cc - a);
    Vec n = normalised(m);
    float u = n.dot(v);
    // Only a move against the normal counts, so the triangle is one-sided. A flat triangle has a
    // zero normal and ends here too.
    if (u >= 0.0f)
        return false;
    // Minus the centre's height over the plane. For height 5, radius 1 and u = -8, t = (-5 + 1) /
    // -8 = 0.5.
    float dist = n.dot(a - c);
    t = (dist + radius) / u;
    if (t > 1.0f)
        return false;
    // The sphere's lowest point at the moment it meets the plane; its weights tell whether it
    // lands within the triangle.
    Vec x = c + v * t - n * radius;
    barycentricByProjection(x, a, b, cc, m, false, weights);
    bool late;
    // late is set when the computed contact lies before the start of the move, that is, at a
    // negative t.
    if (weights.x >= 0 && weights.y >= 0 && weights.z >= 0)
        late = t < 0.0f;
    else
    {
        // The plane contact misses the triangle, so the sphere is tested against the point that
        // the clamped weights give, and the caller's weights are changed to match it.
        Vec y = clampedPoint(a, b, cc, weights);
        for (int i = 0; i < 3; ++i)
            weights[i] = std::max(weights[i], 0.0f);
        weights = weights / (weights.x + weights.y + weights.z);
        Vec q = c - y;
        float vq = v.dot(q), vv = v.dot(v);
        // Discriminant of |c + v t - y| = radius, a quadratic in t whose smaller root is the first
        // contact. u < 0 above proves that v is not zero, so dividing by vv is possible.
        float disc = vq * vq - (q.dot(q) - radius * radius) * vv;
        if (disc < 0.0f)
            return false;
        t = (-vq - std::sqrt(disc)) / vv;
        if (t > 1.0f)
            return false;
        late = t < 0.0f;
    }
    if (!late)
        return true;
    if (!startTest)
        return false;
    // Overlap at the start, reached only with startTest: the centre is projected onto the plane
    // and its distance compared with radius. On true, t stays negative and weights remain those of
    // the contact computed above.
    Vec foot = c + n * dist;
    Vec footWeights;
    barycentricByProjection(foot, a, b, cc, m, false, footWeights);
    if (footWeights.x >= 0 && footWeights.y >= 0 && footWeights.z >= 0)
        return radius >= std::fabs(dist);
    Vec y = clampedPoint(a, b, cc, footWeights);
    return radius * radius >= (c - y).dot(c - y);
}

int intersectSegmentSweptCylinder(Vec const& s, Vec const& e, Vec const& p, Vec const& q, Vec const& w,
                                  float radius, float& first, float& second)
{
    Vec axisVector = p - q;
    float sweepLength = w.length();
    Vec sweep = sweepLength != 0.0f ? w / sweepLength : w;
    Vec axis = normalised(axisVector);
    // The local frame needs the sweep and the axis at right angles; a cosine of up to 0.001 is let
    // through, anything above throws.
    if (std::fabs(axis.dot(sweep)) > 0.001f)
        throw zopCore::cExceptionBase("Sweep vector must be perpindicular to cylinder axis.");
    Vec n = sweep.cross(axis);
    // The solid is centred on the middle of p and q and reaches a full length of w to both sides
    // of it, unlike sSweptCapsule, which is centred on half the sweep.
    Vec m = (p + q) * 0.5f;
    float halfLength = axisVector.length() / 2;
    Vec const frame[3] = {n, sweep, axis};
    Vec start, end;
    for (int i = 0; i < 3; ++i)
    {
        start[i] = (s - m).dot(frame[i]);
        end[i] = (e - m).dot(frame[i]);
    }
    // inner bounds the flat-faced core and outer the whole solid with its rounded rim, both as
    // half sizes along n, sweep and axis.
    Vec inner{radius, sweepLength, halfLength};
    Vec outer{radius, radius + sweepLength, radius + halfLength};
    bool startInside = true, endInside = true;
    for (int i = 0; i < 3; ++i)
    {
        // Both ends beyond the same side of the outer box: no crossing is possible.
        if ((start[i] < -outer[i] && end[i] < -outer[i]) || (start[i] > outer[i] && end[i] > outer[i]))
            return 0;
        startInside = startInside && std::fabs(start[i]) < inner[i];
        endInside = endInside && std::fabs(end[i]) < inner[i];
    }
    // The core is convex, so a segment with both ends in it cannot reach the surface.
    if (startInside && endInside)
        return 0;

    std::vector<float> hits;
    bool faceHit = false;
    float dn = end.x - start.x;
    // A segment nearly parallel to the flat faces skips them and is left to the rounded sides.
    if (std::fabs(dn) > 1e-5f)
    {
        float faces[2] = {(-radius - start.x) / dn, (radius - start.x) / dn};
        std::vector<float> counted;
        for (float t : faces)
        {
            Vec at = start + (end - start) * t;
            // A crossing of the face's plane counts only within the flat rectangle; past it the
            // surface curves away.
            if (std::fabs(at.y) <= sweepLength && std::fabs(at.z) <= halfLength)
                counted.push_back(t);
        }
        if (counted.size() == 2)
        {
            if (counted[0] < 0.0f || counted[0] > 1.0f)
                counted.erase(counted.begin());
            first = counted[0];
            if (counted.size() == 2)
            {
                second = counted[1];
                return 2;
            }
            // With a single crossing, second names the segment end on the inner side: 0 when the
            // start lies between the two face planes, otherwise 1.
            second = std::fabs(start.x) < radius ? 0.0f : 1.0f;
            return 1;
        }
        if (counted.size() == 1 && counted[0] >= 0.0f && counted[0] <= 1.0f)
        {
            hits.push_back(counted[0]);
            faceHit = true;
        }
    }

    int hitAxis = -1;
    float hitSide = 0;
    Vec hitCapsuleStart, hitCapsuleEnd;
    // Walks the rim: a = 1 takes the two sides across the sweep, a = 2 the two ends of the axis.
    // It stops at two hits because a line crosses the surface of a convex solid no more than
    // twice.
    for (int a = 1; a <= 2 && hits.size() < 2; ++a)
    {
        int other = a == 1 ? 2 : 1;
        for (float side : {-1.0f, 1.0f})
        {
            if (hits.size() >= 2)
                break;
            // A side is skipped when both segment ends lie strictly on its inner side, since the
            // segment then never gets to that capsule's outer half.
            bool needed = side < 0 ? !(start[a] > -inner[a] && end[a] > -inner[a])
                                   : !(start[a] < inner[a] && end[a] < inner[a]);
            if (!needed)
                continue;
            Vec centre = m + frame[a] * (side * inner[a]);
            Vec capsuleStart = centre - frame[other] * inner[other];
            Vec capsuleEnd = centre + frame[other] * inner[other];
            float t0 = 0, t1 = 0;
            int count = intersectSegmentCapsule(s, e, capsuleStart, capsuleEnd, radius, t0, t1);
            float const found[2] = {t0, t1};
            for (int k = 0; k < count && hits.size() < 2; ++k)
            {
                Vec point = s + (e - s) * found[k];
                // The inner half of each capsule is buried in the solid, so hits on it are not
                // surface points.
                if (side * (point - m).dot(frame[a]) < inner[a])
                    continue;
                // Neighbouring capsules share the sphere at their common corner and report the
                // same hit twice; parameters within 0.001 count as one.
                if (hits.empty() || std::fabs(found[k] - hits[0]) > 0.001f)
                {
                    hits.push_back(found[k]);
                    // The first capsule hit is remembered for deciding below which end of the
                    // segment is inside. With one hit and no face hit, hitAxis is therefore set.
                    if (hitAxis < 0)
                    {
                        hitAxis = a;
                        hitSide = side;
                        hitCapsuleStart = capsuleStart;
                        hitCapsuleEnd = capsuleEnd;
                    }
                }
            }
        }
    }
    if (hits.empty())
        return 0;
    first = hits[0];
    if (hits.size() == 2)
    {
        second = hits[1];
        return 2;
    }
    if (faceHit)
    {
        second = std::fabs(start.x) < radius ? 0.0f : 1.0f;
        return 1;
    }
    auto beyondOuter = [&](Vec const& local)
    { return std::fabs(local.x) > radius || std::fabs(local.y) > outer.y || std::fabs(local.z) > outer.z; };
    // One hit only: the other limit is whichever end is inside. An end beyond the outer box is
    // surely outside, then an end on the inner side of the capsule's edge is taken as inside, and
    // last the start's distance from the capsule's segment decides.
    if (beyondOuter(start))
        second = 1.0f;
    else if (beyondOuter(end))
        second = 0.0f;
    else if (hitSide * start[hitAxis] < inner[hitAxis])
        second = 0.0f;
    else if (hitSide * end[hitAxis] < inner[hitAxis])
        second = 1.0f;
    else
    {
        Vec offset;
        float t = 0;
        second = closestPointOnSegment(s, hitCapsuleStart, hitCapsuleEnd, offset, t, true) < radius * radius
                     ? 0.0f
                     : 1.0f;
    }
    return 1;
}

// The centre is that of the parallelogram p, q, p + w, q + w.
sSweptCapsule::sSweptCapsule(Vec const& p, Vec const& q, Vec const& w, float radius)
    : mCenter((p + q + w) * 0.5f), mAxis(normalised(q - p)), mSweep(normalised(w))
{
    mHalfLength = (q - p).length() / 2;
    mHalfSweep = w.length() / 2;
    Vec cross = mSweep.cross(mAxis);
    mSine = cross.length();
    // The sine is 0 when the sweep is parallel to the axis or either has no length. The fields
    // below are not set here in that case, so mSine has to be checked before they are used.
    if (mSine == 0.0f)
        return;
    Vec n = cross / mSine;
    // Scaled so that the flat faces lie at -1 and 1, which needs a radius other than 0.
    mNormalOverRadius = n / radius;
    // Measures across the sweep direction, so moving along w does not change it. The tips of the
    // axis lie at half length * sine, and adding radius puts the limits of the solid at -1 and 1.
    mAxisCoordinate = n.cross(mSweep) / (mHalfLength * mSine + radius);
    mSweepCoordinate = mAxis.cross(n) / (mHalfSweep * mSine + radius);
    mAxisParameter = mAxis / (2 * mHalfLength);
    mSweepParameter = w / w.dot(w);
    mRadiusOverSine = radius / mSine;
    // Rescales that coordinate so that 1 falls on the parallelogram's edge, not on the outer
    // limit. With half length 2, sine 1 and radius 1, the edge is at 2/3, the stretch is 1.5, and
    // the product is 1.
    mAxisStretch = 1 + mRadiusOverSine / mHalfLength;
    mSweepStretch = 1 + mRadiusOverSine / mHalfSweep;
}

int intersectSegmentSweptCapsule(sSweptCapsule const& capsule, Vec const& s, Vec const& e, Vec const& p,
                                 Vec const& q, Vec const& w, float radius, float& first, float& second)
{
    if (capsule.mSine == 0.0f)
    {
        // The sweep only lengthens the capsule here; its direction decides which two end points
        // lie farthest apart. A zero w or equal p and q also give the right pair.
        bool along = (q - p).dot(w) > 0.0f;
        return along ? intersectSegmentCapsule(s, e, p, q + w, radius, first, second)
                     : intersectSegmentCapsule(s, e, p + w, q, radius, first, second);
    }
    auto coordinates = [&](Vec const& x)
    {
        Vec d = x - capsule.mCenter;
        return Vec{d.dot(capsule.mNormalOverRadius), d.dot(capsule.mAxisCoordinate),
                   d.dot(capsule.mSweepCoordinate)};
    };
    Vec cs = coordinates(s), ce = coordinates(e);
    // The solid lies within -1 to 1 on all three coordinates, so two ends beyond the same limit
    // rule out a hit.
    for (int i = 0; i < 3; ++i)
        if ((cs[i] < -1 && ce[i] < -1) || (cs[i] > 1 && ce[i] > 1))
            return 0;
    // Clip both ends to the box [-1, 1]^3 of these coordinates.
    float startParameter = 0, endParameter = 1;
    for (int i = 0; i < 3; ++i)
    {
        float delta = ce[i] - cs[i];
        // These parameters only choose the pieces to test; the hits themselves are solved on the
        // whole segment from s to e.
        if (std::fabs(cs[i]) > 1 && delta != 0.0f)
            startParameter = std::max(startParameter, (signOf(cs[i]) - cs[i]) / delta);
        if (std::fabs(ce[i]) > 1 && delta != 0.0f)
            endParameter = std::min(endParameter, (signOf(ce[i]) - cs[i]) / delta);
    }
    float c = capsule.mSweep.dot(capsule.mAxis);
    auto region = [&](float parameter)
    {
        Vec x = cs + (ce - cs) * parameter;
        float alpha = x.y * capsule.mAxisStretch, beta = x.z * capsule.mSweepStretch;
        float shearedAlpha = alpha, shearedBeta = beta;
        // Beyond an edge, the border between cylinder and corner sphere is perpendicular to that
        // edge. When axis and sweep are not at right angles, the excess along one direction shifts
        // the position along the other; with c = 0 nothing moves.
        if (std::fabs(beta) > 1)
            shearedAlpha += (beta - signOf(beta)) * capsule.mHalfSweep * c / capsule.mHalfLength;
        if (std::fabs(alpha) > 1)
            shearedBeta += (alpha - signOf(alpha)) * capsule.mHalfLength * c / capsule.mHalfSweep;
        int a = shearedAlpha < -1 ? 0 : (shearedAlpha > 1 ? 2 : 1);
        int b = shearedBeta < -1 ? 0 : (shearedBeta > 1 ? 2 : 1);
        // Rows follow the axis from p to q, columns the sweep from 0 to w: 0 is the flat face, 1
        // to 4 are the corner spheres, 5 to 8 the edge cylinders. Past q and within the sweep
        // gives row 2, column 1, which is 8, the default case below.
        int const table[3][3] = {{1, 7, 3}, {5, 0, 6}, {2, 8, 4}};
        return table[a][b];
    };
    int regions[2] = {region(startParameter), region(endParameter)};
    bool crossesFace = (cs.x - 1) * (ce.x - 1) <= 0 || (cs.x + 1) * (ce.x + 1) <= 0;
    std::vector<float> counted;
    auto count = [&](float t0, float t1)
    {
        // The pieces are solved as whole lines or open cylinders, so parameters off the segment
        // are dropped here, and a touching hit with equal values counts once.
        if (t0 >= 0.0f && t0 <= 1.0f)
            counted.push_back(t0);
        if (t1 >= 0.0f && t1 <= 1.0f && t1 != t0)
            counted.push_back(t1);
    };
    for (int k = 0; k < 2; ++k)
    {
        // Both ends in one region: testing the same piece again would count its hits twice.
        if (k == 1 && regions[1] == regions[0])
            break;
        // Starting at -1 keeps a parameter that is not written from being counted.
        float t0 = -1, t1 = -1, s0 = 0, s1 = 0;
        bool hit = false;
        switch (regions[k])
        {
        case 0:
            if (crossesFace && ce.x != cs.x)
            {
                // The face planes are x = 1 and x = -1 in these coordinates; the check for
                // different x values above keeps the divisor from being 0.
                t0 = (1 - cs.x) / (ce.x - cs.x);
                t1 = (-1 - cs.x) / (ce.x - cs.x);
                hit = true;
            }
            break;
        case 1:
            hit = intersectLineSphere(s, e, p, radius, t0, t1);
            break;
        case 2:
            hit = intersectLineSphere(s, e, q, radius, t0, t1);
            break;
        case 3:
            hit = intersectLineSphere(s, e, p + w, radius, t0, t1);
            break;
        case 4:
            hit = intersectLineSphere(s, e, q + w, radius, t0, t1);
            break;
        case 5:
            hit = intersectSegmentCylinder(s, e, p, q, radius, kOpen, t0, t1, s0, s1);
            break;
        case 6:
            hit = intersectSegmentCylinder(s, e, p + w, q + w, radius, kOpen, t0, t1, s0, s1);
            break;
        case 7:
            hit = intersectSegmentCylinder(s, e, p, p + w, radius, kOpen, t0, t1, s0, s1);
            break;
        default:
            hit = intersectSegmentCylinder(s, e, q, q + w, radius, kOpen, t0, t1, s0, s1);
            break;
        }
        if (hit)
            count(t0, t1);
    }
    // Without a hit, first and second keep the caller's values, and with one hit second does.
    if (!counted.empty())
        first = counted[0];
    if (counted.size() > 1)
        second = counted[1];
    return static_cast<int>(counted.size());
}

} // namespace kwrGeometry
