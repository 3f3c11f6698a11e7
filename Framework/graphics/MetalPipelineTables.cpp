/*
 * Translates vertex layout codes into strides, vertex descriptors and shader function constants,
 * and packs uniform arguments into one block of 16-byte rows. The two layout predicates feed both
 * the descriptor and the constants, so the attributes supplied and the shader variant chosen
 * agree. Sizing and packing run the same layOut walk, so each offset written lies where the size
 * calculation put it.
 */
#include "graphics/MetalPipelineTables.h"

#include <cstring>

namespace zopGraphics
{

using platform::gpu::VertexFormat;

namespace
{

constexpr uint32_t kRowBytes = 16;

bool hasNormals(uint32_t layout)
{
    return layout == kLayoutPositionNormalTexture || layout == kLayoutPositionNormalTextureTangent ||
           layout == kLayoutPositionNormal || layout == kLayoutPositionNormalColor;
}

bool hasTextureCoordinates(uint32_t layout)
{
    return layout == kLayoutPositionTexture || layout == kLayoutPositionNormalTexture ||
           layout == kLayoutPositionNormalTextureTangent;
}

// Walks the packing rule; place is called with each argument's offset and
// whether it is laid out as an array. Answers the unrounded byte count.
template <typename Place>
uint32_t layOut(std::span<sArgumentValues const> arguments, Place&& place)
{
    uint32_t count = 0;
    uint32_t used = 0;
    for (sArgumentValues const& argument : arguments)
    {
        // Negative counts become 0 before the cast, which would otherwise turn them into huge
        // unsigned sizes.
        uint32_t const bytes = 4 * static_cast<uint32_t>(std::max(argument.componentCount, 0));
        uint32_t const elements = static_cast<uint32_t>(std::max(argument.elementCount, 0));
        // Pads to the next row when the value does not fit the started one. Three components and
        // then two: the first takes bytes 0 to 11, 12 + 8 exceeds 16, so count moves from 12 to 16
        // and the second starts there; the total is 24, rounded to 32. With used at 0 nothing is
        // padded, so a 64-byte matrix simply fills four rows.
        if (used > 0 && used + bytes * elements > kRowBytes)
        {
            count += kRowBytes - used;
            used = 0;
        }
        place(argument, count, bytes, elements);
        if (elements < 2)
        {
            count += bytes;
            // An array adds whole rows and leaves the position within the row as it was, so used
            // needs an update only here.
            used = (used + bytes) % kRowBytes;
        }
        else
            count += kRowBytes * elements;
    }
    return count;
}

uint32_t roundToRow(uint32_t count)
{
    // Rounds up by integer division: 24 gives 39 / 16 = 2 rows, or 32 bytes, while 0 stays 0 and
    // 16 stays 16.
    return (count + kRowBytes - 1) / kRowBytes * kRowBytes;
}

} // namespace

int32_t getShadingLanguage() { return 1; }

uint32_t vertexStride(uint32_t layout)
{
    // Indexed by layout code. With 12 bytes each for position, normal and colour, 8 for a texture
    // coordinate and 16 for a tangent, code 2 gives 12 + 12 + 8 + 16 = 48. A new code needs an
    // entry here and in the predicates above.
    static constexpr uint32_t kStrides[kVertexLayoutCount] = {20, 32, 48, 24, 12, 36};
    return layout < kVertexLayoutCount ? kStrides[layout] : 0;
}

std::shared_ptr<platform::gpu::sVertexDescriptor> makeVertexDescriptor(uint32_t layout)
{
    if (layout >= kVertexLayoutCount)
        return nullptr;
    auto descriptor = std::make_shared<platform::gpu::sVertexDescriptor>();
    descriptor->attributes[0] = {VertexFormat::Float3, 0, 0};
    if (hasNormals(layout))
        descriptor->attributes[1] = {VertexFormat::Float3, 12, 0};
    // The texture coordinate follows whatever precedes it: 12 bytes of position, or 24 of position
    // and normal.
    if (hasTextureCoordinates(layout))
        descriptor->attributes[2] = {VertexFormat::Float2, hasNormals(layout) ? 24u : 12u, 0};
    // Shares slot 2 with the texture coordinate, which is possible because layout 5 has none.
    if (layout == kLayoutPositionNormalColor)
        descriptor->attributes[2] = {VertexFormat::Float3, 24, 0};
    if (layout == kLayoutPositionNormalTextureTangent)
        descriptor->attributes[3] = {VertexFormat::Float4, 32, 0};
    descriptor->layouts[0].stride = vertexStride(layout);
    descriptor->layouts[0].stepFunction = platform::gpu::VertexStepFunction::PerVertex;
    return descriptor;
}

platform::gpu::cFunctionConstantValues makeFunctionConstants(uint32_t layout, bool sRGB)
{
    platform::gpu::cFunctionConstantValues constants;
    constants.setConstantValue(hasNormals(layout), 0);
    constants.setConstantValue(hasTextureCoordinates(layout), 1);
    constants.setConstantValue(layout == kLayoutPositionNormalColor, 2);
    // Both branches are float, so this slot is set as a float and the others as bools; the indices
    // must match those the shader declares.
    constants.setConstantValue(sRGB ? 2.2f : 1.0f, 3);
    constants.setConstantValue(layout == kLayoutPositionNormalTextureTangent, 4);
    return constants;
}

uint32_t argumentBlockSize(std::span<sArgumentValues const> arguments)
{
    return roundToRow(layOut(arguments, [](sArgumentValues const&, uint32_t, uint32_t, uint32_t) {}));
}

std::vector<uint8_t> packArguments(std::span<sArgumentValues const> arguments)
{
    std::vector<uint8_t> block(argumentBlockSize(arguments), 0);
    layOut(arguments,
           [&](sArgumentValues const& argument, uint32_t offset, uint32_t bytes, uint32_t elements)
           {
               // An argument without values keeps its place in the block and leaves zeros there,
               // so the offsets of later arguments do not move.
               if (!argument.values || elements == 0)
                   return;
               auto const* values = static_cast<uint8_t const*>(argument.values);
               if (elements < 2)
               {
                   std::memcpy(block.data() + offset, values, bytes);
                   return;
               }
               // The source elements lie tightly packed, bytes apart, and are spread to 16 bytes
               // apart in the block. The caller's memory must hold elements * bytes readable
               // bytes.
               for (uint32_t element = 0; element < elements; ++element)
                   std::memcpy(block.data() + offset + kRowBytes * element, values + bytes * element, bytes);
           });
    return block;
}

} // namespace zopGraphics
