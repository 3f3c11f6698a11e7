/*
 * Draws small scenes into offscreen targets and compares single pixels, to check winding,
 * blending, depth, load actions, indexing, uniform ranges and skipped draws. Most tests build a
 * pipeline from one flat-colour shader with makePipeline and pass it to drawTriangle, whose
 * callback can change the encoder's state or issue draws of its own. Tests that need several draws
 * or passes encode them by hand. A few compare the device's recorded call list or the error texts
 * instead of pixels. The last test replaces the fixture's device with two that share objects.
 */
#include "GpuTestSupport.h"

#include "platform/gpu/DeviceCore.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>
#include <string>

using namespace platform::gpu;

namespace
{

// Mesa keeps some allocations of its compiler and rasteriser until the process
// ends; they are not leaks of the layer.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:libgallium\nleak:libLLVM\nleak:libEGL_mesa\nleak:libglapi\nleak:swrast_dri\n";
}

// Both stages live in one source, and a macro for each stage selects its part. Positions pass
// through unchanged, so the tests give their vertices directly in clip space from -1 to 1. The
// colour comes from fragment buffer 0, unless function constant 0 is true, which makes it yellow.
char const* const kFlatSource = R"(
#ifdef QRX_VERTEX_STAGE
layout(location = 0) in vec3 aPosition;
void vertex_main()
{
    gl_Position = vec4(aPosition, 1.0);
}
#endif
#ifdef QRX_FRAGMENT_STAGE
layout(std140, binding = FRAGMENT_BUFFER(0)) uniform Colour
{
    vec4 uColour;
};
layout(location = 0) out vec4 oColour;
void fragment_main()
{
#if FUNCTION_CONSTANT_0
    oColour = vec4(1.0, 1.0, 0.0, 1.0);
#else
    oColour = uColour;
#endif
}
#endif
)";

class RenderTest : public GpuTest
{
protected:
    std::shared_ptr<cRenderPipelineState> makePipeline(std::string const& source, bool yellowConstant = false,
                                                       bool blending = false)
    {
        std::string errorText;
        auto library = mDevice->newLibraryWithSource(source, errorText);
        // A non-fatal check, since the ASSERT macros cannot be used in a function that returns a
        // value. The null returned below lets the caller carry on after the failure is recorded.
        EXPECT_TRUE(library) << errorText;
        if (!library)
            return nullptr;
        cFunctionConstantValues constants;
        // The second argument is the index: this value becomes FUNCTION_CONSTANT_0 in the shader.
        constants.setConstantValue(yellowConstant, 0);
        sRenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = library->newFunction("vertex_main", constants, errorText);
        descriptor.fragmentFunction = library->newFunction("fragment_main", constants, errorText);
        descriptor.vertexDescriptor = std::make_shared<sVertexDescriptor>();
        descriptor.vertexDescriptor->attributes[0] = {VertexFormat::Float3, 0, 0};
        // Three floats of 4 bytes, tightly packed, as vertices() lays them out.
        descriptor.vertexDescriptor->layouts[0].stride = 12;
        descriptor.colorAttachments[0] = std::make_shared<sRenderPipelineColorAttachmentDescriptor>();
        // This format and the depth format below are those of the targets that the tests draw
        // into.
        descriptor.colorAttachments[0]->pixelFormat = PixelFormat::BGRA8Unorm;
        if (blending)
        {
            // The result is source * alpha + target * (1 - alpha) for the colour channels.
            descriptor.colorAttachments[0]->blendingEnabled = true;
            descriptor.colorAttachments[0]->sourceRGBBlendFactor = BlendFactor::SourceAlpha;
            descriptor.colorAttachments[0]->destinationRGBBlendFactor = BlendFactor::OneMinusSourceAlpha;
        }
        descriptor.depthAttachmentPixelFormat = PixelFormat::Depth32Float;
        auto pipeline = mDevice->newRenderPipelineStateWithDescriptor(descriptor, errorText);
        EXPECT_TRUE(pipeline) << errorText;
        return pipeline;
    }

    std::shared_ptr<cBuffer> vertices(std::vector<float> const& positions)
    {
        return mDevice->newBufferWithBytes(positions.data(), positions.size() * sizeof(float), 0);
    }

    std::shared_ptr<cBuffer> colour(float red, float green, float blue, float alpha)
    {
        // Four floats, 16 bytes, exactly the one vec4 of the shader's uniform block.
        float const value[] = {red, green, blue, alpha};
        return mDevice->newBufferWithBytes(value, sizeof value, 0);
    }

    // Draws one triangle with the given pipeline state into a fresh 64 by 64
    // target cleared to blue and answers the pixels (BGRA).
    std::vector<uint8_t> drawTriangle(std::shared_ptr<cRenderPipelineState> const& pipeline,
                                      std::vector<float> const& positions,
                                      std::function<void(cRenderCommandEncoder&)> const& setUp = {})
    {
        auto target = makeTarget(PixelFormat::BGRA8Unorm, 64, 64);
        auto depth = makeTarget(PixelFormat::Depth32Float, 64, 64);
        auto commands = mQueue->commandBuffer();
        auto encoder =
            commands->renderCommandEncoderWithDescriptor(clearingPass(target, depth, {0, 0, 1, 1}));
        encoder->setRenderPipelineState(pipeline);
        encoder->setVertexBuffer(vertices(positions), 0, 0);
        encoder->setFragmentBuffer(colour(1, 0, 0, 1), 0, 0);
        // Runs after the defaults are set and before the draw below, so it can override them. A
        // callback that issues its own draws can set a null pipeline at its end, which makes the
        // draw below a skipped one.
        if (setUp)
            setUp(*encoder);
        // Three floats make one vertex, so 9 floats give 3 vertices.
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, positions.size() / 3);
        encoder->endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
        return readBack(target);
    }
};

// Bytes are in BGRA order, so blue comes first and red third.
Pixel const kBlue = {255, 0, 0, 255};
Pixel const kRed = {0, 0, 255, 255};

// Counter-clockwise as seen with +y up, covering the top half of the target.
std::vector<float> const kTopTriangle = {-1, 0, 0.5f, 1, 0, 0.5f, 0, 1, 0.5f};
// One oversized triangle: its long edge runs from (3, -1) to (-1, 3) through the corner (1, 1), so
// the whole target is covered.
std::vector<float> const kFullTriangle = {-1, -1, 0.5f, 3, -1, 0.5f, -1, 3, 0.5f};

TEST_F(RenderTest, ATriangleShowsItsColourAtItsCentreAndTheClearColourElsewhere)
{
    auto pixels =
        drawTriangle(makePipeline(kFlatSource), {-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0, 0.5f, 0.5f});
    // The triangle spans the middle half of the target in both directions, which leaves all four
    // corners at the clear colour.
    EXPECT_EQ(pixelAt(pixels, 64, 32, 32), kRed);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(pixelAt(pixels, 64, x, y), kBlue) << x << "," << y;
}

TEST_F(RenderTest, RowZeroOfATargetIsTheTopOfThePicture)
{
    auto pixels = drawTriangle(makePipeline(kFlatSource), kTopTriangle);
    // The triangle lies at positive y. Row 8 of 64 is about y = 0.73 and inside it; row 56 is in
    // the lower half, which stays clear.
    EXPECT_EQ(pixelAt(pixels, 64, 32, 8), kRed);
    EXPECT_EQ(pixelAt(pixels, 64, 32, 56), kBlue);
}

TEST_F(RenderTest, BackFacesAreCulledByTheFrontFacingWinding)
{
    struct sCase
    {
        CullMode cull;
        Winding winding;
        bool drawn;
    };
    // The triangle is counter-clockwise. With clockwise as the front it becomes a back face, so
    // culling back faces removes it and culling front faces keeps it. With counter-clockwise as
    // the front it survives back-face culling.
    for (sCase const c :
         {sCase{CullMode::None, Winding::Clockwise, true},
          sCase{CullMode::Back, Winding::CounterClockwise, true},
          sCase{CullMode::Back, Winding::Clockwise, false}, sCase{CullMode::Front, Winding::Clockwise, true}})
    {
        auto pixels = drawTriangle(makePipeline(kFlatSource), kTopTriangle,
                                   [&](cRenderCommandEncoder& encoder)
                                   {
                                       encoder.setCullMode(c.cull);
                                       encoder.setFrontFacingWinding(c.winding);
                                   });
        EXPECT_EQ(pixelAt(pixels, 64, 32, 8), c.drawn ? kRed : kBlue)
            << static_cast<int>(c.cull) << " " << static_cast<int>(c.winding);
    }
}

TEST_F(RenderTest, FunctionConstantsSpecialiseTheFunctions)
{
    auto pixels = drawTriangle(makePipeline(kFlatSource, true), kFullTriangle);
    // Yellow in BGRA order. drawTriangle still binds red, so this shows that the constant and not
    // the buffer decided.
    EXPECT_EQ(pixelAt(pixels, 64, 10, 10), (Pixel{0, 255, 255, 255}));
}

TEST_F(RenderTest, BlendingMixesWithTheTarget)
{
    auto pixels = drawTriangle(makePipeline(kFlatSource, false, true), kFullTriangle,
                               [&](cRenderCommandEncoder& encoder)
                               { encoder.setFragmentBuffer(colour(1, 0, 0, 0.5f), 0, 0); });
    Pixel const pixel = pixelAt(pixels, 64, 10, 10);
    // Half of the blue target and half of the red source remain: 0.5 * 255 = 127.5, which may be
    // rounded either way, hence the tolerance of 1.
    EXPECT_NEAR(pixel[0], 128, 1);
    EXPECT_NEAR(pixel[2], 128, 1);
}

TEST_F(RenderTest, TheDepthTestKeepsTheNearerTriangleWhateverTheOrder)
{
    auto pipeline = makePipeline(kFlatSource);
    auto target = makeTarget(PixelFormat::BGRA8Unorm, 16, 16);
    auto depth = makeTarget(PixelFormat::Depth32Float, 16, 16);
    auto commands = mQueue->commandBuffer();
    auto encoder = commands->renderCommandEncoderWithDescriptor(clearingPass(target, depth, {0, 0, 0, 1}));
    encoder->setRenderPipelineState(pipeline);
    // The second argument turns depth writes on. Without them the second triangle would be
    // compared with the cleared depth instead of the 0.2 left by the first.
    encoder->setDepthStencilState(mDevice->newDepthStencilStateWithDescriptor({CompareFunction::Less, true}));
    encoder->setVertexBuffer(vertices({-1, -1, 0.2f, 3, -1, 0.2f, -1, 3, 0.2f}), 0, 0);
    encoder->setFragmentBuffer(colour(0, 1, 0, 1), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    // The farther triangle comes second and covers the same pixels, so without the depth test it
    // would paint the target red.
    encoder->setVertexBuffer(vertices({-1, -1, 0.6f, 3, -1, 0.6f, -1, 3, 0.6f}), 0, 0);
    encoder->setFragmentBuffer(colour(1, 0, 0, 1), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(pixelAt(readBack(target), 16, 8, 8), (Pixel{0, 255, 0, 255}));
}

TEST_F(RenderTest, APassThatLoadsKeepsWhatTheLastPassDrew)
{
    auto pipeline = makePipeline(kFlatSource);
    auto target = makeTarget(PixelFormat::BGRA8Unorm, 16, 16);
    auto depth = makeTarget(PixelFormat::Depth32Float, 16, 16);
    auto commands = mQueue->commandBuffer();
    auto encoder = commands->renderCommandEncoderWithDescriptor(clearingPass(target, depth, {0, 0, 1, 1}));
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertices(kTopTriangle), 0, 0);
    encoder->setFragmentBuffer(colour(1, 0, 0, 1), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();

    auto pass = clearingPass(target, depth, {});
    // The pass comes from clearingPass, so both load actions must be changed to keep the earlier
    // contents. Its clear colour is then not used.
    pass.colorAttachments[0].loadAction = LoadAction::Load;
    pass.depthAttachment.loadAction = LoadAction::Load;
    commands = mQueue->commandBuffer();
    encoder = commands->renderCommandEncoderWithDescriptor(pass);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    auto pixels = readBack(target);
    // Row 2 shows the triangle and row 14 the blue clear of the first pass. A second clear would
    // have wiped out both, as its colour is not blue.
    EXPECT_EQ(pixelAt(pixels, 16, 8, 2), kRed);
    EXPECT_EQ(pixelAt(pixels, 16, 8, 14), kBlue);
}

TEST_F(RenderTest, IndexedDrawsReadTheirIndicesFromTheOffset)
{
    auto pipeline = makePipeline(kFlatSource);
    // The three leading zeros are skipped by the byte offset of 12, three indices of 4 bytes. If
    // the offset were ignored, the draw would use vertex 0 three times and show nothing.
    uint32_t const indices[] = {0, 0, 0, 0, 1, 2};
    auto indexBuffer = mDevice->newBufferWithBytes(indices, sizeof indices, 0);
    auto pixels = drawTriangle(pipeline, kFullTriangle,
                               [&](cRenderCommandEncoder& encoder)
                               {
                                   encoder.setFragmentBuffer(colour(0, 1, 0, 1), 0, 0);
                                   encoder.drawIndexedPrimitives(PrimitiveType::Triangle, 3,
                                                                 IndexType::UInt32, indexBuffer, 12);
                                   // Red is set after the green draw and must not affect it. The
                                   // null pipeline then keeps drawTriangle's own draw from
                                   // covering the result.
                                   encoder.setFragmentBuffer(colour(1, 0, 0, 0), 0, 0);
                                   encoder.setRenderPipelineState(nullptr);
                               });
    EXPECT_EQ(pixelAt(pixels, 64, 10, 10), (Pixel{0, 255, 0, 255}));
}

// Long lists are drawn in pieces, flushed in between, with waits once more
// flushes than allowed are undrawn: a triangle on either side of the first cut,
// and the last one, still show, for indexed and plain draws read from an offset.
TEST_F(RenderTest, ListsLongerThanADrawPieceDrawEveryTriangle)
{
    size_t const piece = cDeviceCore::kFlushVertexCount;
    // One small triangle in each quarter of the target, and a point where every
    // other corner lies (triangles of no area draw nothing).
    std::vector<std::array<float, 2>> const quarters = {
        {-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
    // Twelve vertices, three for each quarter, followed by a thirteenth at the centre. The index
    // 12 below names that last one.
    std::vector<float> corners;
    for (auto [x, y] : quarters)
        corners.insert(corners.end(),
                       {x - 0.2f, y - 0.2f, 0.5f, x + 0.2f, y - 0.2f, 0.5f, x, y + 0.2f, 0.5f});
    corners.insert(corners.end(), {0, 0, 0.5f});
    uint32_t const none = 12;
    // Three indices skipped by the offset, then whole pieces enough to wait on a
    // flush, and one triangle.
    size_t const pieces = cDeviceCore::kFlushesAhead + 2;
    // Positions counted after the skipped indices: the first triangle, the last one before the
    // first cut, the first one after it, and the one behind all whole pieces. This needs a piece
    // length that is a multiple of three, or the corners would fall into different triangles.
    std::vector<size_t> const firsts = {0, piece - 3, piece, pieces * piece};
    // Three entries for the offset to skip, the whole pieces, and three for the last triangle.
    // Those not overwritten below stay on the centre point.
    std::vector<uint32_t> indices(3 + pieces * piece + 3, none);
    // The same list with positions written out, for the plain draw. Untouched entries stay at the
    // origin and also have no area.
    std::vector<float> listed(3 * indices.size(), 0.0f);
    for (size_t quarter = 0; quarter < firsts.size(); ++quarter)
        for (size_t corner = 0; corner < 3; ++corner)
        {
            // The 3 steps over the skipped entries. For quarter 2 and corner 1 the index stored
            // here is 3 * 2 + 1 = 7.
            size_t const at = 3 + firsts[quarter] + corner;
            indices[at] = static_cast<uint32_t>(3 * quarter + corner);
            // Vertex i begins at float 3 * i, in the source as in the destination.
            std::copy_n(&corners[3 * indices[at]], 3, &listed[3 * at]);
        }
    for (bool const indexed : {true, false})
    {
        auto indexBuffer = mDevice->newBufferWithBytes(indices.data(), indices.size() * sizeof(uint32_t), 0);
        auto pixels = drawTriangle(makePipeline(kFlatSource), indexed ? corners : listed,
                                   [&](cRenderCommandEncoder& encoder)
                                   {
                                       // Everything behind the skipped entries. The indexed draw
                                       // skips them with 12 bytes, the plain one by starting at
                                       // vertex 3.
                                       size_t const count = indices.size() - 3;
                                       if (indexed)
                                           encoder.drawIndexedPrimitives(PrimitiveType::Triangle, count,
                                                                         IndexType::UInt32, indexBuffer, 12);
                                       else
                                           encoder.drawPrimitives(PrimitiveType::Triangle, 3, count);
                                       // Stops drawTriangle's own draw, which would start at
                                       // vertex 0.
                                       encoder.setRenderPipelineState(nullptr);
                                   });
        // These are the centres of the quarters: clip x = -0.5 is pixel 16 of 64, and x = 0.5 is
        // pixel 48.
        for (auto [x, y] : {std::pair{16, 16}, {48, 16}, {16, 48}, {48, 48}})
            EXPECT_EQ(pixelAt(pixels, 64, x, y), kRed) << (indexed ? "indexed " : "listed ") << x << "," << y;
        // The filler triangles all collapse onto this point and must leave it blue.
        EXPECT_EQ(pixelAt(pixels, 64, 32, 32), kBlue);
    }
}

TEST_F(RenderTest, DrawsThatWouldReadPastTheirBuffersAreSkipped)
{
    auto pipeline = makePipeline(kFlatSource);
    uint32_t const indices[] = {0, 1, 2};
    auto indexBuffer = mDevice->newBufferWithBytes(indices, sizeof indices, 0);
    mDevice->setRecording(true);
    auto pixels = drawTriangle(pipeline, kFullTriangle,
                               [&](cRenderCommandEncoder& encoder)
                               {
                                   // Starting at vertex 1, three vertices would reach vertex 3,
                                   // but the buffer ends with vertex 2.
                                   encoder.drawPrimitives(PrimitiveType::Triangle, 1, 3);
                                   // The offset of 4 bytes leaves two of the three indices, one
                                   // too few for the draw.
                                   encoder.drawIndexedPrimitives(PrimitiveType::Triangle, 3,
                                                                 IndexType::UInt32, indexBuffer, 4);
                                   encoder.setRenderPipelineState(nullptr);
                               });
    mDevice->setRecording(false);
    auto calls = mDevice->takeRecordedCalls();
    // One is the draw above that starts at vertex 1; the other is drawTriangle's own, skipped
    // because the pipeline was set to null.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "drawPrimitives skipped"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "drawIndexedPrimitives skipped"), 1);
    EXPECT_EQ(pixelAt(pixels, 64, 10, 10), kBlue);
}

// Buffers reach the binding points at the draws after them: each draw reads
// the range set last, even where other code bound something else since.
TEST_F(RenderTest, DrawsReadTheUniformRangeSetLastBeforeThem)
{
    auto pipeline = makePipeline(kFlatSource);
    // Red at offset 0, green at offset 256.
    std::vector<float> colours(128, 0.0f);
    // Floats 0 and 3 are the red and alpha of the first colour. Byte 256 is float 64, so 65 and 67
    // are the green and alpha of the second. OpenGL lets no implementation demand a coarser
    // uniform offset alignment than 256.
    colours[0] = colours[3] = colours[65] = colours[67] = 1;
    auto shared = mDevice->newBufferWithBytes(colours.data(), colours.size() * sizeof(float), 0);
    auto target = makeTarget(PixelFormat::BGRA8Unorm, 16, 16);
    auto depth = makeTarget(PixelFormat::Depth32Float, 16, 16);
    auto commands = mQueue->commandBuffer();
    auto encoder = commands->renderCommandEncoderWithDescriptor(clearingPass(target, depth, {0, 0, 1, 1}));
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertices(kTopTriangle), 0, 0);
    encoder->setFragmentBuffer(shared, 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    // Points down from the middle of the target, so it does not overlap the red triangle, and each
    // draw can be judged by its own pixels.
    encoder->setVertexBuffer(vertices({-1, 0, 0.5f, 0, -1, 0.5f, 1, 0, 0.5f}), 0, 0);
    encoder->setFragmentBuffer(shared, 256, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();

    // Other code unbinds the colour between passes; the next pass sets the
    // same range again.
    glBindBufferBase(GL_UNIFORM_BUFFER, kFragmentBufferBinding, 0);
    auto pass = clearingPass(target, depth, {});
    pass.colorAttachments[0].loadAction = LoadAction::Load;
    commands = mQueue->commandBuffer();
    encoder = commands->renderCommandEncoderWithDescriptor(pass);
    encoder->setRenderPipelineState(pipeline);
    // A small triangle in the bottom left corner, which the first pass left blue, so green there
    // can only come from this draw.
    encoder->setVertexBuffer(vertices({-1, -1, 0.5f, -0.5f, -1, 0.5f, -1, -0.5f, 0.5f}), 0, 0);
    // The same buffer and offset as the last draw of the pass before. Skipping the bind because
    // nothing seems to have changed would leave the binding point empty after the call above.
    encoder->setFragmentBuffer(shared, 256, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    auto pixels = readBack(target);
    Pixel const green = {0, 255, 0, 255};
    // Row 4 lies in the upper triangle and row 10 in the one below it. Pixel (1, 15) lies in the
    // corner triangle, which covers four pixels along each edge.
    EXPECT_EQ(pixelAt(pixels, 16, 8, 4), kRed);
    EXPECT_EQ(pixelAt(pixels, 16, 8, 10), green);
    EXPECT_EQ(pixelAt(pixels, 16, 1, 15), green);
}

TEST_F(RenderTest, ABufferSetInAPassWithoutDrawsIsSeenByTheNextPass)
{
    auto pipeline = makePipeline(kFlatSource);
    auto target = makeTarget(PixelFormat::BGRA8Unorm, 16, 16);
    auto depth = makeTarget(PixelFormat::Depth32Float, 16, 16);
    auto commands = mQueue->commandBuffer();
    auto const green = colour(0, 1, 0, 1);
    auto encoder = commands->renderCommandEncoderWithDescriptor(clearingPass(target, depth, {0, 0, 1, 1}));
    // No draw follows in this pass, so the setting has to outlast the encoder.
    encoder->setFragmentBuffer(green, 0, 0);
    encoder->endEncoding();
    // This pass sets no fragment buffer itself; the green must come from the pass before.
    encoder = commands->renderCommandEncoderWithDescriptor(clearingPass(target, depth, {0, 0, 1, 1}));
    encoder->setRenderPipelineState(pipeline);
    encoder->setVertexBuffer(vertices(kFullTriangle), 0, 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    EXPECT_EQ(pixelAt(readBack(target), 16, 8, 8), (Pixel{0, 255, 0, 255}));
}

TEST_F(RenderTest, LibrariesReportCompileErrorsAndMissingEntryPoints)
{
    std::string errorText;
    EXPECT_FALSE(mDevice->newLibraryWithSource("void fragment_main() { undeclared = 1; }", errorText));
    // The compiler's message reaches the caller, recognisable by the name of the unknown variable.
    EXPECT_NE(errorText.find("undeclared"), std::string::npos) << errorText;

    // The source has a vertex stage only. The library is still created, and the lack of a fragment
    // function shows when that function is asked for.
    auto library = mDevice->newLibraryWithSource(
        "#ifdef QRX_VERTEX_STAGE\nvoid vertex_main() { gl_Position = vec4(0.0); }\n#endif\n", errorText);
    ASSERT_TRUE(library) << errorText;
    // The text still held the previous compile error, so a successful call must clear it.
    EXPECT_EQ(errorText, "");
    EXPECT_TRUE(library->newFunction("vertex_main", {}, errorText));
    EXPECT_FALSE(library->newFunction("fragment_main", {}, errorText));
    EXPECT_NE(errorText.find("fragment_main"), std::string::npos) << errorText;
}

TEST_F(RenderTest, TheRecordingListsTheCallsInOrder)
{
    auto target = makeTarget(PixelFormat::BGRA8Unorm, 8, 8);
    mDevice->setRecording(true);
    auto commands = mQueue->commandBuffer();
    auto encoder = commands->renderCommandEncoderWithDescriptor(clearingPass(target, nullptr, {}));
    encoder->setCullMode(CullMode::Back);
    // A null buffer is accepted and recorded. The record lists the index first, then the offset,
    // then the buffer.
    encoder->setVertexBuffer(nullptr, 0, 1);
    // No pipeline is set, so the call is listed with its arguments and then once more as skipped.
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, 3);
    encoder->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    mDevice->setRecording(false);
    std::vector<std::string> const expected = {
        "commandBuffer",        "renderCommandEncoder 2 2", "setCullMode 2", "setVertexBuffer 1 0 null",
        "drawPrimitives 3 0 3", "drawPrimitives skipped",   "endEncoding",   "commit",
        "waitUntilCompleted"};
    EXPECT_EQ(mDevice->takeRecordedCalls(), expected);
    // Taking the calls empties the list.
    EXPECT_TRUE(mDevice->takeRecordedCalls().empty());
}

} // namespace

// Contexts of one share group (a window toolkit's) share programs and buffers
// but not vertex arrays: a pipeline made through one device also draws through
// another device of the group, with a vertex array made on that one's context.
TEST_F(RenderTest, APipelineDrawsThroughEveryDeviceOfItsShareGroup)
{
    std::string error;
    auto const first = cHeadlessGLContext::make(error);
    ASSERT_TRUE(first) << error;
    // Passing the first context puts the second into its share group.
    auto const second = cHeadlessGLContext::make(error, first.get());
    ASSERT_TRUE(second) << error;
    // The driver reports compiling the program again for the second context,
    // a cost of sharing; misuse would be an error.
    std::vector<std::string> errors;
    // The handler captures the local vector by reference, so the previous one is put back before
    // the test ends.
    DebugMessageHandler const previous = setDebugMessageHandler(
        [&errors](std::string const& message)
        {
            if (message.find("GL_INVALID") != std::string::npos)
                errors.push_back(message);
        });
    auto const devices = {cDevice::make(first), cDevice::make(second)};
    // makePipeline and drawTriangle use the fixture's members, so the device and its queue are
    // replaced together. The pipeline is made once, through the first device.
    mDevice = *devices.begin();
    mQueue = mDevice->newCommandQueue();
    auto const pipeline = makePipeline(kFlatSource);
    // The second round returns to each device after the other has drawn, so it also covers
    // whatever the pipeline kept from the first round.
    for (int round = 0; round < 2; ++round)
        for (auto const& device : devices)
        {
            mDevice = device;
            mQueue = device->newCommandQueue();
            EXPECT_EQ(pixelAt(drawTriangle(pipeline, kFullTriangle), 64, 32, 32), kRed) << round;
        }
    setDebugMessageHandler(previous);
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}
