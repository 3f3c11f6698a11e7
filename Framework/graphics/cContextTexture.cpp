/*
 * Brings a texture node's image to the GPU when the texture is used and binds it. The first use
 * creates sampler and texture through the back end's virtual methods, later uses may upload
 * changes, and both paths end in the bind. The node is held weakly, so apply does nothing once it
 * has gone.
 */
#include "graphics/cContextTexture.h"

#include "core/cExceptionBase.h"
#include "graphics/cTexture.h"

namespace zopGraphics
{

cContextTexture::cContextTexture(std::shared_ptr<cTexture> const& node) : mTexture(node)
{
    if (!node || !node->getImage())
        throw zopCore::cExceptionBase("Texture object must contain an image.");
}

void cContextTexture::apply(cContext3D& context, int unit)
{
    std::shared_ptr<cTexture> node = mTexture.lock();
    if (!node)
        return;
    auto const& image = node->getImage();
    bool const hasPixels = image && image->getWidth() > 0 && image->getHeight() > 0;
    bool const created = getNativeTexture() != nullptr;
    // A texture already created is still bound when its image is 0 x 0, as after the release
    // below.
    if (!hasPixels && !created)
        return;
    if (created)
    {
        if (node->getUpdateMode() == 2 || node->getUpdateMode() == 3)
            updateChangedRegions(context, *node);
    }
    else
    {
        createSampler(context, *node);
        createTexture(context, *node);
        // A static texture's CPU copy goes once the GPU holds it.
        if (node->getUpdateMode() == 0 && node->getImageRelease() == 1 && !node->isRenderTarget())
            image->resize({0, 0}, zopImaging::kColorSpaceBGRA, zopImaging::kComponentUInt8, false);
    }
    bind(context, unit);
}

} // namespace zopGraphics
