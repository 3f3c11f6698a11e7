// The anatomy panels on a generated database of 15,000 structures: building
// the cached term tree, one keystroke of the term list's filter, and switching
// the visibility of the whole tree and reading its rows' states back.

#include "TermDatabases.h"
#include "app/panels/cMorphidexList.h"
#include "app/panels/cMorphidexListDataSource.h"
#include "volumeui/cMorphidexCachedTableTreeDataSource.h"

#include <benchmark/benchmark.h>

namespace
{

using zopUI::IndexPath;

termDatabases::sTermDatabase const& database()
{
    static termDatabases::sTermDatabase const terms = termDatabases::generatedDatabase(15000);
    return terms;
}

void BM_BuildCachedTree(benchmark::State& state)
{
    auto const& terms = database();
    for (auto _ : state)
    {
        zopMorphidex::cMorphidexCachedTableTreeDataSource source(" - ");
        source.setMorphidexStateModel(terms.mModel);
        source.setMorphidexView(terms.view("parts"));
        benchmark::DoNotOptimize(source.getRowCount());
    }
}
BENCHMARK(BM_BuildCachedTree)->Unit(benchmark::kMillisecond);

// Typing one more letter, then taking it back: two refilterings of the list.
void BM_FilterKeystroke(benchmark::State& state)
{
    auto const& terms = database();
    auto list = std::make_shared<Quoravex::cMorphidexList>(false);
    list->setMorphidexStateModel(terms.mModel);
    Quoravex::cMorphidexListDataSource source(false);
    source.setMorphidexList(list);
    for (auto _ : state)
    {
        source.setFilterText("Structure 12");
        source.setFilterText("Structure 1");
        benchmark::DoNotOptimize(source.getNumberOfRows());
    }
    state.counters["structures"] = static_cast<double>(list->getStructures().size());
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

// One click on the top row's visible toggle (one batch over every structure)
// and the states of the top two levels read back, as a table redraw does.
void BM_WholeTreeToggle(benchmark::State& state)
{
    auto const& terms = database();
    zopMorphidex::cMorphidexCachedTableTreeDataSource source(" - ");
    source.setMorphidexStateModel(terms.mModel);
    source.setMorphidexView(terms.view("parts"));
    bool on = false;
    for (auto _ : state)
    {
        source.setState(IndexPath(0), zopMorphidex::kStateVisible, on);
        uint8_t all = 0;
        uint8_t any = 0;
        source.getState(IndexPath(0), all, any);
        for (size_t child = 0; child < source.getNumberOfChildren(IndexPath(0)); ++child)
            source.getState(IndexPath(IndexPath(0), child), all, any);
        benchmark::DoNotOptimize(all);
        on = !on;
    }
    state.counters["rows"] = static_cast<double>(source.getRowCount());
}
BENCHMARK(BM_WholeTreeToggle)->Unit(benchmark::kMillisecond);

} // namespace
