#pragma once

#include "graphics/cRenderer.h"

#include <cstdint>

// A renderer with no back end: scenes are traversed and picked, nothing is
// drawn.
class cPickingRenderer : public zopGraphics::cRenderer
{
public:
    cPickingRenderer() : cRenderer(0) {}
    void releaseResources() override {}
    void beginFrame() override {}
    void applyLights(zopGraphics::RenderState&) override {}
    void applyTransforms(zopGraphics::RenderState&) override {}
    void applyRenderOptions(zopGraphics::cFaceRenderOption const&, zopGraphics::cRenderOption const&) override
    {
    }
    void applyDepthState(int32_t, int32_t) override {}
    void applyMaterial(zopGraphics::RenderState&) override {}
    void setBlendingEnabled(bool) override {}
};
