/*
 * Checks the state and bookkeeping that cRenderer and RenderState keep on the CPU, with a back end
 * whose overrides draw nothing, so no GPU or window is needed. Each test builds its own renderer
 * or state, changes it through the public calls and reads the fields back. Where lights or
 * triangles are concerned the RenderState is passed in by the test, because addLight and
 * countTriangles work on the state they are given, while highlights, head light and render mode
 * live in the renderer itself.
 */
#include "graphics/LightNodes.h"
#include "graphics/RenderState.h"
#include "graphics/cRenderer.h"
#include "graphics/cShaderProgram.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zopGraphics;
using zopMath::Matrix4;
using zopMath::Vector3;
using zopMath::Vector4;

namespace
{

// A back end that only counts what it is told.
class cCountingRenderer : public cRenderer
{
public:
    // The small highlight capacity lets the highlight test fill the buffer with a handful of
    // elements.
    cCountingRenderer() : cRenderer(0) { reserveHighlightCapacity(4); }
    void releaseResources() override {}
    void beginFrame() override {}
    void applyLights(RenderState&) override { ++mLightApplications; }
    void applyTransforms(RenderState&) override {}
    void applyRenderOptions(cFaceRenderOption const&, cRenderOption const&) override {}
    void applyDepthState(int32_t, int32_t) override {}
    void applyMaterial(RenderState&) override {}
    void setBlendingEnabled(bool) override {}

    int mLightApplications = 0;
};

// Compares exactly, without a tolerance. The tests use small whole numbers, which float holds
// without rounding.
bool sameVector(Vector4<float> const& a, Vector4<float> const& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

TEST(RenderState, StartsAndResetsToItsDefaults)
{
    RenderState state;
    EXPECT_EQ(state.mProjectionMatrix, Matrix4<float>::identity);
    EXPECT_EQ(state.mViewMatrix, Matrix4<float>::identity);
    EXPECT_EQ(state.mRenderOption.getRenderMode(), cRenderOption::kPolygonal);
    EXPECT_EQ(state.mRenderOption.getLineWidth(), 1.0f);
    EXPECT_EQ(state.mRenderOption.getPointSize(), 3.0f);
    EXPECT_EQ(state.mFaceRenderOption.getFaceCulling(), cFaceRenderOption::kCullNone);
    EXPECT_EQ(state.mFaceRenderOption.getFaceLighting(), cFaceRenderOption::kLightFront);
    EXPECT_EQ(state.mLights.count(), 0u);

    // One changed element is enough to tell this matrix from identity, so a matrix that reset()
    // restores differs visibly from one that it keeps.
    Matrix4<float> scaled;
    scaled(0, 0) = 2;
    state.mProjectionMatrix = state.mCameraProjectionMatrix = state.mViewMatrix = state.mModelViewMatrix =
        scaled;
    state.mRenderOption.setDepthFunction(4);
    state.mRenderOption.setDepthWrite(2);
    state.mRenderOption.setRenderMode(cRenderOption::kLines);
    state.mFaceRenderOption.setFaceCulling(cFaceRenderOption::kCullCCW);
    state.mTriangleLimit = 5;
    // reset() is partial. The projection, model-view, render mode and triangle limit go back to
    // their defaults, while the camera projection, view matrix, depth codes and face culling keep
    // what was set before.
    state.reset();
    EXPECT_EQ(state.mProjectionMatrix, Matrix4<float>::identity);
    EXPECT_EQ(state.mModelViewMatrix, Matrix4<float>::identity);
    EXPECT_EQ(state.mCameraProjectionMatrix, scaled);
    EXPECT_EQ(state.mViewMatrix, scaled);
    EXPECT_EQ(state.mRenderOption.getDepthFunction(), 4);
    EXPECT_EQ(state.mRenderOption.getDepthWrite(), 2);
    EXPECT_EQ(state.mRenderOption.getRenderMode(), cRenderOption::kPolygonal);
    EXPECT_EQ(state.mFaceRenderOption.getFaceCulling(), cFaceRenderOption::kCullCCW);
    EXPECT_EQ(state.mTriangleLimit, 0u);

    // A renderer does not start from the bare defaults: its own state culls clockwise faces, where
    // a fresh RenderState culls none.
    cCountingRenderer renderer;
    EXPECT_EQ(renderer.getRenderState().mFaceRenderOption.getFaceCulling(), cFaceRenderOption::kCullCW);
    EXPECT_TRUE(renderer.isFaceCullingEnabled());
    EXPECT_FALSE(renderer.isTwoSidedLighting());
}

TEST(RenderState, ShaderProgramsHearWhenTheyBecomeCurrent)
{
    RenderState state;
    cShaderProgram first("first");
    cShaderProgram second("second");
    std::vector<std::string> heard;
    first.activated.connect(&heard, [&](cShaderProgram*, uint32_t) { heard.push_back("first on"); });
    first.deactivated.connect(&heard, [&](cShaderProgram*, uint32_t) { heard.push_back("first off"); });
    second.activated.connect(&heard, [&](cShaderProgram*, uint32_t) { heard.push_back("second on"); });
    state.setShaderProgram(&first);
    // Setting the program that is already current must be silent, so "first on" is heard once.
    state.setShaderProgram(&first);
    // A switch tells the old program before the new one, which gives "first off" and then "second
    // on".
    state.setShaderProgram(&second);
    EXPECT_EQ(heard, (std::vector<std::string>{"first on", "first off", "second on"}));
    // Choosing a program does not choose its context object; that pointer is still null here.
    EXPECT_EQ(state.mContextShaderProgram, nullptr);
}

TEST(Renderer, LightsGoToEyeSpaceInTheStateTheyAreAddedTo)
{
    cCountingRenderer renderer;
    RenderState state;
    state.mModelViewMatrix(0, 3) = 1; // a translation by (1, 0, 0)
    cPointLight point;
    point.setLocation({1, 2, 3});
    cDirectionalLight directional;
    directional.setDirection({0, 0, -1});
    cSpotLight spot;
    spot.setLocation({0, 0, 0});
    spot.setDirection({0, 1, 0});

    // The lights go into a copy, so the zero count in the original shows that addLight changes the
    // state passed to it and does not reach the one it was copied from.
    RenderState copy(state);
    renderer.addLight(point, copy);
    renderer.addLight(directional, copy);
    renderer.addLight(spot, copy);
    EXPECT_EQ(state.mLights.count(), 0u);
    ASSERT_EQ(copy.mLightPositions.count(), 3u);
    // A point light is a position with w = 1, so the translation applies: (1, 2, 3) becomes (2, 2,
    // 3). A directional light has w = 0 and keeps (0, 0, -1). The spot light moves from the origin
    // to (1, 0, 0).
    EXPECT_TRUE(sameVector(copy.mLightPositions[0], {2, 2, 3, 1}));
    EXPECT_TRUE(sameVector(copy.mLightPositions[1], {0, 0, -1, 0}));
    EXPECT_TRUE(sameVector(copy.mLightPositions[2], {1, 0, 0, 1}));
    // Spot directions share their index with the lights. The point light leaves a zero z in its
    // slot, and the spot light's direction in slot 2 is turned but not translated, so x stays 0.
    EXPECT_EQ(copy.mSpotDirections[0].z, 0.0f);
    EXPECT_EQ(copy.mSpotDirections[2].y, 1.0f);
    EXPECT_EQ(copy.mSpotDirections[2].x, 0.0f);
    EXPECT_EQ(renderer.mLightApplications, 3);
}

TEST(Renderer, TheHeadLightIsMadeOnceWhenFirstEnabled)
{
    cCountingRenderer renderer;
    // Switching off a head light that was never on must not create one.
    renderer.setHeadlightEnabled(false);
    EXPECT_FALSE(renderer.getHeadlight());
    renderer.setHeadlightEnabled(true);
    // This pointer is held across the second enabling, to show that the same light object is kept
    // and not replaced.
    auto light = renderer.getHeadlight();
    renderer.setHeadlightEnabled(true);
    ASSERT_TRUE(light);
    EXPECT_EQ(renderer.getHeadlight(), light);
    EXPECT_EQ(light->getName(), "default_headlight");
    EXPECT_EQ(light->getDiffuseIntensity(), 0.8f);
    EXPECT_TRUE(renderer.isHeadlightEnabled());
    renderer.setHeadlightEnabled(false);
    EXPECT_FALSE(renderer.isHeadlightEnabled());
}

TEST(Renderer, RenderModesCycle)
{
    cCountingRenderer renderer;
    // The modes follow 0, 1, 3, 2, 4 and then return to 1, so 0 is a way in that the cycle does
    // not come back to. The first pair names its type so that the plain braces after it can take
    // the same one.
    for (auto [from, to] : {std::pair{0, 1}, {1, 3}, {3, 2}, {2, 4}, {4, 1}})
    {
        renderer.setRenderMode(from);
        renderer.cycleRenderMode();
        EXPECT_EQ(renderer.getRenderMode(), to) << from;
    }
}

TEST(Renderer, TheTriangleBudgetRefusesWhatWouldExceedIt)
{
    cCountingRenderer renderer;
    RenderState state;
    state.mTriangleLimit = 100;
    state.mTriangleCount = 90;
    // 90 + 11 = 101 would pass the limit of 100, so the call is refused as a whole and the count
    // stays at 90. 90 + 10 lands exactly on the limit and is accepted.
    EXPECT_FALSE(renderer.countTriangles(state, 11));
    EXPECT_TRUE(renderer.isTriangleLimitReached());
    EXPECT_EQ(state.mTriangleCount, 90u);
    EXPECT_TRUE(renderer.countTriangles(state, 10));
    EXPECT_EQ(state.mTriangleCount, 100u);
    // A limit of 0 means no limit. The sum 100 + 4000000000 still fits in 32 bits.
    state.mTriangleLimit = 0;
    EXPECT_TRUE(renderer.countTriangles(state, 4000000000u));
}

TEST(Renderer, HighlightsKeepOneKindAndTheirCapacity)
{
    cCountingRenderer renderer; // capacity 4
    int const owner = 0;
    void const* seen = nullptr;
    uint64_t count = 0;
    renderer.setHighlightedElements(&owner, 1, 2, cRenderer::kAbsent, false);
    // The last argument asks to add to the selection, but the selection holds a two-index element
    // and this one has a single index. Kinds are not mixed, so the new element replaces the old
    // and one index is left.
    renderer.setHighlightedElements(&owner, 3, cRenderer::kAbsent, cRenderer::kAbsent, true);
    uint32_t const* indices = renderer.getHighlightedElements(seen, count);
    EXPECT_EQ(seen, &owner);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(indices[0], 3u);
    EXPECT_EQ(renderer.getHighlightKind(), 0);
    renderer.setHighlightedElements(&owner, 4, cRenderer::kAbsent, cRenderer::kAbsent, true);
    renderer.setHighlightedElements(&owner, 5, cRenderer::kAbsent, cRenderer::kAbsent, true);
    // Elements 3, 4 and 5 are in the buffer. With a capacity of 4 this further one is not taken,
    // and the count stays at 3.
    renderer.setHighlightedElements(&owner, 6, cRenderer::kAbsent, cRenderer::kAbsent, true);
    renderer.getHighlightedElements(seen, count);
    EXPECT_EQ(count, 3u);
    renderer.clearHighlightedElements();
    // After clearing, another kind may start: one element with three indices counts as 3.
    renderer.setHighlightedElements(&owner, 1, 2, 3, false);
    renderer.getHighlightedElements(seen, count);
    EXPECT_EQ(count, 3u);

    EXPECT_FALSE(renderer.getHighlightVertexArraySets().contains(8));
    // Asking for a missing set throws, so callers test with contains() first.
    EXPECT_THROW(renderer.getHighlightVertexArraySets().get(8), zopCore::cExceptionBase);
}

} // namespace
