#pragma once

#include "core/cString.h"
#include "graphics/MetalPipelineTables.h"
#include "graphics/cContextShaderProgram.h"
#include "platform/gpu/Pipeline.h"
#include "platform/gpu/Resources.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace zopGraphics
{

class cNativeContext3DMetal;

// A shader program node on the GPU: its text composed with the text of the
// program before it (one permutation per predecessor text), compiled per vertex
// layout, with one pipeline per colour attachment descriptor, the node's
// arguments in one block at fragment buffer 2 and its textures bound.
class cMetalShaderProgram : public cContextShaderProgram
{
public:
    using ColorAttachment = std::shared_ptr<platform::gpu::sRenderPipelineColorAttachmentDescriptor>;

    struct sPipelineSlot
    {
        std::shared_ptr<platform::gpu::cLibrary> library;
        std::shared_ptr<platform::gpu::cFunction> vertexFunction;
        std::shared_ptr<platform::gpu::cFunction> fragmentFunction;
        std::shared_ptr<platform::gpu::sVertexDescriptor> vertexDescriptor;
        // Keyed by the descriptor object; holding it keeps the key unique.
        std::map<ColorAttachment, std::shared_ptr<platform::gpu::cRenderPipelineState>> pipelines;
    };

    struct sCodePermutation
    {
        std::shared_ptr<platform::gpu::cBuffer> argumentBuffer;
        int32_t hash = 0;
        int32_t predecessorHash = 0;
        // The predecessor's text, so that two texts of equal hash never share a
        // permutation.
        zopCore::cString predecessorSource;
        zopCore::cString pixelSource;
        zopCore::cString vertexSource;
        std::array<sPipelineSlot, kVertexLayoutCount> pipelineSlots;
        uint32_t argumentBufferSize = 0;
        // The lighter form of the renderer's default text (function constant 5),
        // without the eye position.
        std::array<sPipelineSlot, kVertexLayoutCount> slotsWithoutEyePosition;
    };

    static cMetalShaderProgram* make(std::shared_ptr<cShaderProgram> const& node);
    ~cMetalShaderProgram() override;

    void release(int contextId) override;
    // Throws the composition errors, "Index outside of array bounds" for a layout
    // code outside 0 to 5, and the compiler's text when "vertex_main" or
    // "fragment_main" cannot be made. A pipeline that cannot be built is logged,
    // reported to an on-screen context and never bound: apply answers false.
    // A program following an eye-position flag draws with its lighter form
    // while the flag is clear.
    bool apply(cContext3D& context, RenderState const* state, uint32_t vertexLayout) override;
    void unapply(cContext3D& context) override;
    void setPredecessor(cContextShaderProgram* predecessor) override;
    // The renderer's default program follows the renderer's flag of whether the
    // light and material blocks it sent make the lighting read the eye
    // position. Only the default text has the lighter form: texts that extend
    // it may read the eye position themselves, so other programs follow none.
    void followEyePositionNeed(std::shared_ptr<bool const> needed) { mEyePositionNeeded = std::move(needed); }

    // The permutation for the current predecessor, composed on first use.
    sCodePermutation& getCurrentPermutation();
    std::vector<sCodePermutation> const& getPermutations() const { return mPermutations; }
    int32_t getCurrentHash() const { return mCurrentHash; }

    // Compiles the text; errorText receives the compiler's messages (also
    // warnings), which are logged as "Compile error: ...".
    static std::shared_ptr<platform::gpu::cLibrary> compileLibrary(cNativeContext3DMetal& context,
                                                                   zopCore::cString const& source,
                                                                   zopCore::cString& errorText);

private:
    explicit cMetalShaderProgram(std::shared_ptr<cShaderProgram> const& node);
    void buildSlot(cNativeContext3DMetal& context, cShaderProgram& node, sCodePermutation& permutation,
                   uint32_t layout, bool withoutEyePosition);
    void bindArguments(cNativeContext3DMetal& context, cShaderProgram& node, sCodePermutation& permutation);

    bool mArgumentsDirty = true;
    std::vector<sCodePermutation> mPermutations;
    int64_t mCurrentPermutation = -1;
    int32_t mCurrentHash = -1;
    cMetalShaderProgram* mPredecessor = nullptr;
    std::shared_ptr<bool const> mEyePositionNeeded;
};

} // namespace zopGraphics
