// Overlay table: a list of 100,000 rows scrolled one row at a time, each step
// followed by a render of the dirty region; only the visible rows are drawn.
#include "graphics/cGraphics2D.h"
#include "ui/overlay/cControllerContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTableListPane.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/overlay/cOverlayController.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zopUI;

namespace
{
// Scrolls a table pane over a data source that makes up its texts on request, and reports the
// average number of rows drawn per step. An untimed first render comes before the loop; after that
// each iteration moves one line, or back to the top at the end of the list, and renders.
constexpr int kWidth = 300;
constexpr int kHeight = 400;
constexpr size_t kRowCount = 100000;

class cNumberedRows : public cTableListDataSource
{
public:
    zopCore::cString getText(IndexPath const& row, size_t) override
    {
        // The row number is the first index of the path; %d reads an int from the variable
        // arguments, hence the cast, and row numbers below 100,000 fit.
        return zopCore::cString::format("Structure %d", static_cast<int>(row.getIndex(0)));
    }
    size_t getNumberOfRows() override { return kRowCount; }
};

void OverlayTableScrollByRow(benchmark::State& state)
{
    cOverlayControlMacTheme::useDefaultTheme();
    auto controller = std::make_shared<cOverlayController>();
    controller->getRootContainer()->setOverlayController(controller);
    controller->setFadeEnabled(false);
    controller->setSize({kWidth, kHeight});
    auto table =
        std::make_shared<cOverlayControlTableListPane>(zopMath::Rectangle<int>{0, 0, kWidth, kHeight});
    table->setListDataSource(std::make_shared<cNumberedRows>());
    controller->addOverlayControl(table);
    auto* graphics = controller->getRenderer()->getGraphics2D();
    auto render = [&]
    {
        graphics->beginDraw({0, 0, kWidth, kHeight});
        controller->render({0, 0, 0, 0});
        graphics->endDraw();
    };
    render();
    double rowsDrawn = 0;
    int64_t steps = 0;
    for (auto _ : state)
    {
        float const before = table->getOffsetY();
        table->lineDown(1);
        // An offset that lineDown leaves unchanged means the end is reached; without the jump to
        // the top, later iterations would render with nothing scrolled.
        if (table->getOffsetY() == before)
            table->setOffsetY(true, 0);
        render();
        rowsDrawn += static_cast<double>(table->getRowsDrawn());
        ++steps;
    }
    state.counters["rows_drawn_per_step"] = rowsDrawn / static_cast<double>(steps);
    state.counters["rows"] = static_cast<double>(kRowCount);
}
BENCHMARK(OverlayTableScrollByRow)->Unit(benchmark::kMicrosecond);
} // namespace
