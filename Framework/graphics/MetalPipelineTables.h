#pragma once

#include "platform/gpu/Pipeline.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zopGraphics
{

// The shading language of the back end, which callers use to choose their shader
// files: 0 ".hlsl", 1 ".metal", any other ".glsl". The GPU layer compiles GLSL,
// but the shader resources keep their ".metal" names, so the answer is 1.
int32_t getShadingLanguage();

// Vertex layout codes of the interleaved vertices (one vertex buffer, index 0):
// 0 position and texture coordinate, 1 position, normal and texture coordinate,
// 2 position, normal, texture coordinate and tangent, 3 position and normal,
// 4 position only, 5 position, normal and colour.
enum VertexLayout : uint32_t
{
    kLayoutPositionTexture = 0,
    kLayoutPositionNormalTexture = 1,
    kLayoutPositionNormalTextureTangent = 2,
    kLayoutPositionNormal = 3,
    kLayoutPosition = 4,
    kLayoutPositionNormalColor = 5,
};
constexpr uint32_t kVertexLayoutCount = 6;

// Bytes per vertex of a layout code; 0 for codes outside 0 to 5.
uint32_t vertexStride(uint32_t layout);

// The vertex descriptor of a layout code: attribute 0 the position, 1 the
// normal, 2 the texture coordinate (the colour in layout 5), 3 the tangent
// (layout 2 only); buffer 0 with the layout's stride, one step per vertex.
// Layout 2 describes its whole 48-byte vertex. Null for codes outside 0 to 5.
std::shared_ptr<platform::gpu::sVertexDescriptor> makeVertexDescriptor(uint32_t layout);

// The function constants of a layout code: 0 normals present, 1 texture
// coordinates present, 2 vertex colours present (bools), 3 the gamma (2.2 on an
// sRGB target, else 1.0), 4 tangents present (bool).
platform::gpu::cFunctionConstantValues makeFunctionConstants(uint32_t layout, bool sRGB);

// One uniform argument of a shader program as the argument block sees it:
// component count × element count 4-byte values.
struct sArgumentValues
{
    int32_t componentCount = 1;
    int32_t elementCount = 1;
    void const* values = nullptr;
};

// The size in bytes of the argument block that packs the arguments in order: a
// single value takes its bytes in the current 16-byte row, an array 16 bytes per
// element, and a value that does not fit the rest of a started row begins the
// next row; the size is rounded up to 16. 0 without arguments.
uint32_t argumentBlockSize(std::span<sArgumentValues const> arguments);
// The block itself, zero where no value lies.
std::vector<uint8_t> packArguments(std::span<sArgumentValues const> arguments);

} // namespace zopGraphics
