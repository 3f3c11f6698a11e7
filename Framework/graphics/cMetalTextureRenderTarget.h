#pragma once

#include "graphics/cTextureRenderTarget.h"

#include <memory>

namespace zopGraphics
{

class cMetalTexture;
class cNativeContext3DMetal;

// A texture render target on its own offscreen GPU context. The colour texture
// is the result texture: the target renders with one sample, whatever count it
// is asked for, so the result needs no resolve.
class cMetalTextureRenderTarget : public cTextureRenderTarget
{
public:
    static cMetalTextureRenderTarget* make(Size size, zopImaging::ColorSpace colorSpace, int32_t sampleCount,
                                           bool readableResult, bool sRGB);
    ~cMetalTextureRenderTarget() override;

    // Prepares the target texture at the requested size and begins a frame
    // cleared to the background colour.
    void beginRender() override;
    // Ends encoding, commits and waits.
    void endRender() override;
    std::shared_ptr<zopImaging::cImage> readImage() override;

    cNativeContext3DMetal& getNativeContext() const;

private:
    cMetalTextureRenderTarget(Size size, zopImaging::ColorSpace colorSpace, bool readableResult, bool sRGB);
    std::shared_ptr<cMetalTexture> prepare(std::shared_ptr<cTexture> const& node,
                                           std::shared_ptr<cMetalTexture> texture);

    std::shared_ptr<cMetalTexture> mColorContextTexture;
    std::shared_ptr<cMetalTexture> mResultContextTexture;
};

} // namespace zopGraphics
