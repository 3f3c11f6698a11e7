#include "platform/gpu/DeviceCore.h"

#include <utility>

namespace platform::gpu
{
namespace
{
// The block-compressed formats are not part of the core headers.
constexpr GLenum kCompressedRGBA_S3TC_DXT1 = 0x83F1;
constexpr GLenum kCompressedSRGBAlpha_S3TC_DXT1 = 0x8C4D;
} // namespace

cDeviceCore::cDeviceCore(std::shared_ptr<cGLContext> context) : mContext(std::move(context)) {}

void cDeviceCore::record(std::string line)
{
    std::lock_guard<std::mutex> lock(mRecordLock);
    if (mRecording)
        mRecorded.push_back(std::move(line));
}

void cDeviceCore::setRecording(bool on)
{
    std::lock_guard<std::mutex> lock(mRecordLock);
    mRecording = on;
}

std::vector<std::string> cDeviceCore::takeRecording()
{
    std::lock_guard<std::mutex> lock(mRecordLock);
    return std::exchange(mRecorded, {});
}

sGLFormat glFormatOf(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::R8Unorm:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false};
    case PixelFormat::R8Uint:
        return {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, true};
    case PixelFormat::R16Unorm:
        return {GL_R16, GL_RED, GL_UNSIGNED_SHORT, false};
    case PixelFormat::R16Uint:
        return {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, true};
    case PixelFormat::RGBA8Unorm:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::RGBA8Unorm_sRGB:
        return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    // OpenGL stores no BGRA order: the texels are kept as RGBA and the
    // transfers swap red and blue.
    case PixelFormat::BGRA8Unorm:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::BGRA8Unorm_sRGB:
        return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::BC1_RGBA:
        return {kCompressedRGBA_S3TC_DXT1, GL_RGBA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::BC1_RGBA_sRGB:
        return {kCompressedSRGBAlpha_S3TC_DXT1, GL_RGBA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::Depth32Float:
        return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false};
    default:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    }
}

} // namespace platform::gpu
