// One opaque frame of a generated 1,000,000-triangle mesh at 800 x 600 on the
// headless device: through the renderer (scene walk, state, program, draw, wait
// for the frame), and as a minimal OpenGL program drawing the same vertex and
// index buffers with one shader into a target of the same size. The goal is
// the renderer's frame within 1.5 times the raw one.
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "BuiltinScenes.h"
#include "SceneRendering.h"

#include "graphics/AppearanceNodes.h"
#include "graphics/TransformNodes.h"
#include "graphics/cContextMeshBase.h"
#include "graphics/cMetalVertexArraySet.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>

namespace
{

// Times frames of one shared sphere mesh drawn two ways, and two further scenes that show the
// renderer's fixed and per-group costs. The fixture renders once on creation, which leaves the
// mesh with GPU buffers that frameRawOpenGL then binds to its own vertex array. The renderer
// benchmarks repeat the same sequence: begin a frame with a target, set the camera, render a
// scene, finish. The viewport size lives in the one renderer they share, so a benchmark that
// changes it has to put it back.
constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;
constexpr uint32_t kTriangles = 1000000;

// Normals go through mat3(modelView) with no inverse transpose, which holds while the view only
// rotates and moves; uneven scaling would tilt them. Locations 0 and 1 must match the attributes
// frameRawOpenGL sets up.
char const* const kVertexShader = R"(#version 450 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 modelViewProjection;
uniform mat4 modelView;
out vec3 eyeNormal;
void main()
{
    eyeNormal = mat3(modelView) * normal;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
)";

// The light shines along the eye's z axis. The base colour repeats the fixture's material: facing
// the viewer the factor is 0.2 + 0.8 = 1, giving 0.9, 0.2, 0.2, and edge-on it is 0.2, giving
// 0.18, 0.04, 0.04.
char const* const kFragmentShader = R"(#version 450 core
in vec3 eyeNormal;
out vec4 color;
void main()
{
    float diffuse = max(dot(normalize(eyeNormal), vec3(0.0, 0.0, 1.0)), 0.0);
    color = vec4(vec3(0.9, 0.2, 0.2) * (0.2 + 0.8 * diffuse), 1.0);
}
)";

// The scene and renderer shared by both benchmarks, so that they draw from
// the very same GPU buffers.
struct sFixture
{
    sFixture()
    {
        auto material = std::make_shared<zopGraphics::cMaterial>();
        material->setColor({0.9f, 0.2f, 0.2f});
        mesh = std::make_shared<zopGraphics::cTriangleMeshNode>(zopRenderTool::makeSphereMesh(kTriangles),
                                                                "sphere");
        scene = std::make_shared<zopGraphics::cSeparator>();
        scene->addNodes({material, mesh});
        settings.width = kWidth;
        settings.height = kHeight;
        settings.camera.eye = zopMath::Vector3<float>{0, 0, 3};
        renderer.render(scene, settings); // builds the mesh's GPU buffers
    }

    // First member, so destroyed last: the fixture lets go of the nodes below while the renderer
    // still exists.
    zopRenderTool::cHeadlessRenderer renderer;
    zopRenderTool::sRenderSettings settings;
    std::shared_ptr<zopGraphics::cTriangleMeshNode> mesh;
    std::shared_ptr<zopGraphics::cSeparator> scene;
};

sFixture& fixture()
{
    static sFixture instance;
    return instance;
}

void frameThroughRenderer(benchmark::State& state)
{
    sFixture& f = fixture();
    zopGraphics::cCamera const camera = f.renderer.makeCamera(f.scene, f.settings);
    auto const& context = f.renderer.getContext();
    zopGraphics::cMetalRenderer& renderer = f.renderer.getRenderer();
    renderer.setViewportSize({kWidth, kHeight});
    for (auto _ : state)
    {
        context->beginFrameWithTarget({kWidth, kHeight}, {0, 0, 0, 1}, nullptr);
        renderer.setCamera(camera);
        renderer.render(f.scene);
        context->finish();
    }
    state.counters["triangles"] = static_cast<double>(renderer.getTriangleStatistic(0));
}

// The frame without geometry: target, clear, passes and the wait.
void emptyFrameThroughRenderer(benchmark::State& state)
{
    sFixture& f = fixture();
    zopGraphics::cCamera const camera = f.renderer.makeCamera(f.scene, f.settings);
    auto const& context = f.renderer.getContext();
    zopGraphics::cMetalRenderer& renderer = f.renderer.getRenderer();
    // An empty separator takes the renderer through the same calls; subtracting this time from
    // that of frameThroughRenderer leaves roughly what the mesh costs.
    auto const empty = std::make_shared<zopGraphics::cSeparator>();
    for (auto _ : state)
    {
        context->beginFrameWithTarget({kWidth, kHeight}, {0, 0, 0, 1}, nullptr);
        renderer.setCamera(camera);
        renderer.render(empty);
        context->finish();
    }
}

// A frame of many small groups (a translation, a material and a 48-triangle
// ball each, 2,000 in all) of which one in ten is transparent, those in a
// group of their own after the others, in a small target: the walk and the
// state sent per group weigh, the pixels do not. The transparency pass runs
// after the opaque one.
void frameOfManyGroups(benchmark::State& state)
{
    sFixture& f = fixture();
    auto const scene = std::make_shared<zopGraphics::cSeparator>();
    auto const transparent = std::make_shared<zopGraphics::cSeparator>();
    // One mesh object is shared by all 2,000 nodes, so the groups differ in state and not in
    // geometry.
    auto const ball = zopRenderTool::makeSphereMesh(20);
    for (int index = 0; index < 2000; ++index)
    {
        auto group = std::make_shared<zopGraphics::cSeparator>();
        if (index % 10 == 0)
            group->setRenderPhase(zopGraphics::kRenderPhaseTransparent);
        auto place = std::make_shared<zopGraphics::cTranslation>();
        // Places 50 columns by 40 rows, x from -1 to 0.96 and y from -1 to 0.95. Index 1234 is
        // column 34, row 24, at 0.36 and 0.2.
        place->setTranslation({float(index % 50) * 0.04f - 1.0f, float(index / 50) * 0.05f - 1.0f, 0});
        auto material = std::make_shared<zopGraphics::cMaterial>();
        material->setColor({0.2f, 0.8f, 0.4f});
        group->addNodes({place, material, std::make_shared<zopGraphics::cTriangleMeshNode>(ball, "ball")});
        (index % 10 == 0 ? transparent : scene)->addNode(group);
    }
    scene->addNode(transparent);
    zopGraphics::cCamera const camera = f.renderer.makeCamera(scene, f.settings);
    auto const& context = f.renderer.getContext();
    zopGraphics::cMetalRenderer& renderer = f.renderer.getRenderer();
    renderer.setViewportSize({64, 64});
    for (auto _ : state)
    {
        context->beginFrameWithTarget({64, 64}, {0, 0, 0, 1}, nullptr);
        renderer.setCamera(camera);
        renderer.render(scene);
        context->finish();
    }
    // The calls one frame sends to the GPU layer.
    context->getDevice()->setRecording(true);
    // An extra frame outside the loop, so that recording costs no measured time; it repeats the
    // loop's calls, so the count stands for a timed frame.
    context->beginFrameWithTarget({64, 64}, {0, 0, 0, 1}, nullptr);
    renderer.setCamera(camera);
    renderer.render(scene);
    context->finish();
    context->getDevice()->setRecording(false);
    state.counters["gpu_calls"] = static_cast<double>(context->getDevice()->takeRecordedCalls().size());
    state.counters["pass1_triangles"] = renderer.getTriangleStatistic(3);
    context->waitUntilCompleted();
    // Back to the shared size: emptyFrameThroughRenderer does not set the viewport itself.
    renderer.setViewportSize({kWidth, kHeight});
    state.counters["triangles"] = static_cast<double>(renderer.getTriangleStatistic(0));
}

GLuint compile(GLenum stage, char const* source)
{
    GLuint const shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
        throw std::runtime_error("shader compile failed");
    return shader;
}

std::array<float, 16> columnMajor(zopMath::Matrix4<float> const& m)
{
    std::array<float, 16> out{};
    // Element (r, c) goes to 4 * c + r, the order glUniformMatrix4fv expects with GL_FALSE for
    // transpose: the x translation m(0, 3) lands at index 12.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[static_cast<size_t>(4 * c + r)] = m(r, c);
    return out;
}

void frameRawOpenGL(benchmark::State& state)
{
    sFixture& f = fixture();
    // The fixture has already rendered the mesh, so its buffers should exist by now. Both casts
    // give null if the types do not match, and the benchmark is then skipped with an error.
    auto const contextMesh =
        std::dynamic_pointer_cast<zopGraphics::cContextMeshBase>(f.mesh->getContextObject());
    auto const* set = contextMesh
                          ? dynamic_cast<zopGraphics::cMetalVertexArraySet*>(contextMesh->getVertexArraySet())
                          : nullptr;
    if (!set)
    {
        state.SkipWithError("the renderer made no vertex buffers");
        return;
    }
    // The device's context is current on this thread after the renderer's frame.
    GLuint const program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glLinkProgram(program);

    GLuint targets[2];
    glCreateTextures(GL_TEXTURE_2D, 2, targets);
    glTextureStorage2D(targets[0], 1, GL_RGBA8, kWidth, kHeight);
    glTextureStorage2D(targets[1], 1, GL_DEPTH_COMPONENT32F, kWidth, kHeight);
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, targets[0], 0);
    glNamedFramebufferTexture(framebuffer, GL_DEPTH_ATTACHMENT, targets[1], 0);

    GLuint vertexArray = 0;
    glCreateVertexArrays(1, &vertexArray);
    glVertexArrayVertexBuffer(vertexArray, 0, set->getVertexBuffer()->glName(), 0,
                              static_cast<GLsizei>(set->getStride()));
    glVertexArrayElementBuffer(vertexArray, set->getIndexBuffer()->glName());
    for (GLuint attribute : {0u, 1u})
    {
        glEnableVertexArrayAttrib(vertexArray, attribute);
        // Position starts at byte 0 and normal at byte 12, after three 4-byte floats; both read
        // from binding 0, and the stride set above may be larger than these 24 bytes.
        glVertexArrayAttribFormat(vertexArray, attribute, 3, GL_FLOAT, GL_FALSE, 12 * attribute);
        glVertexArrayAttribBinding(vertexArray, attribute, 0);
    }

    zopGraphics::cCamera const camera = f.renderer.makeCamera(f.scene, f.settings);
    zopMath::Matrix4<float> const projection =
        camera.getProjectionMatrix({static_cast<int>(kWidth), static_cast<int>(kHeight)});
    zopMath::Matrix4<float> const view = camera.getViewMatrix();
    // The fixture's scene holds no transform, so the model matrix is the identity and the view
    // matrix alone serves as modelView.
    std::array<float, 16> const mvp = columnMajor(projection * view);
    std::array<float, 16> const mv = columnMajor(view);
    auto const indices = static_cast<GLsizei>(set->getIndexCount());
    float const clear[4] = {0, 0, 0, 1};
    float const depth = 1.0f;
    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Depth writes must be on before the clear below, since glClearNamedFramebufferfv obeys
        // the depth mask; with it off, the depth of the last frame would stay and GL_LESS would
        // reject the same sphere drawn again.
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, clear);
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "modelViewProjection"), 1, GL_FALSE, mvp.data());
        glUniformMatrix4fv(glGetUniformLocation(program, "modelView"), 1, GL_FALSE, mv.data());
        glBindVertexArray(vertexArray);
        glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
        // Blocks until the GPU has drawn the frame; without it the loop could time little more
        // than handing over the commands.
        glFinish();
    }
    state.counters["triangles"] = static_cast<double>(indices / 3);
    // Unbound before deletion, because this context is the renderer's too; a program still in use
    // would be kept until it is replaced. The vertex and index buffers belong to the mesh and
    // stay.
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, targets);
    glDeleteProgram(program);
}

} // namespace

// Wall time, because a frame spends part of it waiting for the device, which CPU time would leave
// out.
BENCHMARK(frameThroughRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(emptyFrameThroughRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frameOfManyGroups)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frameRawOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
