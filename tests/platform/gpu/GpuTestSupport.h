/*
 * Gives GPU tests a fixture that opens a headless device and queue, makes render targets,
 * describes passes that clear them and reads the pixels back. A test usually makes a target,
 * encodes a pass from clearingPass, commits it, and then hands the bytes from readBack to pixelAt.
 * All helpers work through mDevice and mQueue, which must belong together.
 */
#pragma once

#include "platform/gpu/Device.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using Pixel = std::array<uint8_t, 4>;

// A headless device with a colour and depth target, and the helpers to draw
// into it and read its pixels back.
class GpuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mDevice = platform::gpu::cDevice::createSystemDefaultDevice();
        // The fatal assertion leaves SetUp before the null device is used, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(mDevice) << "no headless OpenGL 4.5 core device";
        mQueue = mDevice->newCommandQueue();
    }

    std::shared_ptr<platform::gpu::cTexture> makeTarget(platform::gpu::PixelFormat format, uint32_t width,
                                                        uint32_t height)
    {
        auto descriptor = platform::gpu::sTextureDescriptor::texture2D(format, width, height, false);
        descriptor.usage = platform::gpu::TextureUsageRenderTarget | platform::gpu::TextureUsageShaderRead;
        return mDevice->newTextureWithDescriptor(descriptor);
    }

    platform::gpu::sRenderPassDescriptor clearingPass(std::shared_ptr<platform::gpu::cTexture> color,
                                                      std::shared_ptr<platform::gpu::cTexture> depth,
                                                      platform::gpu::sClearColor clear)
    {
        // The depth texture may be null for a pass with colour only. A caller that wants to keep
        // earlier contents changes the load actions in the returned descriptor.
        platform::gpu::sRenderPassDescriptor pass;
        pass.colorAttachments[0].texture = std::move(color);
        pass.colorAttachments[0].loadAction = platform::gpu::LoadAction::Clear;
        pass.colorAttachments[0].storeAction = platform::gpu::StoreAction::Store;
        pass.colorAttachments[0].clearColor = clear;
        pass.depthAttachment.texture = std::move(depth);
        pass.depthAttachment.loadAction = platform::gpu::LoadAction::Clear;
        pass.depthAttachment.storeAction = platform::gpu::StoreAction::Store;
        return pass;
    }

    // Reads a 4-byte-per-pixel texture through a blit into a shared buffer,
    // as callers read render targets back.
    std::vector<uint8_t> readBack(std::shared_ptr<platform::gpu::cTexture> const& texture)
    {
        // Rows are packed without padding, which pixelAt relies on.
        size_t const rowBytes = texture->width() * 4;
        size_t const size = rowBytes * texture->height();
        auto buffer = mDevice->newBufferWithLength(size, 0);
        auto commands = mQueue->commandBuffer();
        auto blit = commands->blitCommandEncoder();
        blit->copyFromTexture(texture, 0, 0, {0, 0, 0}, {texture->width(), texture->height(), 1}, buffer, 0,
                              rowBytes, size);
        blit->endEncoding();
        commands->commit();
        // The copy is only certain to be in the buffer once the commands have completed, so
        // contents() is read after this.
        commands->waitUntilCompleted();
        auto const* bytes = static_cast<uint8_t const*>(buffer->contents());
        return std::vector<uint8_t>(bytes, bytes + size);
    }

    static Pixel pixelAt(std::vector<uint8_t> const& bytes, uint32_t width, uint32_t x, uint32_t y)
    {
        // For width 64, the pixel at x 32, y 8 starts at (8 * 64 + 32) * 4 = 2176. The four bytes
        // come in the texture's own channel order. The cast makes the product a size_t.
        size_t const at = (static_cast<size_t>(y) * width + x) * 4;
        return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
    }

    std::shared_ptr<platform::gpu::cDevice> mDevice;
    std::shared_ptr<platform::gpu::cCommandQueue> mQueue;
};
