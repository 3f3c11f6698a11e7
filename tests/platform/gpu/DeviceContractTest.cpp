// GL objects die on the thread that holds the context, contexts are never used
// from a thread that cannot hold them, frames are fenced rather than waited,
// and passes leave a window toolkit's framebuffer bound.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "GpuTestSupport.h"

#include "platform/gpu/GpuError.h"

#include <string>
#include <thread>
#include <vector>

using namespace platform::gpu;

namespace
{

class DeviceContractTest : public GpuTest
{
};

TEST_F(DeviceContractTest, ObjectsDroppedOnAWorkerAreDeletedAtTheNextUseOnTheContextThread)
{
    auto buffer = mDevice->newBufferWithLength(64, 0);
    auto texture = makeTarget(PixelFormat::RGBA8Unorm, 4, 4);
    unsigned const bufferName = buffer->glName();
    unsigned const textureName = texture->glName();

    std::thread(
        [&]
        {
            buffer.reset();
            texture.reset();
        })
        .join();
    EXPECT_EQ(mDevice->pendingReleaseCount(), 2u);
    EXPECT_TRUE(glIsBuffer(bufferName));

    mDevice->newBufferWithLength(4, 0); // any use on this thread
    EXPECT_EQ(mDevice->pendingReleaseCount(), 0u);
    EXPECT_FALSE(glIsBuffer(bufferName));
    EXPECT_FALSE(glIsTexture(textureName));
}

TEST_F(DeviceContractTest, UsingTheDeviceWhileAnotherThreadHoldsItsContextThrows)
{
    std::string error;
    std::thread(
        [&]
        {
            try
            {
                mDevice->newBufferWithLength(4, 0);
            }
            catch (GpuError const& e)
            {
                error = e.what();
            }
        })
        .join();
    EXPECT_NE(error.find("eglMakeCurrent"), std::string::npos) << error;
}

TEST_F(DeviceContractTest, CommitFencesTheWorkAndBuffersBecomeIdleWhenItCompletes)
{
    auto target = makeTarget(PixelFormat::RGBA8Unorm, 8, 8);
    auto buffer = mDevice->newBufferWithLength(256, 0);
    auto commands = mQueue->commandBuffer();
    {
        auto encoder =
            commands->renderCommandEncoderWithDescriptor(clearingPass(target, nullptr, {0, 0, 0, 1}));
        encoder->setFragmentBuffer(buffer, 0, 0);
        encoder->endEncoding();
    }
    EXPECT_FALSE(buffer->isIdle()); // encoded, not even committed
    commands->commit();
    EXPECT_NE(commands->status(), CommandBufferStatus::NotEnqueued);
    commands->waitUntilCompleted();
    EXPECT_EQ(commands->status(), CommandBufferStatus::Completed);
    EXPECT_TRUE(buffer->isIdle());

    // Waiting for a buffer whose work was never committed commits it first.
    auto later = mQueue->commandBuffer();
    later->renderCommandEncoderWithDescriptor(clearingPass(target, nullptr, {0, 0, 0, 1}))
        ->setVertexBuffer(buffer, 0, 0);
    buffer->waitUntilIdle();
    EXPECT_TRUE(buffer->isIdle());
}

TEST_F(DeviceContractTest, PassesRebindTheCallersFramebufferAndCopiesReachItUpright)
{
    // A framebuffer made by someone else, as a window toolkit makes one.
    auto window = makeTarget(PixelFormat::RGBA8Unorm, 2, 2);
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, window->glName(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    auto picture = makeTarget(PixelFormat::RGBA8Unorm, 2, 2);
    std::vector<uint8_t> const rows = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
    picture->replaceRegion(sRegion::make2D(0, 0, 2, 2), 0, rows.data(), 8);
    auto commands = mQueue->commandBuffer();
    commands
        ->renderCommandEncoderWithDescriptor(
            clearingPass(makeTarget(PixelFormat::RGBA8Unorm, 2, 2), nullptr, {}))
        ->endEncoding();
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), framebuffer);

    auto blit = commands->blitCommandEncoder();
    blit->copyToFramebuffer(picture, framebuffer);
    blit->endEncoding();
    commands->commit();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // The picture's top row (row 0) lands in the framebuffer's top row, its last.
    std::vector<uint8_t> const upright = {3, 3, 3, 3, 4, 4, 4, 4, 1, 1, 1, 1, 2, 2, 2, 2};
    EXPECT_EQ(readBack(window), upright);
}

#ifndef NDEBUG
TEST_F(DeviceContractTest, DebugBuildsReportOpenGLMisuseToTheHandler)
{
    std::vector<std::string> messages;
    DebugMessageHandler const previous =
        setDebugMessageHandler([&](std::string const& message) { messages.push_back(message); });
    mDevice->newBufferWithLength(4, 0);        // the context is current here
    glBindBuffer(GL_ARRAY_BUFFER, 0x7fffffff); // a name no call made
    setDebugMessageHandler(previous);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());
}
#endif

} // namespace
