#pragma once

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cContext3D;
class cNode;
class cRenderer;

// Draws the render phases of a frame in place of the renderer when installed
// (cRenderer::setTransparencyEnabled): phase 0 the opaque geometry, phase 1 the
// transparent geometry, phase 2 the overlay geometry, then endFrame.
class cTransparencyRenderer
{
public:
    cTransparencyRenderer() = default;
    virtual ~cTransparencyRenderer() = default;
    cTransparencyRenderer(cTransparencyRenderer const&) = delete;
    cTransparencyRenderer& operator=(cTransparencyRenderer const&) = delete;

    virtual void setContext(std::shared_ptr<cContext3D> const& context) = 0;
    virtual bool isEnabled() const { return mEnabled; }
    virtual void setEnabled(bool enabled) { mEnabled = enabled; }
    virtual void setViewportSize(uint32_t width, uint32_t height) = 0;
    virtual void render(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot, int32_t phase) = 0;
    virtual void endFrame(cRenderer& renderer) = 0;

protected:
    bool mEnabled = true;
};

} // namespace zopGraphics
