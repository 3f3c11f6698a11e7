#pragma once

#include "core/EventBase.h"
#include "graphics/cContextVertexArraySet.h"
#include "math/Color4.h"
#include "math/Vector2.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cContextShaderProgram;
class cContextTexture;
class cShaderProgram;
class cTexture;

// The surface a renderer draws into: its size in pixels, the colour a frame is
// cleared to, whether its colour target is sRGB-encoded, and the bracket of
// every frame between beginFrame and endFrame. The GPU back end supplies the
// real contexts, and through them the per-context objects the renderer draws
// with (programs, textures, vertex array sets), so that the renderer never
// names the back end; derive from this class virtually.
class cContext3D
{
public:
    using Size = zopMath::Vector2<unsigned int>;

    cContext3D() = default;
    cContext3D(cContext3D const&) = delete;
    cContext3D& operator=(cContext3D const&) = delete;
    virtual ~cContext3D() = default;

    virtual bool isStereoAvailable() const { return mStereoAvailable; }
    virtual bool queryCapability1() const = 0;
    virtual bool queryCapability2() const = 0;
    virtual bool queryCapability3() const = 0;
    // Starts a frame; false means nothing can be drawn this time.
    virtual bool beginFrame() = 0;
    // Finishes (and for on-screen contexts presents) the frame.
    virtual void endFrame() = 0;
    virtual bool isSRGB() const { return mSRGB; }
    virtual void setSRGB(bool sRGB) { mSRGB = sRGB; }

    // The back end's objects for this context. A context without a back end
    // makes none (null), and the renderer then draws nothing with them.
    virtual std::shared_ptr<cContextShaderProgram> makeShaderProgram(std::shared_ptr<cShaderProgram> const&)
    {
        return nullptr;
    }
    // A GPU texture for the node, set as the node's per-context object.
    virtual std::shared_ptr<cContextTexture> makeTexture(std::shared_ptr<cTexture> const&) { return nullptr; }
    // Clears the texture and sampler of the unit.
    virtual void unbindTexture(int) {}
    // A set of unified vertices built from triangles (and the attributes' own
    // index triangles).
    virtual std::unique_ptr<cContextVertexArraySet>
    makeVertexArraySet(int32_t, cContextVertexArraySet::Positions const&,
                       cContextVertexArraySet::Triangles const&, sVertexAttributeArrays const&)
    {
        return nullptr;
    }
    // A set whose attributes share the position indices, drawn with the index list.
    virtual std::unique_ptr<cContextVertexArraySet>
    makeIndexedVertexArraySet(int32_t, cContextVertexArraySet::Positions const&,
                              zopCore::cArray<uint32_t> const&, sVertexAttributeArrays const&)
    {
        return nullptr;
    }

    Size getSize() const { return mSize; }
    // Stores a changed size and fires the size changed event with it.
    void setSize(Size const& size);
    zopMath::Color4<float> getClearColor() const { return mClearColor; }
    void setClearColor(zopMath::Color4<float> const& color) { mClearColor = color; }
    bool isStereoEnabled() const { return mStereoEnabled; }
    // Enables stereo only when the context can show it.
    void enableStereo(bool enable) { mStereoEnabled = mStereoAvailable && enable; }
    void setStereoAvailable(bool available) { mStereoAvailable = available; }
    int32_t getIntegerOption() const { return mIntegerOption; }
    void setIntegerOption(int32_t option) { mIntegerOption = option; }

    zopCore::EventBase<>& getContextEvent() { return mContextEvent; }
    zopCore::EventBase<Size const&>& getSizeChangedEvent() { return mSizeChangedEvent; }

protected:
    zopCore::EventBase<> mContextEvent;
    zopCore::EventBase<Size const&> mSizeChangedEvent;
    Size mSize{0, 0};
    zopMath::Color4<float> mClearColor = zopMath::Color4<float>::kBlack;
    bool mStereoEnabled = false;
    bool mStereoAvailable = false;
    int32_t mIntegerOption = 1;
    bool mSRGB = false;
};

// A concrete context that draws nothing: every query and beginFrame answer false.
class cGenericContext3D : public cContext3D
{
public:
    bool queryCapability1() const override { return false; }
    bool queryCapability2() const override { return false; }
    bool queryCapability3() const override { return false; }
    bool beginFrame() override { return false; }
    void endFrame() override {}
};

// What a window's context adds: the eye being drawn (0 and 1 for the two images
// of a stereo frame, 2 for a single image), the clear depth, the release of the
// platform resources when the view goes away, and a multisample count. Always
// held by shared ownership.
class cOnscreenContext3D : public virtual cContext3D, public std::enable_shared_from_this<cOnscreenContext3D>
{
public:
    static constexpr int32_t kLeftEye = 0;
    static constexpr int32_t kRightEye = 1;
    static constexpr int32_t kSingleImage = 2;

    virtual bool isOnscreen() const { return true; }
    // Stores a changed eye and fires the eye changed event with it.
    virtual void setEye(int32_t eye);
    virtual int32_t getMaxSampleCount() const { return 0; }
    // Gives up the platform resources (device, layer, drawable).
    virtual void release() = 0;
    // The depth value the next clearing pass uses.
    virtual void setClearDepth(float depth) = 0;
    // Clear colour black, clear depth 1.
    virtual void resetClearValues();
    virtual intptr_t getNativeValue() const { return 0; }
    virtual void update() = 0;

    int32_t getSampleCount() const { return mSampleCount; }
    int32_t getEye() const { return mEye; }
    bool getBooleanSetting() const { return mBooleanSetting; }
    void setBooleanSetting(bool value);
    int32_t getIntegerSetting() const { return mIntegerSetting; }
    void setIntegerSetting(int32_t value);

    zopCore::EventBase<bool>& getBooleanSettingChangedEvent() { return mBooleanSettingChangedEvent; }
    zopCore::EventBase<int32_t>& getEyeChangedEvent() { return mEyeChangedEvent; }
    zopCore::EventBase<int32_t>& getIntegerSettingChangedEvent() { return mIntegerSettingChangedEvent; }
    // Fired when a render pipeline cannot be built for this context.
    zopCore::EventBase<>& getPipelineErrorEvent() { return mPipelineErrorEvent; }

protected:
    zopCore::EventBase<bool> mBooleanSettingChangedEvent;
    zopCore::EventBase<> mFurtherEvent1;
    zopCore::EventBase<> mFurtherEvent2;
    zopCore::EventBase<int32_t> mEyeChangedEvent;
    zopCore::EventBase<int32_t> mIntegerSettingChangedEvent;
    zopCore::EventBase<> mPipelineErrorEvent;
    int32_t mSampleCount = 1;
    bool mBooleanSetting = true;
    int32_t mEye = 0;
    int32_t mIntegerSetting = 0;
};

} // namespace zopGraphics
