// The anatomy term database at start-up size and beyond: 15,000 structures, the
// seven relationship files and the terms of a second language. Loading is
// measured beside parsing the same texts alone (the goal: the whole load within
// twice the parse), and walking a whole system over systemic and part-of
// relationships, which the anatomy panels do on every dataset change.

#include "io/JSON.h"
#include "morphidex/Languages.h"
#include "morphidex/RelationshipTypes.h"
#include "morphidex/cMorphidex.h"
#include "morphidex/cStructure.h"
#include "tests/morphidex/MorphidexFixtures.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace zopMorphidex;

namespace
{

constexpr int kStructureCount = 15000;

// The files as the start-up reads them: text.
struct sTexts
{
    std::string mStructures;
    std::vector<std::pair<int, std::string>> mRelationships;
    std::string mTerms;
};

sTexts const& texts()
{
    static sTexts const sample = []
    {
        auto files = morphidexFixtures::generatedDatabase(kStructureCount);
        sTexts result{files.mStructures.dump(), {}, files.mTerms.dump()};
        for (std::size_t file = 0; file < files.mRelationships.size(); ++file)
            result.mRelationships.emplace_back(morphidexFixtures::relationshipFiles()[file].second,
                                               files.mRelationships[file].second.dump());
        return result;
    }();
    return sample;
}

std::shared_ptr<cMorphidex> load(sTexts const& files)
{
    auto database = cMorphidex::create(zopIO::parseJSONString(files.mStructures));
    for (auto const& [type, text] : files.mRelationships)
    {
        database->loadRelationships(zopIO::parseJSONString(text));
        database->buildRelationshipIndex(type);
    }
    database->loadTerms(zopIO::parseJSONString(files.mTerms));
    setSideNames(4, "左", "右");
    return database;
}

void BM_ParseTermFiles(benchmark::State& state)
{
    sTexts const& files = texts();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(zopIO::parseJSONString(files.mStructures));
        for (auto const& relationship : files.mRelationships)
            benchmark::DoNotOptimize(zopIO::parseJSONString(relationship.second));
        benchmark::DoNotOptimize(zopIO::parseJSONString(files.mTerms));
    }
}
BENCHMARK(BM_ParseTermFiles)->Unit(benchmark::kMillisecond);

void BM_LoadTermDatabase(benchmark::State& state)
{
    sTexts const& files = texts();
    for (auto _ : state)
    {
        auto database = load(files);
        benchmark::DoNotOptimize(database);
        // The start-up keeps its database: releasing it is not part of loading.
        state.PauseTiming();
        database.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadTermDatabase)->Unit(benchmark::kMillisecond);

void BM_WalkWholeSystem(benchmark::State& state)
{
    auto database = load(texts());
    StructurePtr system = database->getStructure(2);
    RelationshipTypeList const types{kRelationshipSystemic, kRelationshipPartOf};
    size_t reached = 0;
    for (auto _ : state)
    {
        StructureList structures = system->getRelatedStructures(types, nullptr, true);
        reached = structures.size();
        benchmark::DoNotOptimize(structures);
    }
    state.counters["structures"] = static_cast<double>(reached);
}
BENCHMARK(BM_WalkWholeSystem)->Unit(benchmark::kMicrosecond);

} // namespace
