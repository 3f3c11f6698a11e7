#pragma once

#include "graphics/RenderState.h"
#include "graphics/cTransparencyRenderer.h"
#include "math/Vector2.h"
#include "platform/gpu/Resources.h"

#include <cstdint>
#include <memory>

namespace zopGraphics
{

class cNativeContext3DMetal;
class cSeparator;
class cShaderProgram;

// Order-independent transparency on the GPU back end. The opaque phase is drawn
// as usual, remembering the camera state met at the scene root. A transparent or
// overlay phase is drawn through a capture program ("AOIT_Capture", composed on
// top of every program the geometry uses) that records each fragment in a
// per-pixel list instead of blending it; a stand-alone resolve program
// ("AOIT_ResolvePS") then sorts every pixel's list by depth and composites it
// over the opaque picture with one full-viewport rectangle.
//
// Fragment buffers during a transparency phase: 3 the node pool (12-byte
// records), 4 the record counter, 5 one list head per viewport pixel, 6 the
// viewport width; texture 7 the opaque depth while capturing.
class cMetalTransparencyRenderer : public cTransparencyRenderer
{
public:
    using Buffer = std::shared_ptr<platform::gpu::cBuffer>;
    static constexpr int32_t kDefaultMaxFragmentNodes = 10000000;
    static constexpr uint32_t kFragmentNodeBytes = 12;

    static cMetalTransparencyRenderer* make(std::shared_ptr<cContext3D> const& context);
    ~cMetalTransparencyRenderer() override;

    void setContext(std::shared_ptr<cContext3D> const& context) override;
    // Releases the fragment buffers when the size differs from the one they
    // were made for.
    void setViewportSize(uint32_t width, uint32_t height) override;
    void render(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot, int32_t phase) override;
    // Drops the node pool after a frame that drew no transparency phase.
    void endFrame(cRenderer&) override;

    // The most records the node pool of a transparency phase may grow to
    // (10000000 unless set, 120 MB); fragments beyond it are left out of the
    // picture. The pool is sized to what the phases draw: it starts at one
    // record per viewport pixel, and a phase that records more fragments than
    // it holds grows it to them (and a quarter more) and captures again, so
    // the frame is whole. The views of a device share one pool, replaced by a
    // larger one when a view needs more than it holds; each view uses its own
    // part.
    int32_t getMaxFragmentNodes() const { return mMaxFragmentNodes; }
    void setMaxFragmentNodes(int32_t count);
    // The records of the pool part the next phase uses.
    uint32_t getPoolNodes() const { return mPoolNodes; }

    zopMath::Vector2<uint32_t> getViewportSize() const { return mViewportSize; }
    cNativeContext3DMetal* getNativeContext() const { return mNativeContext; }
    RenderState const& getSavedState() const { return mSavedState; }
    Buffer const& getFragmentHeads() const { return mFragmentHeads; }
    // The device's shared pool while a phase has used it.
    Buffer const& getFragmentNodes() const { return mFragmentNodes; }
    Buffer const& getFragmentCounter() const { return mFragmentCounter; }
    Buffer const& getWidthBuffer() const { return mWidthBuffer; }
    std::shared_ptr<cShaderProgram> const& getCaptureProgram() const { return mCaptureProgram; }
    std::shared_ptr<cShaderProgram> const& getResolveProgram() const { return mResolveProgram; }
    std::shared_ptr<cSeparator> const& getCaptureSeparator() const { return mCaptureSeparator; }
    std::shared_ptr<cSeparator> const& getResolveSeparator() const { return mResolveSeparator; }

private:
    explicit cMetalTransparencyRenderer(std::shared_ptr<cContext3D> const& context);
    void renderOpaque(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot);
    void renderTransparent(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot, int32_t phase);
    void capture(cRenderer& renderer, std::shared_ptr<cNode> const& sceneRoot, int32_t phase);
    void makeFragmentBuffers(cRenderer& renderer);
    // The records the capture handed out (waits for the capture to finish).
    uint32_t recordedFragments() const;
    // The part of the shared pool this renderer uses.
    size_t poolBytes() const;
    void releasePool();
    // The buffers made for each phase; the node pool stays.
    void releasePhaseBuffers();

    zopMath::Vector2<uint32_t> mViewportSize{0, 0};
    cNativeContext3DMetal* mNativeContext = nullptr;
    Buffer mFragmentHeads;
    Buffer mFragmentNodes;
    Buffer mFragmentCounter;
    Buffer mWidthBuffer;
    int32_t mMaxFragmentNodes = kDefaultMaxFragmentNodes;
    // 0 until a phase has drawn, and again after a frame without one.
    uint32_t mPoolNodes = 0;
    bool mPhaseDrawn = false;
    RenderState mSavedState;
    std::shared_ptr<cShaderProgram> mCaptureProgram;
    std::shared_ptr<cSeparator> mCaptureSeparator;
    std::shared_ptr<cSeparator> mResolveSeparator;
    std::shared_ptr<cShaderProgram> mResolveProgram;
};

} // namespace zopGraphics
