/*
 * Defines the simple shape nodes and the vertex data nodes, mostly by how they report themselves.
 * Each constructor fixes the type number that other code casts by. A description is text for
 * reading, with the caller's prefix before each line and the caller's suffix between two lines; a
 * property list starts from the base node's entries and appends its own as name and text. Both
 * read the same members, so a new member to be reported needs an entry in each. The camera
 * visualization also derives its base size from the camera it shows.
 */
#include "graphics/ShapeNodes.h"

#include "graphics/NodeText.h"
#include "graphics/cCamera.h"

#include <cmath>

namespace zopGraphics
{

using zopCore::cString;

namespace
{

cString radiusLine(char const* prefix, float radius)
{
    return cString::format("%s  radius:     %.2f", prefix, static_cast<double>(radius));
}

cString heightLine(char const* prefix, float height, cString const& suffix)
{
    // The suffix belongs to this line because its callers add another one after it. With an empty
    // prefix, height 2 and a line break as suffix, a solid of radius 0.5 gives "  height:
    // 2.00", the break, then "  radius:     0.50".
    return cString::format("%s  height:     %.2f%s", prefix, static_cast<double>(height), suffix);
}

cString pairText(zopMath::Vector2<float> const& v)
{
    return cString::format("(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
}

cString tripleText(zopMath::Vector3<float> const& v)
{
    return cString::format("(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                           static_cast<double>(v.z));
}

cString baseText(zopMath::Vector2<float> const& base)
{
    // Full side lengths, such as 2.00 x 3.00, unlike the half extents of rectangles and cubes.
    return cString::format("%.2f x %.2f", static_cast<double>(base.x), static_cast<double>(base.y));
}

} // namespace

// The suffix is left unnamed because a single line has nothing to be parted from.
cString cRoundShape::describe(char const* prefix, cString const&) const
{
    return radiusLine(prefix, mRadius);
}

cNode::PropertyList cRoundShape::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("radius", fixed2Text(mRadius));
    return properties;
}

cString cRoundSolid::describe(char const* prefix, cString const& suffix) const
{
    return heightLine(prefix, mHeight, suffix) + radiusLine(prefix, mRadius);
}

cNode::PropertyList cRoundSolid::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("height", fixed2Text(mHeight));
    properties.emplace_back("radius", fixed2Text(mRadius));
    return properties;
}

cSphere::cSphere(cString name) : cRoundShape(kSphereNode, std::move(name)) {}

cCircle::cCircle(cString name) : cRoundShape(kCircleNode, std::move(name)) {}

cCylinder::cCylinder(cString name) : cRoundSolid(kCylinderNode, std::move(name)) {}

// Takes no name, unlike the cylinder, and passes an empty one on.
cCone::cCone() : cRoundSolid(kConeNode, cString()) {}

cRectangle::cRectangle(cString name) : cNode(kRectangleNode, std::move(name)) {}

cString cRectangle::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  halfExtents:     ", prefix) + pairText(mHalfExtents);
}

cNode::PropertyList cRectangle::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("halfExtents", pairText(mHalfExtents));
    return properties;
}

cCube::cCube(cString name) : cNode(kCubeNode, std::move(name)) {}

cString cCube::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  halfExtents:     ", prefix) + tripleText(mHalfExtents);
}

cNode::PropertyList cCube::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("halfExtents", tripleText(mHalfExtents));
    return properties;
}

cPyramid::cPyramid(cString name) : cNode(kPyramidNode, std::move(name)) {}

cString cPyramid::describe(char const* prefix, cString const& suffix) const
{
    return heightLine(prefix, mHeight, suffix) + cString::format("%s  base:     ", prefix) + baseText(mBase);
}

cNode::PropertyList cPyramid::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("height", fixed2Text(mHeight));
    properties.emplace_back("base", baseText(mBase));
    return properties;
}

cCameraVisualization::cCameraVisualization() : cNode(kCameraVisualizationNode, cString()) {}

cCameraVisualization::~cCameraVisualization() = default;

cString cCameraVisualization::describe(char const* prefix, cString const& suffix) const
{
    // Without a camera the label is still written, with nothing after it.
    cString const cameraName = mCamera ? mCamera->getName() : cString();
    return heightLine(prefix, mHeight, suffix) + cString::format("%s  camera:     %s", prefix, cameraName);
}

cNode::PropertyList cCameraVisualization::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("height", fixed2Text(mHeight));
    properties.emplace_back("camera", mCamera ? mCamera->getName() : cString());
    return properties;
}

zopMath::Vector2<float> cCameraVisualization::getBaseSize() const
{
    // A visualization without a camera has a base of 1 by 1, whatever its height.
    if (!mCamera)
        return {1.0f, 1.0f};
    // Half the base over the height is the tangent of half the view angle, which std::tan takes in
    // radians. An angle of pi / 2 and height 3 give 2 * 1 * 3 = 6. The one angle serves both
    // sides, so the base is square.
    float const side = 2.0f * std::tan(mCamera->getPerspectiveViewAngle() / 2.0f) * mHeight;
    return {side, side};
}

cVertexCoordinates::cVertexCoordinates(cString name) : cNode(kVertexCoordinatesNode, std::move(name)) {}

cVertexCoordinates::~cVertexCoordinates() = default;

cString cVertexCoordinates::describe(char const* prefix, cString const& suffix) const
{
    // Only the first line carries the suffix, since the tangent count ends the text.
    return cString::format("%s  vertex coordinate count: %d%s", prefix,
                           static_cast<int64_t>(mCoordinates.count()), suffix) +
           cString::format("%s  tangent count: %d", prefix, static_cast<int64_t>(mTangents.count()));
}

cNode::PropertyList cVertexCoordinates::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    // The shapes list their values at either level, but these counts appear only on a detailed
    // request; describe gives them regardless.
    if (detailed)
    {
        properties.emplace_back("vertex coordinate count",
                                intText(static_cast<long long>(mCoordinates.count())));
        properties.emplace_back("tangent count", intText(static_cast<long long>(mTangents.count())));
    }
    return properties;
}

cVertexColors::cVertexColors(cString name) : cNode(kVertexColorsNode, std::move(name)) {}

} // namespace zopGraphics
