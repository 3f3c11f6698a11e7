#include "geometry/cTriangleMesh.h"
#include "graphics/TransformNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cContextMeshBase.h"
#include "graphics/cContextShaderProgram.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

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
class RendererPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContext = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
        ASSERT_TRUE(mContext && mContext->getDevice());
        mRenderer.reset(cMetalRenderer::make());
        mRenderer->setContext(mContext);
        mRenderer->setViewportSize({kSize, kSize});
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

        cCamera camera(cCamera::Perspective, zopCore::cString());
        camera.setPosition({0, 0, 3});
        EXPECT_TRUE(mContext->beginFrameWithTarget({kSize, kSize}, {0, 0, 0, 1}, nullptr));
        mRenderer->setCamera(camera);
        mRenderer->render(root);
        mContext->finish();
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        mContext->getColorTexture()->getBytes(pixels.data(), kSize * 4,
                                              platform::gpu::sRegion::make2D(0, 0, kSize, kSize), 0);
        return pixels;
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

    std::shared_ptr<cNativeContext3DMetal> mContext;
    std::unique_ptr<cMetalRenderer> mRenderer;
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

} // namespace
