/*
 * Compiles shader programs inside an open frame and counts the libraries, pipelines and buffers
 * this creates. A cShaderProgram node holds source and arguments; the cMetalShaderProgram made
 * from it merges the source with that of its predecessor, compiles it on apply and keeps the
 * result for later calls. The results are kept in layers: a permutation per predecessor, in it a
 * slot per vertex layout, and in that a pipeline per colour attachment. The tests repeat an apply
 * with one of these changed and expect new work for that layer only. Failures are followed through
 * exceptions, return values, the log and an event.
 */
#include "graphics/cMetalShaderProgram.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cShaderProgram.h"

#include "core/cExceptionBase.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/TextResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zopGraphics;

namespace
{

// A stand-alone program with a colour argument.
char const* const kFlatSource = R"(
#ifdef QRX_VERTEX_STAGE
layout(location = 0) in vec3 aPosition;
#else
layout(std140, binding = FRAGMENT_BUFFER(2)) uniform Arguments
{
    vec4 uColor;
};
layout(location = 0) out vec4 oColor;
#endif
//FORWARD

vertex void vertex_main( /*ARGUMENTS*/)
{
//EARLY
    gl_Position = vec4(aPosition, 1.0);
//RETURN
}

fragment void fragment_main( /*ARGUMENTS*/)
{
    vec4 color = uColor;
//EARLY
//RETURN
    oColor = color;
}

)";

// Leaves a frame open for the whole test, since apply binds its pipeline and buffers to the
// current encoder, and redirects the system log into mLog.
class MetalShaderProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mContext = cNativeOnscreenContext3DMetal::make();
        mDevice = platform::gpu::cDevice::createSystemDefaultDevice();
        ASSERT_TRUE(mDevice);
        mLayer = platform::gpu::cLayer::make(mDevice);
        mContext->setMetalLayer(mLayer);
        mContext->setSize({8, 8});
        ASSERT_TRUE(mContext->beginFrame());
        mDefaultNode = std::make_shared<cShaderProgram>();
        mDefaultNode->setPixelShaderSource(
            zopUtilities::loadTextResource("Default_VS_PS.metal", "zopGraphics"));
        // Extensions in the tests build on this program as their predecessor. It has not been
        // applied yet, so nothing is compiled so far.
        mDefault.reset(cMetalShaderProgram::make(mDefaultNode));
        mDevice->setRecording(true);
        // The writer captures the fixture, so the old one must be put back before the fixture is
        // destroyed.
        mOldWriter = platform::foundation::setSystemLogWriter([this](std::string const& line)
                                                              { mLog.push_back(line); });
    }
    void TearDown() override
    {
        platform::foundation::setSystemLogWriter(mOldWriter);
        mDevice->setRecording(false);
        mContext->endFrame();
    }

    // Takes the whole list and not just the matching calls. A second count straight after it finds
    // nothing, so a test that needs two counts of the same calls has to take the list once and
    // search it itself.
    size_t count(std::string const& prefix)
    {
        auto calls = mDevice->takeRecordedCalls();
        return std::count_if(calls.begin(), calls.end(),
                             [&](std::string const& call) { return call.rfind(prefix, 0) == 0; });
    }

    // Makes a node that adds one piece to the fragment stage. It does not stand alone and needs a
    // predecessor to supply the rest.
    std::shared_ptr<cShaderProgram> extension(char const* name, char const* body)
    {
        auto node = std::make_shared<cShaderProgram>(name);
        node->setPixelShaderSource(std::string("<FORWARD></FORWARD><FRAGMENT><BODY>") + body +
                                   "</BODY></FRAGMENT>");
        return node;
    }

    std::shared_ptr<cNativeOnscreenContext3DMetal> mContext;
    std::shared_ptr<platform::gpu::cDevice> mDevice;
    std::shared_ptr<platform::gpu::cLayer> mLayer;
    std::shared_ptr<cShaderProgram> mDefaultNode;
    std::unique_ptr<cMetalShaderProgram> mDefault;
    platform::foundation::SystemLogWriter mOldWriter;
    std::vector<std::string> mLog;
};

TEST_F(MetalShaderProgramTest, PipelinesArePerLayoutAndPerAttachment)
{
    EXPECT_TRUE(mDefault->apply(*mContext, nullptr, 1));
    EXPECT_TRUE(mDefault->apply(*mContext, nullptr, 3));
    EXPECT_TRUE(mDefault->apply(*mContext, nullptr, 1));
    // Layouts 1 and 3 are compiled separately; the third apply finds layout 1 ready.
    EXPECT_EQ(count("newLibraryWithSource"), 2u);

    auto blended = std::make_shared<platform::gpu::sRenderPipelineColorAttachmentDescriptor>();
    blended->pixelFormat = platform::gpu::PixelFormat::BGRA8Unorm;
    blended->blendingEnabled = true;
    auto opaque = mContext->getColorAttachment();
    mContext->setColorAttachment(blended);
    // The layout is the same but the attachment blends, so a new pipeline is needed.
    EXPECT_TRUE(mDefault->apply(*mContext, nullptr, 1));
    mContext->setColorAttachment(opaque);
    // Back to the first attachment, whose pipeline is still in the slot: just the blended one is
    // created.
    EXPECT_TRUE(mDefault->apply(*mContext, nullptr, 1));
    EXPECT_EQ(count("newRenderPipelineStateWithDescriptor"), 1u);
    auto const& slot = mDefault->getPermutations().at(0).pipelineSlots[1];
    // Slot 1 holds the opaque and the blended pipeline. Layout 3 was used with the opaque
    // attachment alone and has one.
    EXPECT_EQ(slot.pipelines.size(), 2u);
    EXPECT_EQ(mDefault->getPermutations().at(0).pipelineSlots[3].pipelines.size(), 1u);
}

TEST_F(MetalShaderProgramTest, PermutationsAreReusedPerPredecessor)
{
    auto otherNode = extension("other", "    color.rgb = vec3(1.0) - color.rgb;\n");
    std::unique_ptr<cMetalShaderProgram> other(cMetalShaderProgram::make(otherNode));
    // Set before the first apply, because the merged source depends on it.
    other->setPredecessor(mDefault.get());
    ASSERT_TRUE(other->apply(*mContext, nullptr, 3));

    auto tintNode = extension("tint", "    color.rgb *= 0.5;\n");
    std::unique_ptr<cMetalShaderProgram> tint(cMetalShaderProgram::make(tintNode));
    // Goes through both predecessors twice. The second round must find the permutations of the
    // first.
    for (cMetalShaderProgram* predecessor : {mDefault.get(), other.get(), mDefault.get(), other.get()})
    {
        tint->setPredecessor(predecessor);
        EXPECT_TRUE(tint->apply(*mContext, nullptr, 3));
    }
    EXPECT_EQ(tint->getPermutations().size(), 2u);
    // One library for other and two for tint, one for each predecessor.
    EXPECT_EQ(count("newLibraryWithSource"), 1u + 2u);
    // Permutation 1 belongs to the predecessor other. Its source names both extensions, so the
    // whole chain is merged into one text.
    EXPECT_TRUE(tint->getPermutations()[1].pixelSource.contains("//other\n"));
    EXPECT_TRUE(tint->getPermutations()[1].pixelSource.contains("//tint\n"));
    // The last predecessor in the loop was other, so the current hash is that of permutation 1.
    EXPECT_EQ(tint->getCurrentHash(),
              static_cast<int32_t>(tint->getPermutations()[1].pixelSource.hashCode()));
}

TEST_F(MetalShaderProgramTest, ArgumentsAreUploadedAfterAChangeOnly)
{
    auto node = std::make_shared<cShaderProgram>("flat");
    node->setPixelShaderSource(kFlatSource);
    // Four floats of 4 bytes make the 16 bytes seen in the upload below.
    node->addArgument("color", ShaderArgument::kFloat, 4, 1);
    std::unique_ptr<cMetalShaderProgram> program(cMetalShaderProgram::make(node));
    // The source brings both entry points, so no predecessor is set.
    ASSERT_TRUE(program->apply(*mContext, nullptr, 4));
    EXPECT_EQ(count("newBufferWithBytes 16"), 1u);
    program->apply(*mContext, nullptr, 4);
    EXPECT_EQ(count("newBufferWithBytes"), 0u);
    float const red[] = {1, 0, 0, 1};
    node->setArgumentValue("color", red);
    // Setting a value does not touch the device; the upload waits for the next apply.
    EXPECT_EQ(count("newBufferWithBytes"), 0u);
    program->apply(*mContext, nullptr, 4);
    auto calls = mDevice->takeRecordedCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "newBufferWithBytes 16"), calls.end());
    // Slot 2 is the one the shader source names in FRAGMENT_BUFFER(2).
    EXPECT_NE(std::find(calls.begin(), calls.end(), "setFragmentBuffer 2 0"), calls.end());

    program->unapply(*mContext);
    // The argument buffer is unbound again, so it does not stay visible to the next program.
    EXPECT_EQ(mDevice->takeRecordedCalls(), (std::vector<std::string>{"setFragmentBuffer 2 0 null"}));
}

TEST_F(MetalShaderProgramTest, AMissingEntryPointThrowsTheCompilerText)
{
    auto node = std::make_shared<cShaderProgram>("broken");
    node->setStandAlone(true);
    // Valid code, but without a fragment_main, so the failure comes after compiling.
    node->setPixelShaderSource("vertex void vertex_main()\n{\n    gl_Position = vec4(0.0);\n}\n");
    std::unique_ptr<cMetalShaderProgram> program(cMetalShaderProgram::make(node));
    program->setPredecessor(mDefault.get());
    // A try block instead of EXPECT_THROW, because the message is checked too.
    try
    {
        program->apply(*mContext, nullptr, 4);
        ADD_FAILURE() << "nothing thrown";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(error.getMessage(), ""); // the text itself compiled
    }
    // The failed apply must not leave a half-filled slot that a later call would take for ready.
    EXPECT_FALSE(program->getPermutations().at(0).pipelineSlots[4].vertexDescriptor);

    node->setPixelShaderSource("vertex void vertex_main() { undeclared(); }\n");
    std::unique_ptr<cMetalShaderProgram> broken(cMetalShaderProgram::make(node));
    EXPECT_THROW(broken->apply(*mContext, nullptr, 4), zopCore::cExceptionBase);
    // One line in all: the missing entry point logged nothing, the compile error did.
    ASSERT_EQ(mLog.size(), 1u);
    EXPECT_EQ(mLog[0].rfind("Compile error: ", 0), 0u) << mLog[0];
    // A layout number the program does not support is refused with an exception, even for a
    // program that otherwise works.
    EXPECT_THROW(mDefault->apply(*mContext, nullptr, 6), zopCore::cExceptionBase);
}

TEST_F(MetalShaderProgramTest, AFailedPipelineIsReportedAndNeverBound)
{
    // The stages compile but do not link: the fragment stage reads a value the
    // vertex stage never writes with that type.
    auto node = std::make_shared<cShaderProgram>("unlinked");
    node->setStandAlone(true);
    node->setPixelShaderSource(
        "#ifdef QRX_VERTEX_STAGE\nlayout(location = 0) out vec2 vValue;\n#else\n"
        "layout(location = 0) in vec4 vValue;\nlayout(location = 0) out vec4 oColor;\n#endif\n"
        "vertex void vertex_main()\n{\n    vValue = vec2(1.0);\n    gl_Position = vec4(0.0);\n}\n"
        "fragment void fragment_main()\n{\n    oColor = vValue;\n}\n");
    std::unique_ptr<cMetalShaderProgram> program(cMetalShaderProgram::make(node));
    int errors = 0;
    mContext->getPipelineErrorEvent().connect(this, [&] { ++errors; });
    // Unlike a compile error, a failed pipeline gives false and does not throw.
    EXPECT_FALSE(program->apply(*mContext, nullptr, 4));
    EXPECT_FALSE(program->apply(*mContext, nullptr, 4));
    // The failure is remembered: the second apply neither tries to build the pipeline again nor
    // reports it again.
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(mLog.size(), 1u);
    EXPECT_EQ(mLog[0].rfind("Pipeline error: ", 0), 0u) << mLog[0];
    // Taken once for both counts below, as taking empties the list.
    auto calls = mDevice->takeRecordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "newRenderPipelineStateWithDescriptor"), 1);
    // Each failed apply binds null, so the pipeline of an earlier program does not stay active.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setRenderPipelineState null"), 2);
    // The handler refers to the local error counter and must not outlive it.
    mContext->getPipelineErrorEvent().disconnect(this);
}

} // namespace
