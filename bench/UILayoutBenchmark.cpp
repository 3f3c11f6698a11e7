// Layout of the UI toolkit: a panel tree of 10,000 components laid out after a
// size change, and bulk additions to a row and a table layout.
#include "ui/cColumnLayoutManager.h"
#include "ui/cContainer.h"
#include "ui/cNativeComponent.h"
#include "ui/cRowLayoutManager.h"
#include "ui/cTableLayoutManager.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zopUI;

namespace
{
// A text label as the layouts see it: a leaf with a preferred size.
class cLabel : public cComponent
{
public:
    cLabel() : cComponent(false) { setPreferredSize({80, 18}); }
    std::shared_ptr<cNativeComponent> createNativeComponent() override
    {
        return std::make_shared<cNativeComponent>(*this);
    }
};

// Takes the manager by value: callers pass a copy of their shared pointer and keep their own,
// through which they add components once the panel exists.
std::shared_ptr<cPanel> makePanel(std::shared_ptr<cLayoutManager> manager)
{
    auto panel = std::make_shared<cPanel>();
    panel->initialize();
    panel->setLayoutManager(std::move(manager));
    return panel;
}

// A row of columns, each column a stack of labels at their preferred heights.
std::shared_ptr<cPanel> makeTree(int columns, int labelsPerColumn)
{
    auto rowManager = std::make_shared<cRowLayoutManager>(4);
    auto root = makePanel(rowManager);
    for (int c = 0; c < columns; ++c)
    {
        auto columnManager = std::make_shared<cColumnLayoutManager>(2);
        columnManager->setSizingMode(kColumnPreferred);
        auto column = makePanel(columnManager);
        for (int l = 0; l < labelsPerColumn; ++l)
            columnManager->addComponent(std::make_shared<cLabel>());
        // The column joins the row only after it holds all its labels, so the row never receives a
        // half-filled column.
        rowManager->addComponent(column);
    }
    return root;
}

void BM_LayoutTreeAfterResize(benchmark::State& state)
{
    int const columns = 100;
    int const labels = 99;
    auto root = makeTree(columns, labels);
    // Labels, columns and the root: 100 * 99 + 100 + 1 = 10,001.
    int const components = columns * labels + columns + 1;
    bool wide = false;
    for (auto _ : state)
    {
        // Alternates between two sizes, so each pass really changes both width and height. The 99
        // labels of a column need 99 * 18 = 1782 in height before gaps, which is below 2100 as
        // well as 2200.
        wide = !wide;
        root->setBounds({0, 0, wide ? 12000 : 9000, wide ? 2200 : 2100});
    }
    state.counters["components"] = components;
    // An inverted rate is time divided by count, so this reads as seconds per component: a 10 ms
    // layout shows as about 1 us.
    state.counters["per_component"] =
        benchmark::Counter(double(components) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutTreeAfterResize)->Unit(benchmark::kMillisecond);

void BM_AddToRow(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto manager = std::make_shared<cRowLayoutManager>(1);
        auto panel = makePanel(manager);
        // Bounds are set before the first label, so the additions work on a panel that already has
        // a size. At 80 each, 1000 labels take 80,000 of the 100,000 width before gaps.
        panel->setBounds({0, 0, 100000, 20});
        for (int64_t i = 0; i < state.range(0); ++i)
            manager->addComponent(std::make_shared<cLabel>());
    }
    state.SetComplexityN(state.range(0));
}
// Doubling sizes let the fitted complexity show how the cost of one addition grows with the labels
// already there.
BENCHMARK(BM_AddToRow)->Arg(250)->Arg(500)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_AddToTable(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto manager = std::make_shared<cTableLayoutManager>(1);
        manager->addColumn(100);
        manager->addColumns(1);
        auto panel = makePanel(manager);
        panel->setBounds({0, 0, 400, 100000});
        // Fills the two columns declared above row by row: i = 0, 1, 2 go to {0, 0}, {1, 0}, {0,
        // 1}. With 1000 labels the last cell is {1, 499}.
        for (int i = 0; i < state.range(0); ++i)
            manager->addComponent(std::make_shared<cLabel>(), {i % 2, i / 2});
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddToTable)->Arg(250)->Arg(500)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);

// The same additions inside one bulk addition: one layout at its end.
void BM_BulkAddToRow(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto manager = std::make_shared<cRowLayoutManager>(1);
        auto panel = makePanel(manager);
        panel->setBounds({0, 0, 100000, 20});
        // Needs a name to live until the end of the pass; a temporary would end before the first
        // label is added. Declared after the panel, it is destroyed before it, so the closing
        // layout still has its panel and is part of the timed pass.
        cBulkAddition const bulk(*panel);
        for (int64_t i = 0; i < state.range(0); ++i)
            manager->addComponent(std::make_shared<cLabel>());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BulkAddToRow)->Arg(250)->Arg(500)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_BulkAddToTable(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto manager = std::make_shared<cTableLayoutManager>(1);
        manager->addColumn(100);
        manager->addColumns(1);
        auto panel = makePanel(manager);
        panel->setBounds({0, 0, 400, 100000});
        // Opened after the columns and bounds are set, so it spans just the additions. Cells and
        // sizes match BM_AddToTable, which keeps the two results comparable.
        cBulkAddition const bulk(*panel);
        for (int i = 0; i < state.range(0); ++i)
            manager->addComponent(std::make_shared<cLabel>(), {i % 2, i / 2});
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BulkAddToTable)->Arg(250)->Arg(500)->Arg(1000)->Complexity()->Unit(benchmark::kMillisecond);
} // namespace
