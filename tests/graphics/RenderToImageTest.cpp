/*
 * Draws one lit triangle into a texture target and compares pixels of the resulting image with
 * colours worked out by hand. The target supplies the context and device that the program, vertex
 * arrays and constant buffers use. Drawing has to lie between beginRender and endRender, and the
 * image is read after that.
 */
#include "graphics/cMetalShaderProgram.h"
#include "graphics/cMetalTextureRenderTarget.h"
#include "graphics/cMetalVertexArraySet.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cShaderProgram.h"

#include "utilities/TextResources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

using namespace zopGraphics;
using zopMath::Vector3;

namespace
{

template <size_t N>
std::shared_ptr<platform::gpu::cBuffer> block(platform::gpu::cDevice& device,
                                              std::array<float, N> const& values)
{
    return device.newBufferWithBytes(values.data(), N * sizeof(float), 0);
}

// A lit triangle of a known material, drawn with the default program into a
// texture target and read back as an image.
TEST(RenderToImage, ALitTriangleShowsItsMaterialAndTheCornersTheBackground)
{
    std::unique_ptr<cMetalTextureRenderTarget> target(
        cMetalTextureRenderTarget::make({64, 48}, zopImaging::kColorSpaceBGRA, 1, true, false));
    target->setBackgroundColor({0, 0, 1, 1});
    target->beginRender();
    cNativeContext3DMetal& context = target->getNativeContext();
    auto& device = *context.getDevice();

    auto node = std::make_shared<cShaderProgram>();
    node->setPixelShaderSource(zopUtilities::loadTextResource("Default_VS_PS.metal", "zopGraphics"));
    std::unique_ptr<cMetalShaderProgram> program(cMetalShaderProgram::make(node));

    zopCore::cArray<Vector3<float>> positions;
    zopCore::cArray<Vector3<float>> normals;
    for (Vector3<float> const& p :
         {Vector3<float>{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, 0.5f, -0.5f}})
    {
        positions.append(p);
        normals.append({0, 0, 1});
    }
    zopCore::cArray<uint32_t> indices;
    for (uint32_t index : {0u, 1u, 2u})
        indices.append(index);
    // Only normals are passed beside the positions, which is what makes the layout PositionNormal.
    // The program is later applied with this same layout.
    std::unique_ptr<cMetalVertexArraySet> triangle(cMetalVertexArraySet::makeIndexed(
        context, 0, positions, indices, {&normals, nullptr, nullptr, nullptr}));
    ASSERT_EQ(triangle->getVertexLayout(), static_cast<uint32_t>(kLayoutPositionNormal));

    // Diagonal matrices read the same by rows and by columns: the projection
    // flips z so that eye depth 0.5 lands at depth 0.5.
    std::array<float, 48> transform{};
    // Three 4 x 4 matrices lie one after another, 16 floats each. A step of 5 walks a diagonal: 0,
    // 5, 10, 15 in the first, 16 to 31 in the second, and so on.
    for (int i = 0; i < 4; ++i)
        transform[i * 5] = transform[16 + i * 5] = transform[32 + i * 5] = 1;
    transform[10] = -1;
    std::array<float, 24> material{};
    material[0] = material[1] = material[2] = 0.04f;
    material[4] = 0.8f;
    material[5] = 0.2f;
    material[6] = 0.1f;
    int32_t const faceLighting = 1;
    // The slot holds an integer, so its bits are copied; assigning 1 to the float would store a
    // different bit pattern.
    std::memcpy(&material[22], &faceLighting, sizeof faceLighting);
    std::array<float, 16> light{};
    light[2] = 1;
    light[4] = light[5] = light[6] = 1;
    light[12] = 1;

    ASSERT_TRUE(program->apply(context, nullptr, triangle->getVertexLayout()));
    auto const& encoder = context.getRenderEncoder();
    encoder->setVertexBuffer(block(device, transform), 0, 1);
    // Vertex and fragment buffers are numbered separately in Metal, so index 1 can be used in both
    // stages.
    encoder->setFragmentBuffer(block(device, material), 0, 0);
    encoder->setFragmentBuffer(block(device, light), 0, 1);
    triangle->draw(context, 3, true, 3, 0);
    program->unapply(context);
    target->endRender();

    auto image = target->readImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 64u);
    std::array<uint8_t, 4> pixel{};
    // The image centre is inside the triangle. Bytes are in BGRA order, so red is pixel[2]: (0.04
    // + 0.8) * 255 = 214.2. Green gives 0.24 * 255 = 61.2 and blue 0.14 * 255 = 35.7.
    image->getPixel(32, 24, pixel.data());
    // Ambient 0.04 plus the diffuse colour under a white light straight on.
    EXPECT_NEAR(pixel[2], 214, 1);
    EXPECT_NEAR(pixel[1], 61, 1);
    EXPECT_NEAR(pixel[0], 36, 1);
    EXPECT_EQ(pixel[3], 255);
    // The triangle spans -0.5 to 0.5 of a view that runs from -1 to 1, so it stays clear of the
    // corners.
    for (auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 47u}, {63u, 47u}})
    {
        image->getPixel(x, y, pixel.data());
        EXPECT_EQ(pixel, (std::array<uint8_t, 4>{255, 0, 0, 255})) << x << "," << y;
    }
}

} // namespace
