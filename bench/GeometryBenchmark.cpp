// The partitioned mesh set of a generated model of about one million triangles
// (64 bumpy spheres): building it on the calling thread and on four workers,
// reading it back from its stream, and picking along random rays beside a
// brute-force loop over every triangle. Its peer is an Embree scene of the same
// triangles: built on one and on four threads, and picked along the same rays.
// Compare the times per iteration (build, read) and per pick (items per second
// of the pick benchmarks).

#include "geometry/cPartitionedMeshSet.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"

#include "tests/geometry/GeneratedScene.h"

#include "EmbreeScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <vector>

#include <sys/resource.h>

using kwrGeometry::cPartitionedMeshSet;
using kwrGeometry::MeshPtr;
using Vector3 = zopMath::Vector3<float>;

namespace
{

constexpr uint32_t kMaxTriangles = 100;

zopCore::cArray<MeshPtr> const& model()
{
    static zopCore::cArray<MeshPtr> const meshes = generatedScene::makeScene(4, 125, 63);
    return meshes;
}

cPartitionedMeshSet const& builtSet()
{
    static std::unique_ptr<cPartitionedMeshSet> const set =
        cPartitionedMeshSet::build(model(), kMaxTriangles, nullptr, true);
    return *set;
}

std::shared_ptr<zopIO::ByteBuffer const> const& storedStream()
{
    static std::shared_ptr<zopIO::ByteBuffer const> const bytes = []
    {
        zopIO::cBufferOutputStream out;
        builtSet().write(out);
        return std::shared_ptr<zopIO::ByteBuffer const>(out.getBuffer());
    }();
    return bytes;
}

struct sRay
{
    Vector3 mOrigin;
    Vector3 mDirection;
};

std::vector<sRay> const& rays()
{
    static std::vector<sRay> const list = []
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> position(-1.0f, 4.0f), direction(-1.0f, 1.0f);
        std::vector<sRay> result(100'000);
        for (sRay& ray : result)
        {
            ray.mOrigin = {position(random), position(random), position(random)};
            do
                ray.mDirection = {direction(random), direction(random), direction(random)};
            while (ray.mDirection.length() < 0.1f);
        }
        return result;
    }();
    return list;
}

size_t triangleCount()
{
    size_t count = 0;
    for (MeshPtr const& mesh : model())
        count += mesh->getTriangleCount();
    return count;
}

void BM_BuildOnCallingThread(benchmark::State& state)
{
    model();
    for (auto _ : state)
        benchmark::DoNotOptimize(cPartitionedMeshSet::build(model(), kMaxTriangles, nullptr, false));
    state.counters["triangles"] = static_cast<double>(triangleCount());
}
BENCHMARK(BM_BuildOnCallingThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The processor time of the whole process, all threads.
double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_BuildOnFourWorkers(benchmark::State& state)
{
    model();
    double busy = 0;
    double elapsed = 0;
    for (auto _ : state)
    {
        double cpuStart = processSeconds();
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(cPartitionedMeshSet::build(model(), kMaxTriangles, nullptr, true));
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        busy += processSeconds() - cpuStart;
    }
    // How many processors the machine actually lent the build: 4 when idle.
    state.counters["cores_used"] = elapsed > 0 ? busy / elapsed : 0;
}
BENCHMARK(BM_BuildOnFourWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same build done step by step on one thread, timing the first two levels
// and each of the four subtrees the workers would take: the speed-up four idle
// processors would give is the whole time over the levels plus the longest
// subtree. On a busy machine this tells more than the four-worker time.
void BM_BuildCriticalPath(benchmark::State& state)
{
    model();
    using Clock = std::chrono::steady_clock;
    double bound = 0;
    for (auto _ : state)
    {
        cPartitionedMeshSet set(model());
        set.initialize(kMaxTriangles);
        auto start = Clock::now();
        std::vector<uint32_t> starts;
        if (set.splitPartition(0))
            for (int32_t child : {set.getPartition(0).mFirstChild, set.getPartition(0).mSecondChild})
                if (set.splitPartition(static_cast<uint32_t>(child)))
                    for (int32_t grandChild : {set.getPartition(static_cast<uint32_t>(child)).mFirstChild,
                                               set.getPartition(static_cast<uint32_t>(child)).mSecondChild})
                        starts.push_back(static_cast<uint32_t>(grandChild));
        double levels = std::chrono::duration<double>(Clock::now() - start).count();
        double total = levels, longest = 0;
        for (uint32_t partition : starts)
        {
            auto begin = Clock::now();
            set.splitRecursively(partition);
            double subtree = std::chrono::duration<double>(Clock::now() - begin).count();
            total += subtree;
            longest = std::max(longest, subtree);
        }
        bound = total / (levels + longest);
    }
    state.counters["speedup_bound"] = bound;
}
BENCHMARK(BM_BuildCriticalPath)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every triangle of the model, mesh by mesh.
std::vector<kwrGeometry::cTriangleRayIndex::sTriangle> const& modelTriangles()
{
    static std::vector<kwrGeometry::cTriangleRayIndex::sTriangle> const triangles = []
    {
        std::vector<kwrGeometry::cTriangleRayIndex::sTriangle> list;
        for (MeshPtr const& mesh : model())
        {
            Vector3 const* vertices = mesh->getVertices().data();
            for (kwrGeometry::cTriangleSimplex const& s : mesh->getTriangles())
                list.push_back({vertices[s[0]], vertices[s[1]], vertices[s[2]]});
        }
        return list;
    }();
    return triangles;
}

// The ray index alone over the same triangles; range(0): workers. The counters
// tell how many processors the machine lent the build (process time over
// elapsed time) and the memory the index holds.
void BM_RayIndexBuild(benchmark::State& state)
{
    std::vector<kwrGeometry::cTriangleRayIndex::sTriangle> const& triangles = modelTriangles();
    double busy = 0, elapsed = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        double const cpuStart = processSeconds();
        auto const start = std::chrono::steady_clock::now();
        kwrGeometry::cTriangleRayIndex const index(triangles, static_cast<uint32_t>(state.range(0)));
        benchmark::DoNotOptimize(index.getTriangleCount());
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        busy += processSeconds() - cpuStart;
        bytes = index.getMemorySize();
    }
    state.counters["cores_used"] = elapsed > 0 ? busy / elapsed : 0;
    state.counters["process_s"] = busy / static_cast<double>(state.iterations());
    state.counters["index_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RayIndexBuild)->ArgName("workers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFromStream(benchmark::State& state)
{
    storedStream();
    for (auto _ : state)
    {
        zopIO::cBufferInputStream input(storedStream());
        auto set = cPartitionedMeshSet::build(model(), kMaxTriangles, &input, true);
        if (set->getPartitionCount() != builtSet().getPartitionCount())
            state.SkipWithError("the stream was not accepted");
        benchmark::DoNotOptimize(set);
    }
    state.counters["bytes"] = static_cast<double>(storedStream()->getSize());
}
BENCHMARK(BM_ReadFromStream)->Unit(benchmark::kMillisecond)->UseRealTime();

// Picks along every ray of the list through pick(origin, direction), which answers whether it hit.
template <typename Pick>
void pickAll(benchmark::State& state, Pick const& pick)
{
    std::vector<sRay> const& list = rays();
    int hits = 0;
    for (auto _ : state)
        for (sRay const& ray : list)
            hits += pick(ray.mOrigin, ray.mDirection);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * list.size()));
    state.counters["hits"] = hits / static_cast<double>(state.iterations());
}

void BM_PickThroughTree(benchmark::State& state)
{
    cPartitionedMeshSet const& set = builtSet();
    pickAll(state,
            [&set](Vector3 const& origin, Vector3 const& direction)
            {
                int32_t triangle = 0;
                float distance = 0;
                return set.intersect(origin, direction, triangle, distance) >= 0;
            });
}
BENCHMARK(BM_PickThroughTree)->Unit(benchmark::kMillisecond);

void BM_PickEmbree(benchmark::State& state)
{
    embreePeer::cScene const& scene = embreePeer::pickPeer([] { return embreePeer::cScene::over(model()); });
    pickAll(state, [&scene](Vector3 const& origin, Vector3 const& direction)
            { return scene.hits(origin, direction); });
}
BENCHMARK(BM_PickEmbree)->Unit(benchmark::kMillisecond)->Teardown(embreePeer::releasePickPeer);

// The ray index alone over the same triangles, picked along the same rays;
// range(0): 0 for the portable kernel, 1 for the one cast chooses for this
// processor (the same where it has no eight-lane kernel).
void BM_PickRayIndex(benchmark::State& state)
{
    static kwrGeometry::cTriangleRayIndex const index(modelTriangles(), 4);
    bool const portable = state.range(0) == 0;
    auto const all = [](uint32_t, float) { return true; };
    pickAll(state,
            [portable, &all](Vector3 const& origin, Vector3 const& direction)
            {
                float t = 0;
                return (portable ? index.castPortable(origin, direction, t, all)
                                 : index.cast(origin, direction, t, all)) >= 0;
            });
    state.counters["wide"] = kwrGeometry::cTriangleRayIndex::hasWideKernel() ? 1 : 0;
}
BENCHMARK(BM_PickRayIndex)->ArgName("chosen")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0): Embree's build threads. The counters: the memory the scene holds
// and how many processors the build kept busy.
void BM_BuildEmbree(benchmark::State& state)
{
    if (!embreePeer::aloneForBuild(state))
        return;
    model();
    int64_t bytes = 0;
    double busy = 0, elapsed = 0;
    for (auto _ : state)
    {
        double const cpuStart = processSeconds();
        auto const start = std::chrono::steady_clock::now();
        auto const scene = embreePeer::cScene::over(model(), static_cast<unsigned>(state.range(0)));
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        busy += processSeconds() - cpuStart;
        bytes = scene->getMemorySize();
        benchmark::DoNotOptimize(scene);
    }
    state.counters["index_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    // At most the row's threads: more tells that another device lent its own.
    state.counters["cores_used"] = elapsed > 0 ? busy / elapsed : 0;
}
BENCHMARK(BM_BuildEmbree)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every triangle of the model per ray; the first 200 rays of the same list, as
// the whole list would take minutes.
void BM_PickByBruteForce(benchmark::State& state)
{
    std::vector<sRay> const& list = rays();
    size_t const count = 200;
    for (auto _ : state)
        for (size_t r = 0; r < count; ++r)
        {
            sRay const& ray = list[r];
            Vector3 towards = (ray.mOrigin + ray.mDirection) - ray.mOrigin;
            Vector3 unit = towards / towards.length();
            float best = std::numeric_limits<float>::max();
            for (MeshPtr const& mesh : model())
            {
                Vector3 const* vertices = mesh->getVertices().data();
                for (kwrGeometry::cTriangleSimplex const& s : mesh->getTriangles())
                {
                    float t, u, v;
                    if (kwrGeometry::castRayAtTriangle(ray.mOrigin, unit, vertices[s[0]], vertices[s[1]],
                                                       vertices[s[2]], true, t, u, v) &&
                        t < best)
                        best = t;
                }
            }
            benchmark::DoNotOptimize(best);
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
}
BENCHMARK(BM_PickByBruteForce)->Unit(benchmark::kMillisecond);

} // namespace
