// The outline table on the desktop: expanding every row of a 10,000-row
// outline, and selecting one deep row by its path. Needs a display (run it
// under tests/support/run-xvfb.sh).
#include "ui/cNativeComponentFactory.h"
#include "ui/cTablePane.h"
#include "ui/native/cNativeTableTreePane.h"

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <memory>

using namespace zopUI;

namespace
{
// 10 top rows of 10 rows of 100 leaves: 10,110 rows in all.
class cWideTree : public cTableTreeDataSource
{
public:
    bool isEmpty() override { return false; }
    size_t getNumberOfChildren(IndexPath const& row) override
    {
        if (row == kRootPath)
            return 10;
        // The path's length is the row's depth: top rows have 10 children, rows of length 2 have
        // 100, and length 3 is a leaf. BM_ExpandEveryRow checks the sum, 10 + 10 * 10 + 10 * 10 *
        // 100 = 10,110, so change both together.
        return row.size() == 1 ? 10 : row.size() == 2 ? 100 : 0;
    }
    zopCore::cString getText(IndexPath const& row, size_t) override { return "row"; }
};

class cTreeFactory : public cNativeComponentFactory
{
public:
    std::shared_ptr<cNativeComponent> createTableTreePane(cComponent& pane) override
    {
        return std::make_shared<cNativeTableTreePane>(static_cast<cTableTreePane&>(pane));
    }
};

std::shared_ptr<cTableTreePane> makeOutline()
{
    // Installed only while the pane is built and initialized. The cast below relies on it, as this
    // factory makes a cNativeTableTreePane.
    cNativeComponentFactory::set(std::make_shared<cTreeFactory>());
    auto pane = std::make_shared<cTableTreePane>();
    pane->addColumn(std::make_shared<cTableColumn>(TableColumnType::Text, "Name", -1.0f));
    pane->setShowRoot(false);
    pane->setSelectionType(SelectionType::Single);
    pane->setTreeDataSource(std::make_shared<cWideTree>());
    pane->initialize();
    cNativeComponentFactory::set(nullptr);
    static_cast<cNativeTableTreePane&>(*pane->getNativeComponent()).createOutlineView();
    return pane;
}

bool haveDisplay()
{
    // Runs once per process and both benchmarks reuse the result. gtk_init_check reports a missing
    // display, where gtk_init would end the program.
    static bool const ready = gtk_init_check();
    return ready;
}

void BM_ExpandEveryRow(benchmark::State& state)
{
    if (!haveDisplay())
        return state.SkipWithError("no display");
    for (auto _ : state)
    {
        // Expanding changes the outline, so each pass gets a fresh one, built off the clock.
        state.PauseTiming();
        auto pane = makeOutline();
        auto& outline = *static_cast<cNativeTableTreePane&>(*pane->getNativeComponent()).getOutlineView();
        state.ResumeTiming();
        // Each call has to open the whole subtree: expanding the top rows alone would show 10 + 10
        // * 10 = 110 rows and fail the count below.
        for (size_t top = 0; top < 10; ++top)
            pane->expandItem(IndexPath(top), true);
        benchmark::DoNotOptimize(outline.rowCount());
        if (outline.rowCount() != 10110)
            return state.SkipWithError("not every row expanded");
    }
}
BENCHMARK(BM_ExpandEveryRow)->Unit(benchmark::kMillisecond);

void BM_SelectRowByPath(benchmark::State& state)
{
    if (!haveDisplay())
        return state.SkipWithError("no display");
    auto pane = makeOutline();
    for (size_t top = 0; top < 10; ++top)
        pane->expandItem(IndexPath(top), true);
    size_t leaf = 0;
    for (auto _ : state)
    {
        // Cycles through the 100 leaves of the last group, rows 10,010 to 10,109 counted from 0,
        // so each pass selects another row than the one before.
        IndexPath const row(std::vector<size_t>{9, 9, leaf++ % 100});
        pane->selectItem(row);
        if (pane->selectedIndices().size() != 1)
            return state.SkipWithError("the row was not selected");
    }
}
BENCHMARK(BM_SelectRowByPath)->Unit(benchmark::kMicrosecond);
} // namespace
