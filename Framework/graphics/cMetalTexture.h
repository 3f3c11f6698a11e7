#pragma once

#include "graphics/cContextTexture.h"
#include "imaging/ColorSpace.h"
#include "imaging/cImage.h"

#include <memory>

namespace zopGraphics
{

class cNativeContext3DMetal;

// A texture node's image as a GPU texture with its sampler.
class cMetalTexture : public cContextTexture
{
public:
    static std::shared_ptr<cMetalTexture> make(std::shared_ptr<cTexture> const& node);
    explicit cMetalTexture(std::shared_ptr<cTexture> const& node) : cContextTexture(node) {}

    void release(int contextId) override;
    // Throws "Compression method not supported." or "Unsupported value for
    // ChannelCount (%d)" for images no texture format takes.
    void createTexture(cContext3D& context, cTexture& node) override;
    // Without keepPremultiplied, four-channel 8-bit images are read back with
    // straight alpha.
    void readIntoImage(cContext3D& context, bool keepPremultiplied) override;
    std::shared_ptr<platform::gpu::cTexture> getNativeTexture() const override { return mTexture; }
    void createSampler(cContext3D& context, cTexture& node) override;
    void updateChangedRegions(cContext3D& context, cTexture& node) override;
    void bind(cContext3D& context, int unit) override;

    std::shared_ptr<platform::gpu::cSamplerState> const& getSamplerState() const { return mSamplerState; }
    platform::gpu::sTextureDescriptor const& getTextureDescriptor() const { return mTextureDescriptor; }

    // Clears texture and sampler of the unit on the context's encoder.
    static void unbind(cContext3D& context, int unit);
    // A GPU texture for the node, set as the node's per-context object.
    static std::shared_ptr<cContextTexture> createContextTexture(std::shared_ptr<cTexture> const& node);

private:
    void upload(cNativeContext3DMetal& context, zopImaging::cImage const& image);

    platform::gpu::sTextureDescriptor mTextureDescriptor;
    std::shared_ptr<platform::gpu::cTexture> mTexture;
    std::shared_ptr<platform::gpu::cSamplerState> mSamplerState;
    zopImaging::ColorSpace mColorSpace = zopImaging::kColorSpaceRGBA;
};

} // namespace zopGraphics
