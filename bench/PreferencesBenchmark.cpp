// The preferences store: one change saved (the save reads the file again,
// merges and writes it anew) and the store opened, over a file of a real
// installation's size (4 KiB) and over one of the store's bound
// (cPreferencesJSON::kMaximumFileBytes); and the store opened over a file of
// 50 MiB (about a million keys), which it sets aside unread. Counter "file_bytes":
// the file's size.

#include "platform/foundation/SystemLog.h"
#include "utilities/cPreferencesJSON.h"

#include "json11.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using zopUtilities::cPreferencesJSON;

constexpr int64_t kRealFileBytes = 4 << 10;
constexpr int64_t kPastTheBoundBytes = int64_t(50) << 20;

// A folder of its own for the run, removed afterwards.
struct sFolder
{
    sFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "bench_preferences.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        mPath = pattern;
    }
    ~sFolder() { fs::remove_all(mPath); }
    fs::path file() const { return mPath / "preferences-v6.json"; }
    fs::path mPath;
};

// A preferences object of about that many bytes (never more): keys of the
// length real ones have, with short texts and flags.
std::string preferencesOfSize(int64_t bytes)
{
    json11::Json::object values;
    int64_t size = 2;
    for (int64_t i = 0;; ++i)
    {
        std::string const key = "panels/anatomy/setting" + std::to_string(i);
        json11::Json const value =
            i % 3 == 0 ? json11::Json(true) : json11::Json("value " + std::to_string(i));
        int64_t const added = static_cast<int64_t>(key.size() + value.dump().size()) + 6;
        if (size + added > bytes)
            break;
        values.emplace(key, value);
        size += added;
    }
    return json11::Json(values).dump();
}

void writeFile(fs::path const& path, std::string const& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

int64_t boundOrReal(benchmark::State const& state)
{
    return state.range(0) == 0 ? kRealFileBytes : cPreferencesJSON::kMaximumFileBytes;
}

void BM_PreferencesChange(benchmark::State& state)
{
    sFolder folder;
    writeFile(folder.file(), preferencesOfSize(boundOrReal(state)));
    cPreferencesJSON store(zopIO::cFile(folder.file().string()));
    if (!store.hasContent())
        state.SkipWithError("the file was not read");
    int change = 0;
    for (auto _ : state)
    {
        store.setPreference(zopCore::cString("changed"), zopCore::cString(++change));
        store.flush();
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.file()));
}
BENCHMARK(BM_PreferencesChange)->ArgName("at_bound")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PreferencesOpen(benchmark::State& state)
{
    sFolder folder;
    writeFile(folder.file(), preferencesOfSize(boundOrReal(state)));
    for (auto _ : state)
    {
        cPreferencesJSON store(zopIO::cFile(folder.file().string()));
        if (!store.hasContent())
            state.SkipWithError("the file was not read");
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(folder.file()));
}
BENCHMARK(BM_PreferencesOpen)->ArgName("at_bound")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The file goes back in place between iterations, outside the timing.
void BM_PreferencesOpenPastTheBound(benchmark::State& state)
{
    sFolder folder;
    fs::path const aside = folder.file().string() + ".damaged";
    writeFile(aside, preferencesOfSize(kPastTheBoundBytes));
    // Each opening logs the file it set aside.
    auto const previous = platform::foundation::setSystemLogWriter([](std::string const&) {});
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::rename(aside, folder.file());
        state.ResumeTiming();
        cPreferencesJSON store(zopIO::cFile(folder.file().string()));
        if (store.hasContent() || !fs::exists(aside))
            state.SkipWithError("the file was read or not set aside");
    }
    platform::foundation::setSystemLogWriter(previous);
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(aside));
}
BENCHMARK(BM_PreferencesOpenPastTheBound)->Unit(benchmark::kMillisecond);

} // namespace
