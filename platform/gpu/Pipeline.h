#pragma once

#include "platform/gpu/Types.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::gpu
{

class cDeviceCore;

// Values that specialise a function when it is made from a library. In the
// shader text, constant i is the preprocessor name FUNCTION_CONSTANT_i: a bool
// becomes 1 or 0 (test it with #if), a float a float literal.
class cFunctionConstantValues
{
public:
    void setConstantValue(bool value, uint32_t index);
    void setConstantValue(float value, uint32_t index);

    // The #define lines for every constant set.
    std::string defines() const;

private:
    std::map<uint32_t, std::string> mValues;
};

enum class ShaderStage
{
    Vertex,
    Fragment,
};

// One stage of a library, specialised by constants: a compiled shader object.
class cFunction
{
public:
    cFunction(std::shared_ptr<cDeviceCore> core, ShaderStage stage, std::string name, unsigned shader);
    ~cFunction();
    cFunction(cFunction const&) = delete;
    cFunction& operator=(cFunction const&) = delete;

    std::string const& name() const { return mName; }
    ShaderStage stage() const { return mStage; }
    unsigned glShader() const { return mShader; }

private:
    std::shared_ptr<cDeviceCore> mCore;
    ShaderStage mStage;
    std::string mName;
    unsigned mShader;
};

// GLSL 4.50 source holding both stages. Stage functions are marked by a leading
// "vertex" or "fragment" word, as in "vertex void vertex_main()"; each stage
// compiles its own functions only (see selectStage). The layer puts
// "#version 450 core" and QRX_VERTEX_STAGE or QRX_FRAGMENT_STAGE before the
// text, and after it a main that calls the entry point (a void function without
// parameters). VERTEX_BUFFER(i) and FRAGMENT_BUFFER(i) give the binding points
// of buffer index i of each stage; texture and sampler index i is binding i.
class cLibrary
{
public:
    cLibrary(std::shared_ptr<cDeviceCore> core, std::string source);

    std::string const& source() const { return mSource; }

    // The entry point specialised by the constants; null with the compiler's
    // log in errorText when the stage does not compile. Names ending in
    // "vertex_main" make vertex functions, all others fragment functions.
    std::shared_ptr<cFunction> newFunction(std::string const& name, cFunctionConstantValues const& constants,
                                           std::string& errorText) const;

private:
    std::shared_ptr<cDeviceCore> mCore;
    std::string mSource;
};

struct sVertexAttributeDescriptor
{
    VertexFormat format = VertexFormat::Invalid;
    uint32_t offset = 0;
    uint32_t bufferIndex = 0;
};

struct sVertexBufferLayoutDescriptor
{
    uint32_t stride = 0;
    VertexStepFunction stepFunction = VertexStepFunction::PerVertex;
};

// Attribute i is the shader's "layout(location = i) in"; its buffer index is the
// vertex-stage buffer index the encoder binds the vertices at.
struct sVertexDescriptor
{
    std::array<sVertexAttributeDescriptor, kMaxVertexAttributes> attributes;
    std::array<sVertexBufferLayoutDescriptor, kMaxBufferIndex> layouts;
};

// A colour attachment of a pipeline: format and blending. Shared by reference
// so that callers can key caches by the object.
struct sRenderPipelineColorAttachmentDescriptor
{
    PixelFormat pixelFormat = PixelFormat::Invalid;
    bool blendingEnabled = false;
    BlendFactor sourceRGBBlendFactor = BlendFactor::One;
    BlendFactor destinationRGBBlendFactor = BlendFactor::Zero;
    BlendFactor sourceAlphaBlendFactor = BlendFactor::One;
    BlendFactor destinationAlphaBlendFactor = BlendFactor::Zero;
    BlendOperation rgbBlendOperation = BlendOperation::Add;
    BlendOperation alphaBlendOperation = BlendOperation::Add;
    uint32_t writeMask = ColorWriteMaskAll;
};

struct sRenderPipelineDescriptor
{
    std::shared_ptr<cFunction> vertexFunction;
    std::shared_ptr<cFunction> fragmentFunction;
    std::shared_ptr<sVertexDescriptor> vertexDescriptor;
    std::array<std::shared_ptr<sRenderPipelineColorAttachmentDescriptor>, kMaxColorAttachments>
        colorAttachments;
    PixelFormat depthAttachmentPixelFormat = PixelFormat::Invalid;
    uint32_t sampleCount = 1;
};

// A linked program with its vertex input layout and the blend state of its
// colour attachments, copied from the descriptor when it was made. Programs are
// shared by the contexts of one share group, vertex arrays are not: each device
// that binds the pipeline gets a vertex array of its own on its own context.
class cRenderPipelineState
{
public:
    cRenderPipelineState(std::shared_ptr<cDeviceCore> core, unsigned program,
                         sRenderPipelineDescriptor const& descriptor);
    ~cRenderPipelineState();
    cRenderPipelineState(cRenderPipelineState const&) = delete;
    cRenderPipelineState& operator=(cRenderPipelineState const&) = delete;

    unsigned glProgram() const { return mProgram; }
    // The vertex array for the device's context (current), made there on first use.
    unsigned glVertexArray(std::shared_ptr<cDeviceCore> const& core);
    sVertexDescriptor const& vertexDescriptor() const { return mVertexDescriptor; }
    sRenderPipelineColorAttachmentDescriptor const& colorAttachment(uint32_t index) const
    {
        return mColorAttachments[index];
    }
    // What the program reads at a buffer binding point (kBufferBindingCount of
    // them): the byte size of its uniform block there (0 without one), and
    // whether it has a storage block there.
    uint32_t uniformBlockSize(uint32_t binding) const { return mUniformBlockSizes[binding]; }
    bool readsStorage(uint32_t binding) const { return mStorageBindings[binding]; }

private:
    struct sVertexArray
    {
        std::shared_ptr<cDeviceCore> core;
        unsigned name;
    };

    // A vertex array of the descriptor's layout on the current context.
    unsigned makeVertexArray() const;
    // The blocks of the linked program (current context) by binding point.
    void findBlocks();

    std::shared_ptr<cDeviceCore> mCore;
    unsigned mProgram;
    std::mutex mVertexArraysLock;
    std::vector<sVertexArray> mVertexArrays;
    sVertexDescriptor mVertexDescriptor;
    std::array<sRenderPipelineColorAttachmentDescriptor, kMaxColorAttachments> mColorAttachments;
    std::array<uint32_t, kBufferBindingCount> mUniformBlockSizes{};
    std::array<bool, kBufferBindingCount> mStorageBindings{};
};

} // namespace platform::gpu
