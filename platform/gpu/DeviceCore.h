#pragma once

// Internal to the GPU layer: what every object of a device shares.

#include "platform/gpu/GLContext.h"
#include "platform/gpu/Types.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::gpu
{

class cBuffer;

// The kinds of GL object the layer deletes.
enum class GLObjectKind
{
    Buffer,
    Texture,
    Sampler,
    Shader,
    Program,
    VertexArray,
};

class cDeviceCore
{
public:
    explicit cDeviceCore(std::shared_ptr<cGLContext> context);
    ~cDeviceCore();
    cDeviceCore(cDeviceCore const&) = delete;
    cDeviceCore& operator=(cDeviceCore const&) = delete;

    // Makes the device's context current and deletes the objects released
    // elsewhere since; every GL call of the layer follows one.
    void use();
    // Turns on the context's debug messages when it is a debug context.
    void enableDebugOutput();

    // Deletes the object now when the calling thread holds the context, or
    // queues it for the next use() on that thread: GL objects die only where
    // their context is current, whichever thread dropped the last reference.
    void release(GLObjectKind kind, unsigned name);
    size_t pendingReleaseCount() const;

    // Command buffers in order of commit: each is fenced, and work is known
    // to be complete up to the last serial whose fence has signalled.
    // The serial the next commit will get, so also that of the work being encoded.
    uint64_t pendingSerial() const { return mCommittedSerial + 1; }
    // Fences the work so far and answers its serial.
    uint64_t commitSerial();
    // Counts the vertices a draw submits and flushes the commands once they pass
    // kFlushVertexCount since the last flush, waiting while more than
    // kFlushesAhead such flushes are still being drawn: a rasteriser on the
    // processors holds the set-up data of every triangle submitted and not yet
    // drawn (a few hundred bytes each) and keeps the memory it once grew to; a
    // frame of the whole body held some 75 MB of it.
    void noteDrawnVertices(uint64_t count);
    static constexpr uint64_t kFlushVertexCount = 3 * 16384;
    static constexpr size_t kFlushesAhead = 2;
    bool isCompleted(uint64_t serial);
    // Waits (without draining the GPU of later work) until the serial's work is done.
    void waitForSerial(uint64_t serial);

    std::shared_ptr<cGLContext> const& context() const { return mContext; }
    std::string const& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }

    void record(std::string line);
    // Records the line made by makeLine, which is called only while recording
    // is on: a call made with recording off builds no string and takes no lock.
    template <typename MakeLine>
    void recordWith(MakeLine&& makeLine)
    {
        if (mRecording.load(std::memory_order_relaxed))
            record(makeLine());
    }
    void setRecording(bool on);
    std::vector<std::string> takeRecording();
    bool recording() const { return mRecording; }

    // Binds size bytes of the buffer from the offset at a uniform or storage
    // binding point (nothing there without a buffer or bytes), unless the layer
    // bound that very range there since the bindings were last forgotten. The
    // bound buffers are held until then, so that their names stay theirs.
    void bindBufferRange(GLenum target, uint32_t binding, std::shared_ptr<cBuffer> const& buffer,
                         size_t offset, size_t size);
    // Other code may have bound buffers since: the next binds are all made.
    void forgetBufferBindings();

private:
    struct sBufferBinding
    {
        std::shared_ptr<cBuffer> buffer;
        size_t offset = 0;
        size_t size = 0;
        bool known = false;
    };

    struct sPendingRelease
    {
        GLObjectKind kind;
        unsigned name;
    };
    struct sFence
    {
        uint64_t serial;
        GLsync sync;
    };

    void drainReleases();
    // Forgets the fences that have signalled, oldest first.
    void retireFences();

    std::shared_ptr<cGLContext> mContext;
    mutable std::mutex mReleaseLock;
    std::vector<sPendingRelease> mPendingReleases;
    std::atomic<bool> mHasPendingReleases{false};
    uint64_t mCommittedSerial = 0;
    uint64_t mCompletedSerial = 0;
    uint64_t mVerticesSinceFlush = 0;
    std::deque<GLsync> mFlushFences;
    std::deque<sFence> mFences;
    std::string mName;
    std::atomic<bool> mRecording{false};
    std::mutex mRecordLock;
    std::vector<std::string> mRecorded;
    std::array<sBufferBinding, kBufferBindingCount> mUniformBindings;
    std::array<sBufferBinding, kBufferBindingCount> mStorageBindings;
};

// How a pixel format lives in OpenGL: storage format and transfer format/type.
struct sGLFormat
{
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    bool integer;
};
sGLFormat glFormatOf(PixelFormat format);

// Where the GL debug messages of debug contexts go; the layer's default writes
// them to the system log.
void reportDebugMessage(std::string const& message);

} // namespace platform::gpu
