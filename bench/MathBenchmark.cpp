// Mapping one million points through the math value types: the vector
// arithmetic, the rigid-body pose, the general transform in both operations
// orders (one point at a time and in one batch) and its matrix, beside Eigen's
// affine transform; inverting 4x4 matrices beside Eigen.

#include "math/Matrix4.h"
#include "math/RigidBodyTransformT.h"
#include "math/TransformT.h"
#include "math/Vector3.h"

#include <Eigen/Geometry>
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

using namespace zopMath;

namespace
{

// Measures math value types on shared inputs: a million random points to map and a thousand random
// matrices to invert, each set made once from a fixed seed. The benchmarks that map one point at a
// time pass a callable to mapAll, while the batch call and the Eigen version run their own loops.
// The general transform, its matrix and Eigen's copy of that matrix all come from sampleTransform,
// so their times can be compared. Output buffers are allocated before the timed loops and reused.
constexpr size_t kPointCount = 1'000'000;

std::vector<Vector3<float>> const& points()
{
    static std::vector<Vector3<float>> const sample = []
    {
        std::mt19937 random(42);
        std::uniform_real_distribution<float> coordinate(-100, 100);
        std::vector<Vector3<float>> result(kPointCount);
        // A braced list is evaluated from left to right, so x, y and z are drawn in a fixed order
        // and the points repeat from run to run.
        for (auto& p : result)
            p = {coordinate(random), coordinate(random), coordinate(random)};
        return result;
    }();
    return sample;
}

// Every part is set to something other than its neutral value, so no step of the mapping is
// trivial. The three scale factors differ on purpose of effect: with equal factors the scale
// orientation would make no difference to the result.
TransformT<float> sampleTransform(int order)
{
    TransformT<float> t;
    t.setOperationsOrder(order);
    t.setTranslation({1, 2, 3});
    t.setRotation(QuaternionT<float>::fromAxisAngle({1, 1, 0}, 0.7f));
    t.setCenter({0.5f, -1, 2});
    t.setScaleFactor({1.5f, 2, 0.5f});
    t.setScaleOrientation({0, 0, 1}, 0.3f);
    return t;
}

// The callable's type is a template parameter, so the compiler can inline it into the loop; a
// function pointer or std::function could add a call per point and hide the cost of the
// arithmetic.
template <typename Map>
void mapAll(benchmark::State& state, Map map)
{
    std::vector<Vector3<float>> out(kPointCount);
    for (auto _ : state)
    {
        auto const& in = points();
        for (size_t i = 0; i < kPointCount; ++i)
            out[i] = map(in[i]);
        // Exposing the buffer's address and then clobbering memory makes the compiler treat the
        // results as read, so it cannot drop the stores or the work behind them.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPointCount));
}

void BM_VectorArithmetic(benchmark::State& state)
{
    Vector3<float> const offset(1, 2, 3);
    Vector3<float> const axis(0, 0, 1);
    // For p = (1, 0, 2) the first term is (1, 1, 2.5), the cross product (0, 1, 0) and the dot
    // product 2, which gives (1, 3, 2.5).
    mapAll(state, [&](Vector3<float> const& p) { return (p + offset) * 0.5f + axis.cross(p) * p.dot(axis); });
}

void BM_RigidBodyTransformPoint(benchmark::State& state)
{
    // The translation and rotation equal those in sampleTransform, so the gap to the general
    // transform reflects the centre and scale handling.
    RigidBodyTransformT<float> const pose({1, 2, 3}, QuaternionT<float>::fromAxisAngle({1, 1, 0}, 0.7f));
    mapAll(state, [&](Vector3<float> const& p) { return pose.transformPoint(p); });
}

void BM_TransformPoint(benchmark::State& state)
{
    // The argument given at registration is the operations order, so each order is reported as its
    // own benchmark.
    TransformT<float> const t = sampleTransform(static_cast<int>(state.range(0)));
    mapAll(state, [&](Vector3<float> const& p) { return t.transformPoint(p); });
}

void BM_TransformMatrix(benchmark::State& state)
{
    // The matrix is composed once, outside the timing. Each point gets w = 1 so that the
    // translation applies, and w is dropped afterwards without a division, which suits an affine
    // matrix.
    Matrix4<float> const m = sampleTransform(TransformT<float>::kRotateScale).getMatrix();
    mapAll(state, [&](Vector3<float> const& p) { return (m * Vector4<float>(p, 1)).xyz(); });
}

void BM_TransformPoints(benchmark::State& state)
{
    TransformT<float> const t = sampleTransform(static_cast<int>(state.range(0)));
    std::vector<Vector3<float>> out(kPointCount);
    for (auto _ : state)
    {
        // The whole array goes through one call, with the same points and transform as
        // BM_TransformPoint; for the same order, the difference between the two is what batching
        // changes.
        t.transformPoints(points(), out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPointCount));
}

// The same matrix as an Eigen affine transform, over the same points.
void BM_EigenTransformPoints(benchmark::State& state)
{
    Matrix4<float> const m = sampleTransform(TransformT<float>::kRotateScale).getMatrix();
    Eigen::Affine3f affine;
    // Only the top three rows are copied, since an affine transform's last row is 0 0 0 1. Copying
    // by row and column keeps the result independent of how either type stores its elements.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            affine(r, c) = m(r, c);
    auto const& in = points();
    // The points are converted to Eigen's own vector type before the loop, so the conversion is
    // not timed.
    std::vector<Eigen::Vector3f> source(kPointCount);
    for (size_t i = 0; i < kPointCount; ++i)
        source[i] = {in[i].x, in[i].y, in[i].z};
    std::vector<Eigen::Vector3f> out(kPointCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kPointCount; ++i)
            out[i] = affine * source[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kPointCount));
}

constexpr size_t kMatrixCount = 1000;

// Plain arrays of 16 floats serve as neutral input, from which both inversion benchmarks take the
// same numbers.
std::vector<std::array<float, 16>> const& matrices()
{
    static std::vector<std::array<float, 16>> const sample = []
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> element(-2, 2);
        std::vector<std::array<float, 16>> result(kMatrixCount);
        for (auto& m : result)
            for (float& e : m)
                e = element(random);
        return result;
    }();
    return sample;
}

void BM_Matrix4Invert(benchmark::State& state)
{
    std::vector<Matrix4<float>> out(kMatrixCount);
    for (auto _ : state)
    {
        for (size_t i = 0; i < kMatrixCount; ++i)
        {
            // invert() works in place, so the source is copied anew each time; otherwise every
            // second iteration would invert the previous inverse. The copy is part of the measured
            // time.
            out[i] = Matrix4<float>(matrices()[i]);
            out[i].invert();
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMatrixCount));
}

void BM_EigenMatrix4Invert(benchmark::State& state)
{
    std::vector<Eigen::Matrix4f> out(kMatrixCount);
    for (auto _ : state)
    {
        // The Map reads the array where it lies, without a copy. Eigen's inverse() is an
        // expression that is evaluated when it is assigned to out[i].
        for (size_t i = 0; i < kMatrixCount; ++i)
            out[i] =
                Eigen::Map<Eigen::Matrix<float, 4, 4, Eigen::RowMajor> const>(matrices()[i].data()).inverse();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMatrixCount));
}

} // namespace

BENCHMARK(BM_VectorArithmetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RigidBodyTransformPoint)->Unit(benchmark::kMillisecond);
// Each Arg reaches the benchmark as state.range(0); BM_TransformPoints registers the same two
// orders so that the results pair up.
BENCHMARK(BM_TransformPoint)
    ->Arg(TransformT<float>::kRotateScale)
    ->Arg(TransformT<float>::kScaleRotate)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformPoints)
    ->Arg(TransformT<float>::kRotateScale)
    ->Arg(TransformT<float>::kScaleRotate)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EigenTransformPoints)->Unit(benchmark::kMillisecond);
// Microseconds suit these two, which handle a thousand matrices per iteration rather than a
// million points.
BENCHMARK(BM_Matrix4Invert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EigenMatrix4Invert)->Unit(benchmark::kMicrosecond);
