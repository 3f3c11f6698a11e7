/*
 * Checks that selectStage cuts one shader source down to a single stage. One text holding a shared
 * uniform, a vertex function and a fragment function is run through it twice. Each result must
 * keep its own function and the uniform, lose the other function, and stay as many lines long as
 * the source.
 */
#include "platform/gpu/StageSelection.h"

#include <gtest/gtest.h>

using platform::gpu::selectStage;
using platform::gpu::ShaderStage;

namespace
{

char const* const kSource = "uniform float vertexScale;\n"
                            "vertex void vertex_main( /*ARGUMENTS*/)\n"
                            "{\n"
                            "    if (true) { gl_Position = vec4(vertexScale); } // }\n"
                            "}\n"
                            "\n"
                            "fragment void fragment_main( /*ARGUMENTS*/)\n"
                            "{\n"
                            "    /* { */ colour = vec4(1.0);\n"
                            "}\n";

TEST(StageSelection, EachStageKeepsItsOwnFunctionsAndTheLineNumbers)
{
    std::string const vertex = selectStage(kSource, ShaderStage::Vertex);
    std::string const fragment = selectStage(kSource, ShaderStage::Fragment);
    // The stage word is blanked, not removed: six spaces for "vertex" plus the one that followed
    // it make the seven before "void", so columns hold too.
    EXPECT_NE(vertex.find("       void vertex_main( /*ARGUMENTS*/)\n{\n    if (true)"), std::string::npos)
        << vertex;
    EXPECT_EQ(vertex.find("fragment_main"), std::string::npos) << vertex;
    EXPECT_NE(fragment.find("         void fragment_main("), std::string::npos) << fragment;
    EXPECT_EQ(fragment.find("vertex_main"), std::string::npos) << fragment;
    for (std::string const& text : {vertex, fragment})
    {
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
        EXPECT_EQ(text.rfind("uniform float vertexScale;\n", 0), 0u);
    }
}

} // namespace
