// Dataset benchmarks over the generated phantom (`small` always, `large` once
// the phantom-large target has run), each a ratio measured in one run:
//  - opening the body dataset (configuration, structure map, volumes);
//  - reading all its models with one and with four loader workers (goal: at
//    least 2.5x faster with four);
//  - the mesh index read from its stored partitions beside building it (goal:
//    reading at least 10x faster).
#include "core/cBuffer.h"
#include "geometry/cPartitionedMeshSet.h"
#include "io/JSON.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStreamProducer.h"
#include "morphidex/cMorphidex.h"
#include "volumeapp/cModelLoader.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
zopCore::cArray<kwrGeometry::MeshPtr> const& bodyMeshes(int64_t preset)
{
    static std::map<int64_t, zopCore::cArray<kwrGeometry::MeshPtr>> meshes;
    auto& list = meshes[preset];
    if (list.count() == 0)
    {
        cModelLoader loader(nullptr);
        loader.getModelLoadedEvent().connect(&list, [&list](cModelLoader::ModelPtr const& model)
                                             { list.append(model->getMeshNode()->getTriangleMesh()); });
        loader.load(modelIds(preset),
                    zopIO::cFileInputStreamProducer::create(
                        zopIO::cPath((bodyFolder(preset) / "models").string() + "/")),
                    nullptr);
    }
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

// The stored form of the set that the build makes, as the dataset's ".pms" file holds it.
std::shared_ptr<zopCore::cBuffer<unsigned char, int>>
storedIndex(zopCore::cArray<kwrGeometry::MeshPtr> const& meshes)
{
    auto set = kwrGeometry::cPartitionedMeshSet::build(meshes, 100, nullptr, true);
    zopIO::cBufferOutputStream out;
    set->write(out);
    return out.getBuffer();
}

// range(0): preset; range(1): 1 reads the stored partitions, 0 builds them.
void BM_MeshIndex(benchmark::State& state)
{
    if (!present(state, state.range(0)))
        return;
    zopCore::cArray<kwrGeometry::MeshPtr> const& meshes = bodyMeshes(state.range(0));
    auto const stored = storedIndex(meshes);
    for (auto _ : state)
    {
        zopIO::cBufferInputStream stream(stored);
        auto set =
            kwrGeometry::cPartitionedMeshSet::build(meshes, 100, state.range(1) ? &stream : nullptr, true);
        benchmark::DoNotOptimize(set.get());
    }
}
BENCHMARK(BM_MeshIndex)
    ->ArgNames({"large", "stored"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
