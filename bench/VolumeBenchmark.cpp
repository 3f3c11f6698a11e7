// Volume benchmarks, each a ratio measured in one run:
//  - an oblique trilinear 2000 x 2000 slice of a 384 x 256 x 1024 colour brick
//    volume beside the same sampling over a plain RGB array, on one thread and
//    on four (blocks of rows taken in turn, beside equal bands; the workers are
//    the framework's pool, started once), and beside its peer, VTK's vtkImageReslice
//    of the same voxels on one and four threads (built when Debian's VTK 9 is there);
//  - that slice through the slice-image generator with 1, 4 and 8 workers;
//  - the streamed colour volume read by 8 threads at random slices beside the
//    same volume loaded whole (goal: within 1.5x; the slices cross more brick
//    layers than the ring holds, so most bricks come from the file each round).
#include "core/cThreadPool.h"
#include "imaging/cColor6BitBrickVolume.h"
#include "imaging/cSliceImageGenerator.h"
#include "imaging/cStreamedColorVolume.h"
#include "imaging/cVolumeDataIO.h"
#include "io/cFileInputStream.h"
#include "io/cFileOutputStream.h"

#include <benchmark/benchmark.h>

#if QRX_VTK_PEER
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <time.h>
#include <vector>

using namespace zopImaging;

namespace
{

Vector3u const kDims{384, 256, 1024};
constexpr uint32_t kSlice = 2000;

// Smooth colour fields with edges, like anatomy: a few colours per brick.
struct sData
{
    std::vector<uint8_t> mRgb;
    std::shared_ptr<cColor6BitBrickVolume> mVolume;

    sData()
    {
        mRgb.resize(size_t(kDims.x) * kDims.y * kDims.z * 3);
        size_t p = 0;
        for (uint32_t k = 0; k < kDims.z; ++k)
            for (uint32_t j = 0; j < kDims.y; ++j)
                for (uint32_t i = 0; i < kDims.x; ++i, p += 3)
                {
                    float const r = std::hypot(float(i) - 192, float(j) - 128);
                    bool const inside = r < 100 + 20 * std::sin(float(k) * 0.01f);
                    mRgb[p] = inside ? uint8_t(150 + (k >> 4) % 60) : 0;
                    mRgb[p + 1] = inside ? uint8_t(60 + (i >> 3) % 40) : 0;
                    mRgb[p + 2] = inside ? uint8_t(40 + (j >> 3) % 30) : 0;
                }
        mVolume = cColor6BitBrickVolume::create(kDims, {}, {1, 1, 1}, mRgb.data());
        // The reference samples what the volume holds (after colour reduction).
        p = 0;
        for (uint32_t k = 0; k < kDims.z; ++k)
            for (uint32_t j = 0; j < kDims.y; ++j)
                for (uint32_t i = 0; i < kDims.x; ++i, p += 3)
                    mVolume->getVoxelRel(i, j, k, mRgb.data() + p);
    }
};

sData& data()
{
    static sData instance;
    return instance;
}

// An oblique plane through the volume: 2000 pixels cover its diagonal.
Vector3f const kOrigin{10, 20, 30};
Vector3f const kXStep{0.15f, 0.02f, 0.45f};
Vector3f const kYStep{-0.02f, 0.11f, 0.05f};

// The tight reference: the same trilinear sampling over a plain RGB array.
void referenceSlice(std::vector<uint8_t> const& rgb, uint8_t* out)
{
    for (uint32_t y = 0; y < kSlice; ++y)
    {
        Vector3f p = kOrigin + kYStep * float(y);
        for (uint32_t x = 0; x < kSlice; ++x, p += kXStep, out += 4)
        {
            int const i = int(std::floor(p.x)), j = int(std::floor(p.y)), k = int(std::floor(p.z));
            if (i < 0 || j < 0 || k < 0 || i + 1 >= int(kDims.x) || j + 1 >= int(kDims.y) ||
                k + 1 >= int(kDims.z))
                continue;
            float const fx = p.x - float(i), fy = p.y - float(j), fz = p.z - float(k);
            size_t const base = (size_t(i) + kDims.x * (size_t(j) + size_t(kDims.y) * k)) * 3;
            size_t const dy = size_t(kDims.x) * 3, dz = size_t(kDims.x) * kDims.y * 3;
            for (int c = 0; c < 3; ++c)
            {
                auto const at = [&](size_t offset) { return float(rgb[base + offset + size_t(c)]); };
                float const x00 = at(0) + (at(3) - at(0)) * fx;
                float const x10 = at(dy) + (at(dy + 3) - at(dy)) * fx;
                float const x01 = at(dz) + (at(dz + 3) - at(dz)) * fx;
                float const x11 = at(dz + dy) + (at(dz + dy + 3) - at(dz + dy)) * fx;
                float const y0 = x00 + (x10 - x00) * fy;
                float const y1 = x01 + (x11 - x01) * fy;
                out[c] = uint8_t(y0 + (y1 - y0) * fz);
            }
            out[3] = 255;
        }
    }
}

void BM_ObliqueTrilinearReference(benchmark::State& state)
{
    auto& d = data();
    std::vector<uint8_t> image(size_t(kSlice) * kSlice * 4);
    for (auto _ : state)
    {
        referenceSlice(d.mRgb, image.data());
        benchmark::DoNotOptimize(image.data());
    }
}

void BM_ObliqueTrilinearBrickVolume(benchmark::State& state)
{
    auto& d = data();
    std::vector<uint8_t> image(size_t(kSlice) * kSlice * 4);
    for (auto _ : state)
    {
        d.mVolume->extractSlice(image.data(), 4, kOrigin, kXStep, kYStep, kSlice, 0, kSlice, kTrilinear,
                                nullptr);
        benchmark::DoNotOptimize(image.data());
    }
}

// The processor time of the calling thread.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// range(0): threads; range(1): 1 takes blocks of rows in turn, 0 cuts equal
// bands of rows (the rows the volume clips cost little, so bands are unequal
// work). The counter speedup_bound is the threads' processor time over the
// longest thread's: the speed-up as many idle processors would give, which on
// a busy machine tells more than the elapsed time.
void BM_ObliqueTrilinearBrickVolumeThreads(benchmark::State& state)
{
    auto& d = data();
    std::vector<uint8_t> image(size_t(kSlice) * kSlice * 4);
    auto const threads = uint32_t(state.range(0));
    bool const blocks = state.range(1) != 0;
    double total = 0, longest = 0;
    for (auto _ : state)
    {
        std::atomic<uint32_t> nextRow{0};
        std::vector<double> busy(threads, 0.0);
        std::vector<zopCore::cThreadPool::Ticket> workers;
        for (uint32_t t = 0; t < threads; ++t)
            workers.push_back(zopCore::cThreadPool::shared().submit(
                [&, t]
                {
                    double const start = threadSeconds();
                    uint32_t const first = kSlice * t / threads, last = kSlice * (t + 1) / threads;
                    if (blocks)
                        d.mVolume->extractSliceBlocks(image.data(), 4, kOrigin, kXStep, kYStep, kSlice,
                                                      kSlice, kTrilinear, nullptr, nextRow);
                    else
                        d.mVolume->extractSlice(image.data(), 4, kOrigin + kYStep * float(first), kXStep,
                                                kYStep, kSlice, first, last - first, kTrilinear, nullptr);
                    busy[t] = threadSeconds() - start;
                }));
        for (auto& worker : workers)
            worker->wait();
        benchmark::DoNotOptimize(image.data());
        for (double seconds : busy)
            total += seconds;
        longest += *std::max_element(busy.begin(), busy.end());
    }
    state.counters["speedup_bound"] = longest > 0 ? total / longest : 0;
}

#if QRX_VTK_PEER
// The peer: the same voxels (as the brick volume holds them) in a vtkImageData
// of three unsigned-char components, resliced along the same plane (the
// reslice axes' columns are the pixel and row steps) with linear
// interpolation into a 2000 x 2000 image. range(0): VTK's threads.
void BM_ObliqueTrilinearVtkReslice(benchmark::State& state)
{
    auto& d = data();
    static vtkNew<vtkImageData> const volume;
    if (volume->GetNumberOfPoints() == 0)
    {
        volume->SetDimensions(int(kDims.x), int(kDims.y), int(kDims.z));
        volume->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
        std::copy(d.mRgb.begin(), d.mRgb.end(), static_cast<uint8_t*>(volume->GetScalarPointer()));
    }
    vtkNew<vtkMatrix4x4> axes;
    for (int row = 0; row < 3; ++row)
    {
        axes->SetElement(row, 0, kXStep[row]);
        axes->SetElement(row, 1, kYStep[row]);
        axes->SetElement(row, 2, row == 2 ? 1.0 : 0.0);
        axes->SetElement(row, 3, kOrigin[row]);
    }
    vtkNew<vtkImageReslice> reslice;
    reslice->SetInputData(volume);
    reslice->SetResliceAxes(axes);
    reslice->SetOutputDimensionality(2);
    reslice->SetOutputOrigin(0, 0, 0);
    reslice->SetOutputSpacing(1, 1, 1);
    reslice->SetOutputExtent(0, int(kSlice) - 1, 0, int(kSlice) - 1, 0, 0);
    reslice->SetInterpolationModeToLinear();
    reslice->SetEnableSMP(false);
    reslice->SetNumberOfThreads(int(state.range(0)));
    for (auto _ : state)
    {
        reslice->Modified();
        reslice->Update();
        benchmark::DoNotOptimize(reslice->GetOutput()->GetScalarPointer());
    }
}
#endif

void BM_GeneratorWorkers(benchmark::State& state)
{
    auto& d = data();
    cSliceImageGenerator generator(d.mVolume, 0, 0, uint8_t(state.range(0)), "Bench");
    std::mutex mutex;
    std::condition_variable done;
    int images = 0;
    generator.getImageEvent().connect(
        &mutex,
        [&](cSliceImageGenerator*, cImage const&, zopMath::TransformT<float> const&, bool)
        {
            std::lock_guard lock(mutex);
            ++images;
            done.notify_all();
        });
    zopMath::RigidBodyTransformT<float> const plane(
        d.mVolume->getCenter(), zopMath::QuaternionT<float>::fromAxisAngle({1, 1, 0}, 0.6f));
    for (auto _ : state)
    {
        int const target = images + 1;
        generator.generate({kSlice, kSlice}, 4, plane, {400, 400}, true, 0);
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return images >= target; });
    }
    generator.waitForCompletion(-1);
}

struct sStreamedFile
{
    std::string mPath;
    sStreamedFile()
    {
        mPath = (std::filesystem::temp_directory_path() / "qrx-volume-bench.vol").string();
        zopIO::cFileOutputStream out(zopIO::cFile(mPath.c_str()), zopIO::cFileOutputStream::kTruncate,
                                     1 << 20);
        cVolumeDataIO::exportColor6BitBrickVolume(*data().mVolume, out, nullptr);
    }
    ~sStreamedFile() { std::filesystem::remove(mPath); }
};

// 8 threads each cut 16 random axial 384 x 256 slices (nearest).
void readRandomSlices(c3DImage const& volume)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&volume, t]
            {
                std::mt19937 random{uint32_t(t)};
                std::vector<uint8_t> image(size_t(kDims.x) * kDims.y * 4);
                for (int s = 0; s < 16; ++s)
                {
                    float const z = float(random() % kDims.z);
                    volume.extractSlice(image.data(), 4, {0, 0, z}, {1, 0, 0}, {0, 1, 0}, kDims.x, 0, kDims.y,
                                        kNearest, nullptr);
                    benchmark::DoNotOptimize(image.data());
                }
            });
    for (auto& thread : threads)
        thread.join();
}

void BM_RandomSlicesWhole(benchmark::State& state)
{
    auto& d = data();
    for (auto _ : state)
        readRandomSlices(*d.mVolume);
}

void BM_RandomSlicesStreamed(benchmark::State& state)
{
    static sStreamedFile file;
    cStreamedColorVolume volume(std::make_unique<zopIO::cFileInputStream>(zopIO::cFile(file.mPath.c_str())));
    readRandomSlices(volume); // warm the ring
    uint64_t const warm = volume.getLoadCount();
    for (auto _ : state)
        readRandomSlices(volume);
    // Bricks read from the file again in a round: what the ring did not keep.
    state.counters["bricks_read"] =
        benchmark::Counter(double(volume.getLoadCount() - warm), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_ObliqueTrilinearReference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObliqueTrilinearBrickVolume)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObliqueTrilinearBrickVolumeThreads)
    ->ArgNames({"threads", "blocks"})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#if QRX_VTK_PEER
BENCHMARK(BM_ObliqueTrilinearVtkReslice)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(BM_GeneratorWorkers)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RandomSlicesWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RandomSlicesStreamed)->Unit(benchmark::kMillisecond)->UseRealTime();
