// Dataset benchmarks over the generated phantom (`small` always, `large` once
// the phantom-large target has run), each a ratio measured in one run:
//  - opening the body dataset (configuration, structure map, volumes);
//  - reading all its models with one and with four loader workers (goal: at
//    least 2.5x faster with four);
//  - the mesh index read from its stored partitions beside building it (goal:
//    reading at least 10x faster), and built on one and on four workers;
//  - picking the large body through the mesh index, through the renderer's hit
//    test over its mesh nodes, and through the renderer's hit test as the 3D
//    scene picks once its first frame is drawn: the dataset's mesh collection
//    answered by the dataset hit tester from the ray index over all its models.
// The peer, an Embree scene of the same meshes, is built on one and on four
// threads and picked along the same rays. The builds report the heap they keep
// and the process's resident growth; run a build row alone in its process
// (--benchmark_filter) for its resident growth.
#include "core/cBuffer.h"
#include "geometry/cPartitionedMeshSet.h"
#include "io/JSON.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStreamProducer.h"
#include "morphidex/cMorphidex.h"
#include "volumeapp/AfterFirstFrame.h"
#include "volumeapp/cDatasetHitTester.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cModelLoader.h"
#include "volumeapp/cVolumeAppDataset.h"

#include "EmbreeScene.h"
#include "PickingRenderer.h"
#include "graphics/HitTesting.h"
#include "graphics/cSeparator.h"
#include "graphics/cStateInvariantMeshCollection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace zopVolumeApp;

namespace
{

// The phantom presets: 0 small, 1 large.
fs::path phantomFolder(int64_t preset)
{
    return fs::path(preset == 0 ? QRX_PHANTOM_SMALL : QRX_PHANTOM_LARGE);
}

fs::path bodyFolder(int64_t preset)
{
    return phantomFolder(preset) / "datasets" / "phantom-body";
}

bool present(benchmark::State& state, int64_t preset)
{
    if (fs::exists(bodyFolder(preset) / "quoravex-dataset.json"))
        return true;
    state.SkipWithError(preset == 0 ? "the small phantom is missing: build the phantom target"
                                    : "the large phantom is missing: build the phantom-large target");
    return false;
}

std::shared_ptr<cVolumeAppDataset> openBody(int64_t preset)
{
    fs::path const folder = bodyFolder(preset);
    static std::map<int64_t, std::shared_ptr<zopMorphidex::cMorphidex>> databases;
    auto& database = databases[preset];
    if (!database)
        database = zopMorphidex::cMorphidex::create(zopIO::parseJSONFile(
            zopIO::cFile((phantomFolder(preset) / "resources" / "morphidex.json").string().c_str())));
    json11::Json const configuration =
        zopIO::parseJSONFile(zopIO::cFile((folder / "quoravex-dataset.json").string().c_str()));
    auto dataset = std::make_shared<cVolumeAppDataset>(configuration, zopIO::cPath(folder.string() + "/"));
    dataset->initialize(database, nullptr, false);
    return dataset;
}

std::vector<uint16_t> modelIds(int64_t preset)
{
    std::vector<uint16_t> ids;
    for (auto const& entry : fs::directory_iterator(bodyFolder(preset) / "models"))
        if (entry.path().extension() == ".iv")
            ids.push_back(uint16_t(std::stoi(entry.path().stem().string().substr(1))));
    return ids;
}

// Every model of the body, read once per preset for the mesh-index benchmarks.
std::vector<cModelLoader::ModelPtr> const& bodyModels(int64_t preset)
{
    static std::map<int64_t, std::vector<cModelLoader::ModelPtr>> models;
    auto& list = models[preset];
    if (list.empty())
    {
        cModelLoader loader(nullptr);
        loader.getModelLoadedEvent().connect(&list, [&list](cModelLoader::ModelPtr const& model)
                                             { list.push_back(model); });
        loader.load(modelIds(preset),
                    zopIO::cFileInputStreamProducer::create(
                        zopIO::cPath((bodyFolder(preset) / "models").string() + "/")),
                    nullptr);
    }
    return list;
}

zopCore::cArray<kwrGeometry::MeshPtr> const& bodyMeshes(int64_t preset)
{
    static std::map<int64_t, zopCore::cArray<kwrGeometry::MeshPtr>> meshes;
    auto& list = meshes[preset];
    if (list.count() == 0)
        for (cModelLoader::ModelPtr const& model : bodyModels(preset))
            list.append(model->getMeshNode()->getTriangleMesh());
    return list;
}

void BM_OpenBodyDataset(benchmark::State& state)
{
    if (!present(state, state.range(0)))
        return;
    for (auto _ : state)
    {
        auto dataset = openBody(state.range(0));
        dataset->loadEncryptionKeySalt();
        benchmark::DoNotOptimize(dataset->openVolumes(nullptr));
    }
}
BENCHMARK(BM_OpenBodyDataset)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0): preset; range(1): loader workers.
void BM_LoadAllModels(benchmark::State& state)
{
    if (!present(state, state.range(0)))
        return;
    std::vector<uint16_t> const ids = modelIds(state.range(0));
    auto producer = zopIO::cFileInputStreamProducer::create(
        zopIO::cPath((bodyFolder(state.range(0)) / "models").string() + "/"));
    for (auto _ : state)
    {
        size_t loaded = 0;
        cModelLoader loader(nullptr, uint8_t(state.range(1)));
        loader.getModelLoadedEvent().connect(&loaded, [&loaded](cModelLoader::ModelPtr const&) { ++loaded; });
        loader.load(ids, producer, nullptr);
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["models"] = double(ids.size());
}
BENCHMARK(BM_LoadAllModels)
    ->ArgNames({"large", "workers"})
    ->Args({0, 1})
    ->Args({0, 4})
    ->Args({1, 1})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The bytes of the heap in use, small blocks and mapped ones.
size_t heapInUse()
{
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The bytes of the process's pages in memory.
size_t residentBytes()
{
    size_t pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// The heap's bytes in use and the process's resident bytes gained while
// something built is alive, in MiB: what it holds and what it costs the process
// (memory its workers freed but the process kept counts too). Each row
// measures the resident growth rightly in a process of its own
// (--benchmark_filter), where no earlier row left freed memory to reuse.
struct sHeldMemory
{
    size_t mHeapBefore = heapInUse();
    size_t mResidentBefore = residentBytes();
    double mHeapMiB = 0;
    double mResidentMiB = 0;

    void takeNow()
    {
        mHeapMiB = static_cast<double>(heapInUse() - mHeapBefore) / (1024.0 * 1024.0);
        mResidentMiB =
            (static_cast<double>(residentBytes()) - static_cast<double>(mResidentBefore)) / (1024.0 * 1024.0);
    }
};

// The stored form of the set that the build makes, as the dataset's ".pms" file holds it.
std::shared_ptr<zopCore::cBuffer<unsigned char, int>>
storedIndex(zopCore::cArray<kwrGeometry::MeshPtr> const& meshes)
{
    auto set = kwrGeometry::cPartitionedMeshSet::build(meshes, 100, nullptr, true);
    zopIO::cBufferOutputStream out;
    set->write(out);
    return out.getBuffer();
}

// range(0): preset; range(1): 1 reads the stored partitions, 0 builds them;
// range(2): 4 builds on four workers, 1 on the calling thread.
void BM_MeshIndex(benchmark::State& state)
{
    if (!present(state, state.range(0)))
        return;
    zopCore::cArray<kwrGeometry::MeshPtr> const& meshes = bodyMeshes(state.range(0));
    // Made only for the rows that read it: a build before the measured ones
    // would leave them its freed memory.
    auto const stored = state.range(1) ? storedIndex(meshes) : nullptr;
    sHeldMemory held;
    for (auto _ : state)
    {
        std::optional<zopIO::cBufferInputStream> stream;
        if (stored)
            stream.emplace(stored);
        sHeldMemory now;
        auto set = kwrGeometry::cPartitionedMeshSet::build(meshes, 100, stream ? &*stream : nullptr,
                                                           state.range(2) == 4);
        now.takeNow();
        held = now;
        benchmark::DoNotOptimize(set.get());
    }
    // The heap the set (partitions and ray index) keeps once built, and the
    // process's resident growth while it lives.
    state.counters["index_MiB"] = held.mHeapMiB;
    state.counters["resident_MiB"] = held.mResidentMiB;
}
BENCHMARK(BM_MeshIndex)
    ->ArgNames({"large", "stored", "workers"})
    ->Args({0, 0, 4})
    ->Args({0, 1, 4})
    ->Args({1, 0, 1})
    ->Args({1, 0, 4})
    ->Args({1, 1, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0): Embree's build threads, over the large body's meshes.
void BM_MeshIndexEmbree(benchmark::State& state)
{
    if (!present(state, 1) || !embreePeer::aloneForBuild(state))
        return;
    zopCore::cArray<kwrGeometry::MeshPtr> const& meshes = bodyMeshes(1);
    double heldBytes = 0;
    sHeldMemory held;
    for (auto _ : state)
    {
        sHeldMemory now;
        auto const scene = embreePeer::cScene::over(meshes, static_cast<unsigned>(state.range(0)));
        now.takeNow();
        held = now;
        heldBytes = static_cast<double>(scene->getMemorySize());
        benchmark::DoNotOptimize(scene.get());
    }
    state.counters["index_MiB"] = heldBytes / (1024.0 * 1024.0);
    state.counters["resident_MiB"] = held.mResidentMiB;
}
BENCHMARK(BM_MeshIndexEmbree)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

struct sRay
{
    zopMath::Vector3<float> mOrigin;
    zopMath::Vector3<float> mDirection;
};

// Rays from a sphere around the large body towards random points of its box.
std::vector<sRay> const& bodyRays()
{
    static std::vector<sRay> const rays = []
    {
        zopMath::cBoundingBox<float> box;
        for (kwrGeometry::MeshPtr const& mesh : bodyMeshes(1))
        {
            zopMath::cBoundingBox<float> const own = mesh->getBoundingBox(false);
            for (int i = 0; i < 3; ++i)
            {
                box.minimum[i] = std::min(box.minimum[i], own.minimum[i]);
                box.maximum[i] = std::max(box.maximum[i], own.maximum[i]);
            }
        }
        zopMath::Vector3<float> const centre = (box.minimum + box.maximum) * 0.5f;
        float const reach = (box.maximum - box.minimum).length();
        std::mt19937 random(3);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::normal_distribution<float> normal;
        std::vector<sRay> list(10'000);
        for (sRay& ray : list)
        {
            zopMath::Vector3<float> away{normal(random), normal(random), normal(random)};
            away.normalize();
            ray.mOrigin = centre + away * reach;
            zopMath::Vector3<float> const target{
                box.minimum.x + unit(random) * (box.maximum.x - box.minimum.x),
                box.minimum.y + unit(random) * (box.maximum.y - box.minimum.y),
                box.minimum.z + unit(random) * (box.maximum.z - box.minimum.z)};
            ray.mDirection = target - ray.mOrigin;
            ray.mDirection.normalize();
        }
        return list;
    }();
    return rays;
}

// Picks along the body rays through pick(origin, direction), which answers whether it hit.
template <typename Pick>
void pickBody(benchmark::State& state, Pick const& pick)
{
    std::vector<sRay> const& rays = bodyRays();
    size_t k = 0, hits = 0;
    for (auto _ : state)
    {
        sRay const& ray = rays[k++ % rays.size()];
        hits += pick(ray.mOrigin, ray.mDirection);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_PickBodyMeshIndex(benchmark::State& state)
{
    if (!present(state, 1))
        return;
    static auto const set = kwrGeometry::cPartitionedMeshSet::build(bodyMeshes(1), 100, nullptr, true);
    pickBody(state,
             [](auto const& origin, auto const& direction)
             {
                 int32_t triangle = 0;
                 float distance = 0;
                 return set->intersect(origin, direction, triangle, distance) >= 0;
             });
}
BENCHMARK(BM_PickBodyMeshIndex)->Unit(benchmark::kMicrosecond);

void BM_PickBodyRenderer(benchmark::State& state)
{
    if (!present(state, 1))
        return;
    static auto const root = []
    {
        auto separator = std::make_shared<zopGraphics::cSeparator>();
        for (cModelLoader::ModelPtr const& model : bodyModels(1))
            separator->addNode(model->getMeshNode());
        return separator;
    }();
    static cPickingRenderer renderer;
    // The first pick builds the meshes' ray indices.
    auto const start = std::chrono::steady_clock::now();
    renderer.hitTest(root, bodyRays()[0].mOrigin, bodyRays()[0].mDirection, zopGraphics::kHitTestMeshes);
    state.counters["first_pick_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    pickBody(state, [](auto const& origin, auto const& direction)
             { return renderer.hitTest(root, origin, direction, zopGraphics::kHitTestMeshes) != nullptr; });
}
BENCHMARK(BM_PickBodyRenderer)->Unit(benchmark::kMicrosecond);

// The large body dataset with its models loaded and shown and its mesh index,
// as the 3D view has them once its first frame is drawn: the ray index, which
// waits for that frame, built.
std::shared_ptr<cVolumeAppDataset> const& loadedBody()
{
    static std::shared_ptr<cVolumeAppDataset> const dataset = []
    {
        auto body = openBody(1);
        body->loadModelsAndPins(nullptr);
        body->buildModelIndex();
        for (auto const& model : body->getModels())
            model->setVisible(true);
        afterFirstFrame::firstFrameDrawn();
        while (!body->isModelRayIndexReady())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return body;
    }();
    return dataset;
}

// The scene's pick: the mesh collection of the dataset's model nodes, its hit
// tester answering for it, with the flags the 3D scene picks with.
void BM_PickBodyDatasetHitTester(benchmark::State& state)
{
    if (!present(state, 1))
        return;
    static auto const root = []
    {
        auto collection = std::make_shared<zopGraphics::cStateInvariantMeshCollection>();
        for (auto const& model : loadedBody()->getModels())
            if (auto node = std::dynamic_pointer_cast<zopGraphics::cMeshNodeBase>(model->getNode()))
                collection->getMeshes().append(node);
        collection->setHitTester(
            std::make_shared<cDatasetHitTester>(cDatasetHitTester::kModels, loadedBody()));
        auto separator = std::make_shared<zopGraphics::cSeparator>();
        separator->addNode(collection);
        return separator;
    }();
    static cPickingRenderer renderer;
    pickBody(state,
             [](auto const& origin, auto const& direction)
             {
                 return renderer.hitTest(root, origin, direction,
                                         zopGraphics::kHitTestOwnTesters | zopGraphics::kHitTestShapes) !=
                        nullptr;
             });
}
BENCHMARK(BM_PickBodyDatasetHitTester)->Unit(benchmark::kMicrosecond);

// The peer of the scene's pick: Embree over the same models (the skin apart).
void BM_PickBodyDatasetEmbree(benchmark::State& state)
{
    if (!present(state, 1))
        return;
    embreePeer::cScene const& peer = embreePeer::pickPeer(
        []
        {
            auto const& set = *loadedBody()->getPartitionedMeshSet();
            std::vector<kwrGeometry::MeshPtr> meshes;
            for (uint32_t k = 0; k < set.getObjectCount(); ++k)
                meshes.push_back(set.getObject(k));
            return embreePeer::cScene::over(meshes);
        });
    pickBody(state,
             [&peer](auto const& origin, auto const& direction) { return peer.hits(origin, direction); });
}
BENCHMARK(BM_PickBodyDatasetEmbree)->Unit(benchmark::kMicrosecond)->Teardown(embreePeer::releasePickPeer);

void BM_PickBodyEmbree(benchmark::State& state)
{
    if (!present(state, 1))
        return;
    embreePeer::cScene const& peer =
        embreePeer::pickPeer([] { return embreePeer::cScene::over(bodyMeshes(1)); });
    pickBody(state,
             [&peer](auto const& origin, auto const& direction) { return peer.hits(origin, direction); });
}
BENCHMARK(BM_PickBodyEmbree)->Unit(benchmark::kMicrosecond)->Teardown(embreePeer::releasePickPeer);

} // namespace
