#pragma once

namespace zopGraphics
{

// The per-context resources (GPU buffers, textures, programs) that a renderer
// attaches to one node. The concrete classes belong to the renderer.
class cNodeContextObject
{
public:
    // Every context: the id release takes to give up the resources of all contexts.
    static constexpr int kAllContexts = -1;

    virtual ~cNodeContextObject() = default;
    // Gives up the resources kept for the context (kAllContexts: for every one).
    virtual void release(int contextId) = 0;
};

} // namespace zopGraphics
