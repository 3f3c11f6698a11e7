// A 1,000,000-triangle scene at 800 x 600 on the headless GPU: drawn opaque,
// and with 30 % of its triangles transparent through the order-independent
// transparency renderer (the pool at its default size and at a tenth of it).
// Both frames run in the same process, so their ratio is read off one run.
#include "geometry/cTriangleMesh.h"
#include "graphics/AppearanceNodes.h"
#include "graphics/cCamera.h"
#include "graphics/cMetalRenderer.h"
#include "graphics/cMetalTransparencyRenderer.h"
#include "graphics/cNativeContext3DMetal.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using namespace zopGraphics;

namespace
{

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;
constexpr uint32_t kTriangles = 1000000;
constexpr uint32_t kTransparentTriangles = kTriangles * 3 / 10;

// A wavy grid of about the given number of triangles over x, y in -1..1 at
// depth z, with normals.
std::shared_ptr<kwrGeometry::cTriangleMesh> makeGrid(uint32_t triangles, float z)
{
    auto const columns = static_cast<uint32_t>(std::sqrt(static_cast<double>(triangles) / 2.0));
    uint32_t const rows = triangles / (2 * columns);
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    for (uint32_t r = 0; r <= rows; ++r)
        for (uint32_t c = 0; c <= columns; ++c)
        {
            float const x = -1.0f + 2.0f * static_cast<float>(c) / static_cast<float>(columns);
            float const y = -1.0f + 2.0f * static_cast<float>(r) / static_cast<float>(rows);
            mesh->getVertices().append({x, y, z + 0.05f * std::sin(8.0f * x) * std::cos(8.0f * y)});
            mesh->getNormals().append({0, 0, 1});
        }
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
        {
            uint32_t const a = r * (columns + 1) + c;
            uint32_t const b = a + columns + 1;
            mesh->getTriangles().append({a, a + 1, b + 1});
            mesh->getTriangles().append({a, b + 1, b});
        }
    return mesh;
}

struct sScene
{
    std::shared_ptr<cNativeContext3DMetal> context;
    std::unique_ptr<cMetalRenderer> renderer;
    std::shared_ptr<cSeparator> root;
    cCamera camera{cCamera::Perspective, zopCore::cString()};
};

// The opaque part (70 %) and, in a group of render phase 1, the transparent
// part (30 %) in front of it; with transparent false both parts are opaque.
std::unique_ptr<sScene> makeScene(bool transparent)
{
    auto scene = std::make_unique<sScene>();
    scene->context = std::dynamic_pointer_cast<cNativeContext3DMetal>(cNativeContext3DMetal::make());
    if (!scene->context || !scene->context->getDevice())
        return nullptr;
    scene->renderer.reset(cMetalRenderer::make());
    scene->renderer->setContext(scene->context);
    scene->renderer->setViewportSize({kWidth, kHeight});
    scene->renderer->setHeadlightEnabled(true);
    scene->camera.setPosition({0, 0, 2.5f});

    scene->root = std::make_shared<cSeparator>();
    auto opaqueMaterial = std::make_shared<cMaterial>();
    opaqueMaterial->setColor({0.8f, 0.7f, 0.6f});
    scene->root->addNodes({opaqueMaterial, std::make_shared<cTriangleMeshNode>(
                                               makeGrid(kTriangles - kTransparentTriangles, 0), "opaque")});
    auto front = std::make_shared<cSeparator>();
    auto frontMaterial = std::make_shared<cMaterial>();
    frontMaterial->setColor({0.2f, 0.4f, 0.9f});
    if (transparent)
    {
        front->setRenderPhase(kRenderPhaseTransparent);
        frontMaterial->setTransparency(0.5f);
        scene->renderer->setTransparencyEnabled(true);
    }
    front->addNodes(
        {frontMaterial, std::make_shared<cTriangleMeshNode>(makeGrid(kTransparentTriangles, 0.3f), "front")});
    scene->root->addNode(front);
    return scene;
}

void renderFrame(sScene& scene)
{
    scene.context->beginFrameWithTarget({kWidth, kHeight}, {0, 0, 0, 1}, nullptr);
    scene.renderer->setCamera(scene.camera);
    scene.renderer->render(scene.root);
    scene.context->finish();
}

void runFrames(benchmark::State& state, bool transparent, int32_t pool)
{
    std::unique_ptr<sScene> const scene = makeScene(transparent);
    if (!scene)
    {
        state.SkipWithError("no GPU device");
        return;
    }
    if (auto* oit =
            dynamic_cast<cMetalTransparencyRenderer*>(scene->renderer->getTransparencyRenderer().get()))
        oit->setMaxFragmentNodes(pool);
    renderFrame(*scene); // uploads the meshes and builds the pipelines
    for (auto _ : state)
        renderFrame(*scene);
    state.counters["triangles"] = static_cast<double>(scene->renderer->getTriangleStatistic(0));
}

void BM_OpaqueFrame(benchmark::State& state)
{
    runFrames(state, false, 0);
}

void BM_TransparentFrame(benchmark::State& state)
{
    runFrames(state, true, static_cast<int32_t>(state.range(0)));
}

} // namespace

BENCHMARK(BM_OpaqueFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TransparentFrame)
    ->Arg(cMetalTransparencyRenderer::kDefaultMaxFragmentNodes)
    ->Arg(cMetalTransparencyRenderer::kDefaultMaxFragmentNodes / 10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
