/*
 * Wraps an OpenGL context in a device and makes the GPU objects that work on it. A cDevice holds
 * just a cDeviceCore, which it passes on to the buffers, textures, samplers, libraries, pipelines
 * and queues it creates, so they share one context and one recording of calls. The process-wide
 * default device sits behind a mutex as a weak pointer and ends with its last holder. Failure
 * comes back as a null pointer, with a text in errorText for libraries and pipelines.
 */
#include "platform/gpu/Device.h"

#include "platform/gpu/DeviceCore.h"
#include "platform/gpu/ShaderCompiler.h"

#include <mutex>

namespace platform::gpu
{

std::shared_ptr<cDevice> cDevice::make(std::shared_ptr<cGLContext> context)
{
    if (!context)
        return nullptr;
    auto core = std::make_shared<cDeviceCore>(std::move(context));
    core->enableDebugOutput();
    // Needed although enableDebugOutput() calls use() too: it returns early for a context without
    // debugging, and glGetString needs a current context.
    core->use();
    auto const* renderer = reinterpret_cast<char const*>(glGetString(GL_RENDERER));
    // glGetString can return null, from which no std::string may be built.
    core->setName(renderer ? renderer : "");
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<cDevice>(new cDevice(std::move(core)));
}

namespace
{
struct sSystemDevice
{
    std::mutex lock;
    // Weak, so this record does not keep the device alive: after the last holder lets go, the next
    // request makes a new one and asks the maker again.
    std::weak_ptr<cDevice> device;
    cDevice::ContextMaker maker;
};

sSystemDevice& systemDevice()
{
    static sSystemDevice shared;
    return shared;
}
} // namespace

std::shared_ptr<cDevice> cDevice::createSystemDefaultDevice()
{
    sSystemDevice& shared = systemDevice();
    // Held until the device is stored, so two threads asking at once get the same one. The maker
    // runs under this lock and must not call createSystemDefaultDevice, setSystemContextMaker or
    // systemDefaultContext: they take the same non-recursive mutex.
    std::lock_guard<std::mutex> guard(shared.lock);
    if (auto device = shared.device.lock())
        return device;
    std::shared_ptr<cGLContext> context = shared.maker ? shared.maker() : nullptr;
    // Reached without a maker and also when the maker returned null.
    if (!context)
    {
        std::string errorText;
        context = cHeadlessGLContext::make(errorText);
    }
    auto device = make(std::move(context));
    // If no context could be made, this stores an empty pointer and the next call tries again.
    shared.device = device;
    return device;
}

void cDevice::setSystemContextMaker(ContextMaker maker)
{
    sSystemDevice& shared = systemDevice();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.maker = std::move(maker);
}

std::shared_ptr<cGLContext> cDevice::systemDefaultContext()
{
    sSystemDevice& shared = systemDevice();
    std::lock_guard<std::mutex> guard(shared.lock);
    auto const device = shared.device.lock();
    // The caller gets its own shared pointer, so the context outlives a device dropped right
    // afterwards.
    return device ? device->context() : nullptr;
}

std::shared_ptr<cGLContext> const& cDevice::context() const
{
    return mCore->context();
}

std::string const& cDevice::name() const
{
    return mCore->name();
}

std::shared_ptr<cCommandQueue> cDevice::newCommandQueue()
{
    mCore->recordWith([] { return std::string("newCommandQueue"); });
    return std::make_shared<cCommandQueue>(mCore);
}

std::shared_ptr<cBuffer> cDevice::newBufferWithBytes(void const* bytes, size_t length, uint32_t options)
{
    mCore->recordWith([&] { return std::string("newBufferWithBytes " + std::to_string(length)); });
    return std::make_shared<cBuffer>(mCore, bytes, length);
}

std::shared_ptr<cBuffer> cDevice::newBufferWithLength(size_t length, uint32_t options)
{
    mCore->recordWith([&] { return std::string("newBufferWithLength " + std::to_string(length)); });
    return std::make_shared<cBuffer>(mCore, nullptr, length);
}

std::shared_ptr<cBuffer> cDevice::newScratchBufferWithLength(size_t length)
{
    mCore->recordWith([&] { return std::string("newScratchBufferWithLength " + std::to_string(length)); });
    return std::make_shared<cBuffer>(mCore, nullptr, length, false);
}

std::shared_ptr<cTexture> cDevice::newTextureWithDescriptor(sTextureDescriptor const& descriptor)
{
    mCore->recordWith(
        [&]
        {
            return std::string("newTextureWithDescriptor " +
                               std::to_string(static_cast<uint32_t>(descriptor.pixelFormat)) + " " +
                               std::to_string(descriptor.width) + " " + std::to_string(descriptor.height));
        });
    // Comes after the recording, so a refused descriptor is still passed to it.
    if (descriptor.pixelFormat == PixelFormat::Invalid || descriptor.width == 0 || descriptor.height == 0)
        return nullptr;
    return std::make_shared<cTexture>(mCore, descriptor);
}

std::shared_ptr<cSamplerState> cDevice::newSamplerStateWithDescriptor(sSamplerDescriptor const& descriptor)
{
    mCore->recordWith([] { return std::string("newSamplerStateWithDescriptor"); });
    return std::make_shared<cSamplerState>(mCore, descriptor);
}

std::shared_ptr<cDepthStencilState>
cDevice::newDepthStencilStateWithDescriptor(sDepthStencilDescriptor const& descriptor)
{
    mCore->recordWith(
        [&]
        {
            return std::string("newDepthStencilStateWithDescriptor " +
                               std::to_string(static_cast<uint32_t>(descriptor.depthCompareFunction)) + " " +
                               (descriptor.depthWriteEnabled ? "1" : "0"));
        });
    return std::make_shared<cDepthStencilState>(descriptor);
}

std::shared_ptr<cLibrary> cDevice::newLibraryWithSource(std::string const& source, std::string& errorText)
{
    mCore->use();
    mCore->recordWith([] { return std::string("newLibraryWithSource"); });
    errorText.clear();
    std::string const defaults = defaultConstantDefines();
    bool ok = true;
    // The fragment stage is compiled even when the vertex stage failed, so errorText can report
    // both: logs "a" and "b" are joined by a newline, and an empty log adds none.
    for (ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment})
    {
        std::string log;
        unsigned const shader = compileStage(source, stage, defaults, std::string(), log);
        // The shader object only proves that the stage compiles; the library is built from the
        // source text.
        if (shader)
            glDeleteShader(shader);
        ok = ok && shader != 0;
        if (!log.empty())
            errorText += (errorText.empty() ? "" : "\n") + log;
    }
    if (!ok)
        return nullptr;
    return std::make_shared<cLibrary>(mCore, source);
}

std::shared_ptr<cRenderPipelineState>
cDevice::newRenderPipelineStateWithDescriptor(sRenderPipelineDescriptor const& descriptor,
                                              std::string& errorText)
{
    mCore->use();
    mCore->recordWith([] { return std::string("newRenderPipelineStateWithDescriptor"); });
    errorText.clear();
    // Both functions are dereferenced for linkProgram below, so null ones must be turned away
    // first.
    if (!descriptor.vertexFunction || !descriptor.fragmentFunction)
    {
        errorText = "The pipeline needs a vertex and a fragment function.";
        return nullptr;
    }
    unsigned const program = linkProgram(*descriptor.vertexFunction, *descriptor.fragmentFunction, errorText);
    if (!program)
        return nullptr;
    return std::make_shared<cRenderPipelineState>(mCore, program, descriptor);
}

size_t cDevice::pendingReleaseCount() const
{
    return mCore->pendingReleaseCount();
}

void cDevice::setRecording(bool on)
{
    mCore->setRecording(on);
}

std::vector<std::string> cDevice::takeRecordedCalls()
{
    return mCore->takeRecording();
}

} // namespace platform::gpu
