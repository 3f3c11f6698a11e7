/*
 * Implements scene nodes that are themselves a vector, quaternion or transform through a second
 * base class. The setters of the scale, translation and rotation nodes drop negligible changes,
 * then store the value, fire the node's own event and last notify the node, so that listeners read
 * the new value. cTransform has no event of its own: it connects to its transform base's event and
 * passes each change on to the node.
 */
#include "graphics/TransformNodes.h"

#include "graphics/NodeText.h"

#include <cmath>

namespace zopGraphics
{

using zopCore::cString;
using zopMath::QuaternionT;
using zopMath::Vector3;

namespace
{

constexpr float kRelativeEpsilon = 1.1920929e-7f;

void disableAxes(cCoordinateAxes& axes)
{
    axes.setEnabled(false);
}

} // namespace

// The tolerance follows each stored component: at 1000 it is about 0.00012, so 1000.00006 is
// ignored, while at 0 it is 0 and any nonzero number counts. A NaN difference compares false and
// does not count by itself.
bool vectorChangesRelative(Vector3<float> const& stored, Vector3<float> const& value)
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(value[i] - stored[i]) > std::fabs(stored[i]) * kRelativeEpsilon)
            return true;
    return false;
}

cScale::cScale(cString name) : cNode(kScaleNode, std::move(name)), Vector3<float>(1, 1, 1) {}

cString cScale::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  scaleFactor:  %s", prefix, vectorText(*this));
}

cNode::PropertyList cScale::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("scaleFactor", vectorText(*this));
    return properties;
}

void cScale::setScaleFactor(Vector3<float> const& scale)
{
    if (!vectorChangesRelative(*this, scale))
        return;
    // The cast limits the assignment to the vector base and leaves the node part alone.
    static_cast<Vector3<float>&>(*this) = scale;
    changed.fire(*this);
    notifyChanged();
}

cTranslation::cTranslation(cString name) : cNode(kTranslationNode, std::move(name))
{
    disableAxes(mAxes);
}

cString cTranslation::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  translation:  %s", prefix, vectorText(*this));
}

cNode::PropertyList cTranslation::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("translation", vectorText(*this));
    return properties;
}

void cTranslation::setTranslation(Vector3<float> const& translation)
{
    if (!vectorChangesRelative(*this, translation))
        return;
    static_cast<Vector3<float>&>(*this) = translation;
    changed.fire(*this);
    notifyChanged();
}

cRotation::cRotation(cString name) : cNode(kRotationNode, std::move(name))
{
    disableAxes(mAxes);
}

cString cRotation::describe(char const* prefix, cString const&) const
{
    return cString::format("%s  rotation:  %s", prefix, rotationText(*this));
}

cNode::PropertyList cRotation::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("rotation", rotationText(*this));
    return properties;
}

void cRotation::setRotation(QuaternionT<float> const& rotation)
{
    if (zopMath::isNegligibleRotationChange<float>(*this, rotation))
        return;
    static_cast<QuaternionT<float>&>(*this) = rotation;
    changed.fire(*this);
    notifyChanged();
}

cTransform::cTransform(cString name) : cNode(kTransformNode, std::move(name))
{
    disableAxes(mAxes);
    forwardChanges();
}

// The handler captures this, so a copy has to connect its own; one made for other would notify
// other instead.
cTransform::cTransform(cTransform const& other)
    : cNode(other), zopMath::TransformT<float>(other), mAxes(other.mAxes)
{
    forwardChanges();
}

void cTransform::forwardChanges()
{
    getChangeEvent().connect(this, [this](zopMath::RigidBodyTransformT<float> const&) { notifyChanged(); });
}

// The suffix follows each line but the last, which is left for the caller to end. The operations
// order appears only in getProperties.
cString cTransform::describe(char const* prefix, cString const& suffix) const
{
    return cString::format("%s  center:  %s%s", prefix, vectorText(getCenter()), suffix) +
           cString::format("%s  translation:  %s%s", prefix, vectorText(getTranslation()), suffix) +
           cString::format("%s  rotation:  %s%s", prefix, rotationText(getRotation()), suffix) +
           cString::format("%s  scaleFactor:  %s%s", prefix, vectorText(getScaleFactor()), suffix) +
           cString::format("%s  scaleOrientation:  %s", prefix, rotationText(getScaleOrientation()));
}

cNode::PropertyList cTransform::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("center", vectorText(getCenter()));
    properties.emplace_back("translation", vectorText(getTranslation()));
    properties.emplace_back("rotation", rotationText(getRotation()));
    properties.emplace_back("scaleFactor", vectorText(getScaleFactor()));
    properties.emplace_back("scaleOrientation", rotationText(getScaleOrientation()));
    properties.emplace_back("operationsOrder",
                            getOperationsOrder() == kRotateScale ? "RotateScale" : "ScaleRotate");
    return properties;
}

// Works in two turns: first brings +Z onto the direction, then a roll about that direction brings
// +Y towards up. If position equals target, or up is parallel to the direction, no roll can be
// worked out and the first turn is used alone.
void cTransform::lookAt(Vector3<float> const& position, Vector3<float> const& target,
                        Vector3<float> const& up)
{
    setTranslation(position);
    Vector3<float> direction = position - target;
    QuaternionT<float> const first = QuaternionT<float>::rotationBetween({0, 0, 1}, direction);
    QuaternionT<float> rotation = first;
    if (direction.normalize() != 0)
    {
        Vector3<float> const turnedUp = first.rotateVector({0, 1, 0});
        // Taking away the part of up along direction is right only for a unit vector, hence the
        // normalize before it.
        Vector3<float> const wantedUp = up - direction * direction.dot(up);
        if (wantedUp.dot(wantedUp) > 0)
        {
            // The signed angle from turnedUp to wantedUp about direction; the length of wantedUp
            // scales both arguments alike and cancels. With position (0, 0, 5), target (0, 0, 0)
            // and up (1, 0, 0), first is the identity and the angle is atan2(-1, 0), or -90
            // degrees, which turns +Y onto +X.
            float const angle = std::atan2(direction.dot(turnedUp.cross(wantedUp)), turnedUp.dot(wantedUp));
            rotation = QuaternionT<float>::fromAxisAngle(direction, angle) * first;
        }
    }
    setRotation(rotation);
}

} // namespace zopGraphics
