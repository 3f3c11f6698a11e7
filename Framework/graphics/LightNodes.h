/*
 * Declares a common light base and three concrete lights that add a direction, a location, or both
 * with a cone. The base owns the lightChanged event and the protected store helpers, through which
 * its derived classes change their private fields, so that comparison and notification stay in one
 * place. The change code tells a listener which getter to read again.
 */
#pragma once

#include "core/EventBase.h"
#include "graphics/cNode.h"
#include "math/Color3.h"
#include "math/Vector3.h"

#include <cstdint>

namespace zopGraphics
{

// What every light shares: colour and the diffuse and specular intensities.
// Setters compare exactly (a NaN always counts as a change) and raise
// lightChanged with the code of the value. Locations and directions are in the
// node's local frame and not normalised by the node.
class cLight : public cNode
{
public:
    enum : uint32_t
    {
        kColorChanged = 0,
        kDiffuseIntensityChanged = 1,
        // Raised by cSpotLight; cDirectionalLight changes its direction without lightChanged, so a
        // listener cannot wait for this code there.
        kSpecularIntensityChanged = 2,
        kDirectionChanged = 3,
        kLocationChanged = 4,
        kCutoffAngleChanged = 5,
        kSpotExponentChanged = 6
    };

    // Passes the light and one of the codes above, after the value is stored and before
    // notifyChanged runs.
    zopCore::EventBase<cLight&, uint32_t> lightChanged;

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Color3<float> const& getColor() const { return mColor; }
    void setColor(zopMath::Color3<float> const& color);
    float getDiffuseIntensity() const { return mDiffuseIntensity; }
    void setDiffuseIntensity(float intensity);
    float getSpecularIntensity() const { return mSpecularIntensity; }
    void setSpecularIntensity(float intensity);

protected:
    // Protected, so a light exists only as one of the derived classes, each of which passes its
    // own node type on to cNode.
    cLight(int type, zopCore::cString name);

    // The stored reference must be a field of this same light, because the event names *this as
    // the light that changed. The code must belong to that field.
    void storeVector(zopMath::Vector3<float>& stored, zopMath::Vector3<float> const& value, uint32_t code);
    void storeValue(float& stored, float value, uint32_t code);

private:
    zopMath::Color3<float> mColor{1, 1, 1};
    float mDiffuseIntensity = 0.8f;
    float mSpecularIntensity = 1;
};

class cDirectionalLight : public cLight
{
public:
    explicit cDirectionalLight(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Vector3<float> const& getDirection() const { return mDirection; }
    // Stores the direction without any event.
    void setDirection(zopMath::Vector3<float> const& direction)
    {
        // No comparison takes place here: setting an equal direction still calls notifyChanged,
        // unlike the setter of the spot light.
        mDirection = direction;
        notifyChanged();
    }

private:
    zopMath::Vector3<float> mDirection{0, 0, 1};
};

class cPointLight : public cLight
{
public:
    explicit cPointLight(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Vector3<float> const& getLocation() const { return mLocation; }
    void setLocation(zopMath::Vector3<float> const& location);

private:
    zopMath::Vector3<float> mLocation;
};

class cSpotLight : public cLight
{
public:
    explicit cSpotLight(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Vector3<float> const& getLocation() const { return mLocation; }
    void setLocation(zopMath::Vector3<float> const& location);
    zopMath::Vector3<float> const& getDirection() const { return mDirection; }
    void setDirection(zopMath::Vector3<float> const& direction);
    // Radians.
    float getCutoffAngle() const { return mCutoffAngle; }
    void setCutoffAngle(float angle);
    float getSpotExponent() const { return mSpotExponent; }
    void setSpotExponent(float exponent);

private:
    zopMath::Vector3<float> mLocation;
    zopMath::Vector3<float> mDirection{0, 0, 1};
    // A quarter turn, 90 degrees, in the radians the getter reports.
    float mCutoffAngle = 1.5707964f;
    float mSpotExponent = 1;
};

} // namespace zopGraphics
