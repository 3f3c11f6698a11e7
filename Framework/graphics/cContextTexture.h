#pragma once

#include "graphics/cNodeContextObject.h"
#include "platform/gpu/Resources.h"

#include <memory>

namespace zopGraphics
{

class cContext3D;
class cTexture;

// The GPU copy of a texture node's image in one context. apply decides each time
// the texture is used whether it must be created, uploaded again or only bound;
// the back end does the GPU work.
class cContextTexture : public cNodeContextObject
{
public:
    // Throws "Texture object must contain an image." for a node without image.
    explicit cContextTexture(std::shared_ptr<cTexture> const& node);
    ~cContextTexture() override = default;

    virtual void createTexture(cContext3D& context, cTexture& node) = 0;
    // Copies the GPU texture back into the node's image.
    virtual void readIntoImage(cContext3D& context, bool keepPremultiplied) = 0;
    virtual std::shared_ptr<platform::gpu::cTexture> getNativeTexture() const = 0;
    virtual void createSampler(cContext3D& context, cTexture& node) = 0;
    // Uploads the image again when rows of it changed.
    virtual void updateChangedRegions(cContext3D& context, cTexture& node) = 0;
    // Binds texture and sampler to the unit; unit -1 binds nothing.
    virtual void bind(cContext3D& context, int unit) = 0;

    // Creates the GPU texture on first use (freeing the CPU copy of a static
    // texture), uploads changed images of updating textures, then binds.
    void apply(cContext3D& context, int unit);

    std::shared_ptr<cTexture> getTexture() const { return mTexture.lock(); }

private:
    std::weak_ptr<cTexture> mTexture;
};

} // namespace zopGraphics
