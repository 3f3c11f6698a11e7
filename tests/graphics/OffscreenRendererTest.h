#pragma once

#include "graphics/cCamera.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cNode.h"
#include "platform/gpu/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// A renderer drawing into an offscreen target of the headless GPU device, its
// frames read back in BGRA. A fixture that derives from it and overrides SetUp
// calls this SetUp first and returns when it failed.
class OffscreenRendererTest : public ::testing::Test
{
protected:
    OffscreenRendererTest(uint32_t width, uint32_t height) : mWidth(width), mHeight(height) {}

    void SetUp() override
    {
        mContext = std::dynamic_pointer_cast<zopGraphics::cNativeContext3DMetal>(
            zopGraphics::cNativeContext3DMetal::make());
        ASSERT_TRUE(mContext && mContext->getDevice());
        mRenderer.reset(zopGraphics::cMetalRenderer::make());
        mRenderer->setContext(mContext);
        mRenderer->setViewportSize({mWidth, mHeight});
    }

    // One frame of the scene seen from z = 3 looking down -z, on black.
    std::vector<uint8_t> renderFrame(std::shared_ptr<zopGraphics::cNode> const& scene)
    {
        zopGraphics::cCamera camera(zopGraphics::cCamera::Perspective, zopCore::cString());
        camera.setPosition({0, 0, 3});
        EXPECT_TRUE(mContext->beginFrameWithTarget({mWidth, mHeight}, {0, 0, 0, 1}, nullptr));
        mRenderer->setCamera(camera);
        mRenderer->render(scene);
        mContext->finish();
        return pixels();
    }

    // The target's pixels.
    std::vector<uint8_t> pixels() const
    {
        std::vector<uint8_t> bytes(size_t{mWidth} * mHeight * 4);
        mContext->getColorTexture()->getBytes(bytes.data(), mWidth * 4,
                                              platform::gpu::sRegion::make2D(0, 0, mWidth, mHeight), 0);
        return bytes;
    }

    uint32_t const mWidth;
    uint32_t const mHeight;
    std::shared_ptr<zopGraphics::cNativeContext3DMetal> mContext;
    std::unique_ptr<zopGraphics::cMetalRenderer> mRenderer;
};
