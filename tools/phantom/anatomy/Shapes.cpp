/*
 * Models solids as functions that are negative inside, zero on the surface and positive outside.
 * The factory functions near the end wrap private classes in shared pointers; composite shapes
 * hold their operands, so eval() descends the tree and merges the values on the way back. Some
 * shapes return exact distances and others estimates, so the sign is more dependable than the
 * size. A tube is a spline resampled into tapered segments, and its parts share that one tube and
 * its segment numbering. Shapes keep no changing state, but cTube::distance() remembers its last
 * answer per thread.
 */
#include "tools/phantom/anatomy/Shapes.h"

#include <cmath>
#include <limits>

namespace phantom
{

namespace
{

class cEllipsoid : public cShape
{
public:
    cEllipsoid(sVec3 c, sVec3 r) : mC(c), mR(r) {}
    double eval(sVec3 const& p) const override
    {
        sVec3 d = p - mC;
        sVec3 q{d.x / mR.x, d.y / mR.y, d.z / mR.z};
        double k0 = length(q);
        sVec3 q2{q.x / mR.x, q.y / mR.y, q.z / mR.z};
        double k1 = length(q2);
        // At the centre k1 is zero, so the depth is given directly as the smallest radius.
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min({mR.x, mR.y, mR.z});
    }
    sBox box() const override { return {mC - mR, mC + mR}; }

private:
    sVec3 mC, mR;
};

class cCapsule : public cShape
{
public:
    cCapsule(sVec3 a, sVec3 b, double ra, double rb) : mA(a), mB(b), mRa(ra), mRb(rb) {}
    double eval(sVec3 const& p) const override
    {
        sVec3 ab = mB - mA;
        double l2 = dot(ab, ab);
        // Coinciding ends, which sphere() passes, would divide by zero; t = 0 then leaves a ball
        // of radius mRa.
        double t = l2 > 0 ? std::clamp(dot(p - mA, ab) / l2, 0.0, 1.0) : 0;
        // The radius is interpolated at the same t: with radii 2 and 4, a point 5 from the middle
        // of the axis gets 5 - 3 = 2.
        return length(p - (mA + ab * t)) - (mRa + (mRb - mRa) * t);
    }
    sBox box() const override
    {
        sBox b;
        b.add(sBox{mA, mA}.grown(mRa));
        b.add(sBox{mB, mB}.grown(mRb));
        return b;
    }

private:
    sVec3 mA, mB;
    double mRa, mRb;
};

class cRoundBox : public cShape
{
public:
    cRoundBox(sVec3 c, sVec3 half, double r) : mC(c), mHalf(half), mR(r) {}
    double eval(sVec3 const& p) const override
    {
        sVec3 d = p - mC;
        // The box is shrunk by the rounding radius here and grown again by the final - mR, so the
        // flat faces stay at mHalf. With half size 5 and rounding 1, a point 7 along x gives q.x =
        // 3 and a result of 2.
        sVec3 q{std::fabs(d.x) - mHalf.x + mR, std::fabs(d.y) - mHalf.y + mR, std::fabs(d.z) - mHalf.z + mR};
        sVec3 outside = vmax(q, {0, 0, 0});
        return length(outside) + std::min(std::max({q.x, q.y, q.z}), 0.0) - mR;
    }
    sBox box() const override { return {mC - mHalf, mC + mHalf}; }

private:
    sVec3 mC, mHalf;
    double mR;
};

// Interpolates centre and radii between stacked elliptic sections. It needs at least two sections
// in ascending z, since eval() reads a pair and takes the first and last as the ends.
class cEllipticCylinder : public cShape
{
public:
    explicit cEllipticCylinder(std::vector<sSection> s) : mS(std::move(s)) {}
    double eval(sVec3 const& p) const override
    {
        // Above or below the stack the nearest end section is used, so the radii are never
        // extrapolated.
        double z = std::clamp(p.z, mS.front().z, mS.back().z);
        size_t i = 0;
        // Stopping at the last pair keeps i + 1 a valid index.
        while (i + 2 < mS.size() && mS[i + 1].z < z)
            ++i;
        auto const& a = mS[i];
        auto const& b = mS[i + 1];
        double t = b.z > a.z ? (z - a.z) / (b.z - a.z) : 0;
        double cx = a.cx + (b.cx - a.cx) * t, cy = a.cy + (b.cy - a.cy) * t;
        double rx = a.rx + (b.rx - a.rx) * t, ry = a.ry + (b.ry - a.ry) * t;
        double qx = (p.x - cx) / rx, qy = (p.y - cy) / ry;
        double k = std::sqrt(qx * qx + qy * qy);
        // Scaling by the smaller radius keeps the estimate low on the long axis: with radii 4 and
        // 2, a point 8 along x gives 2, although the surface is 4 away.
        double radial = (k - 1) * std::min(rx, ry);
        double axial = std::max(mS.front().z - p.z, p.z - mS.back().z);
        // Beyond both the side and an end, the nearest surface is the rim, so the two gaps
        // combine: 3 and 4 give 5.
        if (radial > 0 && axial > 0)
            return std::sqrt(radial * radial + axial * axial);
        return std::max(radial, axial);
    }
    sBox box() const override
    {
        sBox b;
        for (auto const& s : mS)
            b.add(sBox{{s.cx - s.rx, s.cy - s.ry, s.z}, {s.cx + s.rx, s.cy + s.ry, s.z}});
        return b;
    }

private:
    std::vector<sSection> mS;
};

// The solid lies on the side that the normal points away from. Normalizing makes the value a true
// distance.
class cHalfSpace : public cShape
{
public:
    cHalfSpace(sVec3 q, sVec3 n) : mQ(q), mN(normalized(n)) {}
    double eval(sVec3 const& p) const override { return dot(p - mQ, mN); }
    // The solid has no bounds; huge finite limits let intersect() reduce the box to that of the
    // other operand.
    sBox box() const override { return {{-1e30, -1e30, -1e30}, {1e30, 1e30, 1e30}}; }

private:
    sVec3 mQ, mN;
};

class cUnion : public cShape
{
public:
    cUnion(std::vector<Shape> parts, double k) : mParts(std::move(parts)), mK(k)
    {
        for (auto const& part : mParts)
            mBox.add(part->box());
    }
    double eval(sVec3 const& p) const override
    {
        // An empty union keeps this value and so lies outside everywhere.
        double d = std::numeric_limits<double>::max();
        for (auto const& part : mParts)
        {
            double e = part->eval(p);
            // The first part has nothing to blend with and is taken as it is.
            if (mK > 0 && d < 1e300)
            {
                // The blend acts where two values differ by less than mK and lowers the minimum by
                // up to mK / 4. With mK = 2 and both values 1, h is 1 and the result 0.5. Parts
                // are folded in one by one, so with three or more their order can affect the
                // result.
                double h = std::max(mK - std::fabs(d - e), 0.0) / mK;
                d = std::min(d, e) - h * h * mK * 0.25;
            }
            else
                d = std::min(d, e);
        }
        return d;
    }
    sBox box() const override { return mBox; }

private:
    std::vector<Shape> mParts;
    double mK;
    sBox mBox;
};

class cCombination : public cShape
{
public:
    enum class eKind
    {
        kIntersect,
        kSubtract
    };
    cCombination(Shape a, Shape b, eKind kind) : mA(std::move(a)), mB(std::move(b)), mKind(kind) {}
    double eval(sVec3 const& p) const override
    {
        double a = mA->eval(p);
        double b = mB->eval(p);
        // Negating b swaps its inside and outside. A point with a = -3 and b = -1 gets max(-3, 1)
        // = 1 when subtracting: it has been cut away.
        return mKind == eKind::kIntersect ? std::max(a, b) : std::max(a, -b);
    }
    sBox box() const override
    {
        // Subtraction can only remove material, so the box of the first operand still holds.
        if (mKind == eKind::kSubtract)
            return mA->box();
        sBox a = mA->box(), b = mB->box();
        // Operands whose boxes do not meet give a min above the max on some axis.
        return {vmax(a.min, b.min), vmin(a.max, b.max)};
    }

private:
    Shape mA, mB;
    eKind mKind;
};

// The wall is centred on the surface of the operand, half inside and half outside, so the box
// grows by half the thickness.
class cShell : public cShape
{
public:
    cShell(Shape a, double t) : mA(std::move(a)), mT(t) {}
    double eval(sVec3 const& p) const override { return std::fabs(mA->eval(p)) - mT / 2; }
    sBox box() const override { return mA->box().grown(mT / 2); }

private:
    Shape mA;
    double mT;
};

class cOffset : public cShape
{
public:
    cOffset(Shape a, double d) : mA(std::move(a)), mD(d) {}
    double eval(sVec3 const& p) const override { return mA->eval(p) - mD; }
    // A negative offset shrinks the solid, and the operand's box is then kept as a looser bound.
    sBox box() const override { return mA->box().grown(std::max(mD, 0.0)); }

private:
    Shape mA;
    double mD;
};

class cTranslate : public cShape
{
public:
    cTranslate(Shape a, sVec3 d) : mA(std::move(a)), mD(d) {}
    // The point is moved back instead of the shape being moved forward.
    double eval(sVec3 const& p) const override { return mA->eval(p - mD); }
    sBox box() const override
    {
        sBox b = mA->box();
        return {b.min + mD, b.max + mD};
    }

private:
    Shape mA;
    sVec3 mD;
};

class cPartition : public cShape
{
public:
    cPartition(Shape a, std::vector<sVec3> seeds, size_t index)
        : mA(std::move(a)), mSeeds(std::move(seeds)), mI(index)
    {
    }
    double eval(sVec3 const& p) const override
    {
        double d = mA->eval(p);
        sVec3 own = mSeeds[mI];
        // Cuts the solid at the plane midway between its own seed and each other seed, leaving the
        // region nearest its own. With seeds at x = 0 and 10, a point at x = 7 gets 7 - 5 = 2 in
        // the first part. Seeds must differ, or there is no direction for the plane.
        for (size_t j = 0; j < mSeeds.size(); ++j)
            if (j != mI)
                d = std::max(d, dot(p - (own + mSeeds[j]) * 0.5, normalized(mSeeds[j] - own)));
        return d;
    }
    sBox box() const override { return mA->box(); }

private:
    Shape mA;
    std::vector<sVec3> mSeeds;
    size_t mI;
};

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 just shape the tangents.
sVec3 catmullRom(sVec3 const& p0, sVec3 const& p1, sVec3 const& p2, sVec3 const& p3, double t)
{
    double t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5;
}

class cTubePart : public cShape
{
public:
    cTubePart(Tube tube, size_t from, size_t to, double minimumRadius)
        : mTube(std::move(tube)), mFrom(from), mTo(to), mMinimum(minimumRadius)
    {
    }
    double eval(sVec3 const& p) const override
    {
        // The search covers the whole tube, so the choice of segment does not depend on which part
        // asks, and parts with adjoining ranges do not both claim a point. mTo is exclusive:
        // segment 20 belongs to the part starting at 20, not to the one ending there.
        size_t nearest = 0;
        double d = mTube->distance(p, 0, mTube->samples().size() - 1, &nearest, mMinimum);
        // A point nearest to another part of the tube lies outside this one, however close.
        return nearest < mFrom || nearest >= mTo ? std::max(d, 1e-3) : d;
    }
    // The stored boxes use the original radii; growing by the minimum radius covers the widened
    // ones.
    sBox box() const override { return mTube->box(mFrom, mTo).grown(mMinimum); }

private:
    Tube mTube;
    size_t mFrom, mTo;
    double mMinimum;
};

} // namespace

Shape ellipsoid(sVec3 c, sVec3 radii)
{
    return std::make_shared<cEllipsoid>(c, radii);
}
Shape sphere(sVec3 c, double r)
{
    return std::make_shared<cCapsule>(c, c, r, r);
}
Shape capsule(sVec3 a, sVec3 b, double ra, double rb)
{
    return std::make_shared<cCapsule>(a, b, ra, rb);
}
Shape capsule(sVec3 a, sVec3 b, double r)
{
    return std::make_shared<cCapsule>(a, b, r, r);
}
Shape roundBox(sVec3 c, sVec3 half, double rounding)
{
    return std::make_shared<cRoundBox>(c, half, rounding);
}
Shape ellipticCylinder(std::vector<sSection> sections)
{
    return std::make_shared<cEllipticCylinder>(std::move(sections));
}
Shape halfSpace(sVec3 q, sVec3 n)
{
    return std::make_shared<cHalfSpace>(q, n);
}
Shape unite(std::vector<Shape> parts)
{
    return parts.size() == 1 ? parts[0] : std::make_shared<cUnion>(std::move(parts), 0.0);
}
Shape smoothUnite(std::vector<Shape> parts, double k)
{
    return std::make_shared<cUnion>(std::move(parts), k);
}
Shape intersect(Shape a, Shape b)
{
    return std::make_shared<cCombination>(std::move(a), std::move(b), cCombination::eKind::kIntersect);
}
Shape subtract(Shape a, Shape b)
{
    return std::make_shared<cCombination>(std::move(a), std::move(b), cCombination::eKind::kSubtract);
}
Shape shell(Shape a, double thickness)
{
    return std::make_shared<cShell>(std::move(a), thickness);
}
Shape offset(Shape a, double d)
{
    return d == 0 ? a : std::make_shared<cOffset>(std::move(a), d);
}
Shape translate(Shape a, sVec3 d)
{
    return std::make_shared<cTranslate>(std::move(a), d);
}
Shape partition(Shape a, std::vector<sVec3> seeds, size_t index)
{
    return std::make_shared<cPartition>(std::move(a), std::move(seeds), index);
}

// Needs at least two points and one radius for each of them.
cTube::cTube(std::vector<sVec3> points, std::vector<double> radii, double step)
    : mPoints(std::move(points)), mRadii(std::move(radii))
{
    size_t n = mPoints.size();
    std::vector<sVec3> c;
    // Mirrored extra points give the spline a neighbour beyond each end. They shift the indices by
    // one, so c[i + 1] is mPoints[i].
    c.push_back(mPoints[0] * 2 - mPoints[1]);
    c.insert(c.end(), mPoints.begin(), mPoints.end());
    c.push_back(mPoints[n - 1] * 2 - mPoints[n - 2]);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        // A span of length 10 with step 3 gets 4 steps; coinciding points still get one.
        int steps = std::max(1, int(std::ceil(length(mPoints[i + 1] - mPoints[i]) / step)));
        for (int k = 0; k < steps; ++k)
        {
            double t = double(k) / steps;
            mSamples.push_back({catmullRom(c[i], c[i + 1], c[i + 2], c[i + 3], t),
                                mRadii[i] + (mRadii[i + 1] - mRadii[i]) * t});
        }
    }
    // Each span stops short of t = 1 because the next one starts there, so the last point has to
    // be added separately.
    mSamples.push_back({mPoints[n - 1], mRadii[n - 1]});
    // Segment i joins samples i and i + 1, so there is one segment fewer than samples. Its box
    // encloses the balls at both ends, and each run of kChunk segments also shares one box.
    for (size_t i = 0; i + 1 < mSamples.size(); ++i)
    {
        sBox b;
        b.add(sBox{mSamples[i].p, mSamples[i].p}.grown(mSamples[i].r));
        b.add(sBox{mSamples[i + 1].p, mSamples[i + 1].p}.grown(mSamples[i + 1].r));
        mSegmentBoxes.push_back(b);
        if (i % kChunk == 0)
            mChunkBoxes.push_back(b);
        else
            mChunkBoxes.back().add(b);
    }
}

// The fraction counts samples, not length along the curve: with 101 samples, 0.25 gives sample 25.
size_t cTube::sampleAt(double t) const
{
    return std::min(mSamples.size() - 1,
                    size_t(std::lround(std::clamp(t, 0.0, 1.0) * double(mSamples.size() - 1))));
}

sVec3 cTube::curvePoint(double t) const
{
    return mSamples[sampleAt(t)].p;
}

// Searches segments from up to but not including to, which must not exceed the sample count less
// one. An empty range returns 1e30 with segment 0.
double cTube::distance(sVec3 const& p, size_t from, size_t to, size_t* nearest, double minimumRadius) const
{
    // The parts of one tube ask about the same point one after the other: remember the last answer.
    struct sLast
    {
        cTube const* tube = nullptr;
        sVec3 p;
        size_t from = 0, to = 0, nearest = 0;
        double minimum = 0, result = 0;
    };
    // One entry per thread serves all tubes without locking, so the key holds the tube as well as
    // the arguments that affect the result.
    thread_local sLast last;
    if (last.tube == this && last.p.x == p.x && last.p.y == p.y && last.p.z == p.z && last.from == from &&
        last.to == to && last.minimum == minimumRadius)
    {
        if (nearest)
            *nearest = last.nearest;
        return last.result;
    }
    size_t found = 0;
    double best = 1e30;
    // Distance from p to a box, zero inside it.
    auto outside = [&](sBox const& b) { return length(vmax(vmax(b.min - p, p - b.max), {0, 0, 0})); };
    for (size_t chunk = from / kChunk; chunk * kChunk < to; ++chunk)
    {
        // While p is outside the tube, a box this far away cannot hold a nearer surface.
        // minimumRadius is taken off because widening can bring the surface closer than the stored
        // box.
        if (outside(mChunkBoxes[chunk]) - minimumRadius > best)
            continue;
        size_t end = std::min(to, (chunk + 1) * kChunk);
        for (size_t i = std::max(from, chunk * kChunk); i < end; ++i)
        {
            if (outside(mSegmentBoxes[i]) - minimumRadius > best)
                continue;
            sVec3 a = mSamples[i].p;
            sVec3 ab = mSamples[i + 1].p - a;
            double l2 = dot(ab, ab);
            double t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0, 1.0) : 0;
            double r = std::max(mSamples[i].r + (mSamples[i + 1].r - mSamples[i].r) * t, minimumRadius);
            double d = length(p - (a + ab * t)) - r;
            // The strict comparison leaves ties, such as at a shared joint, with the earlier
            // segment.
            if (d < best)
            {
                best = d;
                found = i;
            }
        }
    }
    // The segment is stored even if this caller did not ask for it, so a later call can.
    last = {this, p, from, to, found, minimumRadius, best};
    if (nearest)
        *nearest = found;
    return best;
}

sBox cTube::box(size_t from, size_t to) const
{
    sBox b;
    // The second test lets to run past the end, so size_t(-1) means up to the last segment.
    for (size_t i = from; i < to && i < mSegmentBoxes.size(); ++i)
        b.add(mSegmentBoxes[i]);
    return b;
}

Shape tubePart(Tube tube, size_t from, size_t to, double minimumRadius)
{
    return std::make_shared<cTubePart>(std::move(tube), from, to, minimumRadius);
}

Shape tubeShape(Tube tube, double minimumRadius)
{
    // The count has to be read before the pointer is moved into the call.
    size_t last = tube->samples().size() - 1;
    return tubePart(std::move(tube), 0, last, minimumRadius);
}

} // namespace phantom
