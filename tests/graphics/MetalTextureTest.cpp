/*
 * Runs Metal textures against a real context and reads the device's list of recorded calls to see
 * when pixels are uploaded and what is bound. Each test starts inside an open frame with recording
 * already on. A texture does its work in apply: it creates the native texture, uploads if needed
 * and binds the result. The last test renders into an offscreen target of its own and reads the
 * image back.
 */
#include "graphics/cMetalTexture.h"
#include "graphics/cMetalTextureRenderTarget.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cTexture.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zopGraphics;
using platform::gpu::PixelFormat;
using zopImaging::cImage;

namespace
{

// Holds the context and its device for one test. Frame and recording are opened in SetUp and
// closed in TearDown, so tests may call apply straight away.
class MetalTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContext = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
        mDevice = mContext->getDevice();
        ASSERT_TRUE(mDevice);
        ASSERT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
        // Switched on only after the frame has begun, which keeps the calls of the setup out of
        // the lists the tests compare.
        mDevice->setRecording(true);
    }
    void TearDown() override
    {
        // Recording ends before finish, so closing the frame adds nothing to the log.
        mDevice->setRecording(false);
        mContext->finish();
    }

    std::shared_ptr<cTexture> node(zopImaging::ColorSpace space, zopImaging::ComponentType type,
                                   unsigned width = 2, unsigned height = 2)
    {
        return std::make_shared<cTexture>(std::make_shared<cImage>(cImage::Size{width, height}, space, type),
                                          "");
    }

    // Counts the uploads since the log was last taken. Taking the calls also empties the log, so
    // two counts in a row never see the same upload, and the other calls in it are gone as well.
    size_t uploads()
    {
        auto calls = mDevice->takeRecordedCalls();
        return std::count_if(calls.begin(), calls.end(),
                             [](std::string const& call) { return call.rfind("replaceRegion", 0) == 0; });
    }

    std::shared_ptr<cNativeContext3DMetal> mContext;
    std::shared_ptr<platform::gpu::cDevice> mDevice;
};

TEST_F(MetalTextureTest, AStaticTextureIsUploadedOnceAndFreesItsImage)
{
    auto texture = node(zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    auto gpu = cMetalTexture::createContextTexture(texture);
    EXPECT_EQ(texture->getContextObject(), gpu);
    gpu->apply(*mContext, 0);
    EXPECT_EQ(uploads(), 1u);
    // Once uploaded, the image of a static texture drops its pixels and reports width 0. Code that
    // needs them later has to use an update mode.
    EXPECT_EQ(texture->getImage()->getWidth(), 0u);
    gpu->apply(*mContext, 0);
    auto calls = mDevice->takeRecordedCalls();
    // The second apply only binds the texture and its sampler; with the pixels gone there is
    // nothing left to upload.
    EXPECT_EQ(calls, (std::vector<std::string>{"setFragmentTexture 0", "setFragmentSamplerState 0"}));
}

TEST_F(MetalTextureTest, AnUpdatingTextureUploadsOnlyAfterAChange)
{
    auto texture = node(zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8);
    // This mode keeps the image after the upload, which is what allows the later setPixel and
    // resize.
    texture->setUpdateMode(cTexture::kUpdateRows);
    auto gpu = cMetalTexture::createContextTexture(texture);
    gpu->apply(*mContext, 0);
    EXPECT_EQ(uploads(), 1u);
    gpu->apply(*mContext, 0);
    EXPECT_EQ(uploads(), 0u);
    uint8_t const red[] = {255, 0, 0, 255};
    texture->getImage()->setPixel(1, 1, red);
    // The write alone is enough for a new upload; setModified(false) after it does not suppress
    // it.
    texture->getImage()->setModified(false);
    gpu->apply(*mContext, 0);
    EXPECT_EQ(uploads(), 1u);

    // A resized image gets a new texture.
    texture->getImage()->resize({8, 2}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, false);
    gpu->apply(*mContext, 0);
    // A resize replaces the native texture, so ask for it again after apply instead of keeping an
    // earlier pointer.
    EXPECT_EQ(gpu->getNativeTexture()->width(), 8u);
}

TEST_F(MetalTextureTest, WithoutPixelsOrImageNothingIsMade)
{
    // An image of size 0 by 0 is accepted, but apply then records no call at all, not even a
    // binding. A node with no image is refused earlier, in make, with an exception.
    auto empty = node(zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8, 0, 0);
    auto gpu = cMetalTexture::createContextTexture(empty);
    gpu->apply(*mContext, 0);
    EXPECT_TRUE(mDevice->takeRecordedCalls().empty());
    EXPECT_FALSE(gpu->getNativeTexture());
    try
    {
        cMetalTexture::make(std::make_shared<cTexture>());
        ADD_FAILURE() << "a node without image was taken";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "Texture object must contain an image.");
    }
}

TEST_F(MetalTextureTest, ImagesGetTheFormatOfTheirChannels)
{
    // Set before the texture is created, because the pixel format depends on it.
    mContext->setSRGB(true);
    uint8_t const pixels[] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 0, 0, 0, 0};
    auto rgb =
        std::make_shared<cTexture>(std::make_shared<cImage>(cImage::Size{2, 2}, zopImaging::kColorSpaceRGB,
                                                            zopImaging::kComponentUInt8, pixels),
                                   "");
    auto gpu = std::dynamic_pointer_cast<cMetalTexture>(cMetalTexture::createContextTexture(rgb));
    // With -1 the upload is the last call recorded, so no binding follows it.
    gpu->apply(*mContext, -1);
    ASSERT_TRUE(gpu->getNativeTexture());
    EXPECT_EQ(gpu->getNativeTexture()->pixelFormat(), PixelFormat::RGBA8Unorm_sRGB);
    EXPECT_EQ(mDevice->takeRecordedCalls().back(), "replaceRegion 0 8"); // four bytes a pixel
    uint8_t texel[4] = {};
    gpu->getNativeTexture()->getBytes(texel, 4, platform::gpu::sRegion::make2D(1, 1, 1, 1), 0);
    // Pixel (1, 1) is the fourth, bytes 9 to 11 of the source: 100, 110, 120. The 255 is the alpha
    // added when three channels were widened to four.
    EXPECT_EQ(std::vector<uint8_t>(texel, texel + 4), (std::vector<uint8_t>{100, 110, 120, 255}));

    auto grey = node(zopImaging::kColorSpaceG, zopImaging::kComponentUInt16);
    auto greyGpu = cMetalTexture::createContextTexture(grey);
    greyGpu->apply(*mContext, -1);
    // sRGB is still on here, yet a one-channel 16-bit image keeps its plain integer format.
    EXPECT_EQ(greyGpu->getNativeTexture()->pixelFormat(), PixelFormat::R16Uint);
}

TEST_F(MetalTextureTest, ARenderTargetReturnsAnImageOfItsSize)
{
    std::unique_ptr<cMetalTextureRenderTarget> target(
        cMetalTextureRenderTarget::make({300, 200}, zopImaging::kColorSpaceBGRA, 4, true, false));
    target->setBackgroundColor({0, 0.5f, 1, 1});
    // Nothing is drawn between begin and end, so the image holds just the background colour, which
    // has to be set before this call.
    target->beginRender();
    EXPECT_EQ(target->getNativeContext().getSize(), (cContext3D::Size{300, 200}));
    target->endRender();
    auto image = target->readImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 300u);
    EXPECT_EQ(image->getHeight(), 200u);
    EXPECT_EQ(image->getColorSpace(), zopImaging::kColorSpaceBGRA);
    uint8_t pixel[4] = {};
    image->getPixel(150, 100, pixel);
    // The bytes come in BGRA order: blue 1 is 255, green 0.5 is 127.5 rounded up to 128, red is 0.
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{255, 128, 0, 255}));

    // A second render at another size renders at that size.
    target->setSize({40, 30});
    target->beginRender();
    target->endRender();
    EXPECT_EQ(target->readImage()->getWidth(), 40u);
    // The new size reaches the colour texture as well as the image that is read back.
    EXPECT_EQ(target->getNativeContext().getColorTexture()->width(), 40u);
}

} // namespace
