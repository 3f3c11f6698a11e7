// The default program has a lighter form without the eye position. The renderer
// may draw with it only where the lighting does not read the eye position; the
// picture must then be the full form's.
#include "BuiltinScenes.h"
#include "SceneRendering.h"

#include "graphics/AppearanceNodes.h"
#include "graphics/LightNodes.h"
#include "graphics/cMetalShaderProgram.h"
#include "graphics/cSeparator.h"
#include "graphics/cShaderProgram.h"
#include "graphics/cTriangleMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

using namespace zopGraphics;

namespace
{

// The light node that makeScene puts before the sphere. Head adds none, which leaves the sphere to
// the head light.
enum class Light
{
    Head,
    Point,
    Spot,
    DirectionalWithoutSpecular,
};

// One row of the table at the end: what makeScene builds, and which form of the default program
// the renderer must then pick.
struct sLightingCase
{
    char const* name;
    Light light;
    // Set, this gives white specular colour and shininess 0.2; otherwise the material keeps its
    // default specular values.
    bool specularMaterial;
    // The specular colour on the mesh's own material rather than a material node.
    bool onMesh;
    // Turns face lighting off, so even a point light with a specular material no longer calls for
    // the eye position.
    bool unlit;
    // The expected choice. It decides which slot array must hold the pipeline, and whether the
    // forced lighter form must match the full one or visibly differ from it.
    bool lighterForm;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter of a failing
// case, so it has to stay in the namespace of sLightingCase.
std::ostream& operator<<(std::ostream& stream, sLightingCase const& lighting)
{
    return stream << lighting.name;
}

// GoogleTest makes a new fixture object for each case, so every case starts with its own renderer
// and no pipelines left over from another one.
class DefaultProgramFormsTest : public ::testing::TestWithParam<sLightingCase>
{
protected:
    // The lit sphere of the case, drawn with the program when one is given.
    std::shared_ptr<cNode> makeScene(std::shared_ptr<cShaderProgram> const& program) const
    {
        sLightingCase const& lighting = GetParam();
        auto scene = std::make_shared<cSeparator>();
        // The program goes in first so that it applies to the mesh that follows; null leaves the
        // choice of program to the renderer.
        if (program)
            scene->addNode(program);
        switch (lighting.light)
        {
        case Light::Head:
            break;
        case Light::Point:
        {
            auto point = std::make_shared<cPointLight>();
            point->setLocation({0.5f, 0.5f, 1.5f});
            scene->addNode(point);
            break;
        }
        case Light::Spot:
        {
            auto spot = std::make_shared<cSpotLight>();
            spot->setLocation({0.5f, 0.5f, 1.5f});
            spot->setDirection({0, 0, -1});
            scene->addNode(spot);
            break;
        }
        case Light::DirectionalWithoutSpecular:
        {
            auto directional = std::make_shared<cDirectionalLight>();
            directional->setDirection({0.3f, 0.3f, 1});
            // Without specular intensity the light adds no highlight, so the lighter form is
            // expected even on a specular material.
            directional->setSpecularIntensity(0);
            scene->addNode(directional);
            break;
        }
        }
        auto material = std::make_shared<cMaterial>();
        material->setColor({0.8f, 0.3f, 0.2f});
        auto mesh = std::make_shared<cTriangleMeshNode>(zopRenderTool::makeSphereMesh(2000), "sphere");
        // The specular settings below go through this reference to just one of the two materials.
        // With onMesh the material node stays diffuse, so a choice that looked at that node alone
        // would wrongly take the lighter form.
        cMaterial& specular = lighting.onMesh ? mesh->getMaterial() : *material;
        if (lighting.onMesh)
        {
            specular.setColor({0.8f, 0.3f, 0.2f});
            specular.setEnabled(true);
        }
        if (lighting.specularMaterial)
        {
            specular.setSpecularColor({1, 1, 1});
            specular.setShininess(0.2f);
        }
        scene->addNode(material);
        if (lighting.unlit)
        {
            auto face = std::make_shared<cFaceRenderOption>();
            face->setFaceLighting(cFaceRenderOption::kUnlit);
            scene->addNode(face);
        }
        scene->addNode(mesh);
        return scene;
    }

    // A stand-alone program of the default text behind the given lines.
    static std::shared_ptr<cShaderProgram> programAfter(char const* lines)
    {
        auto program = std::make_shared<cShaderProgram>();
        program->setStandAlone(true);
        // The lines stand in front because a macro has to be defined before the default text uses
        // it.
        program->setPixelShaderSource(zopCore::cString(lines) + cRenderer::getDefaultPixelShaderSource());
        return program;
    }

    std::unique_ptr<zopImaging::cImage> render(std::shared_ptr<cShaderProgram> const& program)
    {
        zopRenderTool::sRenderSettings settings;
        settings.width = 48;
        settings.height = 48;
        settings.camera.eye = zopMath::Vector3<float>{0, 0, 3};
        return mRenderer.render(makeScene(program), settings);
    }

    // The largest difference of any channel of any pixel.
    static int largestDifference(zopImaging::cImage& a, zopImaging::cImage& b)
    {
        // Uses the size and row stride of the first picture for both, so the two must have the
        // same dimensions and layout, at four bytes a pixel. Channel values 200 and 203 give 3.
        int largest = 0;
        for (uint32_t y = 0; y < a.getSize().y; ++y)
            for (uint32_t x = 0; x < a.getSize().x * 4; ++x)
            {
                size_t const at = size_t{y} * a.getRowBytes() + x;
                largest = std::max(largest, std::abs(int{a.getData()[at]} - int{b.getData()[at]}));
            }
        return largest;
    }

    // A slot counts as built once it has a vertex descriptor; there is one slot per vertex layout.
    static int builtSlots(std::array<cMetalShaderProgram::sPipelineSlot, kVertexLayoutCount> const& slots)
    {
        return static_cast<int>(std::count_if(
            slots.begin(), slots.end(), [](auto const& slot) { return slot.vertexDescriptor != nullptr; }));
    }

    zopRenderTool::cHeadlessRenderer mRenderer;
};

TEST_P(DefaultProgramFormsTest, TheLighterFormIsChosenOnlyWhereItGivesTheSamePixels)
{
    sLightingCase const& lighting = GetParam();
    // A comment keeps the text from being the default one: always the full form.
    auto const full = render(programAfter("// always with the eye position\n"));
    // Forces the lighter form whatever the lighting, to show what a wrong choice would look like.
    auto const lighter = render(programAfter("#undef FUNCTION_CONSTANT_5\n#define FUNCTION_CONSTANT_5 1\n"));
    auto const chosen = render(nullptr);

    EXPECT_LE(largestDifference(*chosen, *full), 1);
    auto const* program = dynamic_cast<cMetalShaderProgram const*>(
        mRenderer.getRenderer().getDefaultShaderProgram()->getContextObject().get());
    ASSERT_TRUE(program);
    // Of the three renders just the last used the default program, so a single permutation is
    // expected, and the index below relies on it.
    ASSERT_EQ(program->getPermutations().size(), 1u);
    auto const& permutation = program->getPermutations()[0];
    EXPECT_EQ(builtSlots(permutation.slotsWithoutEyePosition), lighting.lighterForm ? 1 : 0);
    EXPECT_EQ(builtSlots(permutation.pipelineSlots), lighting.lighterForm ? 0 : 1);
    // Where the full form is kept, the lighter one would show.
    if (lighting.lighterForm)
        EXPECT_LE(largestDifference(*lighter, *full), 1);
    else
        EXPECT_GT(largestDifference(*lighter, *full), 8);
}

// The rows pair up around the rule: a head light needs the eye position once a material is
// specular, on the node or on the mesh, while point and spot lights need it even for a diffuse
// one. Zero light specular or unlit faces remove the need. The names become test names, so they
// hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Lighting, DefaultProgramFormsTest,
    ::testing::Values(sLightingCase{"HeadLightDiffuse", Light::Head, false, false, false, true},
                      sLightingCase{"HeadLightSpecular", Light::Head, true, false, false, false},
                      sLightingCase{"HeadLightSpecularOnTheMesh", Light::Head, true, true, false, false},
                      sLightingCase{"PointLight", Light::Point, false, false, false, false},
                      sLightingCase{"SpotLight", Light::Spot, false, false, false, false},
                      sLightingCase{"SpecularWithoutLightSpecular", Light::DirectionalWithoutSpecular, true,
                                    false, false, true},
                      sLightingCase{"UnlitUnderPointLight", Light::Point, true, false, true, true}),
    [](auto const& testCase) { return std::string(testCase.param.name); });

} // namespace
