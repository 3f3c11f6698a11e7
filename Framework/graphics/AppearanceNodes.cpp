#include "graphics/AppearanceNodes.h"

#include "graphics/NodeText.h"

namespace zopGraphics
{

using zopCore::cString;
using zopMath::Color3;

namespace
{

// Exact comparison in which a NaN always differs.
bool differs(float stored, float value)
{
    return !(stored == value);
}

bool differs(Color3<float> const& stored, Color3<float> const& value)
{
    return differs(stored.red, value.red) || differs(stored.green, value.green) ||
           differs(stored.blue, value.blue);
}

char const* renderModeName(int mode)
{
    switch (mode)
    {
    case cRenderOption::kLinePoints:
        return "LinePoints";
    case cRenderOption::kPoints:
        return "Points";
    case cRenderOption::kLines:
        return "Lines";
    default:
        return "Polygonal";
    }
}

char const* cullingName(int culling)
{
    switch (culling)
    {
    case cFaceRenderOption::kCullCW:
        return "CW";
    case cFaceRenderOption::kCullCCW:
        return "CCW";
    default:
        return "None";
    }
}

char const* lightingName(int lighting)
{
    return lighting == cFaceRenderOption::kLightFront ? "Front" : "Both";
}

} // namespace

cMaterial::cMaterial(cString name) : cNode(kMaterialNode, std::move(name)) {}

cString cMaterial::describe(char const* prefix, cString const& suffix) const
{
    return cString::format("%s  diffuse:  %s%s", prefix, colorText(mDiffuse), suffix) +
           cString::format("%s  ambient:  %s%s", prefix, colorText(mAmbient), suffix) +
           cString::format("%s  specular: %s%s", prefix, colorText(mSpecular), suffix) +
           cString::format("%s  emissive: %s%s", prefix, colorText(mEmissive), suffix) +
           cString::format("%s  shininess:     %.2f%s", prefix, mShininess, suffix) +
           cString::format("%s  transparency:  %.2f", prefix, mTransparency);
}

cNode::PropertyList cMaterial::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("diffuse", colorText(mDiffuse));
    properties.emplace_back("ambient", colorText(mAmbient));
    properties.emplace_back("specular", colorText(mSpecular));
    properties.emplace_back("emissive", colorText(mEmissive));
    properties.emplace_back("shininess", fixed2Text(mShininess));
    properties.emplace_back("transparency", fixed2Text(mTransparency));
    return properties;
}

void cMaterial::storeColor(Color3<float>& stored, Color3<float> const& color, uint32_t code)
{
    if (!differs(stored, color))
        return;
    stored = color;
    materialChanged.fire(*this, code);
    notifyChanged();
}

void cMaterial::storeValue(float& stored, float value, uint32_t code)
{
    if (!differs(stored, value))
        return;
    stored = value;
    materialChanged.fire(*this, code);
    notifyChanged();
}

void cMaterial::setAmbientColor(Color3<float> const& color)
{
    storeColor(mAmbient, color, kAmbientChanged);
}

void cMaterial::setDiffuseColor(Color3<float> const& color)
{
    storeColor(mDiffuse, color, kDiffuseChanged);
}

void cMaterial::setSpecularColor(Color3<float> const& color)
{
    storeColor(mSpecular, color, kSpecularChanged);
}

void cMaterial::setEmissiveColor(Color3<float> const& color)
{
    storeColor(mEmissive, color, kEmissiveChanged);
}

void cMaterial::setColor(Color3<float> const& color)
{
    setAmbientColor(color);
    setDiffuseColor(color);
}

void cMaterial::setTransparency(float transparency)
{
    storeValue(mTransparency, transparency, kTransparencyChanged);
}

void cMaterial::setShininess(float shininess)
{
    storeValue(mShininess, shininess, kShininessChanged);
}

cRenderOption::cRenderOption(cString name) : cNode(kRenderOptionNode, std::move(name)) {}

cString cRenderOption::describe(char const* prefix, cString const& suffix) const
{
    return cString::format("%s  renderMode: %s%s", prefix, renderModeName(mRenderMode), suffix) +
           cString::format("%s  LineWidth: %.1f%s", prefix, mLineWidth, suffix) +
           cString::format("%s  PointSize: %.1f", prefix, mPointSize);
}

cNode::PropertyList cRenderOption::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("renderMode", renderModeName(mRenderMode));
    properties.emplace_back("LineWidth", floatText(mLineWidth));
    properties.emplace_back("PointSize", floatText(mPointSize));
    return properties;
}

cFaceRenderOption::cFaceRenderOption(cString name) : cNode(kFaceRenderOptionNode, std::move(name)) {}

cString cFaceRenderOption::describe(char const* prefix, cString const& suffix) const
{
    return cString::format("%s  faceCulling: %s%s", prefix, cullingName(mFaceCulling), suffix) +
           cString::format("%s  faceLighting: %s", prefix, lightingName(mFaceLighting));
}

cNode::PropertyList cFaceRenderOption::getProperties(bool detailed) const
{
    PropertyList properties = cNode::getProperties(detailed);
    properties.emplace_back("faceCulling", cullingName(mFaceCulling));
    properties.emplace_back("faceLighting", lightingName(mFaceLighting));
    return properties;
}

} // namespace zopGraphics
