// Frames of the sample phantom body (and of the large one, where it was
// written: target phantom-large) while the view moves, on the headless
// device: every model shown, the skin opaque, the renderer drawing the meshes'
// coarser copies as during a drag in the 3D view, the camera turning a little
// each frame. Sizes: the main window's default 3D view (368 x 588; while it
// moves, 184 x 294) and the toolkit demo's view (1280 x 800); the still frame
// (whole meshes) beside them.
// Counted per frame: the draw calls and vertex buffer binds the renderer sends
// to the GPU layer, the triangles drawn, and the vertices the vertex stage
// shaded (the GPU's pipeline statistics).
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "DatasetRendering.h"

#include "math/QuaternionT.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{

enum class eBody
{
    kSample,
    kLarge
};

fs::path bodyFolder(eBody body)
{
    return fs::path(body == eBody::kSample ? QRX_SAMPLE_DIR : QRX_PHANTOM_LARGE) / "datasets" /
           "phantom-body";
}

struct sFixture
{
    explicit sFixture(eBody body)
    {
        // The application's allocator settings (app/main): with glibc's own,
        // the heap top would be handed back and faulted in again every draw.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 20);
        mallopt(M_ARENA_MAX, 2);
        zopRenderTool::sDatasetView view;
        view.folder = bodyFolder(body).string();
        scene =
            std::make_unique<zopRenderTool::cDatasetScene>(zopRenderTool::loadDataset(view.folder, {}), view);
        ready = scene->waitUntilReady(std::chrono::seconds(60));
    }

    zopRenderTool::cHeadlessRenderer renderer;
    std::unique_ptr<zopRenderTool::cDatasetScene> scene;
    bool ready = false;
};

sFixture* fixture(benchmark::State& state, eBody body)
{
    if (!fs::exists(bodyFolder(body) / "quoravex-dataset.json"))
    {
        state.SkipWithError(body == eBody::kSample
                                ? "the sample phantom is missing: build the phantom-sample target"
                                : "the large phantom is missing: build the phantom-large target");
        return nullptr;
    }
    // One body loaded at a time: the large one holds a gigabyte.
    static std::unique_ptr<sFixture> instance;
    static eBody loaded = eBody::kSample;
    if (!instance || loaded != body)
    {
        instance.reset();
        instance = std::make_unique<sFixture>(body);
        loaded = body;
    }
    if (!instance->ready)
    {
        state.SkipWithError("the models of the phantom were not ready in time");
        return nullptr;
    }
    return instance.get();
}

// The camera of the front view turned about the vertical by the angle.
zopGraphics::cCamera turned(zopGraphics::cCamera camera, float angle)
{
    auto const rotation = zopMath::QuaternionT<float>::fromAxisAngle({0, 1, 0}, angle);
    camera.setOrientation(rotation * camera.getOrientation());
    camera.setPosition(rotation.rotateVector(camera.getPosition()));
    return camera;
}

void drawFrame(sFixture& f, zopGraphics::cCamera const& camera, uint32_t width, uint32_t height, bool moving)
{
    auto const& context = f.renderer.getContext();
    zopGraphics::cMetalRenderer& renderer = f.renderer.getRenderer();
    f.scene->prepareFrame(camera);
    context->beginFrameWithTarget({width, height}, {0, 0, 0, 1}, nullptr);
    renderer.setCamera(camera);
    renderer.setMoving(moving);
    renderer.render(f.scene->getRoot());
    renderer.setMoving(false);
    context->finish();
}

uint64_t countLines(std::vector<std::string> const& lines, std::string const& start)
{
    uint64_t count = 0;
    for (std::string const& line : lines)
        count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
}

void frames(benchmark::State& state, eBody body, bool moving)
{
    sFixture* f = fixture(state, body);
    if (!f)
        return;
    auto const width = static_cast<uint32_t>(state.range(0));
    auto const height = static_cast<uint32_t>(state.range(1));
    zopRenderTool::sRenderSettings settings;
    settings.width = width;
    settings.height = height;
    zopGraphics::cCamera const front = f->scene->makeCamera(f->renderer, settings);
    zopGraphics::cMetalRenderer& renderer = f->renderer.getRenderer();
    renderer.setViewportSize({width, height});
    drawFrame(*f, front, width, height, moving); // the GPU buffers exist before timing
    int step = 0;
    for (auto _ : state)
        drawFrame(*f, turned(front, 0.01f * float(++step % 200)), width, height, moving);

    // One frame counted: the calls to the GPU layer, then what the GPU did.
    auto const& device = f->renderer.getContext()->getDevice();
    device->setRecording(true);
    drawFrame(*f, front, width, height, moving);
    device->setRecording(false);
    std::vector<std::string> const calls = device->takeRecordedCalls();
    GLuint queries[2];
    glGenQueries(2, queries);
    glBeginQuery(GL_VERTEX_SHADER_INVOCATIONS, queries[0]);
    glBeginQuery(GL_PRIMITIVES_SUBMITTED, queries[1]);
    drawFrame(*f, front, width, height, moving);
    glEndQuery(GL_PRIMITIVES_SUBMITTED);
    glEndQuery(GL_VERTEX_SHADER_INVOCATIONS);
    GLuint64 shaded = 0;
    GLuint64 primitives = 0;
    glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &shaded);
    glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &primitives);
    glDeleteQueries(2, queries);
    state.counters["draws"] =
        double(countLines(calls, "drawIndexedPrimitives") + countLines(calls, "drawPrimitives"));
    state.counters["vertex_binds"] = double(countLines(calls, "setVertexBuffer 0"));
    state.counters["pipelines"] = double(countLines(calls, "setRenderPipelineState"));
    state.counters["triangles"] = double(renderer.getTriangleStatistic(0));
    state.counters["shaded_vertices"] = double(shaded);
    state.counters["shaded_per_triangle"] = primitives > 0 ? double(shaded) / double(primitives) : 0;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BodyFrameMoving(benchmark::State& state)
{
    frames(state, eBody::kSample, true);
}

void BM_BodyFrameStill(benchmark::State& state)
{
    frames(state, eBody::kSample, false);
}

void BM_LargeBodyFrameMoving(benchmark::State& state)
{
    frames(state, eBody::kLarge, true);
}

void BM_LargeBodyFrameStill(benchmark::State& state)
{
    frames(state, eBody::kLarge, false);
}

} // namespace

// 184 x 294: the pixels the main window's 3D view draws its frames with while it
// moves (half its size each way, stretched over the view).
BENCHMARK(BM_BodyFrameMoving)
    ->Args({184, 294})
    ->Args({368, 588})
    ->Args({1280, 800})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BodyFrameStill)
    ->Args({368, 588})
    ->Args({1280, 800})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LargeBodyFrameMoving)
    ->Args({184, 294})
    ->Args({1280, 800})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LargeBodyFrameStill)->Args({368, 588})->Unit(benchmark::kMillisecond)->UseRealTime();
