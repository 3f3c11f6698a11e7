/*
 * Wraps OpenGL buffers, textures and samplers as objects that own one GL name each. A constructor
 * calls use() on the shared core, creates the object by name without binding it, and fixes its
 * storage or parameters; the destructor hands the name to the core's release instead of deleting
 * it itself. Buffers also keep the serial of the last work that used them, which links markUsed
 * during encoding to isIdle and waitUntilIdle before the CPU rewrites the memory. Texture uploads
 * and readbacks set the context's pixel store state for their row layout and put the row length
 * back afterwards.
 */
#include "platform/gpu/Resources.h"

#include "platform/gpu/DeviceCore.h"

#include <algorithm>
#include <bit>

namespace platform::gpu
{

// Buffers are persistently and coherently mapped: contents() is the memory the
// GPU reads, as with shared storage.
cBuffer::cBuffer(std::shared_ptr<cDeviceCore> core, void const* bytes, size_t length, bool zeroFill)
    : mCore(std::move(core)), mLength(length)
{
    mCore->use();
    glCreateBuffers(1, &mName);
    GLbitfield const flags = GL_MAP_READ_BIT | GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    // OpenGL refuses empty storage; an empty buffer keeps one unused byte.
    GLsizeiptr const size = static_cast<GLsizeiptr>(std::max<size_t>(length, 1));
    // GL_DYNAMIC_STORAGE_BIT is a storage flag that mapping does not accept, so it is added here
    // only. The map flags must be in both calls, since a mapping may ask only for access the
    // storage was created with.
    glNamedBufferStorage(mName, size, nullptr, flags | GL_DYNAMIC_STORAGE_BIT);
    mContents = glMapNamedBufferRange(mName, 0, size, flags);
    // When mapping fails, contents() stays null while length() still gives the requested length.
    if (mContents)
    {
        // With bytes given but a length of 0 this falls through to the zero fill, which then
        // covers the one unused byte.
        if (bytes && length > 0)
            std::copy_n(static_cast<char const*>(bytes), length, static_cast<char*>(mContents));
        else if (zeroFill)
            std::fill_n(static_cast<char*>(mContents), size, 0);
    }
}

void cBuffer::markUsed()
{
    // Only the latest serial is kept, so the idle test covers earlier uses only as long as serials
    // complete in order.
    mLastUse = mCore->pendingSerial();
}

bool cBuffer::isIdle() const
{
    return mCore->isCompleted(mLastUse);
}

void cBuffer::waitUntilIdle() const
{
    if (!mCore->isCompleted(mLastUse))
        mCore->waitForSerial(mLastUse);
}

// Deleting a buffer unmaps it.
cBuffer::~cBuffer()
{
    mCore->release(GLObjectKind::Buffer, mName);
}

sTextureDescriptor sTextureDescriptor::texture2D(PixelFormat format, uint32_t width, uint32_t height,
                                                 bool mipmapped)
{
    sTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    // The bit width of the longer side is the length of the full chain: 640 by 480 gives 10 levels
    // (640, 320, 160, 80, 40, 20, 10, 5, 2, 1). Sides of 0 by 0 give 0 levels, which the cTexture
    // constructor raises to 1.
    descriptor.mipmapLevelCount = mipmapped ? std::bit_width(std::max(width, height)) : 1;
    return descriptor;
}

// The descriptor is normalised before anything is created, so the accessors report what the
// texture really has and not what was asked for. The storage is immutable: size, format and level
// count cannot change later.
cTexture::cTexture(std::shared_ptr<cDeviceCore> core, sTextureDescriptor const& descriptor)
    : mCore(std::move(core)), mDescriptor(descriptor)
{
    // OpenGL refuses storage with a zero size, so a 0 becomes 1. This also keeps fullChain at 1 or
    // more, which the clamp below needs for its upper bound.
    mDescriptor.width = std::max(mDescriptor.width, 1u);
    mDescriptor.height = std::max(mDescriptor.height, 1u);
    mDescriptor.sampleCount = std::max(mDescriptor.sampleCount, 1u);
    uint32_t const fullChain = std::bit_width(std::max(mDescriptor.width, mDescriptor.height));
    // A 256 by 64 texture asked for with 20 levels gets 9.
    mDescriptor.mipmapLevelCount = std::clamp(mDescriptor.mipmapLevelCount, 1u, fullChain);
    if (mDescriptor.sampleCount > 1)
        mDescriptor.mipmapLevelCount = 1;

    sGLFormat const format = glFormatOf(mDescriptor.pixelFormat);
    mCore->use();
    // glTarget() reads the sample count, so it must already be normalised here; the target of a
    // texture is fixed at creation.
    glCreateTextures(glTarget(), 1, &mName);
    if (mDescriptor.sampleCount > 1)
    {
        glTextureStorage2DMultisample(mName, static_cast<GLsizei>(mDescriptor.sampleCount),
                                      format.internalFormat, static_cast<GLsizei>(mDescriptor.width),
                                      static_cast<GLsizei>(mDescriptor.height), GL_TRUE);
        // Multisample textures have no filter state, and setting it would raise a GL error.
        return;
    }
    glTextureStorage2D(mName, static_cast<GLsizei>(mDescriptor.mipmapLevelCount), format.internalFormat,
                       static_cast<GLsizei>(mDescriptor.width), static_cast<GLsizei>(mDescriptor.height));
    // Integer textures are only complete with nearest filtering; shaders fetch
    // their texels by position.
    GLint const filter = format.integer ? GL_NEAREST : GL_LINEAR;
    // These filters read the base level only. Smaller levels are sampled through a sampler object
    // with a mipmapped filter, which overrides the texture's own settings.
    glTextureParameteri(mName, GL_TEXTURE_MIN_FILTER, filter);
    glTextureParameteri(mName, GL_TEXTURE_MAG_FILTER, filter);
    glTextureParameteri(mName, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mDescriptor.mipmapLevelCount - 1));
}

cTexture::~cTexture()
{
    mCore->release(GLObjectKind::Texture, mName);
}

unsigned cTexture::glTarget() const
{
    return mDescriptor.sampleCount > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
}

void cTexture::replaceRegion(sRegion const& region, uint32_t level, void const* bytes, size_t bytesPerRow)
{
    // A multisample texture or a level outside the chain is ignored without an error.
    if (mDescriptor.sampleCount > 1 || level >= mDescriptor.mipmapLevelCount)
        return;
    mCore->use();
    mCore->recordWith(
        [&] {
            return std::string("replaceRegion " + std::to_string(level) + " " + std::to_string(bytesPerRow));
        });
    sGLFormat const format = glFormatOf(mDescriptor.pixelFormat);
    auto const x = static_cast<GLint>(region.origin.x);
    auto const y = static_cast<GLint>(region.origin.y);
    auto const width = static_cast<GLsizei>(region.size.width);
    auto const height = static_cast<GLsizei>(region.size.height);
    if (isCompressed(mDescriptor.pixelFormat))
    {
        // A partial block row counts as a whole one: a height of 10 gives 3 block rows, and with
        // 64 bytes per row the upload reads 192 bytes.
        size_t const blockRows = (region.size.height + 3) / 4;
        glCompressedTextureSubImage2D(mName, static_cast<GLint>(level), x, y, width, height,
                                      format.internalFormat, static_cast<GLsizei>(blockRows * bytesPerRow),
                                      bytes);
        return;
    }
    // The default alignment of 4 would make GL expect padding after rows such as three one-byte
    // pixels.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL counts the row length in pixels: 1024 bytes per row at 4 bytes per pixel become 256. The
    // division drops a remainder, so bytesPerRow must be a multiple of the pixel size.
    glPixelStorei(GL_UNPACK_ROW_LENGTH,
                  static_cast<GLint>(bytesPerRow / bytesPerPixel(mDescriptor.pixelFormat)));
    glTextureSubImage2D(mName, static_cast<GLint>(level), x, y, width, height, format.format, format.type,
                        bytes);
    // Pixel store state belongs to the context, so a row length left here would skew later uploads
    // that expect packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void cTexture::getBytes(void* bytes, size_t bytesPerRow, sRegion const& region, uint32_t level) const
{
    // Nothing is written to bytes in these cases.
    if (mDescriptor.sampleCount > 1 || isCompressed(mDescriptor.pixelFormat))
        return;
    mCore->use();
    sGLFormat const format = glFormatOf(mDescriptor.pixelFormat);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH,
                  static_cast<GLint>(bytesPerRow / bytesPerPixel(mDescriptor.pixelFormat)));
    // The last row needs only its own pixels, not the full row distance: 3 rows of 10 four-byte
    // pixels at 64 bytes per row make 2 * 64 + 40 = 168 bytes. GL refuses the read when the result
    // would not fit this size.
    size_t const size =
        bytesPerRow * (region.size.height - 1) + region.size.width * bytesPerPixel(mDescriptor.pixelFormat);
    glGetTextureSubImage(mName, static_cast<GLint>(level), static_cast<GLint>(region.origin.x),
                         static_cast<GLint>(region.origin.y), 0, static_cast<GLsizei>(region.size.width),
                         static_cast<GLsizei>(region.size.height), 1, format.format, format.type,
                         static_cast<GLsizei>(size), bytes);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

namespace
{

GLint glAddressMode(SamplerAddressMode mode)
{
    switch (mode)
    {
    case SamplerAddressMode::MirrorClampToEdge:
        return GL_MIRROR_CLAMP_TO_EDGE;
    case SamplerAddressMode::Repeat:
        return GL_REPEAT;
    case SamplerAddressMode::MirrorRepeat:
        return GL_MIRRORED_REPEAT;
    // Both modes read the border, which the sampler constructor sets to transparent black.
    case SamplerAddressMode::ClampToZero:
    case SamplerAddressMode::ClampToBorderColor:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_CLAMP_TO_EDGE;
    }
}

// GL folds two choices into one value: the first part of the name filters within a level, the
// MIPMAP part picks or blends levels. Without mipmapping only the base level is read.
GLint glMinFilter(SamplerMinMagFilter filter, SamplerMipFilter mip)
{
    bool const linear = filter == SamplerMinMagFilter::Linear;
    switch (mip)
    {
    case SamplerMipFilter::Nearest:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case SamplerMipFilter::Linear:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
        return linear ? GL_LINEAR : GL_NEAREST;
    }
}

} // namespace

cSamplerState::cSamplerState(std::shared_ptr<cDeviceCore> core, sSamplerDescriptor const& descriptor)
    : mCore(std::move(core)), mDescriptor(descriptor)
{
    mCore->use();
    glCreateSamplers(1, &mName);
    glSamplerParameteri(mName, GL_TEXTURE_MIN_FILTER,
                        glMinFilter(descriptor.minFilter, descriptor.mipFilter));
    glSamplerParameteri(mName, GL_TEXTURE_MAG_FILTER,
                        descriptor.magFilter == SamplerMinMagFilter::Linear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(mName, GL_TEXTURE_WRAP_S, glAddressMode(descriptor.sAddressMode));
    glSamplerParameteri(mName, GL_TEXTURE_WRAP_T, glAddressMode(descriptor.tAddressMode));
    // The border is transparent black, the default border colour of both sides.
    GLfloat const border[] = {0.0f, 0.0f, 0.0f, 0.0f};
    glSamplerParameterfv(mName, GL_TEXTURE_BORDER_COLOR, border);
}

cSamplerState::~cSamplerState()
{
    mCore->release(GLObjectKind::Sampler, mName);
}

} // namespace platform::gpu
