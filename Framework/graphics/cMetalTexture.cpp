/*
 * Keeps a texture node's image on the GPU and carries pixels both ways. createTexture picks a
 * format from the image and the context, allocates the texture and fills it through upload;
 * updateChangedRegions later refills it, or recreates it when the image no longer fits.
 * readIntoImage copies the texture back through a staging buffer. The sampler is made separately
 * by createSampler, and bind hands both to the render encoder. An empty mTexture is the common
 * sign for "nothing yet": reading, updating and binding then return without effect.
 */
#include "graphics/cMetalTexture.h"

#include "core/cExceptionBase.h"
#include "graphics/MetalTextureFormats.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cTexture.h"

#include <cstring>

namespace zopGraphics
{

using namespace platform::gpu;

namespace
{

// A context of another kind ends in an exception here, so callers can use the returned reference
// without a null test.
cNativeContext3DMetal& metal(cContext3D& context)
{
    auto* native = dynamic_cast<cNativeContext3DMetal*>(&context);
    if (!native)
        throw zopCore::cExceptionBase("The context is not a GPU context.");
    return *native;
}

// Start value for a first changed row. If no row is reported, first stays at this maximum and last
// at 0, so last < first marks the range as empty.
constexpr uint32_t kNoRow = 0xFFFFFFFFu;

} // namespace

std::shared_ptr<cMetalTexture> cMetalTexture::make(std::shared_ptr<cTexture> const& node)
{
    return std::make_shared<cMetalTexture>(node);
}

// Unlike make, which leaves the node untouched, this also registers the new object with the node.
// No GPU memory is allocated until createTexture runs.
std::shared_ptr<cContextTexture> cMetalTexture::createContextTexture(std::shared_ptr<cTexture> const& node)
{
    auto texture = make(node);
    node->setContextObject(texture);
    return texture;
}

// contextId is not consulted: the object holds one texture and one sampler, and they go whatever
// id is given. A repeated call finds mTexture empty and returns.
void cMetalTexture::release(int contextId)
{
    if (!mTexture)
        return;
    mSamplerState.reset();
    mTexture.reset();
    mTextureDescriptor = {};
}

void cMetalTexture::createTexture(cContext3D& context, cTexture& node)
{
    // Dropped before the format is chosen: if pixelFormatFor throws, the object is left without a
    // texture rather than with one that no longer matches the node.
    mTexture.reset();
    cNativeContext3DMetal& native = metal(context);
    zopImaging::cImage& image = *node.getImage();
    PixelFormat const format = pixelFormatFor(image, context.isSRGB(), node.isNormalMap() ? 1 : 0);
    // Lower levels are generated by a blit, which does not work on compressed formats. The node
    // itself is cut to one level, and this must happen before the descriptor reads its count.
    if (isCompressed(format))
        node.setMipmapLevelCount(1);

    mTextureDescriptor = sTextureDescriptor::texture2D(format, image.getWidth(), image.getHeight(),
                                                       node.getMipmapLevelCount() != 1);
    mTextureDescriptor.usage =
        TextureUsageShaderRead | (node.isRenderTarget() ? uint32_t(TextureUsageRenderTarget) : 0u);
    mTextureDescriptor.sampleCount = node.getSampleCount();
    // A count of 0 keeps the number of levels texture2D put into the descriptor; a count of 4,
    // say, replaces it.
    if (node.getMipmapLevelCount() != 0)
        mTextureDescriptor.mipmapLevelCount = node.getMipmapLevelCount();
    mColorSpace = image.getColorSpace();
    mTexture = native.getDevice()->newTextureWithDescriptor(mTextureDescriptor);
    // Multisampled textures cannot be filled from CPU memory, so they get their content only by
    // being rendered to.
    if (mTexture && node.getSampleCount() == 1)
        upload(native, image);
    // The texture was just built for the current image, so the pending row range is taken and
    // discarded; the two values are not used.
    uint32_t first = 0;
    uint32_t last = 0;
    node.takeChangedRows(first, last);
}

void cMetalTexture::upload(cNativeContext3DMetal& context, zopImaging::cImage const& image)
{
    sRegion const region = sRegion::make2D(0, 0, image.getWidth(), image.getHeight());
    if (image.getChannelCount() == 3)
    {
        // Metal has no 8-bit three-channel pixel format, so the image is widened first: 100 pixels
        // a row become 400 bytes. The expanded copy has to live until replaceRegion has read it.
        auto const expanded = expandToFourChannels(image);
        mTexture->replaceRegion(region, 0, expanded->getConstData(), 4u * image.getWidth());
    }
    else
        mTexture->replaceRegion(region, 0, image.getConstData(), image.getRowBytes());
    if (mTexture->mipmapLevelCount() != 1)
    {
        // Only level 0 was written above. The GPU derives the others from it, so this has to
        // follow each upload; the commit is not waited for.
        auto commands = context.getCommandQueue()->commandBuffer();
        auto blit = commands->blitCommandEncoder();
        blit->generateMipmapsForTexture(mTexture);
        blit->endEncoding();
        commands->commit();
    }
}

void cMetalTexture::updateChangedRegions(cContext3D& context, cTexture& node)
{
    if (!mTexture)
        return;
    uint32_t first = kNoRow;
    uint32_t last = 0;
    node.takeChangedRows(first, last);
    // The range only decides whether to upload, not how much: rows 5 to 9 cause the whole image to
    // be sent again. An empty range, or one with a span of 2147483647 or more, is ignored.
    if (last < first || last - first >= 2147483647u)
        return;
    zopImaging::cImage const& image = *node.getImage();
    // The existing texture can be refilled only if size and colour space still match, since both
    // shaped it when it was created.
    if (mTexture->width() == image.getWidth() && mTexture->height() == image.getHeight() &&
        mColorSpace == image.getColorSpace())
        upload(metal(context), image);
    else
        createTexture(context, node);
}

void cMetalTexture::readIntoImage(cContext3D& context, bool keepPremultiplied)
{
    auto node = getTexture();
    if (!node || !node->getImage() || !mTexture)
        return;
    cNativeContext3DMetal& native = metal(context);
    zopImaging::cImage& image = *node->getImage();
    // Three-channel images live in four-channel textures: they come back through
    // rows of four bytes and lose the alpha on the way into the image.
    bool const expanded = image.getChannelCount() == 3;
    size_t const rowBytes = expanded ? 4u * image.getWidth() : image.getRowBytes();
    size_t const size = rowBytes * image.getHeight();
    // The texture is copied into a buffer the CPU can read. contents() holds the pixels only after
    // waitUntilCompleted, so this call blocks until the GPU has finished.
    auto staging = native.getDevice()->newBufferWithLength(size, 0);
    auto commands = native.getCommandQueue()->commandBuffer();
    auto blit = commands->blitCommandEncoder();
    blit->copyFromTexture(mTexture, 0, 0, {0, 0, 0}, {image.getWidth(), image.getHeight(), 1}, staging, 0,
                          rowBytes, size);
    blit->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    auto const* source = static_cast<uint8_t const*>(staging->contents());
    unsigned char* target = image.getWritableData();
    if (expanded)
    {
        // Source and target rows differ in length, so each pixel is copied alone: pixel 2 of a row
        // is read at byte 8 and written at byte 6, and its fourth byte is skipped.
        for (uint32_t y = 0; y < image.getHeight(); ++y)
            for (uint32_t x = 0; x < image.getWidth(); ++x)
                std::memcpy(target + y * image.getRowBytes() + 3 * x, source + y * rowBytes + 4 * x, 3);
    }
    else if (image.getChannelCount() != 4 || keepPremultiplied)
        std::memcpy(target, source, size);
    else
        unpremultiplyRows(source, rowBytes, target, image.getRowBytes(), image.getWidth(), image.getHeight());
}

void cMetalTexture::createSampler(cContext3D& context, cTexture& node)
{
    mSamplerState = metal(context).getDevice()->newSamplerStateWithDescriptor(
        samplerDescriptorFor(node.getMinifyFilter(), node.getMagnifyFilter(), node.getMipmapLevelCount(),
                             node.getMipmapFilter(), node.getWrapS(), node.getWrapT()));
}

void cMetalTexture::bind(cContext3D& context, int unit)
{
    // Unit -1 means "prepare but do not bind", which the render target uses before its frame has
    // begun.
    auto const& encoder = metal(context).getRenderEncoder();
    if (unit == -1 || !mTexture || !encoder)
        return;
    encoder->setFragmentTexture(mTexture, static_cast<uint32_t>(unit));
    encoder->setFragmentSamplerState(mSamplerState, static_cast<uint32_t>(unit));
}

void cMetalTexture::unbind(cContext3D& context, int unit)
{
    auto const& encoder = metal(context).getRenderEncoder();
    if (!encoder || unit < 0)
        return;
    encoder->setFragmentTexture(nullptr, static_cast<uint32_t>(unit));
    encoder->setFragmentSamplerState(nullptr, static_cast<uint32_t>(unit));
}

} // namespace zopGraphics
