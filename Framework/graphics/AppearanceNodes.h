#pragma once

#include "core/EventBase.h"
#include "graphics/cNode.h"
#include "math/Color3.h"

#include <array>
#include <cstdint>

namespace zopGraphics
{

// Lighting colours, shininess, transparency and a highlight colour for the
// geometry after it. Setters compare exactly (a NaN always counts as a change)
// and raise materialChanged with the code of the value.
class cMaterial : public cNode
{
public:
    // Change codes of materialChanged.
    enum : uint32_t
    {
        kAmbientChanged = 0,
        kDiffuseChanged = 1,
        kSpecularChanged = 2,
        kEmissiveChanged = 3,
        kTransparencyChanged = 4,
        kShininessChanged = 5
    };
    // Property mask bits read when a mesh's own material is laid over the current one.
    enum : int
    {
        kMaskAmbient = 1,
        kMaskDiffuse = 2,
        kMaskSpecular = 4,
        kMaskTransparency = 16,
        kMaskShininess = 32,
        kMaskHighlight = 64
    };

    zopCore::EventBase<cMaterial&, uint32_t> materialChanged;

    explicit cMaterial(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    zopMath::Color3<float> const& getAmbientColor() const { return mAmbient; }
    zopMath::Color3<float> const& getDiffuseColor() const { return mDiffuse; }
    zopMath::Color3<float> const& getSpecularColor() const { return mSpecular; }
    zopMath::Color3<float> const& getEmissiveColor() const { return mEmissive; }
    void setAmbientColor(zopMath::Color3<float> const& color);
    void setDiffuseColor(zopMath::Color3<float> const& color);
    void setSpecularColor(zopMath::Color3<float> const& color);
    void setEmissiveColor(zopMath::Color3<float> const& color);
    // Ambient, then diffuse.
    void setColor(zopMath::Color3<float> const& color);
    float getTransparency() const { return mTransparency; }
    void setTransparency(float transparency);
    float getShininess() const { return mShininess; }
    void setShininess(float shininess);
    std::array<float, 4> const& getHighlightColor() const { return mHighlightColor; }
    void setHighlightColor(std::array<float, 4> const& color)
    {
        mHighlightColor = color;
        notifyChanged();
    }
    int getPropertyMask() const { return mPropertyMask; }
    void setPropertyMask(int mask)
    {
        mPropertyMask = mask;
        notifyChanged();
    }

private:
    void storeColor(zopMath::Color3<float>& stored, zopMath::Color3<float> const& color, uint32_t code);
    void storeValue(float& stored, float value, uint32_t code);

    zopMath::Color3<float> mAmbient{1, 1, 1};
    zopMath::Color3<float> mDiffuse{1, 1, 1};
    zopMath::Color3<float> mSpecular{0, 0, 0};
    zopMath::Color3<float> mEmissive{0, 0, 0};
    std::array<float, 4> mHighlightColor{0, 0, 0, 0};
    float mTransparency = 0;
    float mShininess = 0;
    int mPropertyMask = 127;
};

// Render mode, depth test, line width and point size; 0 (or less for the sizes)
// leaves the current value.
class cRenderOption : public cNode
{
public:
    enum : int
    {
        kKeepRenderMode = 0,
        kPolygonal = 1,
        kLines = 2,
        kPoints = 3,
        kLinePoints = 4
    };
    // Depth function 7: always passes, and moves the geometry to the overlay pass.
    static constexpr int kDepthAlways = 7;

    explicit cRenderOption(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    int getRenderMode() const { return mRenderMode; }
    void setRenderMode(int mode)
    {
        mRenderMode = mode;
        notifyChanged();
    }
    int getDepthFunction() const { return mDepthFunction; }
    void setDepthFunction(int function)
    {
        mDepthFunction = function;
        notifyChanged();
    }
    int getDepthWrite() const { return mDepthWrite; }
    void setDepthWrite(int depthWrite)
    {
        mDepthWrite = depthWrite;
        notifyChanged();
    }
    float getLineWidth() const { return mLineWidth; }
    void setLineWidth(float width)
    {
        mLineWidth = width;
        notifyChanged();
    }
    float getPointSize() const { return mPointSize; }
    void setPointSize(float size)
    {
        mPointSize = size;
        notifyChanged();
    }

private:
    int mRenderMode = 0;
    int mDepthFunction = 0;
    int mDepthWrite = 0;
    float mLineWidth = 0;
    float mPointSize = 0;
};

// Face culling (0 CW, 1 CCW, 2 None) and lighting (0 unlit, 1 Front, 2 Both).
class cFaceRenderOption : public cNode
{
public:
    enum : int
    {
        kCullCW = 0,
        kCullCCW = 1,
        kCullNone = 2
    };
    enum : int
    {
        kUnlit = 0,
        kLightFront = 1,
        kLightBoth = 2
    };

    explicit cFaceRenderOption(zopCore::cString name = zopCore::cString());

    zopCore::cString describe(char const* prefix, zopCore::cString const& suffix) const override;
    PropertyList getProperties(bool detailed) const override;

    int getFaceCulling() const { return mFaceCulling; }
    void setFaceCulling(int culling)
    {
        mFaceCulling = culling;
        notifyChanged();
    }
    int getFaceLighting() const { return mFaceLighting; }
    void setFaceLighting(int lighting)
    {
        mFaceLighting = lighting;
        notifyChanged();
    }

private:
    int mFaceCulling = kCullNone;
    int mFaceLighting = kLightFront;
};

} // namespace zopGraphics
