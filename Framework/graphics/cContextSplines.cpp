/*
 * Turns spline nodes into drawable geometry: vertex splines become line strips, and round or
 * irregular splines become triangle tubes. Each update gathers the values the shape depends on
 * into a candidate signature and stops if it and the counts match the last build. Otherwise it
 * generates the geometry, uploads it by the cheapest way the counts allow, and then stores the
 * counts and swaps the signatures. Draw works from those stored counts, so it matches what was
 * uploaded even if the spline has been edited since.
 */
#include "graphics/cContextSplines.h"

#include "geometry/curves/cHermiteSpline.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/SplineNodes.h"
#include "graphics/cContext3D.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zopGraphics
{

namespace
{

using Vector3 = zopMath::Vector3<float>;
using Triangles = zopCore::cArray<kwrGeometry::cTriangleSimplex>;

void addVector(cSplineSignature& signature, Vector3 const& v)
{
    signature.add(v.x);
    signature.add(v.y);
    signature.add(v.z);
}

// What the tube's shape depends on besides its control points.
void addTubeSettings(cSplineSignature& signature, cSplineNodeBase const& node,
                     kwrGeometry::cSplinedGeometricObject const& spline, int segmentsPerControlPoint,
                     int verticesPerLoop)
{
    // The signature is a flat list without labels, so a value is matched by its position alone.
    // Anything new that shapes the tube has to be added here or in addControlPoints, or editing it
    // will not cause a rebuild.
    signature.add(node.getTextureRepeatLength());
    signature.add(segmentsPerControlPoint);
    signature.add(verticesPerLoop);
    signature.add(int(spline.getHeadClosureType()));
    signature.add(int(spline.getTailClosureType()));
    signature.add(int(spline.isClosed()));
}

// The vertices of one ring: verticesPerLoop around a round tube, that many
// per outline point around an irregular one.
uint32_t ringSizeOf(kwrGeometry::cCylindricalSpline const&, uint32_t verticesPerLoop)
{
    return verticesPerLoop;
}

uint32_t ringSizeOf(kwrGeometry::cIrregularCylindricalSpline const& spline, uint32_t verticesPerLoop)
{
    // With 4 vertices per loop and 6 outline points a ring has 24 vertices.
    return verticesPerLoop * spline.getOutlineVertexCount();
}

void addControlPoints(cSplineSignature& signature, kwrGeometry::cCylindricalSpline const& spline)
{
    for (uint32_t i = 0; i < spline.getControlPointCount(); ++i)
    {
        kwrGeometry::sCylinderControlPoint const& point = spline.getControlPoint(i);
        addVector(signature, point.point);
        signature.add(point.radius);
        addVector(signature, point.up);
    }
}

void addControlPoints(cSplineSignature& signature, kwrGeometry::cIrregularCylindricalSpline const& spline)
{
    for (uint32_t i = 0; i < spline.getControlPointCount(); ++i)
    {
        kwrGeometry::sIrregularCylinderControlPoint const& point = spline.getControlPoint(i);
        addVector(signature, point.point);
        addVector(signature, point.up);
        addVector(signature, point.vAxis);
        signature.add(int(point.isClosed()));
        // The count separates one outline from the next: without it, the same numbers divided
        // differently among the control points could give equal lists.
        signature.add(int(point.getControlPointCount()));
        for (uint32_t j = 0; j < point.getControlPointCount(); ++j)
        {
            signature.add(point.getControlPoint(j).x);
            signature.add(point.getControlPoint(j).y);
        }
    }
}

// The generators divide by the ring steps per segment and count in unsigned
// numbers: settings below their least meaningful value are taken as that value.
uint32_t atLeast(int value, int least)
{
    // The comparison is made on signed values before the conversion: -1 with a least value of 0
    // gives 0, where a direct conversion would give 4294967295.
    return uint32_t(std::max(value, least));
}

} // namespace

bool cSplineSignature::operator==(cSplineSignature const& other) const
{
    // Comparing bytes makes a NaN equal to itself, so it does not force a rebuild on every update,
    // while 0.0 and -0.0 count as different. Sizes are compared first so that memcmp stays inside
    // both lists, and empty lists skip it because their data pointer may be null.
    return mValues.size() == other.mValues.size() &&
           (mValues.empty() ||
            std::memcmp(mValues.data(), other.mValues.data(), mValues.size() * sizeof(float)) == 0);
}

void cContextVertexSpline::update(cContext3D& context, cRenderOption const&)
{
    auto node = mNode.lock();
    if (!node || !node->getVertexSpline())
        return;
    cVertexSpline::Spline const& spline = *node->getVertexSpline();
    uint32_t const n = spline.getControlPointCount();
    if (n == 0)
        return;
    uint32_t const s = spline.getSegmentCount();
    // Points per segment is not part of the signature; a change to it shows in vertexCount
    // instead. With 4 control points and 3 segments, 10 per segment gives 4 + 30 + 1 = 35 points
    // and 12 gives 41.
    uint32_t const k = atLeast(node->getPointsPerSegment(), 0);
    // Without segments only the control points are stored: no line-strip point
    // lies past them.
    int32_t const vertexCount = int32_t(s == 0 ? n : n + s * k + 1);

    // Built in the kept scratch list: an unchanged spline allocates nothing.
    cSplineSignature& signature = mCandidate;
    signature.clear();
    signature.add(node->getTextureRepeatLength());
    signature.add(int(spline.isClosed()));
    for (uint32_t i = 0; i < n; ++i)
        addVector(signature, spline.getControlPoint(i));
    // Tangents bend a Hermite spline without moving a control point, so they have to be compared
    // too.
    if (auto const* hermite = dynamic_cast<zopMath::cHermiteSpline<Vector3> const*>(&spline))
        for (Vector3 const& tangent : hermite->getTangents())
            addVector(signature, tangent);

    // Both counts matter because the strip starts behind the control points: 3 points, 2 segments
    // and 5 per segment give 14, and so do 4 points, 3 segments and 3 per segment, but the strips
    // begin at 3 and at 4. A released set also makes this false, which forces a new build although
    // the counts are still stored.
    bool const sameCounts =
        mVertexArraySet && vertexCount == mVertexCount && int32_t(n) == mControlPointCount;
    if (sameCounts && signature == mSignature)
        return;

    cContextVertexArraySet::Positions points;
    points.reserve(uint64_t(vertexCount));
    for (uint32_t i = 0; i < n; ++i)
        points.append(spline.getControlPoint(i));
    if (s > 0)
    {
        // The parameter runs from 0 to just below 1: with s = 2 and k = 4, i = 1 and j = 2 give
        // (0.5 + 1) / 2 = 0.75. When k is 0 the inner loop does not run, so there is no division
        // by zero.
        for (uint32_t i = 0; i < s; ++i)
            for (uint32_t j = 0; j < k; ++j)
                points.append(spline.getValue((float(j) / float(k) + float(i)) / float(s)));
        // The end of the curve, which the loops stop short of; it is the + 1 in vertexCount. The
        // points appended must add up to vertexCount, since the indices run up to it.
        points.append(spline.getValue(1.0f));
    }

    // Equal counts mean the same index list, so new positions are enough.
    if (sameCounts)
        mVertexArraySet->updatePositions(context, points, false);
    else
    {
        // The strip skips the control points stored in front: with n = 4 and 35 points it holds 4
        // to 34, which is 31 indices. Without segments it is empty.
        zopCore::cArray<uint32_t> indices;
        for (uint32_t i = n; i < uint32_t(vertexCount); ++i)
            indices.append(i);
        if (mVertexArraySet)
        {
            mVertexArraySet->updateIndices(context, indices, false);
            mVertexArraySet->updatePositions(context, points, false);
        }
        else
        {
            // The mode is read only when a set is made; a set that already exists keeps its usage
            // until it is released.
            int const mode = node->getNormalMode();
            int32_t const usage = mode == 0 || mode == 1 ? 0 : 2;
            mVertexArraySet =
                context.makeIndexedVertexArraySet(usage, points, indices, sVertexAttributeArrays());
        }
    }
    mVertexCount = vertexCount;
    mControlPointCount = int32_t(n);
    // The old signature becomes the next scratch list and keeps its memory. Its stale values do no
    // harm, as update clears the list before filling it.
    std::swap(mSignature, mCandidate);
}

void cContextVertexSpline::draw(cContext3D& context, cRenderOption const& renderOption)
{
    if (!mNode.lock() || !mVertexArraySet)
        return;
    uint32_t const n = uint32_t(mControlPointCount);
    // The point draw is not indexed, so it takes the first n vertices, which are the control
    // points. The strip draws the remaining ones through the index list, 35 - 4 = 31 in the
    // example above; several control points without a segment draw nothing in this mode.
    if (renderOption.getRenderMode() == cRenderOption::kPoints || n == 1)
        mVertexArraySet->draw(context, kPrimitivePoints, false, n, 0);
    else if (uint32_t(mVertexCount) > n)
        mVertexArraySet->draw(context, kPrimitiveLineStrip, true, uint32_t(mVertexCount) - n, 0);
}

bool cContextTubeBase::isCurrent(sTubeCounts const& counts, bool textured,
                                 cSplineSignature const& signature) const
{
    // The set is tested as well because release drops it but leaves the counts and signature,
    // which alone would still look current.
    return mVertexArraySet && int32_t(counts.vertices) == mVertexCount &&
           int32_t(counts.triangles) == mTriangleCount && textured == mTextured && signature == mSignature;
}

bool cContextTubeBase::needsNewTriangles(sTubeCounts const& counts, bool textured) const
{
    // Texturing has its own test because countTube does not take it into account: switching a
    // texture on leaves the counts equal although the triangle list changes.
    return !mVertexArraySet || int32_t(counts.vertices) != mVertexCount ||
           int32_t(counts.triangles) != mTriangleCount || textured != mTextured;
}

void cContextTubeBase::upload(cContext3D& context, int32_t usage, sTubeCounts const& counts, bool textured,
                              sTubeGeometry const& geometry, Triangles const& triangles)
{
    sVertexAttributeArrays const arrays(&geometry.normals, textured ? &geometry.textureCoordinates : nullptr,
                                        nullptr, nullptr);
    // Has to run before store, since needsNewTriangles compares with the previous build. The last
    // branch does not use triangles, which updateTube leaves empty in exactly that case.
    if (!mVertexArraySet)
        mVertexArraySet = context.makeVertexArraySet(usage, geometry.positions, triangles, arrays);
    else if (needsNewTriangles(counts, textured))
        mVertexArraySet->buildIndexedVertices(context, geometry.positions, triangles, arrays);
    else
        mVertexArraySet->updateVertices(context, geometry.positions, arrays);
}

void cContextTubeBase::store(sTubeCounts const& counts, bool textured)
{
    // Called only after upload; storing earlier would make changed counts look unchanged and send
    // the wrong kind of update.
    mVertexCount = int32_t(counts.vertices);
    mTriangleCount = int32_t(counts.triangles);
    mTextured = textured;
    std::swap(mSignature, mCandidate);
}

void cContextTubeBase::clear()
{
    // Only the set goes through the base release. The counts are reset here so that
    // getPrimitiveCount answers 0 for a node without a tube.
    cContextMeshBase::release(kAllContexts);
    mVertexCount = 0;
    mTriangleCount = 0;
    mTextured = false;
    mSignature.clear();
}

void cContextTubeBase::drawTube(cContext3D& context, cRenderOption const& renderOption, uint32_t points)
{
    if (!mVertexArraySet)
        return;
    if (renderOption.getRenderMode() == cRenderOption::kPoints)
    {
        // The caller derives points from the current spline, which may have grown since the last
        // build, so the number is limited to the vertices in the set.
        mVertexArraySet->draw(context, kPrimitivePoints, false,
                              std::min(points, mVertexArraySet->getVertexCount()), 0);
        return;
    }
    uint64_t const indices =
        std::min<uint64_t>(3ull * uint64_t(mTriangleCount), mVertexArraySet->getIndexCount());
    mVertexArraySet->draw(context, kPrimitiveTriangles, true, uint32_t(indices), 0);
}

cContextTubeBase::sTubeCounts cContextTubeBase::countTube(uint32_t ringSteps, uint32_t ringSize,
                                                          kwrGeometry::cSplinedGeometricObject const& spline)
{
    sTubeCounts counts;
    kwrGeometry::cSplinedGeometricObject::computeTubeMeshSize(counts.vertices, counts.triangles, ringSteps,
                                                              ringSize, spline.getHeadClosureType(),
                                                              spline.getTailClosureType());
    // Must agree with buildTriangles, which adds one triangle to an empty list; otherwise the
    // stored count would differ from the list uploaded.
    if (counts.triangles == 0)
        counts.triangles = 1;
    return counts;
}

Triangles cContextTubeBase::buildTriangles(uint32_t ringSteps, uint32_t ringSize,
                                           kwrGeometry::cSplinedGeometricObject const& spline, bool textured)
{
    Triangles triangles;
    kwrGeometry::cSplinedGeometricObject::buildTubeIndices(
        triangles, ringSteps, ringSize, spline.getHeadClosureType(), spline.getTailClosureType(), textured);
    // All three corners are vertex 0, so the triangle covers no area. It needs at least one
    // vertex, which holds because updateTube clears the mesh and returns before this when there
    // are no positions.
    if (triangles.isEmpty())
        triangles.append(kwrGeometry::cTriangleSimplex(0, 0, 0));
    return triangles;
}

template <typename SplineT>
void cContextTubeBase::updateTube(cContext3D& context, cTubeSplineNodeT<SplineT> const& node,
                                  SplineT const& spline, int32_t usage)
{
    // The limited values are used for the counts, the signature and the generator alike, so a
    // setting changed from 0 to 1 here causes no rebuild.
    uint32_t const perControlPoint = atLeast(node.getSegmentsPerControlPoint(), 1);
    uint32_t const perLoop = atLeast(node.getVerticesPerLoop(), 0);
    uint32_t const ringSize = ringSizeOf(spline, perLoop);
    // Rings are counted in steps along the tube: 3 segments with 8 steps each give 24.
    uint32_t const ringSteps = spline.getSegmentCount() * perControlPoint;
    sTubeCounts const counts = countTube(ringSteps, ringSize, spline);
    // Only a colour texture on the node makes texture coordinates and seam vertices worthwhile;
    // adding or removing one forces new triangles.
    bool const textured = node.getColorTexture() != nullptr;

    // Built in the kept scratch list: an unchanged spline allocates nothing.
    cSplineSignature& signature = mCandidate;
    signature.clear();
    addTubeSettings(signature, node, spline, int(perControlPoint), int(perLoop));
    addControlPoints(signature, spline);
    if (isCurrent(counts, textured, signature))
        return;

    sTubeGeometry geometry;
    spline.generateTubeGeometry(perLoop, perControlPoint, geometry.positions, geometry.normals,
                                textured ? &geometry.textureCoordinates : nullptr,
                                node.getTextureRepeatLength(), true);
    // Nothing is stored on this path, so the next update tries to generate the tube again.
    if (geometry.positions.isEmpty())
    {
        clear();
        return;
    }
    // Stays empty when only the vertices changed, which saves building a list that upload would
    // not use.
    Triangles triangles;
    if (needsNewTriangles(counts, textured))
        triangles = buildTriangles(ringSteps, ringSize, spline, textured);
    // Upload decides by the old counts and store then replaces them, so these two calls cannot
    // change places.
    upload(context, usage, counts, textured, geometry, triangles);
    store(counts, textured);
}

void cContextCylindricalSpline::update(cContext3D& context, cRenderOption const&)
{
    auto node = mNode.lock();
    if (!node)
        return;
    // A node that has lost its spline drops its old tube instead of going on showing it. The usage
    // passed on matters only to the call that makes the set.
    if (!node->getCylindricalSpline())
        clear();
    else
        updateTube(context, *node, *node->getCylindricalSpline(), node->getNormalMode() != 0 ? 2 : 0);
}

void cContextCylindricalSpline::draw(cContext3D& context, cRenderOption const& renderOption)
{
    auto node = mNode.lock();
    if (!node || !node->getCylindricalSpline())
        return;
    // Asks for one point per control point; drawTube limits the number to the vertices uploaded.
    drawTube(context, renderOption, node->getCylindricalSpline()->getControlPointCount());
}

void cContextIrregularCylindricalSpline::update(cContext3D& context, cRenderOption const&)
{
    auto node = mNode.lock();
    // A node that is gone leaves the set untouched, unlike a living node without a spline, which
    // clears it.
    if (!node)
        return;
    int const mode = node->getNormalMode();
    if (!node->getIrregularSpline())
        clear();
    else
        updateTube(context, *node, *node->getIrregularSpline(), mode == 0 || mode == 1 ? 0 : 2);
}

void cContextIrregularCylindricalSpline::draw(cContext3D& context, cRenderOption const& renderOption)
{
    auto node = mNode.lock();
    if (!node || !node->getIrregularSpline())
        return;
    kwrGeometry::cIrregularCylindricalSpline const& spline = *node->getIrregularSpline();
    // With 5 segments and 8 outline points this asks for 40 points, taken from the front of the
    // vertex list.
    drawTube(context, renderOption, spline.getSegmentCount() * spline.getOutlineVertexCount());
}

} // namespace zopGraphics
