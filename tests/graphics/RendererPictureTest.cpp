#include "geometry/cTriangleMesh.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cContextMeshBase.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

#include "OffscreenRendererTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace zopGraphics;

namespace
{

constexpr uint32_t kSize = 64;

// A lit unit square drawn through the renderer into an offscreen target. The
// square is drawn from its node's render event with the state the traversal
// built, the way the mesh drawer does.
class RendererPictureTest : public OffscreenRendererTest
{
protected:
    RendererPictureTest() : OffscreenRendererTest(kSize, kSize) {}

    void SetUp() override
    {
        OffscreenRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mRenderer->setHeadlightEnabled(true);

        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        for (zopMath::Vector3<float> const& p :
             {zopMath::Vector3<float>{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}})
        {
            mesh->getVertices().append(p);
            mesh->getNormals().append({0, 0, 1});
        }
        mesh->getTriangles().append({0, 1, 2});
        mesh->getTriangles().append({0, 2, 3});
        mMesh = std::make_shared<cTriangleMeshNode>(mesh, "square");
        mMesh->renderBegin.connect(this, [this](cNode& node, RenderState& state) { draw(node, state); });
    }

    void draw(cNode& node, RenderState& state)
    {
        if (!mRenderer->isDrawnInCurrentPass(state))
            return;
        auto const geometry = cContextMeshBase::make(node.shared_from_this());
        geometry->update(*mContext, state.mRenderOption);
        mRenderer->applyMaterial(state);
        ASSERT_TRUE(state.mContextShaderProgram);
        ASSERT_TRUE(state.mContextShaderProgram->apply(*mContext, &state, geometry->getVertexLayout()));
        geometry->draw(*mContext, state.mRenderOption);
        state.mContextShaderProgram->unapply(*mContext);
    }

    // The frame's pixels in BGRA after drawing the square turned by the angle
    // about the y axis, one metre in front of a camera at z = 3.
    std::vector<uint8_t> renderTurned(float radians)
    {
        auto material = std::make_shared<cMaterial>();
        material->setColor({1, 0, 0});
        auto turn = std::make_shared<cRotation>();
        static_cast<zopMath::QuaternionT<float>&>(*turn) =
            zopMath::QuaternionT<float>{0, std::sin(radians / 2), 0, std::cos(radians / 2)};
        auto root = std::make_shared<cSeparator>();
        root->addNodes({material, turn, mMesh});
        return renderFrame(root);
    }

    // Mean of one channel over the pixels whose red is lit, and their count.
    static double meanRed(std::vector<uint8_t> const& pixels, size_t& covered)
    {
        double sum = 0;
        covered = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i + 2] > 8)
            {
                sum += pixels[i + 2];
                ++covered;
            }
        return covered ? sum / static_cast<double>(covered) : 0.0;
    }

    std::shared_ptr<cTriangleMeshNode> mMesh;
};

TEST_F(RendererPictureTest, ALitMeshShowsItsColourAndTurnsDarkerAwayFromTheLight)
{
    std::vector<uint8_t> const facing = renderTurned(0.0f);
    size_t facingCovered = 0;
    double const facingRed = meanRed(facing, facingCovered);
    // Ambient 0.2 plus diffuse 0.8 under the head light straight on: full red.
    EXPECT_GT(facingRed, 240.0);
    EXPECT_GT(facingCovered, kSize * kSize / 8);
    EXPECT_LT(facingCovered, kSize * kSize);
    uint64_t greenAndBlue = 0;
    for (size_t i = 0; i < facing.size(); i += 4)
        greenAndBlue += facing[i] + facing[i + 1];
    EXPECT_EQ(greenAndBlue, 0u);
    EXPECT_EQ(facing[2], 0); // a corner stays background

    // Turned by 60 degrees: 0.2 + 0.8 * cos(60) = 0.6 of full red, on fewer pixels.
    size_t turnedCovered = 0;
    double const turnedRed = meanRed(renderTurned(std::numbers::pi_v<float> / 3), turnedCovered);
    EXPECT_NEAR(turnedRed, 0.6 * 255, 12.0);
    EXPECT_LT(turnedCovered, facingCovered);
}

TEST_F(RendererPictureTest, ImageOverlaysLandAtTheirPixels)
{
    constexpr uint32_t kWidth = 64;
    constexpr uint32_t kHeight = 48;
    mRenderer->setViewportSize({kWidth, kHeight});
    ASSERT_TRUE(mContext->beginFrameWithTarget({kWidth, kHeight}, {0, 0, 0, 1}, nullptr));
    mRenderer->render(std::make_shared<cSeparator>());
    mRenderer->setupOverlayCamera(0);
    std::vector<uint8_t> const green(2 * 2 * 3, 0);
    std::vector<uint8_t> blue(4 * 4 * 4, 0);
    for (size_t i = 0; i < blue.size(); i += 4)
    {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    std::vector<uint8_t> greenPixels(green);
    for (size_t i = 1; i < greenPixels.size(); i += 3)
        greenPixels[i] = 255;
    // A 2 x 2 image stretched to 8 x 8 at the top-left, a 4 x 4 one at its own
    // size in the bottom-right corner.
    mRenderer->drawImageOverlay({2, 2}, greenPixels.data(), false, {0, 0}, {8, 8});
    mRenderer->drawImageOverlay({4, 4}, blue.data(), true, {kWidth - 4, kHeight - 4}, {0, 0});
    mContext->finish();

    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    mContext->getColorTexture()->getBytes(pixels.data(), kWidth * 4,
                                          platform::gpu::sRegion::make2D(0, 0, kWidth, kHeight), 0);
    // Pixels (BGRA) counted by colour and by where they lie.
    size_t greenTopLeft = 0;
    size_t blueBottomRight = 0;
    size_t coloured = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            uint8_t const* p = &pixels[(y * kWidth + x) * 4];
            if (p[0] > 128 || p[1] > 128 || p[2] > 128)
                ++coloured;
            if (p[1] > 200 && p[0] < 50 && p[2] < 50 && x < 8 && y < 8)
                ++greenTopLeft;
            if (p[0] > 200 && p[1] < 50 && p[2] < 50 && x >= kWidth - 4 && y >= kHeight - 4)
                ++blueBottomRight;
        }
    EXPECT_EQ(greenTopLeft, 64u);
    EXPECT_EQ(blueBottomRight, 16u);
    EXPECT_EQ(coloured, 80u);
}

} // namespace
