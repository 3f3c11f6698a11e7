#include "core/cExceptionBase.h"
#include "geometry/cTriangleMesh.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cMetalTransparencyRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

#include "OffscreenRendererTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace zopGraphics;

namespace
{

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;
constexpr int32_t kSmallPool = 20000;

// A square mesh of the given half extent at depth z, facing +z.
std::shared_ptr<cTriangleMeshNode> squareMesh(float halfExtent, float z)
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    for (zopMath::Vector3<float> const& p : {zopMath::Vector3<float>{-halfExtent, -halfExtent, z},
                                             {halfExtent, -halfExtent, z},
                                             {halfExtent, halfExtent, z},
                                             {-halfExtent, halfExtent, z}})
    {
        mesh->getVertices().append(p);
        mesh->getNormals().append({0, 0, 1});
    }
    mesh->getTriangles().append({0, 1, 2});
    mesh->getTriangles().append({0, 2, 3});
    return std::make_shared<cTriangleMeshNode>(mesh, "square");
}

// A coloured, unlit square, optionally see-through, offset in x.
struct sSquare
{
    zopMath::Color3<float> color;
    float transparency;
    float x;
    float z;
    float halfExtent = 0.5f;
};

class TransparencyRendererTest : public OffscreenRendererTest
{
protected:
    TransparencyRendererTest() : OffscreenRendererTest(kWidth, kHeight) {}

    void SetUp() override
    {
        OffscreenRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mRenderer->setTransparencyEnabled(true);
        mTransparency = dynamic_cast<cMetalTransparencyRenderer*>(mRenderer->getTransparencyRenderer().get());
        ASSERT_TRUE(mTransparency);
        mTransparency->setMaxFragmentNodes(kSmallPool);
    }

    std::shared_ptr<cNode> square(sSquare const& s)
    {
        auto group = std::make_shared<cSeparator>();
        auto material = std::make_shared<cMaterial>();
        material->setColor(s.color);
        material->setTransparency(s.transparency);
        auto place = std::make_shared<cTranslation>();
        place->setTranslation({s.x, 0, 0});
        group->addNodes({material, place, squareMesh(s.halfExtent, s.z)});
        return group;
    }

    // A full-view blue backdrop, then the squares in a group of render phase 1
    // (transparent), or opaque in the opaque scene.
    std::shared_ptr<cSeparator> scene(std::vector<sSquare> const& squares, bool transparentGroup)
    {
        auto root = std::make_shared<cSeparator>();
        auto unlit = std::make_shared<cFaceRenderOption>();
        unlit->setFaceLighting(cFaceRenderOption::kUnlit);
        unlit->setFaceCulling(cFaceRenderOption::kCullNone);
        root->addNodes({unlit, square({{0, 0, 1}, 0, 0, -1})});
        auto group = std::make_shared<cSeparator>();
        if (transparentGroup)
            group->setRenderPhase(kRenderPhaseTransparent);
        for (sSquare s : squares)
        {
            if (!transparentGroup)
                s.transparency = 0;
            group->addNode(square(s));
        }
        root->addNode(group);
        return root;
    }

    static int maxDifference(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b)
    {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i)
            most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    }

    // Blue, green, red of the pixel at (x, y).
    static std::array<int, 3> at(std::vector<uint8_t> const& image, uint32_t x, uint32_t y)
    {
        size_t const i = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {image[i], image[i + 1], image[i + 2]};
    }

    // Layers of see-through squares over the whole view, alternately red and
    // green, the first the farthest, over an opaque blue backdrop.
    std::shared_ptr<cSeparator> layers(int count)
    {
        constexpr float kCovering = 4;
        auto root = std::make_shared<cSeparator>();
        auto unlit = std::make_shared<cFaceRenderOption>();
        unlit->setFaceLighting(cFaceRenderOption::kUnlit);
        unlit->setFaceCulling(cFaceRenderOption::kCullNone);
        root->addNodes({unlit, square({{0, 0, 1}, 0, 0, -1, kCovering})});
        auto group = std::make_shared<cSeparator>();
        group->setRenderPhase(kRenderPhaseTransparent);
        for (int i = 0; i < count; ++i)
        {
            zopMath::Color3<float> const color{i % 2 ? 0.0f : 1.0f, i % 2 ? 1.0f : 0.0f, 0};
            group->addNode(square({color, 0.5f, 0, 0.1f * static_cast<float>(i), kCovering}));
        }
        root->addNode(group);
        return root;
    }

    uint32_t fragmentCount() const
    {
        uint32_t count = 0;
        // The GPU wrote the counter: its frame is waited for before reading.
        mTransparency->getFragmentCounter()->waitUntilIdle();
        std::memcpy(&count, mTransparency->getFragmentCounter()->contents(), sizeof count);
        return count;
    }

    cMetalTransparencyRenderer* mTransparency = nullptr;
};

// Red nearer the camera than green, each half see-through, overlapping in the
// middle of the view over the opaque blue backdrop.
std::vector<sSquare> const kRedThenGreen{{{1, 0, 0}, 0.5f, -0.3f, 0.5f}, {{0, 1, 0}, 0.5f, 0.3f, 0.0f}};

TEST_F(TransparencyRendererTest, OverlappingTransparentSquaresBlendTheSameInEitherDrawOrder)
{
    std::vector<uint8_t> const forward = renderFrame(scene(kRedThenGreen, true));
    EXPECT_EQ(mTransparency->getFragmentHeads()->length(), size_t{kWidth} * kHeight * 4);
    EXPECT_GT(fragmentCount(), 0u);
    EXPECT_LT(fragmentCount(), static_cast<uint32_t>(kSmallPool));
    EXPECT_GE(mTransparency->getPoolNodes(), fragmentCount());
    EXPECT_GE(mTransparency->getFragmentNodes()->length(), size_t{mTransparency->getPoolNodes()} * 12);
    EXPECT_FALSE(mRenderer->needsOverlayPass()); // the resolve rectangle is no overlay

    std::vector<sSquare> reversed(kRedThenGreen.rbegin(), kRedThenGreen.rend());
    std::vector<uint8_t> const backward = renderFrame(scene(reversed, true));
    EXPECT_LE(maxDifference(forward, backward), 2);

    // In the overlap: half red in front, a quarter green behind it, a quarter of
    // the blue backdrop: (B, G, R) = 255 x (0.25, 0.25, 0.5).
    std::array<int, 3> const overlap = at(forward, kWidth / 2, kHeight / 2);
    EXPECT_NEAR(overlap[0], 64, 3);
    EXPECT_NEAR(overlap[1], 64, 3);
    EXPECT_NEAR(overlap[2], 128, 3);

    // The same squares drawn opaque hide the backdrop and each other.
    std::vector<uint8_t> const opaque = renderFrame(scene(kRedThenGreen, false));
    EXPECT_GT(maxDifference(forward, opaque), 100);
    EXPECT_EQ(at(opaque, kWidth / 2, kHeight / 2), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(TransparencyRendererTest, PlainBlendingDependsOnDrawOrderWhereTheFragmentListsDoNot)
{
    mRenderer->setTransparencyEnabled(false);
    std::vector<uint8_t> const forward = renderFrame(scene(kRedThenGreen, true));
    std::vector<sSquare> reversed(kRedThenGreen.rbegin(), kRedThenGreen.rend());
    std::vector<uint8_t> const backward = renderFrame(scene(reversed, true));
    EXPECT_GT(maxDifference(forward, backward), 30);
}

TEST_F(TransparencyRendererTest, FragmentsBeyondAFullPoolAreLeftOutAndTheNextFrameIsWhole)
{
    std::vector<uint8_t> const whole = renderFrame(scene(kRedThenGreen, true));
    uint32_t const needed = fragmentCount();

    // A pool for a tenth of the fragments: the counter runs past it, nothing is
    // written beyond it, the picture keeps only some transparent pixels and the
    // opaque part is untouched.
    mTransparency->setMaxFragmentNodes(static_cast<int32_t>(needed / 10));
    std::vector<uint8_t> const starved = renderFrame(scene(kRedThenGreen, true));
    EXPECT_EQ(fragmentCount(), needed);
    size_t tinted = 0;
    size_t tintedWhole = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            tinted += at(starved, x, y)[2] > 0 || at(starved, x, y)[1] > 0;
            tintedWhole += at(whole, x, y)[2] > 0 || at(whole, x, y)[1] > 0;
        }
    EXPECT_GT(tinted, 0u);
    EXPECT_LT(tinted, tintedWhole / 2);
    EXPECT_EQ(at(starved, 1, 1), at(whole, 1, 1));

    mTransparency->setMaxFragmentNodes(kSmallPool);
    EXPECT_EQ(maxDifference(renderFrame(scene(kRedThenGreen, true)), whole), 0);
}

TEST_F(TransparencyRendererTest, ThrowingPassesLeaveNoListenerAndNoBorrowedSceneBehind)
{
    // A node that throws from its render event the first time each pass meets it.
    for (int throwingPass : {0, 1})
    {
        auto root = scene(kRedThenGreen, true);
        auto thrower = std::make_shared<cSeparator>();
        if (throwingPass == 1)
            thrower->setRenderPhase(kRenderPhaseTransparent);
        bool thrown = false;
        thrower->renderBegin.connect(this,
                                     [&](cNode&, RenderState&)
                                     {
                                         if (mRenderer->getCurrentPass() == throwingPass && !thrown)
                                         {
                                             thrown = true;
                                             throw zopCore::cExceptionBase("draw failed");
                                         }
                                     });
        thrower->addNode(std::make_shared<cSeparator>());
        root->addNode(thrower);

        EXPECT_TRUE(mContext->beginFrameWithTarget({kWidth, kHeight}, {0, 0, 0, 1}, nullptr));
        EXPECT_THROW(mRenderer->render(root), zopCore::cExceptionBase) << "pass " << throwingPass;
        mContext->finish();
        EXPECT_EQ(mTransparency->getCaptureSeparator()->getNodes().count(), 2u);
        // The next frame of the same scene renders (a listener left on the root
        // would refuse the new one).
        EXPECT_NO_THROW(renderFrame(root));
        EXPECT_NO_THROW(renderFrame(root));
    }
}

TEST_F(TransparencyRendererTest, BuffersAreMadeOnlyForTransparencyPhasesAndUnboundAfterThem)
{
    auto const device = mContext->getDevice();
    renderFrame(scene(kRedThenGreen, false));
    EXPECT_FALSE(mTransparency->getFragmentHeads());
    EXPECT_FALSE(mTransparency->getFragmentNodes());

    device->setRecording(true);
    renderFrame(scene(kRedThenGreen, true));
    std::vector<std::string> const calls = device->takeRecordedCalls();
    device->setRecording(false);
    auto const last = [&](std::string const& prefix)
    {
        auto const found = std::find_if(calls.rbegin(), calls.rend(),
                                        [&](std::string const& c) { return c.rfind(prefix, 0) == 0; });
        return found == calls.rend() ? std::string() : *found;
    };
    for (int index : {3, 4, 5, 6})
        EXPECT_EQ(last("setFragmentBuffer " + std::to_string(index)),
                  "setFragmentBuffer " + std::to_string(index) + " 0 null");
    EXPECT_EQ(last("setFragmentTexture 7"), "setFragmentTexture 7 null");
    EXPECT_FALSE(mContext->getColorAttachment()->blendingEnabled);
    uint32_t width = 0;
    std::memcpy(&width, mTransparency->getWidthBuffer()->contents(), sizeof width);
    EXPECT_EQ(width, kWidth);

    // The next phase keeps the pool (its records are reached only through the
    // fresh heads) and counts its fragments from zero again. The renderer
    // itself holds it: also across a frame drawn into another context of the
    // device, as a view's screen frames are.
    std::weak_ptr<platform::gpu::cBuffer> const pool = mTransparency->getFragmentNodes();
    uint32_t const count = fragmentCount();
    renderFrame(scene(kRedThenGreen, true));
    EXPECT_EQ(mTransparency->getFragmentNodes(), pool.lock());
    EXPECT_EQ(fragmentCount(), count);
    auto const other = cNativeContext3DMetal::make();
    mRenderer->setContext(other);
    mRenderer->setContext(mContext);
    EXPECT_FALSE(pool.expired());
    renderFrame(scene(kRedThenGreen, true));
    EXPECT_EQ(mTransparency->getFragmentNodes(), pool.lock());

    // A new viewport size releases the buffers at once.
    mTransparency->setViewportSize(kWidth + 1, kHeight);
    EXPECT_FALSE(mTransparency->getFragmentHeads());
    EXPECT_FALSE(mTransparency->getFragmentNodes());
    EXPECT_FALSE(mTransparency->getFragmentCounter());
}

TEST_F(TransparencyRendererTest, ADisabledTransparencyRendererDrawsEachPhaseDirectly)
{
    mTransparency->setEnabled(false);
    std::vector<uint8_t> const direct = renderFrame(scene(kRedThenGreen, true));
    EXPECT_FALSE(mTransparency->getFragmentHeads());
    mRenderer->setTransparencyEnabled(false);
    EXPECT_EQ(maxDifference(renderFrame(scene(kRedThenGreen, true)), direct), 0);
}

TEST_F(TransparencyRendererTest, TheViewsOfADeviceShareOneNodePoolGrownToTheLargestNeeded)
{
    std::vector<uint8_t> const alone = renderFrame(scene(kRedThenGreen, true));
    auto const pool = mTransparency->getFragmentNodes();

    // A second view on the same device.
    auto context = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
    ASSERT_EQ(context->getDevice(), mContext->getDevice());
    std::unique_ptr<cMetalRenderer> renderer(cMetalRenderer::make());
    renderer->setContext(context);
    renderer->setViewportSize({kWidth, kHeight});
    renderer->setTransparencyEnabled(true);
    auto* transparency = dynamic_cast<cMetalTransparencyRenderer*>(renderer->getTransparencyRenderer().get());
    ASSERT_TRUE(transparency);
    transparency->setMaxFragmentNodes(kSmallPool);
    auto const frame = [&](std::shared_ptr<cNode> const& root)
    {
        cCamera camera(cCamera::Perspective, zopCore::cString());
        camera.setPosition({0, 0, 3});
        ASSERT_TRUE(context->beginFrameWithTarget({kWidth, kHeight}, {0, 0, 0, 1}, nullptr));
        renderer->setCamera(camera);
        renderer->render(root);
        context->finish();
    };
    frame(scene(kRedThenGreen, true));
    EXPECT_EQ(transparency->getFragmentNodes(), pool);

    // A view drawing more fragments than the pool holds replaces it with a
    // larger one; the first view takes that at its next frame and still uses
    // only its own part of it.
    frame(layers(8));
    EXPECT_GT(transparency->getFragmentNodes()->length(), pool->length());
    EXPECT_EQ(maxDifference(renderFrame(scene(kRedThenGreen, true)), alone), 0);
    EXPECT_EQ(mTransparency->getFragmentNodes(), transparency->getFragmentNodes());
}

TEST_F(TransparencyRendererTest,
       AFrameOverflowingThePoolGrowsItAndIsStillWholeAndThePoolGoesWithTheTransparency)
{
    // Eight layers over every pixel: eight times the first pool, one record
    // per pixel.
    constexpr int kLayers = 8;
    mTransparency->setMaxFragmentNodes(100000);
    std::vector<uint8_t> const first = renderFrame(layers(kLayers));
    EXPECT_EQ(fragmentCount(), uint32_t{kLayers} * kWidth * kHeight);
    EXPECT_GE(mTransparency->getPoolNodes(), fragmentCount());

    // Every pixel shows all the layers: each keeps half of what lies behind.
    float red = 0;
    float green = 0;
    float blue = 1;
    for (int i = 0; i < kLayers; ++i)
    {
        red = 0.5f * red + (i % 2 ? 0.0f : 0.5f);
        green = 0.5f * green + (i % 2 ? 0.5f : 0.0f);
        blue *= 0.5f;
    }
    int whole = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            std::array<int, 3> const pixel = at(first, x, y);
            whole += std::abs(pixel[0] - 255 * blue) <= 3 && std::abs(pixel[1] - 255 * green) <= 3 &&
                     std::abs(pixel[2] - 255 * red) <= 3;
        }
    EXPECT_EQ(whole, static_cast<int>(kWidth * kHeight));

    // The grown pool holds the next frame at once, the same picture.
    std::weak_ptr<platform::gpu::cBuffer> const pool = mTransparency->getFragmentNodes();
    EXPECT_EQ(maxDifference(renderFrame(layers(kLayers)), first), 0);
    EXPECT_EQ(mTransparency->getFragmentNodes(), pool.lock());

    // A frame with nothing see-through lets the pool go; the next transparent
    // frame makes one again and draws the same.
    renderFrame(scene(kRedThenGreen, false));
    EXPECT_TRUE(pool.expired());
    EXPECT_FALSE(mTransparency->getFragmentNodes());
    EXPECT_EQ(maxDifference(renderFrame(layers(kLayers)), first), 0);
}

} // namespace
