/*
 * Keeps what the objects of one device share: the context, GL names waiting for deletion, fences,
 * indexed buffer bindings and recorded calls. use() makes the context current and deletes the
 * names that release() queued from other threads. commitSerial() numbers the work issued so far
 * and puts a fence behind it, and isCompleted() and waitForSerial() answer from those fences. The
 * release queue and the recording have mutexes; fences and bindings have none, so they belong to
 * the thread that holds the context.
 */
#include "platform/gpu/DeviceCore.h"

#include "platform/foundation/ReplaceableFunction.h"
#include "platform/foundation/SystemLog.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"

#include <algorithm>
#include <utility>

namespace platform::gpu
{
namespace
{
// The block-compressed formats are not part of the core headers.
constexpr GLenum kCompressedRGBA_S3TC_DXT1 = 0x83F1;
constexpr GLenum kCompressedSRGBAlpha_S3TC_DXT1 = 0x8C4D;

// Waits for a fence at most this long per try; a fence that never signals
// would mean a lost device.
constexpr GLuint64 kFenceWaitNanoseconds = 1'000'000'000;

platform::foundation::cReplaceableFunction<void(std::string const&)>& debugHandler()
{
    static platform::foundation::cReplaceableFunction<void(std::string const&)> handler;
    return handler;
}

void APIENTRY onDebugMessage(GLenum, GLenum, GLuint, GLenum, GLsizei length, GLchar const* message,
                             void const*)
{
    // A negative length means the message is null-terminated.
    reportDebugMessage(length < 0 ? std::string(message) : std::string(message, static_cast<size_t>(length)));
}

// A name has meaning only in its own context, so the device's context must be current: release()
// checks this, and drainReleases() runs after use() or the destructor has made sure.
void deleteObject(GLObjectKind kind, unsigned name)
{
    switch (kind)
    {
    case GLObjectKind::Buffer:
        glDeleteBuffers(1, &name);
        break;
    case GLObjectKind::Texture:
        glDeleteTextures(1, &name);
        break;
    case GLObjectKind::Sampler:
        glDeleteSamplers(1, &name);
        break;
    case GLObjectKind::Shader:
        glDeleteShader(name);
        break;
    case GLObjectKind::Program:
        glDeleteProgram(name);
        break;
    case GLObjectKind::VertexArray:
        glDeleteVertexArrays(1, &name);
        break;
    }
}

} // namespace

DebugMessageHandler setDebugMessageHandler(DebugMessageHandler handler)
{
    return debugHandler().replace(std::move(handler));
}

void reportDebugMessage(std::string const& message)
{
    // A copy, so the handler being run stays alive if another one is installed during the call.
    DebugMessageHandler const handler = debugHandler().current();
    if (handler)
        handler(message);
    else
        platform::foundation::writeSystemLog("OpenGL: " + message);
}

// The context must not be null, since the other methods use it unchecked; cDevice::make turns null
// away.
cDeviceCore::cDeviceCore(std::shared_ptr<cGLContext> context) : mContext(std::move(context)) {}

// Objects still queued die with the context when no thread holds it here.
cDeviceCore::~cDeviceCore()
{
    if (!mContext->isCurrent())
        return;
    drainReleases();
    for (sFence const& fence : mFences)
        glDeleteSync(fence.sync);
    for (GLsync const fence : mFlushFences)
        glDeleteSync(fence);
}

void cDeviceCore::use()
{
    mContext->makeCurrent();
    // The flag spares the usual call the mutex. A name queued just after this test waits for the
    // next use().
    if (mHasPendingReleases.load(std::memory_order_acquire))
        drainReleases();
}

void cDeviceCore::enableDebugOutput()
{
    if (!mContext->isDebug())
        return;
    use();
    glEnable(GL_DEBUG_OUTPUT);
    // Messages arrive on the thread and within the call that caused them.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(onDebugMessage, nullptr);
    // Errors and undefined or costly use; the driver's notes stay out.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    // Later rules override earlier ones, so high and medium must be switched on after everything
    // was switched off.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_HIGH, 0, nullptr, GL_TRUE);
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DEBUG_SEVERITY_MEDIUM, 0, nullptr, GL_TRUE);
    // Compile and link failures reach the caller through the compiler's log.
    glDebugMessageControl(GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
}

void cDeviceCore::release(GLObjectKind kind, unsigned name)
{
    if (name == 0)
        return;
    if (mContext->isCurrent())
    {
        deleteObject(kind, name);
        return;
    }
    std::lock_guard<std::mutex> lock(mReleaseLock);
    mPendingReleases.push_back({kind, name});
    // Set under the lock, together with the push, so that drainReleases() cannot clear the flag
    // while leaving this name in the queue.
    mHasPendingReleases.store(true, std::memory_order_release);
}

size_t cDeviceCore::pendingReleaseCount() const
{
    std::lock_guard<std::mutex> lock(mReleaseLock);
    return mPendingReleases.size();
}

void cDeviceCore::drainReleases()
{
    std::vector<sPendingRelease> pending;
    {
        std::lock_guard<std::mutex> lock(mReleaseLock);
        // The swap keeps the lock short: other threads can queue names while the GL deletions run.
        pending.swap(mPendingReleases);
        mHasPendingReleases.store(false, std::memory_order_release);
    }
    for (sPendingRelease const& object : pending)
        deleteObject(object.kind, object.name);
}

uint64_t cDeviceCore::commitSerial()
{
    use();
    GLsync const sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // retireFences() only queries fences and flushes nothing, so without this flush a polled fence
    // might never signal.
    glFlush();
    mVerticesSinceFlush = 0;
    mFences.push_back({++mCommittedSerial, sync});
    return mCommittedSerial;
}

// Keeps a long run of draws from getting too far ahead of the GPU: after every kFlushVertexCount
// vertices or more it flushes, then blocks while more than kFlushesAhead of these fences are left.
// It does not call use(), so the context must already be current.
void cDeviceCore::noteDrawnVertices(uint64_t count)
{
    mVerticesSinceFlush += count;
    if (mVerticesSinceFlush < kFlushVertexCount)
        return;
    mVerticesSinceFlush = 0;
    mFlushFences.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    glFlush();
    while (mFlushFences.size() > kFlushesAhead)
    {
        GLenum result = GL_TIMEOUT_EXPIRED;
        // No flush flag is needed, as the glFlush above has already sent these fences off.
        while (result == GL_TIMEOUT_EXPIRED)
            result = glClientWaitSync(mFlushFences.front(), 0, kFenceWaitNanoseconds);
        glDeleteSync(mFlushFences.front());
        mFlushFences.pop_front();
    }
}

void cDeviceCore::retireFences()
{
    while (!mFences.empty())
    {
        GLint status = GL_UNSIGNALED;
        glGetSynciv(mFences.front().sync, GL_SYNC_STATUS, 1, nullptr, &status);
        // Fences signal in the order they were issued, so the first unsignalled one ends the
        // search. With 4 and 5 signalled and 6 not, the completed serial becomes 5 and 6 stays
        // queued.
        if (status != GL_SIGNALED)
            return;
        mCompletedSerial = mFences.front().serial;
        glDeleteSync(mFences.front().sync);
        mFences.pop_front();
    }
}

bool cDeviceCore::isCompleted(uint64_t serial)
{
    // Answers known serials without touching the context.
    if (serial <= mCompletedSerial)
        return true;
    use();
    retireFences();
    return serial <= mCompletedSerial;
}

void cDeviceCore::waitForSerial(uint64_t serial)
{
    // Work after the last commit has no fence yet, so one is made to wait on.
    if (serial > mCommittedSerial)
        commitSerial();
    use();
    // Waits oldest first and leaves later fences alone: with 1, 2 and 3 queued, waiting for 2
    // retires 1 and 2.
    while (!mFences.empty() && mFences.front().serial <= serial)
    {
        GLenum const result =
            glClientWaitSync(mFences.front().sync, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
        if (result == GL_TIMEOUT_EXPIRED)
            continue;
        mCompletedSerial = mFences.front().serial;
        glDeleteSync(mFences.front().sync);
        mFences.pop_front();
    }
    // The maximum keeps a wait for an old serial from lowering the mark: waiting for 2 when 5 is
    // complete leaves 5.
    mCompletedSerial = std::max(mCompletedSerial, serial);
}

void cDeviceCore::record(std::string line)
{
    std::lock_guard<std::mutex> lock(mRecordLock);
    if (mRecording)
        mRecorded.push_back(std::move(line));
}

void cDeviceCore::setRecording(bool on)
{
    std::lock_guard<std::mutex> lock(mRecordLock);
    mRecording = on;
}

std::vector<std::string> cDeviceCore::takeRecording()
{
    std::lock_guard<std::mutex> lock(mRecordLock);
    // Hands the lines over and leaves an empty list; recording stays on or off as it was.
    return std::exchange(mRecorded, {});
}

sGLFormat glFormatOf(PixelFormat format)
{
    switch (format)
    {
    case PixelFormat::R8Unorm:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false};
    case PixelFormat::R8Uint:
        // Integer textures need the _INTEGER transfer format; GL rejects plain GL_RED for them.
        return {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, true};
    case PixelFormat::R16Unorm:
        return {GL_R16, GL_RED, GL_UNSIGNED_SHORT, false};
    case PixelFormat::R16Uint:
        return {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, true};
    case PixelFormat::RGBA8Unorm:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::RGBA8Unorm_sRGB:
        return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    // OpenGL stores no BGRA order: the texels are kept as RGBA and the
    // transfers swap red and blue.
    case PixelFormat::BGRA8Unorm:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::BGRA8Unorm_sRGB:
        return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::BC1_RGBA:
        return {kCompressedRGBA_S3TC_DXT1, GL_RGBA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::BC1_RGBA_sRGB:
        return {kCompressedSRGBAlpha_S3TC_DXT1, GL_RGBA, GL_UNSIGNED_BYTE, false};
    case PixelFormat::Depth32Float:
        return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false};
    default:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false};
    }
}

// Skips the GL call when the binding point already holds this range. The slot shares ownership of
// its buffer, so a new buffer cannot appear at the same address and be mistaken for the old one.
// The binding must lie within the arrays, as it is not checked.
void cDeviceCore::bindBufferRange(GLenum target, uint32_t binding, std::shared_ptr<cBuffer> const& buffer,
                                  size_t offset, size_t size)
{
    sBufferBinding& bound =
        target == GL_UNIFORM_BUFFER ? mUniformBindings[binding] : mStorageBindings[binding];
    // glBindBufferRange rejects a size of 0, so an empty range unbinds the point instead.
    std::shared_ptr<cBuffer> const& kept = size != 0 ? buffer : nullptr;
    if (bound.known && bound.buffer == kept && bound.offset == offset && bound.size == size)
        return;
    if (kept)
        glBindBufferRange(target, binding, kept->glName(), static_cast<GLintptr>(offset),
                          static_cast<GLsizeiptr>(size));
    else
        glBindBufferBase(target, binding, 0);
    bound = {kept, kept ? offset : 0, size, true};
}

// To be called when the real bindings may have changed without bindBufferRange(): the next bind of
// each point then reaches GL even with unchanged arguments. It also drops the slots' hold on their
// buffers.
void cDeviceCore::forgetBufferBindings()
{
    mUniformBindings.fill({});
    mStorageBindings.fill({});
}

} // namespace platform::gpu
