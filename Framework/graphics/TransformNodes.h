#pragma once

#include "core/EventBase.h"
#include "graphics/cCoordinateAxes.h"
#include "graphics/cNode.h"
#include "math/QuaternionT.h"
#include "math/TransformT.h"
#include "math/Vector3.h"

namespace zopGraphics
{

// Whether a vector setter stores value over stored: some component differs by
// more than the stored component's magnitude times 1.1920929e-7.
bool vectorChangesRelative(zopMath::Vector3<float> const& stored, zopMath::Vector3<float> const& value);

// A scale of the model transform for the nodes after it.
class cScale : public cNode, public zopMath::Vector3<float>
{
public:
    zopCore::EventBase<cScale&> changed;

    explicit cScale(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Vector3<float> const& getScaleFactor() const { return *this; }
    void setScaleFactor(zopMath::Vector3<float> const& scale);
};

// A translation of the model transform; carries a disabled axes node.
class cTranslation : public cNode, public zopMath::Vector3<float>
{
public:
    zopCore::EventBase<cTranslation&> changed;

    explicit cTranslation(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Vector3<float> const& getTranslation() const { return *this; }
    void setTranslation(zopMath::Vector3<float> const& translation);
    cCoordinateAxes& getAxes() { return mAxes; }
    cCoordinateAxes const& getAxes() const { return mAxes; }

private:
    cCoordinateAxes mAxes;
};

// A rotation of the model transform; carries a disabled axes node.
class cRotation : public cNode, public zopMath::QuaternionT<float>
{
public:
    zopCore::EventBase<cRotation&> changed;

    explicit cRotation(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::QuaternionT<float> const& getRotation() const { return *this; }
    // Ignores a change whose relative rotation is negligible (the 1e-4 rule).
    void setRotation(zopMath::QuaternionT<float> const& rotation);
    cCoordinateAxes& getAxes() { return mAxes; }
    cCoordinateAxes const& getAxes() const { return mAxes; }

private:
    cCoordinateAxes mAxes;
};

// A full transform (translation, rotation, oriented scale about a centre, in an
// operations order); its change event is the transform base's.
class cTransform : public cNode, public zopMath::TransformT<float>
{
public:
    explicit cTransform(zopCore::cString name = zopCore::cString());
    cTransform(cTransform const& other);
    cTransform& operator=(cTransform const& other) = default;

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    // Copies the operations order, then sets scale factor, centre, scale
    // orientation, translation and rotation through the setters.
    void setTransform(zopMath::TransformT<float> const& transform) { assign(transform); }
    // Places the node at position with its +Z axis pointing away from the target
    // and its +Y axis as close to up as possible.
    void lookAt(zopMath::Vector3<float> const& position, zopMath::Vector3<float> const& target,
                zopMath::Vector3<float> const& up);
    cCoordinateAxes& getAxes() { return mAxes; }
    cCoordinateAxes const& getAxes() const { return mAxes; }

private:
    // The transform's changes are changes of the node.
    void forwardChanges();

    cCoordinateAxes mAxes;
};

} // namespace zopGraphics
