#pragma once

#include "platform/gpu/Types.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::gpu
{

class cDevice;
class cTexture;
class cLayer;

// A texture of a layer to draw one frame into; presenting it hands it to the
// layer's presenter.
class cDrawable
{
public:
    cDrawable(std::weak_ptr<cLayer> layer, std::shared_ptr<cTexture> texture);

    std::shared_ptr<cTexture> const& texture() const { return mTexture; }
    void present();

private:
    std::weak_ptr<cLayer> mLayer;
    std::shared_ptr<cTexture> mTexture;
};

// The surface a view shows: it hands out drawables of its drawable size and
// passes presented ones to its presenter (a window blits them; headless layers
// keep the last one).
class cLayer : public std::enable_shared_from_this<cLayer>
{
public:
    using Presenter = std::function<void(std::shared_ptr<cTexture> const&)>;

    static std::shared_ptr<cLayer> make(std::shared_ptr<cDevice> device);

    std::shared_ptr<cDevice> const& device() const { return mDevice; }
    void setDrawableSize(uint32_t width, uint32_t height);
    void setPixelFormat(PixelFormat format) { mPixelFormat = format; }
    PixelFormat pixelFormat() const { return mPixelFormat; }
    void setPresenter(Presenter presenter) { mPresenter = std::move(presenter); }

    // Null when the drawable size is 0 in either direction.
    std::shared_ptr<cDrawable> nextDrawable();

    std::shared_ptr<cTexture> const& lastPresented() const { return mLastPresented; }
    uint64_t presentedCount() const { return mPresentedCount; }

private:
    explicit cLayer(std::shared_ptr<cDevice> device) : mDevice(std::move(device)) {}
    friend class cDrawable;
    void present(std::shared_ptr<cTexture> const& texture);

    std::shared_ptr<cDevice> mDevice;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    PixelFormat mPixelFormat = PixelFormat::BGRA8Unorm;
    std::vector<std::shared_ptr<cTexture>> mTextures;
    size_t mNext = 0;
    Presenter mPresenter;
    std::shared_ptr<cTexture> mLastPresented;
    uint64_t mPresentedCount = 0;
};

} // namespace platform::gpu
