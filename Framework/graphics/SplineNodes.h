#pragma once

#include "core/cString.h"
#include "geometry/curves/cUniformSpline.h"
#include "geometry/curves/cUniformSplineBase.h"
#include "geometry/tubes/cCylindricalSpline.h"
#include "geometry/tubes/cIrregularCylindricalSpline.h"
#include "geometry/tubes/cSplinedGeometricObject.h"
#include "graphics/cMeshNodeBase.h"
#include "graphics/cTexture.h"
#include "math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

// The base of the nodes that put a spline into the scene. The node holds the
// spline and its tessellation settings only; the per-context spline meshes turn
// them into GPU geometry and rebuild it when they change. The colour texture of
// the mesh node base is the tube's texture, repeated once per texture repeat
// length along the curve.
class cSplineNodeBase : public cMeshNodeBase
{
public:
    cSplineNodeBase(int type, zopCore::cString name) : cMeshNodeBase(type, std::move(name)) {}

    // The node's spline, or empty.
    virtual std::shared_ptr<zopMath::cUniformSplineBase> getSpline() const = 0;

    float getTextureRepeatLength() const { return mTextureRepeatLength; }
    void setTextureRepeatLength(float length) { mTextureRepeatLength = length; }
    void setTextureAndRepeatLength(std::shared_ptr<cTexture> texture, float length);

    // The end caps of a tube spline (1 capped); 0, and nothing set, for splines
    // that are not tubes.
    int getHeadClosureType() const;
    void setHeadClosureType(int type);
    int getTailClosureType() const;
    void setTailClosureType(int type);

protected:
    // The spline as a tube, or null.
    kwrGeometry::cSplinedGeometricObject* asSplinedObject() const;
    int getControlPointCount() const;

private:
    float mTextureRepeatLength = 1.0f;
};

// A spline of points drawn as a polyline of pointsPerSegment points per segment.
class cVertexSpline : public cSplineNodeBase
{
public:
    using Spline = zopMath::cUniformSpline<zopMath::Vector3<float>>;

    explicit cVertexSpline(zopCore::cString name) : cSplineNodeBase(kVertexSplineNode, std::move(name)) {}
    cVertexSpline(std::shared_ptr<Spline> spline, zopCore::cString name);

    std::shared_ptr<zopMath::cUniformSplineBase> getSpline() const override { return mSpline; }
    std::shared_ptr<Spline> const& getVertexSpline() const { return mSpline; }
    int getPointsPerSegment() const { return mPointsPerSegment; }
    void setPointsPerSegment(int points) { mPointsPerSegment = points; }

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

private:
    std::shared_ptr<Spline> mSpline;
    int mPointsPerSegment = 10;
};

// The tube nodes: a spline of the kind, drawn with segmentsPerControlPoint
// segments per control point and verticesPerLoop vertices around each loop.
template <typename SplineT>
class cTubeSplineNodeT : public cSplineNodeBase
{
public:
    using Spline = SplineT;

    std::shared_ptr<zopMath::cUniformSplineBase> getSpline() const override { return mSpline; }
    void setSpline(std::shared_ptr<Spline> spline) { mSpline = std::move(spline); }
    int getSegmentsPerControlPoint() const { return mSegmentsPerControlPoint; }
    void setSegmentsPerControlPoint(int segments) { mSegmentsPerControlPoint = segments; }
    int getVerticesPerLoop() const { return mVerticesPerLoop; }
    void setVerticesPerLoop(int vertices) { mVerticesPerLoop = vertices; }

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

protected:
    cTubeSplineNodeT(int type, std::shared_ptr<Spline> spline, zopCore::cString name, int verticesPerLoop)
        : cSplineNodeBase(type, std::move(name)), mSpline(std::move(spline)),
          mVerticesPerLoop(verticesPerLoop)
    {
    }

    std::shared_ptr<Spline> mSpline;

private:
    int mSegmentsPerControlPoint = 5;
    int mVerticesPerLoop;
};

// A tube of circular cross-section.
class cCylindricalSplineNode : public cTubeSplineNodeT<kwrGeometry::cCylindricalSpline>
{
public:
    explicit cCylindricalSplineNode(zopCore::cString name) : cCylindricalSplineNode(nullptr, std::move(name))
    {
    }
    cCylindricalSplineNode(std::shared_ptr<Spline> spline, zopCore::cString name)
        : cTubeSplineNodeT(kCylindricalSplineNode, std::move(spline), std::move(name), 10)
    {
    }

    std::shared_ptr<Spline> const& getCylindricalSpline() const { return mSpline; }
};

// A tube whose cross-section is itself a closed spline of points;
// verticesPerLoop vertices are generated for each point of the cross-section.
class cIrregularCylindricalSplineNode : public cTubeSplineNodeT<kwrGeometry::cIrregularCylindricalSpline>
{
public:
    explicit cIrregularCylindricalSplineNode(zopCore::cString name)
        : cIrregularCylindricalSplineNode(nullptr, std::move(name))
    {
    }
    cIrregularCylindricalSplineNode(std::shared_ptr<Spline> spline, zopCore::cString name)
        : cTubeSplineNodeT(kIrregularCylindricalSplineNode, std::move(spline), std::move(name), 5)
    {
    }

    std::shared_ptr<Spline> const& getIrregularSpline() const { return mSpline; }
};

// A splined surface; kept in the scene and its files, not drawn.
class cSplinedSurfaceNode : public cSplineNodeBase
{
public:
    using Spline = kwrGeometry::cSplinedGeometricObject;

    explicit cSplinedSurfaceNode(zopCore::cString name)
        : cSplineNodeBase(kCatmullRomSurfaceNode, std::move(name))
    {
    }
    cSplinedSurfaceNode(std::shared_ptr<Spline> spline, zopCore::cString name);

    std::shared_ptr<zopMath::cUniformSplineBase> getSpline() const override { return mSpline; }
    std::shared_ptr<Spline> const& getSplinedObject() const { return mSpline; }
    void setSpline(std::shared_ptr<Spline> spline) { mSpline = std::move(spline); }
    int getSegmentsPerControlPoint() const { return mSegmentsPerControlPoint; }
    void setSegmentsPerControlPoint(int segments) { mSegmentsPerControlPoint = segments; }
    int getVerticesPerRingPoint() const { return mVerticesPerRingPoint; }
    void setVerticesPerRingPoint(int vertices) { mVerticesPerRingPoint = vertices; }

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

private:
    std::shared_ptr<Spline> mSpline;
    int mSegmentsPerControlPoint = 3;
    int mVerticesPerRingPoint = 2;
};

} // namespace zopGraphics
