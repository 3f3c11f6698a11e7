/*
 * Checks the tables that turn layout numbers, image types and sampler settings into GPU
 * descriptors, and the byte conversions around them. The first three tests cover vertex
 * descriptors, shader constants and argument packing; the rest cover pixel formats, samplers and
 * pixel rows. Expected values are written out by hand, so a changed table entry fails here until
 * the test is changed with it. No device or context is created, and the tests share no state.
 */
#include "graphics/MetalPipelineTables.h"
#include "graphics/MetalTextureFormats.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace zopGraphics;
using platform::gpu::PixelFormat;
using platform::gpu::VertexFormat;

namespace
{

// One expected attribute. The location is also the index into the descriptor's attribute array,
// and the offset counts bytes from the start of the vertex.
struct sAttribute
{
    int location;
    VertexFormat format;
    uint32_t offset;
};

TEST(MetalPipelineTables, VertexDescriptorsDescribeTheInterleavedLayouts)
{
    struct sCase
    {
        uint32_t layout;
        uint32_t stride;
        std::vector<sAttribute> attributes;
    };
    // Each stride is the sum of its tightly packed attributes: layout 2 has 12 + 12 + 8 + 16 = 48
    // bytes. Locations are fixed rather than consecutive, so layout 0 leaves location 1 empty and
    // still puts its Float2 at 2.
    std::vector<sCase> const cases = {
        {0, 20, {{0, VertexFormat::Float3, 0}, {2, VertexFormat::Float2, 12}}},
        {1, 32, {{0, VertexFormat::Float3, 0}, {1, VertexFormat::Float3, 12}, {2, VertexFormat::Float2, 24}}},
        {2,
         48,
         {{0, VertexFormat::Float3, 0},
          {1, VertexFormat::Float3, 12},
          {2, VertexFormat::Float2, 24},
          {3, VertexFormat::Float4, 32}}},
        {3, 24, {{0, VertexFormat::Float3, 0}, {1, VertexFormat::Float3, 12}}},
        {4, 12, {{0, VertexFormat::Float3, 0}}},
        {5, 36, {{0, VertexFormat::Float3, 0}, {1, VertexFormat::Float3, 12}, {2, VertexFormat::Float3, 24}}},
    };
    for (sCase const& c : cases)
    {
        auto descriptor = makeVertexDescriptor(c.layout);
        // Stops the test on a null descriptor, because the next lines dereference it.
        ASSERT_TRUE(descriptor);
        EXPECT_EQ(descriptor->layouts[0].stride, c.stride) << c.layout;
        EXPECT_EQ(vertexStride(c.layout), c.stride);
        // Counting the filled slots catches an attribute too many; the loop over the expected ones
        // would not notice it.
        size_t used = 0;
        for (size_t location = 0; location < descriptor->attributes.size(); ++location)
            used += descriptor->attributes[location].format != VertexFormat::Invalid;
        EXPECT_EQ(used, c.attributes.size()) << c.layout;
        for (sAttribute const& attribute : c.attributes)
        {
            EXPECT_EQ(descriptor->attributes[attribute.location].format, attribute.format) << c.layout;
            EXPECT_EQ(descriptor->attributes[attribute.location].offset, attribute.offset) << c.layout;
        }
    }
    // 6 is the first number past the known layouts. It gives an empty result, not an exception, so
    // callers have to test for it.
    EXPECT_FALSE(makeVertexDescriptor(6));
    // The shader resources keep their ".metal" names.
    EXPECT_EQ(getShadingLanguage(), 1);
}

TEST(MetalPipelineTables, FunctionConstantsFollowTheLayout)
{
    // The whole text is compared, so the order, the line breaks and the number format all count.
    // 2.20000005 is the float 2.2 written with nine significant digits.
    EXPECT_EQ(makeFunctionConstants(1, true).defines(), "#define FUNCTION_CONSTANT_0 1\n"
                                                        "#define FUNCTION_CONSTANT_1 1\n"
                                                        "#define FUNCTION_CONSTANT_2 0\n"
                                                        "#define FUNCTION_CONSTANT_3 2.20000005\n"
                                                        "#define FUNCTION_CONSTANT_4 0\n");
    EXPECT_EQ(makeFunctionConstants(5, false).defines(), "#define FUNCTION_CONSTANT_0 1\n"
                                                         "#define FUNCTION_CONSTANT_1 0\n"
                                                         "#define FUNCTION_CONSTANT_2 1\n"
                                                         "#define FUNCTION_CONSTANT_3 1.0\n"
                                                         "#define FUNCTION_CONSTANT_4 0\n");
}

TEST(MetalPipelineTables, ArgumentsPackIntoSixteenByteRows)
{
    // Only the first value is set and the other three are zero. The entries below declare one
    // component, so just the 1 may reach the block.
    std::array<float, 4> const scalar = {1};
    std::array<float, 3> const vector3 = {2, 3, 4};
    std::array<float, 4> const vector4 = {5, 6, 7, 8};
    std::array<float, 3> const array3 = {9, 10, 11};

    // Each entry gives components, element count and a pointer to the floats. The scalar and the
    // three-component vector share row 0 (4 + 12 bytes) and the four-component vector fills row 1,
    // which makes 32 bytes with no gaps.
    std::vector<sArgumentValues> const mixed = {
        {1, 1, scalar.data()}, {3, 1, vector3.data()}, {4, 1, vector4.data()}};
    EXPECT_EQ(argumentBlockSize(mixed), 32u);
    std::vector<uint8_t> block = packArguments(mixed);
    std::vector<float> floats(block.size() / 4);
    std::memcpy(floats.data(), block.data(), block.size());
    EXPECT_EQ(floats, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8}));

    // An array takes a row per element; it starts in the row in use when it fits.
    std::vector<sArgumentValues> const withArray = {{1, 1, scalar.data()}, {1, 3, array3.data()}};
    block = packArguments(withArray);
    // Must hold before the copy below, which writes block.size() bytes into 16 floats.
    ASSERT_EQ(block.size(), 64u);
    floats.assign(16, 0);
    std::memcpy(floats.data(), block.data(), block.size());
    // Each element keeps the column where the array started: 9 follows the scalar at float 1, then
    // 10 is at 5 and 11 at 9. The block ends with a further row of zeros, hence 64 bytes and not
    // 48.
    EXPECT_EQ(floats, (std::vector<float>{1, 9, 0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0}));

    // A vector that does not fit the rest of a row starts the next one.
    std::vector<sArgumentValues> const spilled = {
        {1, 1, scalar.data()}, {1, 1, scalar.data()}, {3, 1, vector3.data()}};
    block = packArguments(spilled);
    ASSERT_EQ(block.size(), 32u);
    float at16 = 0;
    std::memcpy(&at16, block.data() + 16, 4);
    // Two scalars use 8 bytes of the first row. The vector needs 12 and only 8 are left, so its
    // first component, 2, is found at byte 16.
    EXPECT_EQ(at16, 2.0f);

    EXPECT_EQ(argumentBlockSize({}), 0u);
    EXPECT_TRUE(packArguments({}).empty());
}

// An image that reports a compression type, as block-compressed images do.
class cCompressedImage : public zopImaging::cImage
{
public:
    // The base is an ordinary 4 by 4 RGBA image, so a block-compressed format can only come from
    // the overridden compression type.
    cCompressedImage(int type)
        : cImage({4, 4}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8), mType(type)
    {
    }
    int getCompressionType() const override { return mType; }

private:
    int mType;
};

TEST(MetalTextureFormats, PixelFormatsFollowChannelsComponentsAndUsage)
{
    struct sCase
    {
        zopImaging::ColorSpace space;
        zopImaging::ComponentType type;
        bool sRGB;
        int32_t usage;
        PixelFormat format;
    };
    using namespace zopImaging;
    // The sRGB flag has no effect on one-channel formats, and usage 1 turns it off for RGB. RGB
    // and BGR map to four-channel formats because Metal has no 24-bit one; expandToFourChannels
    // supplies the matching pixels.
    for (sCase const c : {
             sCase{kColorSpaceG, kComponentUInt16, true, 0, PixelFormat::R16Uint},
             sCase{kColorSpaceG, kComponentUInt8, true, 0, PixelFormat::R8Uint},
             sCase{kColorSpaceGA, kComponentUInt16, false, 0, PixelFormat::R16Unorm},
             sCase{kColorSpaceGA, kComponentUInt8, true, 0, PixelFormat::R8Unorm},
             sCase{kColorSpaceRGB, kComponentUInt8, true, 0, PixelFormat::RGBA8Unorm_sRGB},
             sCase{kColorSpaceRGB, kComponentUInt8, true, 1, PixelFormat::RGBA8Unorm},
             sCase{kColorSpaceBGR, kComponentUInt8, false, 0, PixelFormat::BGRA8Unorm},
             sCase{kColorSpaceBGRA, kComponentUInt8, true, 0, PixelFormat::BGRA8Unorm_sRGB},
             sCase{kColorSpaceRGBA, kComponentUInt8, false, 0, PixelFormat::RGBA8Unorm},
         })
    {
        cImage const image({2, 2}, c.space, c.type);
        EXPECT_EQ(pixelFormatFor(image, c.sRGB, c.usage), c.format)
            << c.space << " " << c.type << " " << c.usage;
    }
    EXPECT_EQ(pixelFormatFor(cCompressedImage(1), true, 0), PixelFormat::BC1_RGBA_sRGB);
    EXPECT_EQ(pixelFormatFor(cCompressedImage(1), false, 0), PixelFormat::BC1_RGBA);
    // A try block instead of EXPECT_THROW lets the message be compared. ADD_FAILURE does not
    // throw, so reaching it is reported and the handler is skipped.
    try
    {
        pixelFormatFor(cCompressedImage(2), false, 0);
        ADD_FAILURE() << "ASTC accepted";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), "Compression method not supported.");
    }
}

TEST(MetalTextureFormats, SamplerSettingsFollowTheNode)
{
    using platform::gpu::SamplerAddressMode;
    using platform::gpu::SamplerMinMagFilter;
    using platform::gpu::SamplerMipFilter;
    auto linear = samplerDescriptorFor(0, 1, 1, 0, 0, 1);
    // Minification and magnification are chosen independently: here one is linear and the other
    // nearest.
    EXPECT_EQ(linear.minFilter, SamplerMinMagFilter::Linear);
    EXPECT_EQ(linear.magFilter, SamplerMinMagFilter::Nearest);
    EXPECT_EQ(linear.mipFilter, SamplerMipFilter::NotMipmapped);
    EXPECT_EQ(linear.sAddressMode, SamplerAddressMode::ClampToBorderColor);
    EXPECT_EQ(linear.tAddressMode, SamplerAddressMode::ClampToEdge);
    auto mipmapped = samplerDescriptorFor(1, 0, 0, 0, 2, 7);
    EXPECT_EQ(mipmapped.mipFilter, SamplerMipFilter::Linear);
    EXPECT_EQ(mipmapped.sAddressMode, SamplerAddressMode::MirrorRepeat);
    EXPECT_EQ(mipmapped.tAddressMode, SamplerAddressMode::Repeat);
    // With mipmaps in use the filter between levels still varies: the call above gave Linear, this
    // one gives Nearest.
    EXPECT_EQ(samplerDescriptorFor(1, 1, 4, 1, 1, 1).mipFilter, SamplerMipFilter::Nearest);
}

TEST(MetalTextureFormats, ReadBackTurnsPremultipliedIntoStraightAlpha)
{
    // Source rows carry 4 spare bytes; the target rows are tight.
    std::vector<uint8_t> const source = {64, 32, 0, 128, 9,   9, 9, 0,   1, 2, 3, 255,
                                         7,  7,  7, 7,   200, 0, 0, 100, 0, 0, 0, 0};
    // The filler differs from every expected byte, so a target byte that is never written shows
    // up.
    std::vector<uint8_t> target(16, 0xEE);
    unpremultiplyRows(source.data(), 12, target.data(), 8, 2, 2);
    // Colours become c * 255 / alpha, rounded down: 64 * 255 / 128 = 127.5 gives 127. Alpha 0
    // gives all zeros instead of a division by zero, and 200 at alpha 100 would be 510 and is
    // capped at 255.
    EXPECT_EQ(target, (std::vector<uint8_t>{127, 63, 0, 128, 0, 0, 0, 0, 255, 255, 255, 7, 255, 0, 0, 100}));
}

TEST(MetalTextureFormats, ThreeChannelImagesGainAnOpaqueAlpha)
{
    // Two pixels of three bytes use the first six values; the two zeros lie past them and must not
    // turn up in the result.
    uint8_t const pixels[] = {10, 20, 30, 40, 50, 60, 0, 0};
    zopImaging::cImage const rgb({2, 1}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8, pixels);
    auto expanded = expandToFourChannels(rgb);
    EXPECT_EQ(expanded->getColorSpace(), zopImaging::kColorSpaceRGBA);
    EXPECT_EQ(std::vector<uint8_t>(expanded->getConstData(), expanded->getConstData() + 8),
              (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
    zopImaging::cImage const bgr({2, 1}, zopImaging::kColorSpaceBGR, zopImaging::kComponentUInt8, pixels);
    // The channel order is kept, so BGR input becomes BGRA and not RGBA.
    EXPECT_EQ(expandToFourChannels(bgr)->getColorSpace(), zopImaging::kColorSpaceBGRA);
}

} // namespace
