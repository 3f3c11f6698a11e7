#pragma once

#include <cstddef>
#include <cstdint>

// Value types of the GPU layer. The numeric values of the enumerations are the
// codes the rendering code stores and compares (pixel formats, vertex formats,
// blend factors ...), so they are fixed here once.
namespace platform::gpu
{

enum class PixelFormat : uint32_t
{
    Invalid = 0,
    R8Unorm = 10,
    R8Uint = 13,
    R16Unorm = 20,
    R16Uint = 23,
    RGBA8Unorm = 70,
    RGBA8Unorm_sRGB = 71,
    BGRA8Unorm = 80,
    BGRA8Unorm_sRGB = 81,
    BC1_RGBA = 130,
    BC1_RGBA_sRGB = 131,
    Depth32Float = 252,
};

// Bytes per pixel of an uncompressed format; 0 for block-compressed formats.
size_t bytesPerPixel(PixelFormat format);
bool isCompressed(PixelFormat format);
bool isDepth(PixelFormat format);

enum class LoadAction : uint32_t
{
    DontCare = 0,
    Load = 1,
    Clear = 2,
};

enum class StoreAction : uint32_t
{
    DontCare = 0,
    Store = 1,
};

enum class CompareFunction : uint32_t
{
    Never = 0,
    Less = 1,
    Equal = 2,
    LessEqual = 3,
    Greater = 4,
    NotEqual = 5,
    GreaterEqual = 6,
    Always = 7,
};

enum class BlendFactor : uint32_t
{
    Zero = 0,
    One = 1,
    SourceColor = 2,
    OneMinusSourceColor = 3,
    SourceAlpha = 4,
    OneMinusSourceAlpha = 5,
    DestinationColor = 6,
    OneMinusDestinationColor = 7,
    DestinationAlpha = 8,
    OneMinusDestinationAlpha = 9,
};

enum class BlendOperation : uint32_t
{
    Add = 0,
    Subtract = 1,
    ReverseSubtract = 2,
    Min = 3,
    Max = 4,
};

enum ColorWriteMask : uint32_t
{
    ColorWriteMaskNone = 0,
    ColorWriteMaskAlpha = 1,
    ColorWriteMaskBlue = 2,
    ColorWriteMaskGreen = 4,
    ColorWriteMaskRed = 8,
    ColorWriteMaskAll = 15,
};

enum class PrimitiveType : uint32_t
{
    Point = 0,
    Line = 1,
    LineStrip = 2,
    Triangle = 3,
    TriangleStrip = 4,
};

enum class IndexType : uint32_t
{
    UInt16 = 0,
    UInt32 = 1,
};

enum class VertexFormat : uint32_t
{
    Invalid = 0,
    Float = 28,
    Float2 = 29,
    Float3 = 30,
    Float4 = 31,
};

enum class VertexStepFunction : uint32_t
{
    Constant = 0,
    PerVertex = 1,
};

enum class SamplerMinMagFilter : uint32_t
{
    Nearest = 0,
    Linear = 1,
};

enum class SamplerMipFilter : uint32_t
{
    NotMipmapped = 0,
    Nearest = 1,
    Linear = 2,
};

enum class SamplerAddressMode : uint32_t
{
    ClampToEdge = 0,
    MirrorClampToEdge = 1,
    Repeat = 2,
    MirrorRepeat = 3,
    ClampToZero = 4,
    ClampToBorderColor = 5,
};

enum TextureUsage : uint32_t
{
    TextureUsageUnknown = 0,
    TextureUsageShaderRead = 1,
    TextureUsageShaderWrite = 2,
    TextureUsageRenderTarget = 4,
};

enum class StorageMode : uint32_t
{
    Shared = 0,
    Managed = 1,
    Private = 2,
};

enum class TriangleFillMode : uint32_t
{
    Fill = 0,
    Lines = 1,
};

enum class CullMode : uint32_t
{
    None = 0,
    Front = 1,
    Back = 2,
};

enum class Winding : uint32_t
{
    Clockwise = 0,
    CounterClockwise = 1,
};

enum class DataType : uint32_t
{
    Float = 3,
    Int = 29,
    Bool = 53,
};

// What a memory barrier inside a render pass orders: writes to buffers or to
// textures made by shaders of earlier draws, seen by the shaders of later ones.
enum BarrierScope : uint32_t
{
    BarrierScopeBuffers = 1,
    BarrierScopeTextures = 2,
};

enum RenderStages : uint32_t
{
    RenderStageVertex = 1,
    RenderStageFragment = 2,
};

struct sOrigin
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
};

struct sSize
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
};

struct sRegion
{
    sOrigin origin;
    sSize size;

    static sRegion make2D(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
    {
        return {{x, y, 0}, {width, height, 1}};
    }
};

struct sClearColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;
};

// Binding points: the shader texts name buffers, textures and samplers by the
// index the encoder binds them at. Vertex-stage buffer i is uniform/storage
// binding i; fragment-stage buffer i is binding kFragmentBufferBinding + i.
// Texture and sampler index i are texture unit i in both stages.
constexpr uint32_t kMaxBufferIndex = 16;
constexpr uint32_t kFragmentBufferBinding = 16;
constexpr uint32_t kBufferBindingCount = kFragmentBufferBinding + kMaxBufferIndex;
constexpr uint32_t kMaxTextureIndex = 16;
constexpr uint32_t kMaxColorAttachments = 8;
constexpr uint32_t kMaxVertexAttributes = 16;

} // namespace platform::gpu
