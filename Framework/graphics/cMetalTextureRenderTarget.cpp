/*
 * Renders into a texture on a context of its own and can give the picture back as an image.
 * beginRender readies the colour texture at the current size and starts a frame on it, endRender
 * finishes that frame, and readImage then copies the pixels into the result node's image. Colour
 * and result are one node, so what is drawn is directly what is read. The calls must come in that
 * order for each picture.
 */
#include "graphics/cMetalTextureRenderTarget.h"

#include "graphics/cMetalTexture.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cTexture.h"

namespace zopGraphics
{

cTextureRenderTarget::cTextureRenderTarget(Size size, zopImaging::ColorSpace colorSpace, int32_t sampleCount,
                                           bool readableResult)
    : mSize(size), mColorSpace(colorSpace), mReadableResult(readableResult), mSampleCount(sampleCount),
      mResultTextureNode(std::make_shared<cTexture>())
{
}

cMetalTextureRenderTarget* cMetalTextureRenderTarget::make(Size size, zopImaging::ColorSpace colorSpace,
                                                           int32_t sampleCount, bool readableResult,
                                                           bool sRGB)
{
    return new cMetalTextureRenderTarget(size, colorSpace, readableResult, sRGB);
}

cMetalTextureRenderTarget::cMetalTextureRenderTarget(Size size, zopImaging::ColorSpace colorSpace,
                                                     bool readableResult, bool sRGB)
    : cTextureRenderTarget(size, colorSpace, 1, readableResult)
{
    // Context and node are set up before any texture exists, because cMetalTexture::createTexture
    // reads the context's sRGB setting for the pixel format and the node's render-target flag for
    // the texture usage.
    mContext = cNativeContext3DMetal::make();
    mContext->setSRGB(sRGB);
    mResultTextureNode->setRenderTarget(true);
    mColorTextureNode = mResultTextureNode;
}

cMetalTextureRenderTarget::~cMetalTextureRenderTarget()
{
    // Both pointers name the same node, so the second release meets a node already released.
    // mContext belongs to the base class and is still alive while this body runs.
    mColorTextureNode->releaseContextObjects(0);
    mResultTextureNode->releaseContextObjects(0);
    mColorContextTexture.reset();
    mResultContextTexture.reset();
}

// A reference cast throws std::bad_cast instead of yielding null; the constructor stores the
// native context this relies on.
cNativeContext3DMetal& cMetalTextureRenderTarget::getNativeContext() const
{
    return dynamic_cast<cNativeContext3DMetal&>(*mContext);
}

// An empty texture means first use: the node gets a new image and a new context object. Later
// calls resize the existing image and keep the object, so both survive a change of size.
std::shared_ptr<cMetalTexture> cMetalTextureRenderTarget::prepare(std::shared_ptr<cTexture> const& node,
                                                                  std::shared_ptr<cMetalTexture> texture)
{
    if (texture)
        node->getImage()->resize(mSize, mColorSpace, zopImaging::kComponentUInt8, false);
    else
    {
        node->setImage(std::make_shared<zopImaging::cImage>(zopImaging::cImage::kTopDown, mSize, mColorSpace,
                                                            zopImaging::kComponentUInt8));
        texture = cMetalTexture::make(node);
        node->setContextObject(texture);
    }
    // A target of another size needs a texture of that size, whatever the node's
    // update mode says.
    auto const native = texture->getNativeTexture();
    // Going from 512x512 to 1024x512, the image is already resized but the texture is still 512
    // wide, so it is recreated here. On first use native is null and the test is skipped.
    if (native && (native->width() != mSize.x || native->height() != mSize.y))
        texture->createTexture(*mContext, *node);
    // Unit -1 keeps cMetalTexture::bind from touching an encoder.
    texture->apply(*mContext, -1);
    return texture;
}

void cMetalTextureRenderTarget::beginRender()
{
    mColorContextTexture = prepare(mColorTextureNode, mColorContextTexture);
    // Set only for a readable target; otherwise readImage does no GPU copy and returns the node's
    // image as it stands.
    if (mReadableResult)
        mResultContextTexture = mColorContextTexture;
    mPreparedSize = mSize;
    getNativeContext().beginFrameWithTarget(mSize, mBackgroundColor,
                                            mColorContextTexture->getNativeTexture());
}

void cMetalTextureRenderTarget::endRender()
{
    getNativeContext().finish();
}

// Call after endRender, when the GPU has finished drawing. The returned image is the node's own,
// not a copy: the next beginRender resizes it and the next readImage overwrites it.
std::shared_ptr<zopImaging::cImage> cMetalTextureRenderTarget::readImage()
{
    if (mResultContextTexture)
        mResultContextTexture->readIntoImage(*mContext, false);
    return mResultTextureNode->getImage();
}

} // namespace zopGraphics
