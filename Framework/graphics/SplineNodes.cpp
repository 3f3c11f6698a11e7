/*
 * Turns spline nodes into readable text and key/value lists, and passes end-cap settings on to the
 * spline a node holds. The base class reaches that spline through the virtual getSpline, so its
 * closure and control point methods serve every node kind here, whether the spline is a tube,
 * another kind or not set. The overrides of describe and getProperties build their whole result
 * from the small line and property helpers and add nothing from the base class.
 */
#include "graphics/SplineNodes.h"

namespace zopGraphics
{

using zopCore::cString;

namespace
{

cString controlPointsLine(char const* prefix, int count)
{
    return cString::format("%s  controlPoints: %d\r\n", prefix, count);
}

cString settingLine(char const* prefix, char const* label, int value)
{
    return cString::format("%s  %s: %d\r\n", prefix, label, value);
}

cString repeatLengthLine(char const* prefix, float length)
{
    return cString::format("%s  textureRepeatLength: %s\r\n", prefix, cString(length, 2));
}

cNode::Property intProperty(char const* key, int value)
{
    return {key, cString(value)};
}

} // namespace

void cSplineNodeBase::setTextureAndRepeatLength(std::shared_ptr<cTexture> texture, float length)
{
    setColorTexture(std::move(texture));
    mTextureRepeatLength = length;
}

// The cast gives null both for an empty node and for a spline that is not a tube, so callers need
// one test. The raw pointer outlives the temporary shared_ptr because the node holds its own
// reference; do not keep it past a change of spline.
kwrGeometry::cSplinedGeometricObject* cSplineNodeBase::asSplinedObject() const
{
    return dynamic_cast<kwrGeometry::cSplinedGeometricObject*>(getSpline().get());
}

// An empty node counts as 0 control points, so describe and getProperties also work before a
// spline is set.
int cSplineNodeBase::getControlPointCount() const
{
    std::shared_ptr<zopMath::cUniformSplineBase> const spline = getSpline();
    return spline ? int(spline->getControlPointCount()) : 0;
}

int cSplineNodeBase::getHeadClosureType() const
{
    auto const* tube = asSplinedObject();
    return tube ? int(tube->getHeadClosureType()) : 0;
}

// The cast does not check the range, so type has to be a ClosureType value. Without a tube the
// value is dropped, not kept for a spline set later.
void cSplineNodeBase::setHeadClosureType(int type)
{
    if (auto* tube = asSplinedObject())
        tube->setHeadClosureType(kwrGeometry::ClosureType(type));
}

int cSplineNodeBase::getTailClosureType() const
{
    auto const* tube = asSplinedObject();
    return tube ? int(tube->getTailClosureType()) : 0;
}

void cSplineNodeBase::setTailClosureType(int type)
{
    if (auto* tube = asSplinedObject())
        tube->setTailClosureType(kwrGeometry::ClosureType(type));
}

cVertexSpline::cVertexSpline(std::shared_ptr<Spline> spline, cString name)
    : cSplineNodeBase(kVertexSplineNode, std::move(name)), mSpline(std::move(spline))
{
}

cString cVertexSpline::describe(char const* prefix, cString const&) const
{
    return controlPointsLine(prefix, getControlPointCount()) +
           settingLine(prefix, "pointsPerSegment", mPointsPerSegment);
}

cNode::PropertyList cVertexSpline::getProperties(bool) const
{
    return {intProperty("controlPoints", getControlPointCount()),
            intProperty("pointsPerSegment", mPointsPerSegment)};
}

template <typename SplineT>
cString cTubeSplineNodeT<SplineT>::describe(char const* prefix, cString const&) const
{
    return controlPointsLine(prefix, getControlPointCount()) +
           settingLine(prefix, "segmentsPerControlPoint", mSegmentsPerControlPoint) +
           settingLine(prefix, "verticesPerLoop", mVerticesPerLoop) +
           repeatLengthLine(prefix, getTextureRepeatLength());
}

template <typename SplineT>
cNode::PropertyList cTubeSplineNodeT<SplineT>::getProperties(bool) const
{
    return {intProperty("controlPoints", getControlPointCount()),
            intProperty("segmentsPerControlPoint", mSegmentsPerControlPoint),
            intProperty("verticesPerLoop", mVerticesPerLoop),
            {"textureRepeatLength", cString(getTextureRepeatLength(), 2)}};
}

// The template's describe and getProperties have their bodies only here, so each spline type used
// with it needs its own instantiation, or its node class fails to link.
template class cTubeSplineNodeT<kwrGeometry::cCylindricalSpline>;
template class cTubeSplineNodeT<kwrGeometry::cIrregularCylindricalSpline>;

cSplinedSurfaceNode::cSplinedSurfaceNode(std::shared_ptr<Spline> spline, cString name)
    : cSplineNodeBase(kCatmullRomSurfaceNode, std::move(name)), mSpline(std::move(spline))
{
}

cString cSplinedSurfaceNode::describe(char const* prefix, cString const&) const
{
    return controlPointsLine(prefix, getControlPointCount()) +
           settingLine(prefix, "segmentsPerControlPoint", mSegmentsPerControlPoint) +
           settingLine(prefix, "verticesPerRingPoint", mVerticesPerRingPoint);
}

cNode::PropertyList cSplinedSurfaceNode::getProperties(bool) const
{
    return {intProperty("controlPoints", getControlPointCount()),
            intProperty("segmentsPerControlPoint", mSegmentsPerControlPoint),
            intProperty("verticesPerRingPoint", mVerticesPerRingPoint)};
}

} // namespace zopGraphics
