#pragma once

#include "core/cArray.h"
#include "graphics/cRenderer.h"
#include "platform/gpu/Commands.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Pipeline.h"
#include "platform/gpu/Resources.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace zopGraphics
{

class cNativeContext3DMetal;

// Vertex buffer 1: the matrices of the current geometry, column by column.
struct sTransformUniforms
{
    std::array<float, 16> modelViewProjection{};
    std::array<float, 16> modelView{};
    std::array<float, 16> normalMatrix{};
};
static_assert(sizeof(sTransformUniforms) == 192);

// Fragment buffer 0: the material as the default program reads it.
struct sMaterialUniforms
{
    std::array<float, 4> firstColor{};
    std::array<float, 4> diffuseColor{};
    std::array<float, 4> specularColor{};
    std::array<float, 4> emissiveColor{};
    std::array<float, 4> highlightColor{};
    float shininess = 0;
    float transparency = 0;
    int32_t faceLighting = 0;
    int32_t padding = 0;
};
static_assert(sizeof(sMaterialUniforms) == 96);

// Fragment buffer 1: one light in eye space.
struct sLightUniforms
{
    std::array<float, 4> position{};
    std::array<float, 4> color{};
    std::array<float, 4> reserved{};
    float diffuseIntensity = 1.0f;
    float specularIntensity = 0;
    float spotCosCutoff = 0;
    float spotExponent = 0;
};
static_assert(sizeof(sLightUniforms) == 64);

using ColorAttachmentPtr = std::shared_ptr<platform::gpu::sRenderPipelineColorAttachmentDescriptor>;

// Process-wide colour attachment descriptors: the same blend setting and pixel
// format always yields the same object, so pipelines can be cached by it.
ColorAttachmentPtr findBlendedColorAttachment(bool sRGB, platform::gpu::BlendFactor sourceRGB,
                                              platform::gpu::BlendFactor destinationRGB,
                                              platform::gpu::BlendFactor sourceAlpha,
                                              platform::gpu::BlendFactor destinationAlpha,
                                              platform::gpu::BlendOperation rgbOperation,
                                              platform::gpu::BlendOperation alphaOperation,
                                              uint32_t writeMask);
ColorAttachmentPtr findOpaqueColorAttachment(bool sRGB);

// The renderer of the GPU back end: it turns the render state into the
// transform, material and light blocks and into encoder state, caching
// depth-stencil states and the fill and culling last sent.
class cMetalRenderer : public cRenderer
{
public:
    struct DepthStencilStateEntry
    {
        int32_t depthFunction = 1;
        bool depthWriteEnabled = true;
        std::shared_ptr<platform::gpu::cDepthStencilState> state;
    };

    static cMetalRenderer* make();
    ~cMetalRenderer() override;

    void releaseResources() override;
    void setContext(std::shared_ptr<cContext3D> context) override;
    void beginFrame() override;
    // The light block holds one light: the last of the state's list (the lights
    // before it are overwritten), or a white-intensity default without lights.
    void applyLights(RenderState& state) override;
    void applyTransforms(RenderState& state) override;
    void applyRenderOptions(cFaceRenderOption const& faceRenderOption,
                            cRenderOption const& renderOption) override;
    // Throws "Both depth function and depth write enabled must be specified on
    // first render." when a code is 0 before any state is bound.
    void applyDepthState(int32_t depthFunction, int32_t depthWrite) override;
    void applyMaterial(RenderState& state) override;
    void setBlendingEnabled(bool on) override;

    void loadDefaultProgram();

    static sTransformUniforms makeTransformBlock(RenderState const& state);
    static sLightUniforms makeLightBlock(RenderState const& state);
    sMaterialUniforms makeMaterialBlock(RenderState const& state) const;
    // Whether the default program's lighting reads the eye position with these
    // blocks: for a light that has a position (point and spot lights) and for a
    // specular term that adds anything. Without it the program's lighter form
    // gives the same pixels.
    static bool needsEyePosition(sLightUniforms const& light, sMaterialUniforms const& material);

    cNativeContext3DMetal* getNativeContext() const { return mNativeContext; }
    zopCore::cArray<DepthStencilStateEntry> const& getDepthStencilStates() const
    {
        return mDepthStencilStates;
    }
    int64_t getCurrentDepthStencilState() const { return mCurrentDepthStencilState; }
    // A uniform block sent to the GPU: the shared buffer it lies in and its offset.
    struct sUniformSlice
    {
        std::shared_ptr<platform::gpu::cBuffer> buffer;
        size_t offset = 0;
    };
    // Blocks go into shared buffers of this size, each at an offset aligned to
    // kUniformAlignment, rather than into a new buffer per call.
    static constexpr size_t kUniformBufferSize = 65536;
    static constexpr size_t kUniformAlignment = 256;

    sUniformSlice const& getTransformBlock() const { return mTransformBuffer; }
    sUniformSlice const& getMaterialBlock() const { return mMaterialBuffer; }
    sUniformSlice const& getLightBlock() const { return mLightBuffer; }

protected:
    // The order-independent transparency renderer over the current context.
    std::shared_ptr<cTransparencyRenderer> makeTransparencyRenderer() override;
    // Ends the open pass and commits what was drawn.
    void abandonFrame() override;

private:
    cMetalRenderer();
    std::shared_ptr<platform::gpu::cRenderCommandEncoder> encoder() const;
    // Copies the block to the next free slice of the frame's uniform buffers,
    // making a buffer only when none of earlier frames is free.
    sUniformSlice writeUniforms(void const* bytes, size_t length);
    std::shared_ptr<platform::gpu::cBuffer> takeUniformBuffer();

    cNativeContext3DMetal* mNativeContext = nullptr;
    // The device of the contexts drawn into. Off-screen targets each make a
    // context over the process's shared device, which lasts only while someone
    // holds it; the renderer holds it, so that the meshes, programs and buffers
    // made in one frame are still there in the next.
    std::shared_ptr<platform::gpu::cDevice> mDevice;
    int32_t mFaceCulling = 0;
    int32_t mLineFill = 0;
    // Whether the encoder's fill mode and culling are unknown (a new frame).
    bool mEncoderStateUnknown = true;
    zopCore::cArray<DepthStencilStateEntry> mDepthStencilStates;
    int64_t mCurrentDepthStencilState = -1;
    sUniformSlice mTransformBuffer;
    sUniformSlice mMaterialBuffer;
    sUniformSlice mLightBuffer;
    // The light and material blocks last sent, and whether the default program
    // reads the eye position with them; the default program follows the flag.
    sLightUniforms mSentLight;
    sMaterialUniforms mSentMaterial;
    std::shared_ptr<bool> mEyePositionNeeded = std::make_shared<bool>(true);
    // The uniform buffers of the command buffer being encoded, and a ring of
    // those of earlier ones, each reused once the GPU has finished with it, so
    // that no frame waits for the one before.
    std::vector<std::shared_ptr<platform::gpu::cBuffer>> mUniformBuffers;
    std::deque<std::shared_ptr<platform::gpu::cBuffer>> mSpareUniformBuffers;
    std::shared_ptr<platform::gpu::cCommandBuffer> mUniformCommandBuffer;
    size_t mUniformOffset = 0;
};

} // namespace zopGraphics
