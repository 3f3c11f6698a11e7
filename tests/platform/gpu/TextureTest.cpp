/*
 * Uploads small textures and checks what comes back, either by reading their bytes or by drawing
 * with them. The fixture supplies both halves: upload makes a filled texture, and sample draws it
 * over a 4 by 4 target and returns one pixel. Drawing, mipmap generation and presenting are all
 * recorded into a command buffer, and take effect only after commit. The last test leaves sampling
 * aside and follows a drawable from its layer to the presenter.
 */
#include "GpuTestSupport.h"

#include "platform/gpu/Layer.h"

#include <string>

using namespace platform::gpu;

namespace
{

// Fills the target with what the fragment stage reads from texture unit 3.
char const* const kSampleSource = R"(
#ifdef QRX_VERTEX_STAGE
void vertex_main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(corner, 0.5, 1.0);
}
#endif
#ifdef QRX_FRAGMENT_STAGE
layout(location = 0) out vec4 oColour;
#if FUNCTION_CONSTANT_0
layout(binding = 3) uniform usampler2D uLabels;
void fragment_main()
{
    oColour = vec4(float(texelFetch(uLabels, ivec2(0, 0), 0).r) / 255.0, 0.0, 0.0, 1.0);
}
#else
layout(binding = 3) uniform sampler2D uColour;
void fragment_main()
{
    oColour = texture(uColour, vec2(0.5, 0.5));
}
#endif
#endif
)";

class TextureTest : public GpuTest
{
protected:
    // Only level 0 is filled, even when mipmapped is true; further levels have to be generated
    // afterwards.
    std::shared_ptr<cTexture> upload(PixelFormat format, uint32_t width, uint32_t height,
                                     std::vector<uint8_t> bytes, bool mipmapped = false)
    {
        auto texture = mDevice->newTextureWithDescriptor(
            sTextureDescriptor::texture2D(format, width, height, mipmapped));
        // The row pitch is derived from the data: 16 bytes over a height of 2 give 8 bytes per
        // row. The bytes must therefore be tightly packed and the height must not be 0.
        texture->replaceRegion(sRegion::make2D(0, 0, width, height), 0, bytes.data(), bytes.size() / height);
        return texture;
    }

    // Samples the texture with the sampler in a full-target draw; answers the
    // pixel of the 4 by 4 BGRA target.
    Pixel sample(std::shared_ptr<cTexture> const& texture, std::shared_ptr<cSamplerState> const& sampler,
                 bool integer)
    {
        // The integer flag has to match the texture's format, because it picks between the
        // usampler2D and the sampler2D variant of the fragment function.
        std::string errorText;
        auto library = mDevice->newLibraryWithSource(kSampleSource, errorText);
        EXPECT_TRUE(library) << errorText;
        cFunctionConstantValues constants;
        // Index 0 is what the shader source tests as FUNCTION_CONSTANT_0. Both functions are made
        // from the same constants, though only the fragment stage looks at them.
        constants.setConstantValue(integer, 0);
        sRenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = library->newFunction("vertex_main", constants, errorText);
        descriptor.fragmentFunction = library->newFunction("fragment_main", constants, errorText);
        descriptor.colorAttachments[0] = std::make_shared<sRenderPipelineColorAttachmentDescriptor>();
        descriptor.colorAttachments[0]->pixelFormat = PixelFormat::BGRA8Unorm;
        auto pipeline = mDevice->newRenderPipelineStateWithDescriptor(descriptor, errorText);
        EXPECT_TRUE(pipeline) << errorText;

        auto target = makeTarget(PixelFormat::BGRA8Unorm, 4, 4);
        auto commands = mQueue->commandBuffer();
        auto encoder = commands->renderCommandEncoderWithDescriptor(clearingPass(target, nullptr, {}));
        encoder->setRenderPipelineState(pipeline);
        // Texture and sampler both go to unit 3, the binding that either variant of the fragment
        // shader declares.
        encoder->setFragmentTexture(texture, 3);
        encoder->setFragmentSamplerState(sampler, 3);
        // Vertex ids 0 to 3 give the corners (-1,-1), (3,-1), (-1,3) and (3,3), so the strip
        // reaches past the clip area on two sides and covers the whole target. Each pixel gets the
        // same colour, which makes the choice of pixel (1,1) arbitrary.
        encoder->drawPrimitives(PrimitiveType::TriangleStrip, 0, 4);
        encoder->endEncoding();
        commands->commit();
        // The target may be read only once the draw has finished.
        commands->waitUntilCompleted();
        return pixelAt(readBack(target), 4, 1, 1);
    }
};

TEST_F(TextureTest, PixelsReadBackInTheOrderTheyWereUploaded)
{
    std::vector<uint8_t> const bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (PixelFormat format : {PixelFormat::BGRA8Unorm, PixelFormat::RGBA8Unorm})
    {
        auto texture = upload(format, 2, 2, bytes);
        EXPECT_EQ(readBack(texture), bytes) << static_cast<int>(format);
        std::vector<uint8_t> row(8);
        // Reads one row starting at y = 1, which must be the second half of the upload, bytes 9 to
        // 16.
        texture->getBytes(row.data(), 8, sRegion::make2D(0, 1, 2, 1), 0);
        EXPECT_EQ(row, std::vector<uint8_t>(bytes.begin() + 8, bytes.end()));
    }
}

TEST_F(TextureTest, ShadersSeeTheChannelsOfBothByteOrders)
{
    auto sampler = mDevice->newSamplerStateWithDescriptor({});
    // Blue in BGRA order and blue in RGBA order both sample as blue.
    EXPECT_EQ(sample(upload(PixelFormat::BGRA8Unorm, 1, 1, {255, 0, 0, 255}), sampler, false),
              (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(sample(upload(PixelFormat::RGBA8Unorm, 1, 1, {0, 0, 255, 255}), sampler, false),
              (Pixel{255, 0, 0, 255}));
}

TEST_F(TextureTest, IntegerTexturesAreFetchedWhateverTheSamplerFilters)
{
    sSamplerDescriptor linear;
    linear.minFilter = SamplerMinMagFilter::Linear;
    linear.magFilter = SamplerMinMagFilter::Linear;
    auto texture = upload(PixelFormat::R8Uint, 2, 1, {200, 7});
    // The texel 200 becomes 200 / 255 in the red output, and the BGRA target stores that as byte
    // 200 in third place. Blending with the neighbour 7, or reading through the normalised
    // variant, would give another result.
    EXPECT_EQ(sample(texture, mDevice->newSamplerStateWithDescriptor(linear), true), (Pixel{0, 0, 200, 255}));
}

TEST_F(TextureTest, GeneratedMipmapsAverageTheLevelAbove)
{
    std::vector<uint8_t> bytes;
    // Red alternates 0, 200, 0, 200 over the four pixels, so their mean is 100.
    for (int pixel = 0; pixel < 4; ++pixel)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(pixel % 2 ? 200 : 0), 0, 0, 255});
    auto texture = upload(PixelFormat::RGBA8Unorm, 2, 2, bytes, true);
    // A 2 by 2 texture has two levels, 2 by 2 and 1 by 1. This is an ASSERT because level 1 is
    // read below.
    ASSERT_EQ(texture->mipmapLevelCount(), 2u);
    auto commands = mQueue->commandBuffer();
    auto blit = commands->blitCommandEncoder();
    blit->generateMipmapsForTexture(texture);
    blit->endEncoding();
    commands->commit();
    commands->waitUntilCompleted();
    Pixel top{};
    texture->getBytes(top.data(), 4, sRegion::make2D(0, 0, 1, 1), 1);
    // A tolerance of 1 leaves room for rounding in the driver's filter.
    EXPECT_NEAR(top[0], 100, 1);
}

TEST_F(TextureTest, LayersHandOutDrawablesOnlyWithASize)
{
    auto layer = cLayer::make(mDevice);
    EXPECT_FALSE(layer->nextDrawable());
    // One zero dimension is enough to get no drawable, whatever the other one is.
    layer->setDrawableSize(0, 300);
    EXPECT_FALSE(layer->nextDrawable());

    layer->setDrawableSize(8, 4);
    std::shared_ptr<cTexture> presented;
    layer->setPresenter([&](std::shared_ptr<cTexture> const& texture) { presented = texture; });
    auto drawable = layer->nextDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_EQ(drawable->texture()->width(), 8u);
    EXPECT_EQ(drawable->texture()->pixelFormat(), PixelFormat::BGRA8Unorm);
    // The first drawable is still held here, so the layer must hand out a different texture.
    EXPECT_NE(layer->nextDrawable()->texture(), drawable->texture());

    auto commands = mQueue->commandBuffer();
    commands->presentDrawable(drawable);
    // presentDrawable only records the request; the presenter runs during commit.
    EXPECT_FALSE(presented);
    commands->commit();
    EXPECT_EQ(presented, drawable->texture());
    // Two drawables were handed out but one was presented, and only that one counts.
    EXPECT_EQ(layer->presentedCount(), 1u);
}

} // namespace
