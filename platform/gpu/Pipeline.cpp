/*
 * Turns shader text into linked GL programs with the state needed to draw with them.
 * cLibrary::newFunction compiles one stage through compileStage into a cFunction, linkProgram
 * joins a vertex and a fragment function, and cRenderPipelineState takes over a program and reads
 * its buffer blocks. The compile and link helpers return 0 on failure and put the GL log in a
 * string. The GL calls need the device's context current, while destructors only hand their names
 * to cDeviceCore::release.
 */
#include "platform/gpu/Pipeline.h"

#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/ShaderCompiler.h"
#include "platform/gpu/StageSelection.h"

#include <algorithm>
#include <cstdio>

namespace platform::gpu
{

namespace
{

constexpr uint32_t kMaxFunctionConstants = 16;

// GL's length counts the terminating null, so the buffer has room for it and the trimming below
// takes it off again along with trailing line breaks.
std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        glGetProgramInfoLog(program, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// Buffer indices of each stage map to their own range of binding points. The
// declaration keeps a stage that the text leaves empty a valid translation unit.
char const* const kPrelude = "#define VERTEX_BUFFER(index) (index)\n"
                             "#define FRAGMENT_BUFFER(index) (16 + (index))\n"
                             "const int QRX_LAYER = 1;\n";

// A count of 0 marks a format that makeVertexArray skips.
GLint componentCount(VertexFormat format)
{
    switch (format)
    {
    case VertexFormat::Float:
        return 1;
    case VertexFormat::Float2:
        return 2;
    case VertexFormat::Float3:
        return 3;
    case VertexFormat::Float4:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Needs a current context. The log is filled on success too, so warnings reach the caller, and a
// failed shader is deleted here, leaving nothing to release.
unsigned compileStage(std::string const& source, ShaderStage stage, std::string const& constantDefines,
                      std::string const& entryPoint, std::string& log)
{
    bool const vertex = stage == ShaderStage::Vertex;
    // GLSL wants #version ahead of all other code, and the defines must precede the text that uses
    // them. The closing #line makes the compiler number the selected text from 1, so log positions
    // do not count these added lines.
    std::string const head = std::string("#version 450 core\n") +
                             (vertex ? "#define QRX_VERTEX_STAGE 1\n" : "#define QRX_FRAGMENT_STAGE 1\n") +
                             kPrelude + constantDefines + "#line 1\n";
    // With the entry point vertex_main this appends a main that calls vertex_main(); an empty name
    // appends nothing, so the text must then bring its own main.
    std::string const tail =
        entryPoint.empty() ? std::string() : "\nvoid main()\n{\n    " + entryPoint + "();\n}\n";
    std::string const text = selectStage(source, stage);
    char const* parts[] = {head.c_str(), text.c_str(), tail.c_str()};
    GLuint shader = glCreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    log = shaderLog(shader);
    if (ok != GL_TRUE)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

std::string defaultConstantDefines()
{
    std::string defines;
    for (uint32_t index = 0; index < kMaxFunctionConstants; ++index)
        defines += "#define FUNCTION_CONSTANT_" + std::to_string(index) + " 0\n";
    return defines;
}

void cFunctionConstantValues::setConstantValue(bool value, uint32_t index)
{
    // Both overloads write to the same slot: a later value replaces an earlier one, whatever its
    // type.
    mValues[index] = std::string(1, value ? '1' : '0');
}

void cFunctionConstantValues::setConstantValue(float value, uint32_t index)
{
    char text[32];
    // Nine significant digits are enough to bring back the same float. 1.0f prints as 1, which
    // GLSL would read as an integer, so it becomes 1.0; 0.5 and 1e+10 stay as they are.
    snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string literal = text;
    if (literal.find_first_of(".en") == std::string::npos)
        literal += ".0";
    mValues[index] = literal;
}

// The map is sorted by index, so the order in which constants were set does not change the text.
std::string cFunctionConstantValues::defines() const
{
    std::string defines;
    for (auto const& [index, value] : mValues)
        defines += "#define FUNCTION_CONSTANT_" + std::to_string(index) + " " + value + "\n";
    return defines;
}

cFunction::cFunction(std::shared_ptr<cDeviceCore> core, ShaderStage stage, std::string name, unsigned shader)
    : mCore(std::move(core)), mStage(stage), mName(std::move(name)), mShader(shader)
{
}

cFunction::~cFunction()
{
    mCore->release(GLObjectKind::Shader, mShader);
}

cLibrary::cLibrary(std::shared_ptr<cDeviceCore> core, std::string source)
    : mCore(std::move(core)), mSource(std::move(source))
{
}

std::shared_ptr<cFunction> cLibrary::newFunction(std::string const& name,
                                                 cFunctionConstantValues const& constants,
                                                 std::string& errorText) const
{
    mCore->use();
    mCore->recordWith([&] { return std::string("newFunction " + name); });
    // The size test keeps size() - 11 from wrapping on shorter names. shadow_vertex_main has 18
    // characters, so the comparison starts at 7 and matches.
    bool const vertex = name.size() >= 11 && name.compare(name.size() - 11, 11, "vertex_main") == 0;
    ShaderStage const stage = vertex ? ShaderStage::Vertex : ShaderStage::Fragment;
    unsigned const shader = compileStage(mSource, stage, constants.defines(), name, errorText);
    if (!shader)
        return nullptr;
    return std::make_shared<cFunction>(mCore, stage, name, shader);
}

cRenderPipelineState::cRenderPipelineState(std::shared_ptr<cDeviceCore> core, unsigned program,
                                           sRenderPipelineDescriptor const& descriptor)
    : mCore(std::move(core)), mProgram(program)
{
    // These copies must be in place before makeVertexArray below reads the vertex descriptor. An
    // absent descriptor or attachment leaves the defaults: no attributes, or an Invalid format
    // without blending.
    if (descriptor.vertexDescriptor)
        mVertexDescriptor = *descriptor.vertexDescriptor;
    for (uint32_t index = 0; index < kMaxColorAttachments; ++index)
        if (descriptor.colorAttachments[index])
            mColorAttachments[index] = *descriptor.colorAttachments[index];

    mCore->use();
    mVertexArrays.push_back({mCore, makeVertexArray()});
    findBlocks();
}

void cRenderPipelineState::findBlocks()
{
    GLint uniformBlocks = 0;
    glGetProgramiv(mProgram, GL_ACTIVE_UNIFORM_BLOCKS, &uniformBlocks);
    for (GLint block = 0; block < uniformBlocks; ++block)
    {
        GLint binding = 0;
        GLint size = 0;
        glGetActiveUniformBlockiv(mProgram, static_cast<GLuint>(block), GL_UNIFORM_BLOCK_BINDING, &binding);
        glGetActiveUniformBlockiv(mProgram, static_cast<GLuint>(block), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        // A stored size of 0 means no block at this binding, so a block that is there counts as at
        // least 1 byte; bindings beyond the table are left out.
        if (binding >= 0 && static_cast<uint32_t>(binding) < kBufferBindingCount)
            mUniformBlockSizes[static_cast<size_t>(binding)] = static_cast<uint32_t>(std::max(size, 1));
    }
    GLint storageBlocks = 0;
    glGetProgramInterfaceiv(mProgram, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &storageBlocks);
    for (GLint block = 0; block < storageBlocks; ++block)
    {
        GLenum const property = GL_BUFFER_BINDING;
        GLint binding = -1;
        glGetProgramResourceiv(mProgram, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(block), 1, &property, 1,
                               nullptr, &binding);
        if (binding >= 0 && static_cast<uint32_t>(binding) < kBufferBindingCount)
            mStorageBindings[static_cast<size_t>(binding)] = true;
    }
}

unsigned cRenderPipelineState::makeVertexArray() const
{
    unsigned vertexArray = 0;
    glCreateVertexArrays(1, &vertexArray);
    for (uint32_t location = 0; location < kMaxVertexAttributes; ++location)
    {
        sVertexAttributeDescriptor const& attribute = mVertexDescriptor.attributes[location];
        GLint const components = componentCount(attribute.format);
        // The index test also guards the lookup in layouts below, which has kMaxBufferIndex
        // entries.
        if (components == 0 || attribute.bufferIndex >= kMaxBufferIndex)
            continue;
        glEnableVertexArrayAttrib(vertexArray, location);
        glVertexArrayAttribFormat(vertexArray, location, components, GL_FLOAT, GL_FALSE, attribute.offset);
        glVertexArrayAttribBinding(vertexArray, location, attribute.bufferIndex);
        bool const perInstance =
            mVertexDescriptor.layouts[attribute.bufferIndex].stepFunction == VertexStepFunction::Constant;
        // Divisor 1 moves to the next element once per instance, 0 once per vertex.
        glVertexArrayBindingDivisor(vertexArray, attribute.bufferIndex, perInstance ? 1 : 0);
    }
    return vertexArray;
}

unsigned cRenderPipelineState::glVertexArray(std::shared_ptr<cDeviceCore> const& core)
{
    std::lock_guard const lock(mVertexArraysLock);
    for (sVertexArray const& entry : mVertexArrays)
        if (entry.core == core)
            return entry.name;
    // makeVertexArray works on whatever context is current, so the caller must have made this
    // core's context current, or the name would be stored under the wrong device. The entry's
    // reference keeps the core alive until the destructor has released the array.
    mVertexArrays.push_back({core, makeVertexArray()});
    return mVertexArrays.back().name;
}

// Each vertex array dies on its own device's context.
cRenderPipelineState::~cRenderPipelineState()
{
    for (sVertexArray const& entry : mVertexArrays)
        entry.core->release(GLObjectKind::VertexArray, entry.name);
    mCore->release(GLObjectKind::Program, mProgram);
}

// Linking lives here beside the shader helpers; the device calls it.
unsigned linkProgram(cFunction const& vertex, cFunction const& fragment, std::string& log)
{
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex.glShader());
    glAttachShader(program, fragment.glShader());
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    log = programLog(program);
    // A linked program no longer needs its shaders. A deleted shader lives on while it is
    // attached, so detaching lets it go as soon as its cFunction releases it.
    glDetachShader(program, vertex.glShader());
    glDetachShader(program, fragment.glShader());
    if (ok != GL_TRUE)
    {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

} // namespace platform::gpu
