#pragma once

#include "graphics/cNodeContextObject.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cContext3D;
class cShaderProgram;
struct RenderState;

// A shader program node compiled for one context. The traversal names the
// program current before it (setPredecessor); drawers apply it before and
// unapply it after each draw with the geometry's vertex layout code.
class cContextShaderProgram : public cNodeContextObject
{
public:
    explicit cContextShaderProgram(std::shared_ptr<cShaderProgram> const& node) : mShaderProgram(node) {}
    ~cContextShaderProgram() override = default;

    // Binds the program for the vertex layout; false when no pipeline could be
    // bound, and the caller skips the draw.
    virtual bool apply(cContext3D& context, RenderState const* state, uint32_t vertexLayout) = 0;
    virtual void unapply(cContext3D& context) = 0;
    virtual void setPredecessor(cContextShaderProgram* predecessor) = 0;

    std::shared_ptr<cShaderProgram> getShaderProgram() const { return mShaderProgram.lock(); }

private:
    std::weak_ptr<cShaderProgram> mShaderProgram;
};

} // namespace zopGraphics
