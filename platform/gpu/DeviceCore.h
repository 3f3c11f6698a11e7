#pragma once

// Internal to the GPU layer: what every object of a device shares.

#include "platform/gpu/GLContext.h"
#include "platform/gpu/Types.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::gpu
{

class cDeviceCore
{
public:
    explicit cDeviceCore(std::shared_ptr<cGLContext> context);

    // Makes the device's context current; every GL call of the layer follows one.
    void use() { mContext->makeCurrent(); }

    std::string const& name() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }

    void record(std::string line);
    void setRecording(bool on);
    std::vector<std::string> takeRecording();
    bool recording() const { return mRecording; }

private:
    std::shared_ptr<cGLContext> mContext;
    std::string mName;
    bool mRecording = false;
    std::mutex mRecordLock;
    std::vector<std::string> mRecorded;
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

} // namespace platform::gpu
