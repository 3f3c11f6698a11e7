// Readers of outside data at sizes an attacker picks: resolving a reference that
// climbs with many ".." segments, and looking entries up in an archive of
// 65,534 of them (the most an archive without ZIP64 holds). Both should cost
// the same per segment or per lookup whatever the size.

#include "crypto/cZipEntryCollection.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cURI.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

void resolveClimbingReference(benchmark::State& state)
{
    zopIO::cURI const base("http://a/b/c/d");
    std::string climb;
    for (int64_t i = 0; i < state.range(0); ++i)
        climb += "../";
    zopCore::cString const reference(climb + "g");
    for (auto _ : state)
        benchmark::DoNotOptimize(zopIO::cURI(base, reference).text());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(resolveClimbingReference)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

std::shared_ptr<zopIO::cInputStream> archiveOf(int64_t entries)
{
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> outputs;
    for (int64_t i = 0; i < entries; ++i)
        outputs.push_back(std::make_shared<zopIO::cZipEntryBufferOutput>(
            zopCore::cString("folder/Entry" + std::to_string(i) + ".json"),
            std::make_shared<zopIO::cZipEntryBufferOutput::Buffer>(), false));
    auto bytes = std::make_shared<zopIO::cBufferOutputStream>();
    zopIO::cZipWriter(bytes).write(outputs);
    return std::make_shared<zopIO::cBufferInputStream>(bytes->getBuffer());
}

void findEntryInLargeArchive(benchmark::State& state)
{
    zopIO::cZipEntryCollection zip(archiveOf(state.range(0)));
    zopCore::cString const last("FOLDER/entry" + std::to_string(state.range(0) - 1) + ".JSON");
    for (auto _ : state)
        benchmark::DoNotOptimize(zip.findEntry(last));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(findEntryInLargeArchive)->Arg(1000)->Arg(10000)->Arg(65534)->Complexity();

} // namespace
