/*
 * Compiles the default shader text straight on the GPU device, without a renderer, and checks it
 * in two ways. One test builds a pipeline for each vertex layout and for texts extended through
 * composeSource; the other draws a triangle from hand-filled buffers and reads pixels back. Both
 * go through the fixture's pipeline helper, which turns a text, a layout and a colour format into
 * a pipeline state. The buffers are written float by float, so their offsets and byte sizes must
 * agree with the blocks the shader declares.
 */
#include "graphics/MetalPipelineTables.h"
#include "graphics/ShaderSourceComposition.h"

#include "platform/gpu/Device.h"
#include "utilities/TextResources.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

using namespace zopGraphics;
using namespace platform::gpu;

namespace
{

class DefaultProgramTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests may use the device and
    // the text without checking them again.
    void SetUp() override
    {
        mDevice = cDevice::createSystemDefaultDevice();
        ASSERT_TRUE(mDevice);
        mSource = zopUtilities::loadTextResource("Default_VS_PS.metal", "zopGraphics").toStdString();
        ASSERT_FALSE(mSource.empty());
    }

    // A pipeline of the text for a vertex layout, drawing into a BGRA target.
    std::shared_ptr<cRenderPipelineState> pipeline(std::string const& source, uint32_t layout, bool sRGB)
    {
        // Failures are recorded with the compiler's message, and null may come back, so a caller
        // that goes on to draw has to assert the result.
        std::string errorText;
        auto library = mDevice->newLibraryWithSource(source, errorText);
        EXPECT_TRUE(library) << errorText;
        if (!library)
            return nullptr;
        // The layout and sRGB flag given here also choose the vertex descriptor and the target
        // format below; all of them must agree for the pipeline to match its functions.
        auto const constants = makeFunctionConstants(layout, sRGB);
        sRenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = library->newFunction("vertex_main", constants, errorText);
        EXPECT_TRUE(descriptor.vertexFunction) << errorText;
        descriptor.fragmentFunction = library->newFunction("fragment_main", constants, errorText);
        EXPECT_TRUE(descriptor.fragmentFunction) << errorText;
        descriptor.vertexDescriptor = makeVertexDescriptor(layout);
        descriptor.colorAttachments[0] = std::make_shared<sRenderPipelineColorAttachmentDescriptor>();
        descriptor.colorAttachments[0]->pixelFormat =
            sRGB ? PixelFormat::BGRA8Unorm_sRGB : PixelFormat::BGRA8Unorm;
        auto state = mDevice->newRenderPipelineStateWithDescriptor(descriptor, errorText);
        EXPECT_TRUE(state) << errorText;
        return state;
    }

    std::shared_ptr<cDevice> mDevice;
    std::string mSource;
};

TEST_F(DefaultProgramTest, BuildsForEveryLayoutAndExtendsAtItsMarkers)
{
    // Even layouts are built for an sRGB target and odd ones for a plain one, so both kinds are
    // covered without building every combination.
    for (uint32_t layout = 0; layout < kVertexLayoutCount; ++layout)
        EXPECT_TRUE(pipeline(mSource, layout, layout % 2 == 0)) << layout;

    // A clipping extension and then a program without output, each compiled.
    zopCore::cString const clipped =
        composeSource(mSource.c_str(),
                      "<FORWARD>\nuniform float uClipHeight;\n</FORWARD>\n<FRAGMENT>\n<EARLY>\n"
                      "    if (vEyePosition.y > uClipHeight)\n        discard;\n</EARLY>\n"
                      "<BODY>\n    color.rgb *= 0.5;\n</BODY>\n</FRAGMENT>\n",
                      "clip");
    EXPECT_TRUE(pipeline(clipped.toStdString(), 3, false));
    // The fragment section comes first: sections inside a stage are looked up
    // past the stage's end, so a vertex section before it would take its body too.
    zopCore::cString const capture =
        composeSource(clipped,
                      "<FORWARD>\n</FORWARD><NO_OUTPUT><FRAGMENT><BODY>    color.a = 0.0;\n"
                      "</BODY></FRAGMENT><VERTEX></VERTEX>",
                      "capture");
    EXPECT_TRUE(pipeline(capture.toStdString(), 1, true));
    // The markers must survive two rounds of composition, as the second extension was composed
    // onto the result of the first.
    for (char const* marker : {"//FORWARD\n", " /*ARGUMENTS*/", "//EARLY\n", "//RETURN\n"})
        EXPECT_TRUE(capture.contains(marker)) << marker;
}

// Column-major matrices as the transform block holds them.
void putMatrix(float* block, std::array<float, 16> const& rowMajor)
{
    // Swaps the index order: the element in row 2, column 3 is read from rowMajor[11] and written
    // to block[14].
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            block[column * 4 + row] = rowMajor[row * 4 + column];
}

TEST_F(DefaultProgramTest, ALitTriangleShowsItsMaterialColour)
{
    auto state = pipeline(mSource, kLayoutPositionNormal, false);
    ASSERT_TRUE(state);

    // Projection flips z so that eye depth 0.5 lands at depth 0.5.
    std::array<float, 48> transform{};
    // With w = 1 the vertices' z of -0.5 becomes depth 0.5. Unflipped it would fall outside
    // Metal's depth range of 0 to 1 and the triangle would be clipped away.
    std::array<float, 16> const flipZ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    std::array<float, 16> const identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    putMatrix(transform.data(), flipZ);
    putMatrix(transform.data() + 16, identity);
    putMatrix(transform.data() + 32, identity);

    // 24 floats make the 96 bytes bound below. Three-component colours start on four-float
    // boundaries, hence the diffuse colour at index 4 and not 3.
    std::array<float, 24> material{};
    float const first[] = {0.04f, 0.04f, 0.04f};
    float const diffuse[] = {0.8f, 0.2f, 0.1f};
    std::copy(first, first + 3, material.begin());
    std::copy(diffuse, diffuse + 3, material.begin() + 4);
    int32_t const faceLighting = 1;
    // Copies the integer's bits. Assigning 1 to the float would store the pattern of 1.0f, which
    // reads as a quite different integer.
    std::memcpy(&material[22], &faceLighting, 4);

    std::array<float, 16> light{};
    light[2] = 1; // a direction towards the viewer
    light[4] = light[5] = light[6] = 1;
    light[12] = 1;

    // Position and normal, facing the viewer, around the centre.
    std::array<float, 18> const vertices = {-0.5f, -0.5f, -0.5f, 0, 0,    1,     0.5f, -0.5f, -0.5f,
                                            0,     0,     1,     0, 0.5f, -0.5f, 0,    0,     1};

    auto target = mDevice->newTextureWithDescriptor(
        sTextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 32, 32, false));
    auto queue = mDevice->newCommandQueue();
    auto commands = queue->commandBuffer();
    sRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = LoadAction::Clear;
    pass.colorAttachments[0].clearColor = {0, 0, 0, 1};
    auto encoder = commands->renderCommandEncoderWithDescriptor(pass);
    encoder->setRenderPipelineState(state);
    encoder->setVertexBuffer(mDevice->newBufferWithBytes(vertices.data(), sizeof vertices, 0), 0, 0);
    encoder->setVertexBuffer(mDevice->newBufferWithBytes(transform.data(), 192, 0), 0, 1);
    encoder->setFragmentBuffer(mDevice->newBufferWithBytes(material.data(), 96, 0), 0, 0);
    encoder->setFragmentBuffer(mDevice->newBufferWithBytes(light.data(), 64, 0), 0, 1);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();
    // The pixels are read on the CPU, so the GPU has to be finished with the target first.
    commands->waitUntilCompleted();

    std::array<uint8_t, 4> centre{};
    std::array<uint8_t, 4> corner{};
    // Pixel (16, 16) of the 32 by 32 target lies just off the centre, inside the triangle; pixel
    // (0, 0) lies outside it and keeps the clear colour.
    target->getBytes(centre.data(), 4, sRegion::make2D(16, 16, 1, 1), 0);
    target->getBytes(corner.data(), 4, sRegion::make2D(0, 0, 1, 1), 0);
    // Ambient 0.04 plus diffuse under a white light straight on, in BGRA.
    EXPECT_NEAR(centre[2], 214, 1);
    // Green is (0.04 + 0.2) * 255 = 61.2; red and blue follow in the same way from 0.84 and 0.14.
    // The target is not sRGB, so no encoding changes these values.
    EXPECT_NEAR(centre[1], 61, 1);
    EXPECT_NEAR(centre[0], 36, 1);
    EXPECT_EQ(centre[3], 255);
    EXPECT_EQ(corner, (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

} // namespace
