/*
 * Holds the change handling and text output of the scene's light nodes. Setters of the derived
 * lights pass a reference to their own field and a change code to storeVector or storeValue in the
 * base, which drop an equal value and otherwise store, fire lightChanged and call notifyChanged,
 * in that order. Descriptions and property lists are built in layers: a derived light asks its
 * base first and then appends its own values, so the shared entries lead.
 */
#include "graphics/LightNodes.h"

#include "graphics/NodeText.h"

namespace zopGraphics
{

using zopCore::cString;
using zopMath::Vector3;

namespace
{

// Written as a negated equality rather than with != in mind of two cases: NaN equals nothing, so
// storing it counts as a change even over another NaN, and -0 equals +0, so swapping those is
// dropped.
bool differs(float stored, float value)
{
    return !(stored == value);
}

} // namespace

cLight::cLight(int type, cString name) : cNode(type, std::move(name)) {}

// The suffix ends each line but the last. An override that adds lines must therefore insert the
// suffix itself before its first one, as the derived lights do, or two lines run together.
cString cLight::describe(char const* prefix, cString const& suffix) const
{
    return cString::format("%s  color:  %s%s", prefix, colorText(mColor), suffix) +
           cString::format("%s  diffuseIntensity:  %.3f%s", prefix, mDiffuseIntensity, suffix) +
           cString::format("%s  specularIntensity: %.3f", prefix, mSpecularIntensity);
}

// The detailed flag only travels on to cNode; the light entries are added either way, after those
// of the node.
cNode::PropertyList cLight::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("color", colorText(mColor));
    properties.emplace_back("diffuseIntensity", floatText(mDiffuseIntensity));
    properties.emplace_back("specularIntensity", floatText(mSpecularIntensity));
    return properties;
}

// Does the work of storeVector for a colour, under its own change code. The update is skipped only
// when all three channels are equal.
void cLight::setColor(zopMath::Color3<float> const& color)
{
    if (!differs(mColor.red, color.red) && !differs(mColor.green, color.green) &&
        !differs(mColor.blue, color.blue))
        return;
    // Stored before the event fires, so that a listener reading the light back gets the new
    // colour.
    mColor = color;
    lightChanged.fire(*this, kColorChanged);
    notifyChanged();
}

void cLight::setDiffuseIntensity(float intensity)
{
    storeValue(mDiffuseIntensity, intensity, kDiffuseIntensityChanged);
}

void cLight::setSpecularIntensity(float intensity)
{
    storeValue(mSpecularIntensity, intensity, kSpecularIntensityChanged);
}

// The early return keeps listeners quiet when nothing changed, which also ends a loop in which a
// listener sets the same value again.
void cLight::storeVector(Vector3<float>& stored, Vector3<float> const& value, uint32_t code)
{
    if (!differs(stored.x, value.x) && !differs(stored.y, value.y) && !differs(stored.z, value.z))
        return;
    stored = value;
    lightChanged.fire(*this, code);
    notifyChanged();
}

void cLight::storeValue(float& stored, float value, uint32_t code)
{
    if (!differs(stored, value))
        return;
    stored = value;
    lightChanged.fire(*this, code);
    notifyChanged();
}

cDirectionalLight::cDirectionalLight(cString name) : cLight(kDirectionalLightNode, std::move(name)) {}

cString cDirectionalLight::describe(char const* prefix, cString const& suffix) const
{
    return cLight::describe(prefix, suffix) + suffix +
           cString::format("%s  direction:  %s", prefix, vectorText(mDirection));
}

// The direction is listed exactly as stored, so a vector that is not of unit length shows its real
// components.
cNode::PropertyList cDirectionalLight::getProperties(bool detailed) const
{
    PropertyList properties = cLight::getProperties(detailed);
    properties.emplace_back("direction", vectorText(mDirection));
    return properties;
}

cPointLight::cPointLight(cString name) : cLight(kPointLightNode, std::move(name)) {}

cString cPointLight::describe(char const* prefix, cString const& suffix) const
{
    return cLight::describe(prefix, suffix) + suffix +
           cString::format("%s  location:  %s", prefix, vectorText(mLocation));
}

cNode::PropertyList cPointLight::getProperties(bool detailed) const
{
    PropertyList properties = cLight::getProperties(detailed);
    properties.emplace_back("location", vectorText(mLocation));
    return properties;
}

void cPointLight::setLocation(Vector3<float> const& location)
{
    storeVector(mLocation, location, kLocationChanged);
}

cSpotLight::cSpotLight(cString name) : cLight(kSpotLightNode, std::move(name)) {}

// Each inner line passes the suffix as its last argument; the exponent line leaves it out to keep
// the rule of the base, that the caller ends the text.
cString cSpotLight::describe(char const* prefix, cString const& suffix) const
{
    return cLight::describe(prefix, suffix) + suffix +
           cString::format("%s  location:  %s%s", prefix, vectorText(mLocation), suffix) +
           cString::format("%s  direction:  %s%s", prefix, vectorText(mDirection), suffix) +
           cString::format("%s  cutoff angle:  %f%s", prefix, mCutoffAngle, suffix) +
           cString::format("%s  spot exponent:  %f", prefix, mSpotExponent);
}

// These names contain spaces, unlike diffuseIntensity in the base; code that looks a property up
// by name has to match them exactly.
cNode::PropertyList cSpotLight::getProperties(bool detailed) const
{
    PropertyList properties = cLight::getProperties(detailed);
    properties.emplace_back("location", vectorText(mLocation));
    properties.emplace_back("direction", vectorText(mDirection));
    properties.emplace_back("cutoff angle", floatText(mCutoffAngle));
    properties.emplace_back("spot exponent", floatText(mSpotExponent));
    return properties;
}

void cSpotLight::setLocation(Vector3<float> const& location)
{
    storeVector(mLocation, location, kLocationChanged);
}

void cSpotLight::setDirection(Vector3<float> const& direction)
{
    storeVector(mDirection, direction, kDirectionChanged);
}

void cSpotLight::setCutoffAngle(float angle)
{
    storeValue(mCutoffAngle, angle, kCutoffAngleChanged);
}

void cSpotLight::setSpotExponent(float exponent)
{
    storeValue(mSpotExponent, exponent, kSpotExponentChanged);
}

} // namespace zopGraphics
