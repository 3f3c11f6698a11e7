// Image operations on a 1024 x 1024 plane: the scan-line fill over callbacks
// (an open plane and a serpentine of one-pixel corridors, whose queue grows
// long), the median filter and the Gaussian blur. Compare the items per second
// (pixels): all three should stay flat as the plane grows.

#include "imaging/cImageOps.h"

#include <benchmark/benchmark.h>

#include <vector>

using zopImaging::cImageOps;

namespace
{

// Times flood fills, a median filter and a blur, building or copying the input plane inside each
// timed iteration because the operations work on it in place. The two fills hand floodFill an
// sPlane as an untyped context pointer, which isFilled and fill cast back to test and mark single
// pixels. The two filters take a plain array of repeatable noise instead. Throughput counts each
// pixel of the plane once per iteration.
struct sPlane
{
    unsigned mWidth;
    unsigned mHeight;
    std::vector<unsigned char> mFilled;
};

bool isFilled(void* context, uint32_t x, uint32_t y)
{
    auto* plane = static_cast<sPlane*>(context);
    // Widening y first makes the product 64-bit on a 64-bit platform, so the index cannot wrap at
    // 32 bits.
    return plane->mFilled[size_t{y} * plane->mWidth + x] != 0;
}

void fill(void* context, uint32_t x, uint32_t y)
{
    auto* plane = static_cast<sPlane*>(context);
    plane->mFilled[size_t{y} * plane->mWidth + x] = 1;
}

// Walls on every other row, each open at alternating ends.
sPlane serpentine(unsigned size)
{
    // Row 1 gives (1 / 2) % 2 = 0 and stays open at the last column; row 3 gives 1 and opens at
    // column 0. A fill from the corner must therefore cross each free row in full to reach the
    // next.
    sPlane plane{size, size, std::vector<unsigned char>(size_t{size} * size, 0)};
    for (unsigned y = 1; y < size; y += 2)
        for (unsigned x = 0; x < size; ++x)
            plane.mFilled[size_t{y} * size + x] = (y / 2) % 2 ? x != 0 : x != size - 1;
    return plane;
}

void floodFillOpenPlane(benchmark::State& state)
{
    auto const size = static_cast<unsigned>(state.range(0));
    for (auto _ : state)
    {
        sPlane plane{size, size, std::vector<unsigned char>(size_t{size} * size, 0)};
        cImageOps::floodFill({size, size}, isFilled, fill, &plane, {size / 2, size / 2}, false);
        benchmark::DoNotOptimize(plane.mFilled.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void floodFillSerpentine(benchmark::State& state)
{
    auto const size = static_cast<unsigned>(state.range(0));
    sPlane const walls = serpentine(size);
    for (auto _ : state)
    {
        // The fill marks pixels in the same array as the walls, so each iteration needs a fresh
        // copy.
        sPlane plane = walls;
        cImageOps::floodFill({size, size}, isFilled, fill, &plane, {0, 0}, false);
        benchmark::DoNotOptimize(plane.mFilled.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

std::vector<unsigned char> noise(unsigned size)
{
    std::vector<unsigned char> samples(size_t{size} * size);
    uint32_t seed = 12345;
    // The seed wraps modulo 2^32, and the top byte is taken because the low bits of such a
    // generator repeat quickly. The first step leaves 87628868, whose top byte is 5.
    for (auto& sample : samples)
        sample = static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
    return samples;
}

void medianFilterRadius2(benchmark::State& state)
{
    auto const size = static_cast<unsigned>(state.range(0));
    auto const source = noise(size);
    for (auto _ : state)
    {
        auto plane = source;
        cImageOps::medianFilter(plane.data(), {size, size}, {1, size}, 2);
        benchmark::DoNotOptimize(plane.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void gaussianBlurRadius5(benchmark::State& state)
{
    auto const size = static_cast<unsigned>(state.range(0));
    auto const source = noise(size);
    for (auto _ : state)
    {
        auto plane = source;
        cImageOps::gaussianBlur(plane.data(), {size, size}, {1, size}, 5, 0);
        cImageOps::gaussianBlur(plane.data(), {size, size}, {1, size}, 5, 1);
        benchmark::DoNotOptimize(plane.data());
    }
    // Both blur calls together count as one pass over the pixels.
    state.SetItemsProcessed(state.iterations() * size * size);
}

} // namespace

BENCHMARK(floodFillOpenPlane)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(floodFillSerpentine)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(medianFilterRadius2)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(gaussianBlurRadius5)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);
