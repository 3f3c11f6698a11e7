#pragma once

#include "platform/gpu/Commands.h"
#include "platform/gpu/GLContext.h"
#include "platform/gpu/Pipeline.h"
#include "platform/gpu/Resources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::gpu
{

class cDeviceCore;

// Receives the debug messages (errors, undefined and costly use) that debug
// contexts report, on the thread that made the offending call. Without a
// handler they go to the system log. Returns the handler it replaces.
using DebugMessageHandler = std::function<void(std::string const&)>;
DebugMessageHandler setDebugMessageHandler(DebugMessageHandler handler);

// The GPU: makes resources, state objects, libraries and command queues, all
// on the OpenGL context it was given (made current whenever the layer uses it).
class cDevice
{
public:
    static std::shared_ptr<cDevice> make(std::shared_ptr<cGLContext> context);
    // The process's device, made on first use and shared while anyone holds
    // it: on the context the installed maker gives (a window toolkit's, shared
    // with the contexts it draws with), else on a headless one; null when no
    // OpenGL 4.5 core context can be made.
    static std::shared_ptr<cDevice> createSystemDefaultDevice();
    // Installs the maker of the default device's context (empty: headless).
    // It is asked only when no default device lives.
    using ContextMaker = std::function<std::shared_ptr<cGLContext>()>;
    static void setSystemContextMaker(ContextMaker maker);
    // The context of the default device that lives now; null when none does.
    static std::shared_ptr<cGLContext> systemDefaultContext();

    std::shared_ptr<cGLContext> const& context() const;

    std::string const& name() const;

    std::shared_ptr<cCommandQueue> newCommandQueue();
    std::shared_ptr<cBuffer> newBufferWithBytes(void const* bytes, size_t length, uint32_t options);
    std::shared_ptr<cBuffer> newBufferWithLength(size_t length, uint32_t options);
    // A buffer whose contents start undefined, for memory the shaders write
    // before they read it: what they never touch stays unallocated.
    std::shared_ptr<cBuffer> newScratchBufferWithLength(size_t length);
    std::shared_ptr<cTexture> newTextureWithDescriptor(sTextureDescriptor const& descriptor);
    std::shared_ptr<cSamplerState> newSamplerStateWithDescriptor(sSamplerDescriptor const& descriptor);
    std::shared_ptr<cDepthStencilState>
    newDepthStencilStateWithDescriptor(sDepthStencilDescriptor const& descriptor);
    // Compiles both stages of the source; null when either fails. errorText is
    // the compiler's log, also when the library compiled with warnings.
    std::shared_ptr<cLibrary> newLibraryWithSource(std::string const& source, std::string& errorText);
    // Links the descriptor's functions; null with the linker's log on failure.
    std::shared_ptr<cRenderPipelineState>
    newRenderPipelineStateWithDescriptor(sRenderPipelineDescriptor const& descriptor, std::string& errorText);

    // Objects dropped on threads that do not hold the device's context, waiting
    // to be deleted at the device's next use on the thread that holds it.
    size_t pendingReleaseCount() const;

    // Call recording for tests of call sequences: while on, every creation and
    // command call appends one line ("setVertexBuffer 1 0", "commit" ...).
    void setRecording(bool on);
    std::vector<std::string> takeRecordedCalls();

private:
    explicit cDevice(std::shared_ptr<cDeviceCore> core) : mCore(std::move(core)) {}

    std::shared_ptr<cDeviceCore> mCore;
};

} // namespace platform::gpu
