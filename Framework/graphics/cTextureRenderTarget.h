#pragma once

#include "graphics/cContext3D.h"
#include "imaging/ColorSpace.h"
#include "imaging/cImage.h"
#include "math/Color4.h"
#include "math/Vector2.h"

#include <memory>

namespace zopGraphics
{

class cTexture;

// Renders a scene into a texture node's image offscreen: make a target of the
// wanted size, set the background colour, beginRender, draw, endRender and read
// the image.
class cTextureRenderTarget
{
public:
    using Size = zopMath::Vector2<unsigned int>;

    cTextureRenderTarget(Size size, zopImaging::ColorSpace colorSpace, int32_t sampleCount,
                         bool readableResult);
    virtual ~cTextureRenderTarget() = default;
    cTextureRenderTarget(cTextureRenderTarget const&) = delete;
    cTextureRenderTarget& operator=(cTextureRenderTarget const&) = delete;

    virtual std::shared_ptr<cContext3D> getContext() const { return mContext; }
    virtual void setSize(Size size) { mSize = size; }
    virtual void beginRender() = 0;
    virtual void endRender() = 0;
    virtual std::shared_ptr<cTexture> getResultTexture() const { return mResultTextureNode; }
    // The result image, owned by the result texture node.
    virtual std::shared_ptr<zopImaging::cImage> readImage() = 0;

    void setBackgroundColor(zopMath::Color4<float> const& color) { mBackgroundColor = color; }
    zopMath::Color4<float> getBackgroundColor() const { return mBackgroundColor; }
    Size getSize() const { return mSize; }
    Size getPreparedSize() const { return mPreparedSize; }

protected:
    std::shared_ptr<cContext3D> mContext;
    zopMath::Color4<float> mBackgroundColor = zopMath::Color4<float>::kBlack;
    Size mSize;
    Size mPreparedSize{0, 0};
    zopImaging::ColorSpace mColorSpace;
    bool mReadableResult;
    int32_t mSampleCount;
    std::shared_ptr<cTexture> mColorTextureNode;
    std::shared_ptr<cTexture> mResultTextureNode;
};

} // namespace zopGraphics
