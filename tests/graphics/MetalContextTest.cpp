/*
 * Drives the Metal contexts through whole frames and compares the device calls they make with the
 * expected ones. The fixture gives an onscreen context a layer and starts recording; a test then
 * sets a size, begins and ends frames, and takes the recorded calls. Taking the calls empties the
 * list, so each check covers what happened since the last take. Colours are checked by reading
 * pixels back from the finished texture.
 */
#include "graphics/cNativeContext3DMetal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zopGraphics;

namespace
{

class MetalContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDevice = platform::gpu::cDevice::createSystemDefaultDevice();
        ASSERT_TRUE(mDevice);
        mLayer = platform::gpu::cLayer::make(mDevice);
        mContext = cNativeOnscreenContext3DMetal::make();
        mContext->setMetalLayer(mLayer);
        // Recording starts last, so the calls made while setting up do not show up in a test's
        // list.
        mDevice->setRecording(true);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at its assertion, and then there is no device.
        if (mDevice)
        {
            mDevice->setRecording(false);
            mDevice->takeRecordedCalls();
        }
    }

    std::vector<std::string> calls() { return mDevice->takeRecordedCalls(); }

    // Counts calls by how they begin, so a test can name the call alone or add as many of its
    // arguments as matter.
    static size_t count(std::vector<std::string> const& calls, std::string const& prefix)
    {
        return std::count_if(calls.begin(), calls.end(),
                             [&](std::string const& call) { return call.rfind(prefix, 0) == 0; });
    }

    std::shared_ptr<platform::gpu::cDevice> mDevice;
    std::shared_ptr<platform::gpu::cLayer> mLayer;
    std::shared_ptr<cNativeOnscreenContext3DMetal> mContext;
};

TEST_F(MetalContextTest, AFrameWithoutAreaIsNotBegun)
{
    // One zero side is enough: no command buffer is made and no encoder is left open.
    mContext->setSize({0, 300});
    EXPECT_FALSE(mContext->beginFrame());
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(mContext->getRenderEncoder());
}

TEST_F(MetalContextTest, TargetsAreMadeOnceForASize)
{
    int sizeEvents = 0;
    mContext->getSizeChangedEvent().connect(this, [&](cContext3D::Size const&) { ++sizeEvents; });
    mContext->setSize({640, 480});
    // Setting the size may raise the event itself; from here on the counter shows whether a frame
    // raises it.
    sizeEvents = 0;
    ASSERT_TRUE(mContext->beginFrame());
    mContext->endFrame();
    std::vector<std::string> first = calls();
    EXPECT_EQ(count(first, "newTextureWithDescriptor 252 640 480"), 1u);
    ASSERT_TRUE(mContext->getDepthTexture());
    EXPECT_EQ(mContext->getDepthTexture()->pixelFormat(), platform::gpu::PixelFormat::Depth32Float);
    // The colour target is the layer's own texture, the one that was just presented.
    EXPECT_EQ(mContext->getColorTexture(), mLayer->lastPresented());
    EXPECT_EQ(sizeEvents, 0);

    ASSERT_TRUE(mContext->beginFrame());
    mContext->endFrame();
    // The second frame has the same size and must reuse the depth texture.
    EXPECT_EQ(count(calls(), "newTextureWithDescriptor 252"), 0u);
    // The handler holds a reference to a local counter, so it has to go before the test returns.
    mContext->getSizeChangedEvent().disconnect(this);
}

TEST_F(MetalContextTest, FramesBeginClearContinueEndAndPresent)
{
    mContext->setSize({8, 8});
    ASSERT_TRUE(mContext->beginFrame());
    // Splits the frame in two: the open encoder is ended and its buffer committed, then a new
    // buffer and encoder go on with the same frame. Only the second buffer presents, and it does
    // so before its commit.
    mContext->continuePass();
    mContext->endFrame();
    std::vector<std::string> recorded = calls();
    // The first frame also creates its targets; those calls are dropped to leave the order of the
    // passes.
    recorded.erase(std::remove_if(recorded.begin(), recorded.end(),
                                  [](std::string const& call) { return call.rfind("newTexture", 0) == 0; }),
                   recorded.end());
    // The frame is not waited for.
    std::vector<std::string> const expected = {
        "commandBuffer", "renderCommandEncoder 2 2", "endEncoding", "commit",
        "commandBuffer", "renderCommandEncoder 1 1", "endEncoding", "presentDrawable",
        "commit"};
    EXPECT_EQ(recorded, expected);
    EXPECT_EQ(mLayer->presentedCount(), 1u);
    EXPECT_FALSE(mContext->getRenderEncoder());

    // Two frames may be in flight: the next frame waits for none, the one after
    // it for the oldest.
    for (size_t waits : {0u, 1u})
    {
        ASSERT_TRUE(mContext->beginFrame());
        mContext->endFrame();
        recorded = calls();
        EXPECT_EQ(std::count(recorded.begin(), recorded.end(), "waitUntilCompleted"), waits);
    }
}

TEST_F(MetalContextTest, AnSRGBContextClearsToTheColourAsChosen)
{
    zopMath::Color4<float> const linear = linearizeColor({0.5f, 0.5f, 0.5f, 1.0f});
    // ((0.5 + 0.055) / 1.055) to the power 2.4 is about 0.214. Alpha is not a colour and stays as
    // it is.
    EXPECT_NEAR(linear.red, 0.214f, 0.001f);
    EXPECT_EQ(linear.alpha, 1.0f);

    auto context = cNativeOnscreenContext3DMetal::make();
    context->setSRGB(true);
    context->setMetalLayer(mLayer);
    mLayer->setPixelFormat(platform::gpu::PixelFormat::BGRA8Unorm_sRGB);
    context->setSize({4, 4});
    context->setClearColor({0.5f, 0.5f, 0.5f, 1.0f});
    ASSERT_TRUE(context->beginFrame());
    context->endFrame();
    uint8_t pixel[4] = {};
    mLayer->lastPresented()->getBytes(pixel, 4, platform::gpu::sRegion::make2D(1, 1, 1, 1), 0);
    // The sRGB target encodes the linear 0.214 back to 0.5, which is 128 of 255. Clearing with 0.5
    // unconverted would read about 188.
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_EQ(context->getColorAttachment()->pixelFormat, platform::gpu::PixelFormat::BGRA8Unorm_sRGB);
}

TEST_F(MetalContextTest, AnOffscreenContextMakesItsOwnColourTarget)
{
    auto context = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
    ASSERT_TRUE(context);
    // With no target passed in, the context creates a colour texture of the given size.
    ASSERT_TRUE(context->beginFrameWithTarget({300, 200}, {0, 1, 0, 1}, nullptr));
    context->finish();
    auto const& color = context->getColorTexture();
    ASSERT_TRUE(color);
    EXPECT_EQ(color->width(), 300u);
    EXPECT_EQ(color->height(), 200u);
    EXPECT_EQ(color->pixelFormat(), platform::gpu::PixelFormat::BGRA8Unorm);
    uint8_t pixel[4] = {};
    color->getBytes(pixel, 4, platform::gpu::sRegion::make2D(0, 0, 1, 1), 0);
    // The bytes are in the order blue, green, red, alpha, so index 1 is the green of the clear
    // colour.
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(context->getSize().x, 300u);

    context->releaseDevice();
    EXPECT_FALSE(context->getDepthTexture());
}

} // namespace
