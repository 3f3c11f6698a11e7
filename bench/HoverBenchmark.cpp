// Hover over the large phantom body in the model scene view at 1280 x 800: every
// pointer move picks the structure under the pointer (the scene's pick through
// the dataset's partitioned mesh set), and a frame is drawn after each move
// (rendered off screen and read back). Pick and frame time are reported apart.

#include "DatasetRendering.h"
#include "app/views/cModelSceneView.h"
#include "imaging/cImage.h"
#include "ui/cWindow.h"
#include "volumeapp/cModel.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

void BM_HoverPickAndFrame(benchmark::State& state)
{
    std::filesystem::path const folder =
        std::filesystem::path(QRX_PHANTOM_LARGE) / "datasets" / "phantom-body";
    if (!std::filesystem::exists(folder))
    {
        state.SkipWithError("the large phantom is missing: build the phantom-large target");
        return;
    }
    auto const dataset = zopRenderTool::loadDataset(folder.string(), {});
    for (auto const& model : dataset->getModels())
        model->setVisible(true);
    auto const window = zopUI::cFrame::create("Hover");
    auto const view =
        std::make_shared<Quoravex::cModelSceneView>(std::initializer_list<zopVolumeApp::PinSetType>{});
    window->addComponent(view);
    window->setBounds({0, 0, kWidth, kHeight});
    // The window lays nothing out without a toolkit: the view is given its size,
    // which the pick reads.
    view->setBounds({0, 0, kWidth, kHeight});
    window->setDisplayable(true);
    view->setQuoravexDataset(dataset);
    if (!view->renderToImage({kWidth, kHeight}))
    {
        state.SkipWithError("no GPU device");
        return;
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration picking{};
    Clock::duration drawing{};
    int step = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        // Moves back and forth across the body's middle, 13 pixels at a time: the
        // whole body shows, 120 pixels wide there.
        zopMath::Point2<int> const pointer{kWidth / 2 - 60 + (step * 13) % 120, kHeight / 2};
        ++step;
        auto const started = Clock::now();
        view->updateHover(pointer, false, false);
        auto const picked = Clock::now();
        auto const frame = view->renderToImage({kWidth, kHeight});
        auto const drawn = Clock::now();
        benchmark::DoNotOptimize(frame.get());
        hits += Quoravex::cModelSceneView::hitStructure(view->getCurrentHit()) != 0 ? 1 : 0;
        picking += picked - started;
        drawing += drawn - picked;
    }
    double const moves = double(state.iterations());
    state.counters["pick_ms"] = std::chrono::duration<double, std::milli>(picking).count() / moves;
    state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(drawing).count() / moves;
    state.counters["picks_per_s"] = moves / std::chrono::duration<double>(picking).count();
    state.counters["moves_per_s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
    state.counters["hit_share"] = double(hits) / moves;
    view->setQuoravexDataset(nullptr);
    window->setDisplayable(false);
}
BENCHMARK(BM_HoverPickAndFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
