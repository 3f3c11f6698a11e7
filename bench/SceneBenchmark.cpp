// Frames of the 3D scene of the `large` phantom body at 1280 x 800 on the
// headless device: every model shown, three section planes showing slice
// images, the transverse plane clipping the skin. Each frame is split into the
// scene's preparation (clip planes and pending mesh nodes, slice images and
// their follow-ups, culling) and the drawing (the renderer's walk, the draw
// calls and the wait for the GPU). The goal: preparation under 10 % of the frame.
//  - still: the section stays where it is;
//  - transparent skin: still, the skin at half opacity (the transparency pass runs);
//  - moving: the section moves by a millimetre each frame, as while the user
//    drags it, so the planes ask for new slice images and take them as they come.
// And the first frames after the dataset's models arrive (the scene's GPU
// objects released before each run): the first frame and the time until the
// first complete one (every model drawn), with no upload budget (the first
// frame uploads everything while drawing) and with the 3D view's per-frame
// budget (each frame uploads up to it, draws what is on the GPU and the next
// frame follows).
#include "DatasetRendering.h"

#include "graphics/cNodeContextObject.h"
#include "math/RigidBodyTransformT.h"
#include "volumeapp/c3DScene.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 800;

fs::path bodyFolder()
{
    return fs::path(QRX_PHANTOM_LARGE) / "datasets" / "phantom-body";
}

// The dataset, renderer and scene shared by the benchmarks: loading the large
// body takes seconds.
struct sFixture
{
    sFixture()
    {
        settings.width = kWidth;
        settings.height = kHeight;
        zopRenderTool::sDatasetView view;
        view.folder = bodyFolder().string();
        view.planes = true;
        view.clip = true;
        scene =
            std::make_unique<zopRenderTool::cDatasetScene>(zopRenderTool::loadDataset(view.folder, {}), view);
        camera = scene->makeCamera(renderer, settings);
        ready = scene->waitUntilReady(std::chrono::seconds(60));
        centre = scene->getDataset().getCrossSectionTransform();
    }

    zopRenderTool::cHeadlessRenderer renderer;
    zopRenderTool::sRenderSettings settings;
    std::unique_ptr<zopRenderTool::cDatasetScene> scene;
    std::optional<zopGraphics::cCamera> camera;
    zopMath::RigidBodyTransformT<float> centre;
    bool ready = false;
};

sFixture* fixture(benchmark::State& state)
{
    if (!fs::exists(bodyFolder() / "quoravex-dataset.json"))
    {
        state.SkipWithError("the large phantom is missing: build the phantom-large target");
        return nullptr;
    }
    static sFixture instance;
    if (!instance.ready)
    {
        state.SkipWithError("the models or slice images of the large phantom were not ready in time");
        return nullptr;
    }
    return &instance;
}

double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

void drawFrame(sFixture& f)
{
    auto const& context = f.renderer.getContext();
    zopGraphics::cMetalRenderer& renderer = f.renderer.getRenderer();
    context->beginFrameWithTarget({kWidth, kHeight}, f.settings.background, nullptr);
    renderer.setCamera(*f.camera);
    renderer.render(f.scene->getRoot());
    context->finish();
}

// Times the frames; moveSection shifts the section before each preparation
// (the scene follows it through the dataset's cross-section event).
void frames(benchmark::State& state, bool moveSection)
{
    sFixture* f = fixture(state);
    if (!f)
        return;
    f->renderer.getRenderer().setViewportSize({kWidth, kHeight});
    drawFrame(*f); // the GPU buffers and textures exist before timing
    Clock::duration preparation{};
    Clock::duration drawing{};
    int step = 0;
    int64_t images = 0;
    auto const& sets = f->scene->getScene().getImageGeneratorSets();
    for (auto _ : state)
    {
        // The slice images waiting to be taken by this frame's preparation.
        for (size_t index = 0; index < sets.count(); ++index)
            images += sets.getState(index) == 1 ? 1 : 0;
        auto const start = Clock::now();
        if (moveSection)
        {
            // Up and down by up to 20 mm around the centre, a millimetre a frame.
            ++step;
            float const offset = static_cast<float>(20 - std::abs(step % 80 - 40));
            zopMath::RigidBodyTransformT<float> section = f->centre;
            section.setTranslation(f->centre.getTranslation() + zopMath::Vector3<float>{0, 0, offset});
            f->scene->getDataset().setCrossSectionTransform(section);
        }
        f->scene->prepareFrame(*f->camera);
        auto const prepared = Clock::now();
        drawFrame(*f);
        auto const drawn = Clock::now();
        preparation += prepared - start;
        drawing += drawn - prepared;
    }
    f->scene->getDataset().setCrossSectionTransform(f->centre);
    double const frameCount = static_cast<double>(state.iterations());
    state.counters["prepare_ms"] = 1000.0 * seconds(preparation) / frameCount;
    state.counters["draw_ms"] = 1000.0 * seconds(drawing) / frameCount;
    state.counters["prepare_pct"] = 100.0 * seconds(preparation) / seconds(preparation + drawing);
    state.counters["images_per_frame"] = static_cast<double>(images) / frameCount;
    state.counters["triangles"] = static_cast<double>(f->renderer.getRenderer().getTriangleStatistic(0));
}

// The 3D view's budget (cGraphicsView3D::kScreenFrameUploadBudget).
constexpr uint64_t kViewUploadBudget = 64ull << 20;

void firstFrames(benchmark::State& state, uint64_t budget)
{
    sFixture* f = fixture(state);
    if (!f)
        return;
    auto const& context = f->renderer.getContext();
    zopGraphics::cMetalRenderer& renderer = f->renderer.getRenderer();
    renderer.setViewportSize({kWidth, kHeight});
    Clock::duration first{};
    Clock::duration complete{};
    int64_t frameCount = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        f->scene->getRoot()->releaseContextObjects(zopGraphics::cNodeContextObject::kAllContexts);
        context->waitUntilCompleted();
        renderer.setUploadBudget(budget);
        state.ResumeTiming();
        auto const start = Clock::now();
        std::optional<Clock::time_point> firstDrawn;
        do
        {
            f->scene->prepareFrame(*f->camera);
            drawFrame(*f);
            context->waitUntilCompleted();
            ++frameCount;
            if (!firstDrawn)
                firstDrawn = Clock::now();
        } while (renderer.hasPendingUploads());
        first += *firstDrawn - start;
        complete += Clock::now() - start;
    }
    renderer.setUploadBudget(0);
    double const runs = static_cast<double>(state.iterations());
    state.counters["first_ms"] = 1000.0 * seconds(first) / runs;
    state.counters["complete_ms"] = 1000.0 * seconds(complete) / runs;
    state.counters["frames"] = static_cast<double>(frameCount) / runs;
}

void sceneFrameStill(benchmark::State& state)
{
    frames(state, false);
}

void sceneFrameMovingSection(benchmark::State& state)
{
    frames(state, true);
}

// The still frame with the skin half transparent, as the user sees through
// it: the transparency pass runs after the opaque one.
void sceneFrameTransparentSkin(benchmark::State& state)
{
    sFixture* f = fixture(state);
    if (!f)
        return;
    f->scene->getScene().setSkinOpacity(0.5f);
    frames(state, false);
    f->scene->getScene().setSkinOpacity(1.0f);
}

} // namespace

BENCHMARK_CAPTURE(firstFrames, unlimited, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(firstFrames, view_budget, kViewUploadBudget)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(sceneFrameStill)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(sceneFrameMovingSection)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(sceneFrameTransparentSkin)->Unit(benchmark::kMillisecond)->MinTime(3.0);
