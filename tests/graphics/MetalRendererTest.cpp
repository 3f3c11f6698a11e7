/*
 * Checks what the renderer sends to the encoder and what it writes into the uniform blocks the
 * shaders read. The fixture keeps a 4 by 4 offscreen frame open, so the apply calls have an
 * encoder to write to, and records the device calls. A test sets up a RenderState, applies one
 * part of it, compares the calls and reads the block back from its buffer. Options sent before are
 * remembered and left out when they repeat, so many expectations depend on the calls made earlier
 * in the same test. The last test throws in the middle of a frame and then renders again.
 */
#include "core/cExceptionBase.h"
#include "graphics/LightNodes.h"
#include "graphics/MetalPipelineTables.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cShaderProgram.h"

#include "BuiltinScenes.h"
#include "OffscreenRendererTest.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace zopGraphics;

namespace
{

// A renderer drawing into a small offscreen target with call recording on.
class MetalRendererTest : public OffscreenRendererTest
{
protected:
    MetalRendererTest() : OffscreenRendererTest(4, 4) {}

    void SetUp() override
    {
        OffscreenRendererTest::SetUp();
        // A failed assertion in the base class returns from its own SetUp only, so this one has to
        // look before it uses the context.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
        // Comes after the frame has begun, so its command buffer and encoder are not among the
        // recorded calls.
        mContext->getDevice()->setRecording(true);
    }
    void TearDown() override
    {
        if (!mContext || !mContext->getDevice())
            return;
        // Recording stops before the frame is ended, and the leftovers are thrown away.
        mContext->getDevice()->setRecording(false);
        mContext->getDevice()->takeRecordedCalls();
        mContext->endFrame();
    }

    std::vector<std::string> calls() { return mContext->getDevice()->takeRecordedCalls(); }
    static size_t count(std::vector<std::string> const& calls, std::string const& prefix)
    {
        return std::count_if(calls.begin(), calls.end(),
                             [&](std::string const& call) { return call.rfind(prefix, 0) == 0; });
    }
    // Copies a uniform block out of the buffer it was uploaded to, so a test sees the bytes the
    // GPU would read. It uses EXPECT because the fatal ASSERT macros do not work in a function
    // that returns a value.
    template <typename Block>
    static Block readBack(cMetalRenderer::sUniformSlice const& slice)
    {
        Block block;
        EXPECT_TRUE(slice.buffer);
        if (!slice.buffer)
            return block;
        // The block must lie wholly inside the buffer, or the copy would read past its end.
        EXPECT_LE(slice.offset + sizeof(Block), slice.buffer->length());
        std::memcpy(&block, static_cast<char const*>(slice.buffer->contents()) + slice.offset, sizeof(Block));
        return block;
    }
};

TEST(MetalRenderer, StartsWithItsDefaults)
{
    // make returns a raw pointer that the caller owns. No context is needed to look at the
    // defaults.
    std::unique_ptr<cMetalRenderer> renderer(cMetalRenderer::make());
    EXPECT_EQ(renderer->getViewportSize(), (cRenderer::Size{100, 100}));
    cRenderOption& option = renderer->getDefaultRenderOption();
    EXPECT_EQ(option.getRenderMode(), cRenderOption::kPolygonal);
    EXPECT_EQ(option.getDepthFunction(), 1);
    EXPECT_EQ(option.getDepthWrite(), 1);
    EXPECT_EQ(option.getLineWidth(), 1.0f);
    EXPECT_EQ(option.getPointSize(), 3.0f);
    ASSERT_TRUE(renderer->getDefaultShaderProgram());
    EXPECT_TRUE(renderer->getDefaultShaderProgram()->getPixelShaderSource().contains("vertex_main"));
    EXPECT_EQ(getShadingLanguage(), 1);
}

TEST_F(MetalRendererTest, DepthStatesAreMadeOncePerPairAndBoundOnChange)
{
    RenderState& state = mRenderer->getRenderState();
    // A depth code of 0 means keep the current one. At the first frame there is no current
    // function yet, so beginFrame throws before it sets a depth state.
    state.mRenderOption.setDepthFunction(0);
    state.mRenderOption.setDepthWrite(1);
    EXPECT_THROW(mRenderer->beginFrame(), zopCore::cExceptionBase);
    EXPECT_EQ(count(calls(), "setDepthStencilState"), 0u);

    mRenderer->applyDepthState(3, 2);
    mRenderer->applyDepthState(3, 2);
    // The second, equal call neither creates a state nor binds one.
    EXPECT_EQ(mRenderer->getDepthStencilStates().count(), 1u);
    EXPECT_EQ(count(calls(), "setDepthStencilState"), 1u);

    // Function 0 keeps the 3 set above, and 1 turns writing on. The result is the pair 3 and on,
    // which differs from the first entry and becomes entry 1.
    mRenderer->applyDepthState(0, 1);
    ASSERT_EQ(mRenderer->getDepthStencilStates().count(), 2u);
    // Read before further states are applied, since adding entries may move the array's contents.
    auto const& reused = mRenderer->getDepthStencilStates()[1];
    EXPECT_EQ(reused.depthFunction, 3);
    EXPECT_TRUE(reused.depthWriteEnabled);
    EXPECT_EQ(reused.state->descriptor().depthCompareFunction, platform::gpu::CompareFunction::LessEqual);

    // An unknown code compares like Less but is its own entry.
    mRenderer->applyDepthState(9, 1);
    mRenderer->applyDepthState(1, 1);
    ASSERT_EQ(mRenderer->getDepthStencilStates().count(), 4u);
    EXPECT_EQ(mRenderer->getDepthStencilStates()[2].state->descriptor().depthCompareFunction,
              platform::gpu::CompareFunction::Less);
    EXPECT_EQ(mRenderer->getDepthStencilStates()[3].state->descriptor().depthCompareFunction,
              platform::gpu::CompareFunction::Less);
    // One bind for each of the three calls since the last count: (0, 1), (9, 1) and (1, 1).
    EXPECT_EQ(count(calls(), "setDepthStencilState"), 3u);
}

TEST_F(MetalRendererTest, FillAndCullingAreSentOnChangeAndAfterEachFrameStart)
{
    RenderState& state = mRenderer->getRenderState();
    // Both depth codes must be set, as beginFrame throws on a 0 that has nothing to fall back on.
    state.mRenderOption.setDepthFunction(1);
    state.mRenderOption.setDepthWrite(1);
    state.mFaceRenderOption.setFaceCulling(cFaceRenderOption::kCullCCW);
    mRenderer->beginFrame();
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"setTriangleFillMode 0", "setCullMode 2", "setFrontFacingWinding 0",
                                        "newDepthStencilStateWithDescriptor 1 1", "setDepthStencilState"}));
    // The same options again: nothing has changed, so nothing is sent.
    mRenderer->applyRenderOptions(state.mFaceRenderOption, state.mRenderOption);
    EXPECT_TRUE(calls().empty());

    cRenderOption lines;
    lines.setRenderMode(cRenderOption::kLines);
    cFaceRenderOption none;
    none.setFaceCulling(cFaceRenderOption::kCullNone);
    mRenderer->applyRenderOptions(none, lines);
    // Without culling the front faces are the counter-clockwise ones, as with
    // clockwise culling: the faces' lit side does not depend on the culling.
    EXPECT_EQ(calls(), (std::vector<std::string>{"setTriangleFillMode 1", "setCullMode 0",
                                                 "setFrontFacingWinding 1"}));

    // The encoder settings are sent again with the frame start, here back from lines to the
    // state's own mode.
    mRenderer->beginFrame();
    EXPECT_EQ(count(calls(), "setTriangleFillMode"), 1u);
}

TEST_F(MetalRendererTest, TransformBlockHoldsColumnsAndTheNormalMatrix)
{
    RenderState state;
    // Elements are addressed as (row, column), while the block stores whole columns: (row, column)
    // lands at index column * 4 + row.
    state.mProjectionMatrix(0, 0) = 2.0f;
    state.mModelViewMatrix(0, 3) = 5.0f; // translation x
    state.mModelViewMatrix(1, 1) = 4.0f;
    mRenderer->applyTransforms(state);
    EXPECT_EQ(calls(), (std::vector<std::string>{"newBufferWithBytes 65536", "setVertexBuffer 1 0"}));
    auto const block = readBack<sTransformUniforms>(mRenderer->getTransformBlock());
    // Projection scale 2 times translation 5 gives 10, at index 3 * 4 + 0 = 12. The product in the
    // other order would leave 5 here.
    EXPECT_EQ(block.modelViewProjection[12], 10.0f); // column 3, row 0 of P times M
    EXPECT_EQ(block.modelView[12], 5.0f);
    EXPECT_EQ(block.modelView[5], 4.0f);
    // The inverse transpose of diag(1, 4, 1).
    std::array<float, 16> expectedNormal{1, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The scale of 4 along y turns into 1/4, and the translation is gone, since normals are
    // directions.
    EXPECT_EQ(block.normalMatrix, expectedNormal);

    state.mModelViewMatrix = zopMath::Matrix4<float>();
    std::array<float, 16> const identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(cMetalRenderer::makeTransformBlock(state).normalMatrix, identity);
    // A scale of 0 along z leaves no inverse. The block then holds zeros except for the last
    // element, and no infinities reach the shader.
    state.mModelViewMatrix(2, 2) = 0.0f;
    std::array<float, 16> flat{};
    flat[15] = 1.0f;
    EXPECT_EQ(cMetalRenderer::makeTransformBlock(state).normalMatrix, flat);
}

TEST_F(MetalRendererTest, BlocksShareTheFramesUniformBuffersAtAlignedOffsets)
{
    RenderState state;
    mRenderer->applyTransforms(state);
    mRenderer->applyMaterial(state);
    mRenderer->applyTransforms(state);
    // Transforms and materials share one buffer, and each block starts at the next multiple of
    // 256: 0, 256, 512. The buffer is created by the first block alone.
    EXPECT_EQ(calls(), (std::vector<std::string>{"newBufferWithBytes 65536", "setVertexBuffer 1 0",
                                                 "setFragmentBuffer 0 256", "setVertexBuffer 1 512"}));
    // A full buffer goes on in another one; a new frame starts over in the first.
    for (size_t i = 0; i < cMetalRenderer::kUniformBufferSize / cMetalRenderer::kUniformAlignment; ++i)
        mRenderer->applyTransforms(state);
    // At 256 bytes a step a buffer of 65536 holds 256 blocks. Three are in it already and the loop
    // adds 256 more, 259 in all, so the limit is crossed once and one more buffer is made.
    EXPECT_EQ(count(calls(), "newBufferWithBytes"), 1u);
    // This block lies in the second buffer, so the last check of the test shows that the new frame
    // has gone back to another one.
    auto const first = mRenderer->getTransformBlock();
    mContext->finish();
    // Frames are not waited for: the first buffer is reused once the GPU is done.
    mContext->waitUntilCompleted();
    ASSERT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
    // Drops the calls made by starting the frame.
    calls();
    mRenderer->applyMaterial(state);
    // No newBufferWithBytes: the buffer is an existing one, filled again from offset 0.
    EXPECT_EQ(calls(), (std::vector<std::string>{"setFragmentBuffer 0 0"}));
    EXPECT_NE(mRenderer->getMaterialBlock().buffer, first.buffer);
}

TEST_F(MetalRendererTest, MaterialBlockFollowsLightingAndRenderMode)
{
    cMaterial material;
    material.setAmbientColor({0.5f, 0.5f, 0.5f});
    material.setDiffuseColor({0.5f, 0.5f, 0.5f});
    material.setSpecularColor({1, 1, 1});
    material.setShininess(0.25f);
    RenderState state;
    // The state holds a plain pointer, so the material has to outlive it. Changes to the material
    // further down are seen through it.
    state.mMaterial = &material;
    state.mRenderOption.setRenderMode(cRenderOption::kPolygonal);
    state.mFaceRenderOption.setFaceLighting(cFaceRenderOption::kLightBoth);

    mRenderer->applyMaterial(state);
    EXPECT_EQ(calls(), (std::vector<std::string>{"newBufferWithBytes 65536", "setFragmentBuffer 0 0"}));
    auto lit = readBack<sMaterialUniforms>(mRenderer->getMaterialBlock());
    EXPECT_FLOAT_EQ(lit.firstColor[0], 0.1f); // ambient times the renderer's 0.2
    EXPECT_EQ(lit.specularColor[0], 1.0f);
    EXPECT_EQ(lit.shininess, 0.25f);
    // Lit from both sides, in the code the shader reads.
    EXPECT_EQ(lit.faceLighting, 2);
    EXPECT_FALSE(state.mInTransparencyGroup);

    // Unlit: the longer of ambient and diffuse (diffuse on a tie), no lighting.
    state.mRenderOption.setRenderMode(cRenderOption::kLines);
    // Builds the block without uploading it, so the result can be compared directly.
    auto const unlit = mRenderer->makeMaterialBlock(state);
    // Ambient and diffuse are equally long here, so diffuse is taken, and without the factor 0.2
    // that the lit case puts on ambient.
    EXPECT_EQ(unlit.firstColor, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0}));
    EXPECT_EQ(unlit.specularColor, (std::array<float, 4>{}));
    EXPECT_EQ(unlit.faceLighting, 0);

    material.setTransparency(0.3f);
    mRenderer->applyMaterial(state);
    // Applying a material also writes to the state: any transparency marks it as part of the
    // transparent group, where the opaque material above left the flag off.
    EXPECT_TRUE(state.mInTransparencyGroup);
}

TEST_F(MetalRendererTest, LightBlockDescribesTheLastLight)
{
    RenderState state;
    mRenderer->applyLights(state);
    EXPECT_EQ(calls(), (std::vector<std::string>{"newBufferWithBytes 65536", "setFragmentBuffer 1 0"}));
    // Without a light the block is still uploaded, with a zero position and intensity 1, so the
    // shader has something bound to read.
    auto const none = readBack<sLightUniforms>(mRenderer->getLightBlock());
    EXPECT_EQ(none.position, (std::array<float, 4>{}));
    EXPECT_EQ(none.diffuseIntensity, 1.0f);

    cDirectionalLight first("first");
    cSpotLight spot("spot");
    spot.setColor({1, 0.5f, 0});
    spot.setCutoffAngle(0.5f);
    spot.setSpotExponent(2.0f);
    spot.setDiffuseIntensity(0.75f);
    // There is room for one light. The spot light is added second and replaces the directional one
    // completely.
    mRenderer->addLight(first, state);
    mRenderer->addLight(spot, state);
    auto const block = readBack<sLightUniforms>(mRenderer->getLightBlock());
    EXPECT_EQ(block.color, (std::array<float, 4>{1, 0.5f, 0, 0}));
    // The fourth component is 1 for the spot light, where the empty block has 0.
    EXPECT_EQ(block.position[3], 1.0f);
    EXPECT_EQ(block.diffuseIntensity, 0.75f);
    // The cutoff angle is in radians and is stored as its cosine, about 0.878 for 0.5, so it can
    // be compared with a dot product.
    EXPECT_FLOAT_EQ(block.spotCosCutoff, std::cos(0.5f));
    EXPECT_EQ(block.spotExponent, 2.0f);
}

TEST_F(MetalRendererTest, BlendingHandsTheContextTheSameDescriptors)
{
    mRenderer->setBlendingEnabled(true);
    auto const blended = mContext->getColorAttachment();
    mRenderer->setBlendingEnabled(false);
    auto const opaque = mContext->getColorAttachment();
    mRenderer->setBlendingEnabled(true);
    // Compares the pointers, not the contents: switching back and forth must return the same two
    // descriptors, not fresh equal ones.
    EXPECT_EQ(mContext->getColorAttachment(), blended);
    mRenderer->setBlendingEnabled(false);
    EXPECT_EQ(mContext->getColorAttachment(), opaque);
    EXPECT_NE(blended, opaque);
    EXPECT_TRUE(blended->blendingEnabled);
    EXPECT_EQ(blended->sourceRGBBlendFactor, platform::gpu::BlendFactor::SourceAlpha);
    EXPECT_EQ(opaque->pixelFormat, platform::gpu::PixelFormat::BGRA8Unorm);
    // The sRGB variant is a separate descriptor, as the pixel format is part of it.
    EXPECT_EQ(findOpaqueColorAttachment(true)->pixelFormat, platform::gpu::PixelFormat::BGRA8Unorm_sRGB);
}

TEST_F(MetalRendererTest, AFrameThatThrowsUnwindsTheStacksAndClosesThePass)
{
    // The bounding box is drawn with a copy of the state on the state stack;
    // its draw event throws.
    auto mesh = std::make_shared<cTriangleMeshNode>(zopRenderTool::makeSphereMesh(64), "sphere");
    // The box is drawn as lines, which is how the handler below tells it from the sphere.
    mesh->setShowBoundingBox(true);
    auto scene = std::make_shared<cSeparator>();
    scene->addNode(mesh);
    mRenderer->mBeforeDrawEvent.connect(this,
                                        [](cRenderer*, RenderState& state)
                                        {
                                            if (state.mRenderOption.getRenderMode() == cRenderOption::kLines)
                                                throw zopCore::cExceptionBase("draw failed");
                                        });
    // Empties the list, so what follows holds the calls of this render alone.
    calls();
    EXPECT_THROW(mRenderer->render(scene), zopCore::cExceptionBase);
    // The pushed copy of the state must be popped on the way out, or the next frame would start on
    // a stack that is not empty.
    EXPECT_EQ(mRenderer->getStackDepth(), 0u);
    std::vector<std::string> const recorded = calls();
    // Fatal, because the next line indexes from the end of the list.
    ASSERT_GE(recorded.size(), 2u);
    EXPECT_EQ(recorded[recorded.size() - 2], "endEncoding");
    EXPECT_EQ(recorded.back(), "commit");
    EXPECT_FALSE(mContext->getRenderEncoder());

    mRenderer->mBeforeDrawEvent.disconnect(this);
    // The failed render closed the pass, so a new frame is needed. Rendering the same scene then
    // shows that the renderer is still usable.
    ASSERT_TRUE(mContext->beginFrameWithTarget({4, 4}, {0, 0, 0, 1}, nullptr));
    EXPECT_NO_THROW(mRenderer->render(scene));
}

} // namespace
