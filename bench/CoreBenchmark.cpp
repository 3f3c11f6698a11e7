// What the framework's most numerous objects cost: firing an event with 0, 1 and
// 8 listeners, making and dropping strings and rigid-body transforms by the
// million, and appending many small pieces to one string next to the standard
// UTF-16 string doing the same.

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/RigidBodyTransformT.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

constexpr int kObjectCount = 1'000'000;
constexpr int kPieceCount = 100'000;

// Listeners are added before the timed loop, so only firing is measured; with 0 listeners that is
// the bare cost of the call.
void fireEvent(benchmark::State& state)
{
    zopCore::EventBase<int> event;
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        event.addListener([&sum](int value) { sum += value; });
    for (auto _ : state)
        event.fire(1);
    benchmark::DoNotOptimize(sum);
    // One item is one fire, however many listeners heard it: divide the time by the argument for a
    // cost per listener.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fireEvent)->Arg(0)->Arg(1)->Arg(8);

// Nearly all the strings stay empty: one in a thousand gets text, 1,000 of the million. The array
// dies at the end of each pass, so dropping the strings is timed together with making them.
void makeAndDropStrings(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto strings = std::make_unique<zopCore::cString[]>(kObjectCount);
        for (int i = 0; i < kObjectCount; i += 1000)
            strings[i] = zopCore::cString("a short name");
        benchmark::DoNotOptimize(strings.get());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
}
BENCHMARK(makeAndDropStrings)->Unit(benchmark::kMillisecond);

void makeAndDropTransforms(benchmark::State& state)
{
    for (auto _ : state)
    {
        // make_unique value-initialises the array, so every transform is constructed here and
        // destroyed at the end of the pass.
        auto transforms = std::make_unique<zopMath::RigidBodyTransformT<float>[]>(kObjectCount);
        benchmark::DoNotOptimize(transforms.get());
    }
    state.SetItemsProcessed(state.iterations() * kObjectCount);
    state.counters["bytes each"] = sizeof(zopMath::RigidBodyTransformT<float>);
}
BENCHMARK(makeAndDropTransforms)->Unit(benchmark::kMillisecond);

// The text starts empty in each pass, so the cost of growing it is included: 100,000 pieces of 6
// characters end at 600,000.
void appendToString(benchmark::State& state)
{
    zopCore::cString const piece("piece ");
    for (auto _ : state)
    {
        zopCore::cString text;
        for (int i = 0; i < kPieceCount; ++i)
            text += piece;
        benchmark::DoNotOptimize(text.length());
    }
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(appendToString)->Unit(benchmark::kMillisecond);

// Keep the piece, the count and the loop the same as in appendToString, or the two rates can no
// longer be compared.
void appendToStandardString(benchmark::State& state)
{
    std::u16string const piece(u"piece ");
    for (auto _ : state)
    {
        std::u16string text;
        for (int i = 0; i < kPieceCount; ++i)
            text += piece;
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * kPieceCount);
}
BENCHMARK(appendToStandardString)->Unit(benchmark::kMillisecond);

} // namespace
