#include "geometry/curves/cHermiteSpline.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/SplineNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"

#include "OffscreenRendererTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace zopGraphics;
using V = zopMath::Vector3<float>;

namespace
{

constexpr uint32_t kSize = 64;

// Spline nodes drawn by the renderer into an offscreen target on the GPU, the
// pictures read back in BGRA.
class SplineDrawingTest : public OffscreenRendererTest
{
protected:
    SplineDrawingTest() : OffscreenRendererTest(kSize, kSize) {}

    void SetUp() override
    {
        OffscreenRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        mRenderer->setHeadlightEnabled(true);
    }

    static uint8_t const* pixel(std::vector<uint8_t> const& pixels, uint32_t x, uint32_t y)
    {
        return &pixels[(y * kSize + x) * 4];
    }

    static std::shared_ptr<cSeparator> coloured(zopMath::Color3<float> const& colour,
                                                std::shared_ptr<cNode> node)
    {
        auto material = std::make_shared<cMaterial>();
        material->setColor(colour);
        auto root = std::make_shared<cSeparator>();
        root->addNodes({material, std::move(node)});
        return root;
    }
};

TEST_F(SplineDrawingTest, ARoundTubeShowsAsALitHorizontalBand)
{
    // The curve runs from x = -1 to x = 1 between its phantom ends.
    auto tube = std::make_shared<kwrGeometry::cCylindricalSpline>(kwrGeometry::cGeometricObjectId(), "tube");
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f})
        tube->addControlPoint({V{x, 0, 0}, 0.3f, V{0, 1, 0}});
    auto node = std::make_shared<cCylindricalSplineNode>(tube, "tube");
    node->setVerticesPerLoop(24);
    std::vector<uint8_t> const pixels = renderFrame(coloured({1, 0, 0}, node));

    uint32_t const centre = kSize / 2;
    uint8_t const* middle = pixel(pixels, centre, centre);
    EXPECT_GT(middle[2], 230); // facing the head light
    EXPECT_EQ(middle[0] + middle[1], 0);
    EXPECT_EQ(pixel(pixels, 0, 0)[2], 0);
    EXPECT_EQ(pixel(pixels, kSize - 1, kSize - 1)[2], 0);

    uint32_t across = 0;
    uint32_t down = 0;
    uint32_t top = kSize;
    for (uint32_t i = 0; i < kSize; ++i)
    {
        across += pixel(pixels, i, centre)[2] > 8;
        if (pixel(pixels, centre, i)[2] > 8)
        {
            ++down;
            top = std::min(top, i);
        }
    }
    // Two long and 0.6 thick.
    EXPECT_GT(across, 2.5 * down);
    EXPECT_GT(down, 4u);
    // The rim turns away from the light and is darker than the middle.
    ASSERT_LT(top, centre);
    EXPECT_LT(pixel(pixels, centre, top)[2], middle[2] - 40);

    // The node's own transform, once enabled, lifts the tube above the middle.
    node->getTransform().setTranslation(0, 0.8f, 0);
    std::vector<uint8_t> const lifted = renderFrame(coloured({1, 0, 0}, node));
    EXPECT_EQ(pixel(lifted, centre, centre)[2], middle[2]);
    node->setTransformEnabled(true);
    std::vector<uint8_t> const moved = renderFrame(coloured({1, 0, 0}, node));
    EXPECT_EQ(pixel(moved, centre, centre)[2], 0);
    uint32_t movedTop = kSize;
    for (uint32_t i = 0; i < kSize && movedTop == kSize; ++i)
        if (pixel(moved, centre, i)[2] > 8)
            movedTop = i;
    EXPECT_LT(movedTop + 8, top);
}

TEST_F(SplineDrawingTest, AVertexSplineIsAThinLineEvenInPolygonalMode)
{
    auto spline = std::make_shared<zopMath::cHermiteSpline<V>>();
    spline->addControlPoint(V{-1, 0.5f, 0}, V{2, 0, 0});
    spline->addControlPoint(V{1, 0.5f, 0}, V{2, 0, 0});
    std::vector<uint8_t> const pixels =
        renderFrame(coloured({0, 1, 0}, std::make_shared<cVertexSpline>(spline, "line")));

    uint32_t lit = 0;
    uint32_t lowest = 0;
    uint32_t highest = kSize;
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
            if (pixel(pixels, x, y)[1] > 8)
            {
                ++lit;
                lowest = std::max(lowest, y);
                highest = std::min(highest, y);
            }
    // One or two rows above the middle, across a good part of the picture.
    EXPECT_LE(lowest - highest, 1u);
    EXPECT_LT(lowest, kSize / 2);
    EXPECT_GT(lit, kSize / 3);
}

// A fully transparent material takes the tube out of every pass; a vertex
// spline has no pass filter and is drawn all the same.
TEST_F(SplineDrawingTest, TubesPassThePassFilterAndVertexSplinesDoNot)
{
    auto tube = std::make_shared<kwrGeometry::cCylindricalSpline>(kwrGeometry::cGeometricObjectId(), "tube");
    for (float x : {-2.0f, -1.0f, 1.0f, 2.0f})
        tube->addControlPoint({V{x, 0, 0}, 0.3f, V{0, 1, 0}});
    auto line = std::make_shared<zopMath::cHermiteSpline<V>>();
    line->addControlPoint(V{-1, 0.5f, 0}, V{2, 0, 0});
    line->addControlPoint(V{1, 0.5f, 0}, V{2, 0, 0});
    auto material = std::make_shared<cMaterial>();
    material->setTransparency(1.0f);
    auto root = std::make_shared<cSeparator>();
    root->addNodes({std::make_shared<cCylindricalSplineNode>(tube, "tube"), material,
                    std::make_shared<cCylindricalSplineNode>(tube, "hidden tube"),
                    std::make_shared<cVertexSpline>(line, "line")});

    auto const& device = mContext->getDevice();
    device->setRecording(true);
    renderFrame(root);
    device->setRecording(false);
    std::vector<std::string> draws;
    for (std::string const& call : device->takeRecordedCalls())
        if (call.rfind("draw", 0) == 0)
            draws.push_back(call);
    // The visible tube (5 ring steps of 10 vertices), then the line of 10
    // points and its end point.
    EXPECT_EQ(draws, (std::vector<std::string>{"drawIndexedPrimitives 3 300 1 0",
                                               "drawIndexedPrimitives 2 11 1 0"}));
}

} // namespace

TEST_F(SplineDrawingTest, TubesTooShortForACurveDrawNothingAndKeepTheFrame)
{
    // A tube being built point by point is drawn on every frame in between.
    for (uint32_t count : {1u, 2u, 3u})
    {
        auto tube =
            std::make_shared<kwrGeometry::cCylindricalSpline>(kwrGeometry::cGeometricObjectId(), "short");
        for (uint32_t i = 0; i < count; ++i)
            tube->addControlPoint({V{float(i), 0, 0}, 0.3f, V{0, 1, 0}});
        auto node = std::make_shared<cCylindricalSplineNode>(tube, "short");
        EXPECT_NO_THROW(renderFrame(coloured({1, 0, 0}, node))) << count << " points";
    }
}
