// Picking one generated mesh of about one million triangles (a bumpy 708 x 708
// grid) through the renderer's hit test: the first pick, which builds the mesh's
// partition index, then picks along random rays with the index beside the
// triangle-by-triangle loop, and the peer: an Embree scene of the same mesh
// picked along the same rays. Compare the time per iteration of the first pick
// with the time per pick (items per second) of the others.

#include "graphics/HitTesting.h"
#include "graphics/cMeshRayCaster.h"
#include "graphics/cRenderer.h"
#include "graphics/cSeparator.h"
#include "graphics/cTriangleMeshNode.h"

#include "EmbreeScene.h"
#include "PickingRenderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <memory>
#include <random>
#include <vector>

using namespace zopGraphics;
using Vec3 = zopMath::Vector3<float>;

namespace
{

constexpr int kGrid = 707;

std::shared_ptr<kwrGeometry::cTriangleMesh> makeGrid()
{
    auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
    for (int j = 0; j <= kGrid; ++j)
        for (int i = 0; i <= kGrid; ++i)
            mesh->addVertex(
                {float(i), float(j), 3 * std::sin(0.05f * float(i)) * std::cos(0.07f * float(j))});
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i)
        {
            auto const a = uint32_t(j * (kGrid + 1) + i);
            mesh->addTriangle(a, a + 1, a + kGrid + 2);
            mesh->addTriangle(a, a + kGrid + 2, a + kGrid + 1);
        }
    return mesh;
}

std::shared_ptr<cSeparator> const& scene()
{
    static std::shared_ptr<cSeparator> const root = []
    {
        auto separator = std::make_shared<cSeparator>();
        separator->addNode(std::make_shared<cTriangleMeshNode>(makeGrid(), zopCore::cString("grid")));
        return separator;
    }();
    return root;
}

kwrGeometry::cTriangleMesh const& gridMesh()
{
    return *static_cast<cTriangleMeshNode const&>(*scene()->getNode(0)).getTriangleMesh();
}

// Rays from above the grid towards random points of it, slightly slanted.
std::vector<std::pair<Vec3, Vec3>> const& rays()
{
    static std::vector<std::pair<Vec3, Vec3>> const list = []
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> across(0, float(kGrid));
        std::vector<std::pair<Vec3, Vec3>> result;
        for (int k = 0; k < 256; ++k)
        {
            Vec3 const origin{across(random), across(random), 50};
            Vec3 direction = Vec3{across(random), across(random), 0} - origin;
            direction = {direction.x * 0.02f, direction.y * 0.02f, direction.z};
            direction.normalize();
            result.emplace_back(origin, direction);
        }
        return result;
    }();
    return list;
}

void BM_FirstPickBuildsTheIndex(benchmark::State& state)
{
    scene();
    double indexBytes = 0;
    for (auto _ : state)
    {
        cPickingRenderer renderer;
        auto const& [origin, direction] = rays()[0];
        size_t const before = mallinfo2().uordblks;
        benchmark::DoNotOptimize(renderer.hitTest(scene(), origin, direction, kHitTestMeshes));
        indexBytes = double(mallinfo2().uordblks - before);
    }
    // The heap the index keeps while its mesh lives.
    state.counters["index_MB"] = indexBytes / 1e6;
}
BENCHMARK(BM_FirstPickBuildsTheIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PickThroughTheIndex(benchmark::State& state)
{
    cPickingRenderer renderer;
    renderer.hitTest(scene(), rays()[0].first, rays()[0].second, kHitTestMeshes);
    size_t k = 0;
    for (auto _ : state)
    {
        auto const& [origin, direction] = rays()[k++ % rays().size()];
        benchmark::DoNotOptimize(renderer.hitTest(scene(), origin, direction, kHitTestMeshes));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PickThroughTheIndex)->Unit(benchmark::kMicrosecond);

void BM_PickEveryTriangle(benchmark::State& state)
{
    scene();
    size_t k = 0;
    for (auto _ : state)
    {
        auto const& [origin, direction] = rays()[k++ % rays().size()];
        float t = 0;
        benchmark::DoNotOptimize(cMeshRayCaster::castRayAtEveryTriangle(gridMesh(), origin, direction, t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PickEveryTriangle)->Unit(benchmark::kMicrosecond);

void BM_PickEmbree(benchmark::State& state)
{
    static std::unique_ptr<embreePeer::cScene> const peer = []
    {
        auto built = std::make_unique<embreePeer::cScene>();
        built->add(gridMesh());
        built->commit();
        return built;
    }();
    size_t k = 0;
    for (auto _ : state)
    {
        auto const& [origin, direction] = rays()[k++ % rays().size()];
        int32_t triangle = 0;
        float distance = 0;
        benchmark::DoNotOptimize(peer->pick(origin, direction, triangle, distance));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PickEmbree)->Unit(benchmark::kMicrosecond);

} // namespace
