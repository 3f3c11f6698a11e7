#pragma once

#include "platform/gpu/Types.h"

#include <memory>
#include <vector>

namespace platform::gpu
{

class cDeviceCore;

// A block of memory both the CPU and the shaders see (shared storage): writes
// through contents() are seen by later GPU work, and GPU writes are seen through
// contents() once the command buffer that made them has completed. Frames are
// not waited for, so memory the GPU may still read is rewritten only after
// waitUntilIdle (or in a buffer that isIdle).
class cBuffer
{
public:
    // Without bytes the buffer starts zero-filled, unless zeroFill is false:
    // then its contents are undefined and pages the GPU never writes cost no
    // memory.
    cBuffer(std::shared_ptr<cDeviceCore> core, void const* bytes, size_t length, bool zeroFill = true);
    ~cBuffer();
    cBuffer(cBuffer const&) = delete;
    cBuffer& operator=(cBuffer const&) = delete;

    void* contents() const { return mContents; }
    size_t length() const { return mLength; }
    unsigned glName() const { return mName; }

    // Notes that the work now being encoded reads or writes the buffer.
    void markUsed();
    // Whether all GPU work that used the buffer has completed.
    bool isIdle() const;
    // Waits until it has; work encoded since is not waited for.
    void waitUntilIdle() const;

private:
    std::shared_ptr<cDeviceCore> mCore;
    unsigned mName = 0;
    size_t mLength;
    void* mContents = nullptr;
    uint64_t mLastUse = 0;
};

struct sTextureDescriptor
{
    PixelFormat pixelFormat = PixelFormat::RGBA8Unorm;
    uint32_t width = 1;
    uint32_t height = 1;
    uint32_t mipmapLevelCount = 1;
    uint32_t sampleCount = 1;
    uint32_t usage = TextureUsageShaderRead;
    StorageMode storageMode = StorageMode::Private;

    // A 2D texture; mipmapped gives the full chain down to 1 by 1.
    static sTextureDescriptor texture2D(PixelFormat format, uint32_t width, uint32_t height, bool mipmapped);
};

class cTexture
{
public:
    cTexture(std::shared_ptr<cDeviceCore> core, sTextureDescriptor const& descriptor);
    ~cTexture();
    cTexture(cTexture const&) = delete;
    cTexture& operator=(cTexture const&) = delete;

    uint32_t width() const { return mDescriptor.width; }
    uint32_t height() const { return mDescriptor.height; }
    PixelFormat pixelFormat() const { return mDescriptor.pixelFormat; }
    uint32_t mipmapLevelCount() const { return mDescriptor.mipmapLevelCount; }
    uint32_t sampleCount() const { return mDescriptor.sampleCount; }
    uint32_t usage() const { return mDescriptor.usage; }

    // Copies rows of pixels (or of 4 by 4 blocks for compressed formats) into
    // the region of the given level.
    void replaceRegion(sRegion const& region, uint32_t level, void const* bytes, size_t bytesPerRow);
    // Copies the region of the given level out into bytes (rows bytesPerRow
    // apart), waiting for the GPU work issued so far.
    void getBytes(void* bytes, size_t bytesPerRow, sRegion const& region, uint32_t level) const;

    unsigned glName() const { return mName; }
    unsigned glTarget() const;

private:
    std::shared_ptr<cDeviceCore> mCore;
    sTextureDescriptor mDescriptor;
    unsigned mName = 0;
};

struct sSamplerDescriptor
{
    SamplerMinMagFilter minFilter = SamplerMinMagFilter::Nearest;
    SamplerMinMagFilter magFilter = SamplerMinMagFilter::Nearest;
    SamplerMipFilter mipFilter = SamplerMipFilter::NotMipmapped;
    SamplerAddressMode sAddressMode = SamplerAddressMode::ClampToEdge;
    SamplerAddressMode tAddressMode = SamplerAddressMode::ClampToEdge;
};

class cSamplerState
{
public:
    cSamplerState(std::shared_ptr<cDeviceCore> core, sSamplerDescriptor const& descriptor);
    ~cSamplerState();
    cSamplerState(cSamplerState const&) = delete;
    cSamplerState& operator=(cSamplerState const&) = delete;

    sSamplerDescriptor const& descriptor() const { return mDescriptor; }
    unsigned glName() const { return mName; }

private:
    std::shared_ptr<cDeviceCore> mCore;
    sSamplerDescriptor mDescriptor;
    unsigned mName = 0;
};

struct sDepthStencilDescriptor
{
    CompareFunction depthCompareFunction = CompareFunction::Always;
    bool depthWriteEnabled = false;
};

class cDepthStencilState
{
public:
    explicit cDepthStencilState(sDepthStencilDescriptor const& descriptor) : mDescriptor(descriptor) {}

    sDepthStencilDescriptor const& descriptor() const { return mDescriptor; }

private:
    sDepthStencilDescriptor mDescriptor;
};

} // namespace platform::gpu
