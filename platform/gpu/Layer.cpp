/*
 * Hands out render-target textures in rotation and passes finished ones on to a presenter.
 * nextDrawable wraps a texture in a cDrawable that refers back weakly to its layer. The drawable's
 * present returns to cLayer::present, which counts it, keeps the texture as the last one shown and
 * calls the presenter if one is set.
 */
#include "platform/gpu/Layer.h"

#include "platform/gpu/Device.h"

namespace platform::gpu
{

namespace
{
// Drawables in flight at most: the one shown, the one drawn and one spare.
constexpr size_t kDrawableCount = 3;
} // namespace

cDrawable::cDrawable(std::weak_ptr<cLayer> layer, std::shared_ptr<cTexture> texture)
    : mLayer(std::move(layer)), mTexture(std::move(texture))
{
}

void cDrawable::present()
{
    if (auto layer = mLayer.lock())
        layer->present(mTexture);
}

std::shared_ptr<cLayer> cLayer::make(std::shared_ptr<cDevice> device)
{
    return std::shared_ptr<cLayer>(new cLayer(std::move(device)));
}

void cLayer::setDrawableSize(uint32_t width, uint32_t height)
{
    if (width == mWidth && height == mHeight)
        return;
    mWidth = width;
    mHeight = height;
    // Drawables already handed out keep their old texture alive through their own reference.
    mTextures.clear();
    mNext = 0;
}

std::shared_ptr<cDrawable> cLayer::nextDrawable()
{
    if (!mDevice || mWidth == 0 || mHeight == 0)
        return nullptr;
    if (mTextures.size() < kDrawableCount)
    {
        auto descriptor = sTextureDescriptor::texture2D(mPixelFormat, mWidth, mHeight, false);
        descriptor.usage = TextureUsageRenderTarget | TextureUsageShaderRead;
        auto texture = mDevice->newTextureWithDescriptor(descriptor);
        if (!texture)
            return nullptr;
        mTextures.push_back(std::move(texture));
    }
    // Textures are made one per call, so the first three calls take indices 0, 1 and 2, and the
    // fourth starts again at 0.
    auto texture = mTextures[mNext % mTextures.size()];
    mNext = (mNext + 1) % kDrawableCount;
    return std::make_shared<cDrawable>(weak_from_this(), std::move(texture));
}

void cLayer::present(std::shared_ptr<cTexture> const& texture)
{
    ++mPresentedCount;
    mLastPresented = texture;
    if (mPresenter)
        mPresenter(texture);
}

} // namespace platform::gpu
