// Large bookmark stores: a store file of many bookmarks listed in one folder
// (the form the store writes itself) loaded, and an archive of as many
// bookmarks imported into an empty store; also an archive whose bookmarks all
// share the name of one in the store, so that each import climbs the names.

#include "app/base/QRXProperty.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/state/cState.h"
#include "core/cApplication.h"
#include "crypto/cZipEntryCollection.h"
#include "io/cBufferInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipWriter.h"
#include "morphidex/cMorphidex.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cPreferencesJSON.h"

#include "json11.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;
using Quoravex::cFavoritesManager;

// A folder of its own for the run, removed afterwards.
struct sFolder
{
    sFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "bench_bookmarks.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        mPath = pattern;
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kPinFeatures, true);
        Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kMorphidex,
                                                std::make_shared<zopMorphidex::cMorphidex>());
    }
    ~sFolder() { fs::remove_all(mPath); }
    fs::path mPath;
};

// The store's document of n bookmarks, all listed in the top folder.
std::string document(int64_t n, bool oneName)
{
    json11::Json::array favorites;
    json11::Json::array identifiers;
    for (int64_t i = 0; i < n; ++i)
    {
        // Room for the widest number the format can give, sixteen digits.
        char identifier[48];
        std::snprintf(identifier, sizeof identifier, "%08llX-0000-4000-8000-000000000000",
                      static_cast<unsigned long long>(i));
        favorites.push_back(
            json11::Json::object{{"version", "3.0"},
                                 {"identifier", identifier},
                                 {"name", oneName ? std::string("Heart") : "Bookmark " + std::to_string(i)}});
        identifiers.emplace_back(identifier);
    }
    return json11::Json(json11::Json::object{{"version", "2.0"},
                                             {"favorites", favorites},
                                             {"directory", json11::Json::object{{"favorites", identifiers}}}})
        .dump();
}

std::shared_ptr<cFavoritesManager> emptyStore(fs::path const& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    auto store = std::make_shared<cFavoritesManager>(std::make_shared<zopUtilities::cPreferencesJSON>(
        zopIO::cFile((folder / "Preferences.json").string())));
    store->setDefaultArchive(zopIO::cFile());
    return store;
}

void BM_LoadStore(benchmark::State& state)
{
    sFolder folder;
    fs::path const data = folder.mPath / "data";
    fs::create_directories(data);
    std::ofstream(data / cFavoritesManager::kStoreFileName) << document(state.range(0), false);
    for (auto _ : state)
    {
        cFavoritesManager store(std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile((data / "Preferences.json").string())));
        store.loadFavorites();
        if (store.getFavorites().size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("bookmarks lost");
    }
}
BENCHMARK(BM_LoadStore)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportArchive(benchmark::State& state)
{
    sFolder folder;
    std::string const text = document(state.range(0), state.range(1) != 0);
    auto const bytes = std::make_shared<zopIO::ByteBuffer>(
        reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    fs::path const archive = folder.mPath / "archive.qbm";
    auto output = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(archive.string()),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(output).write({std::make_shared<zopIO::cZipEntryBufferOutput>(
        zopCore::cString(cFavoritesManager::kStoreFileName), bytes, true)});
    output->close();
    auto const keepBoth = [](cFavoritesManager::StatePtr const&, size_t) {
        return cFavoritesManager::DuplicateReply{cFavoritesManager::kImportKeepBoth, true};
    };
    for (auto _ : state)
    {
        state.PauseTiming();
        auto store = emptyStore(folder.mPath / "data");
        store->loadFavorites();
        // With one name, a bookmark of that name waits in the store: every
        // imported one is a duplicate kept beside it under a climbing number.
        if (state.range(1) != 0)
        {
            auto const heart = std::make_shared<Quoravex::cState>();
            heart->setName(zopCore::cString("Heart"));
            store->addFavorite(heart, zopIO::cPath("/"), -1);
        }
        state.ResumeTiming();
        int const imported =
            store->importFavoritesFromFile(zopIO::cPath("/"), zopIO::cFile(archive.string()), keepBoth);
        if (imported != state.range(0))
            state.SkipWithError("bookmarks not imported");
    }
}
BENCHMARK(BM_ImportArchive)
    ->Args({1000, 0})
    ->Args({50000, 0})
    ->Args({1000, 1})
    ->Args({50000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The longest the main thread is held during an import, reading and merge
// apart: the archive read in one piece, then imported in one piece (the
// reading's share taken off), and imported as the application does it, read
// on a worker and merged a slice per turn of the main loop, where the longest
// turn (the save and the clean-up after it included) is what a person sees
// as the window's freeze.
void BM_ImportLongestStall(benchmark::State& state)
{
    sFolder folder;
    std::string const text = document(state.range(0), false);
    auto const bytes = std::make_shared<zopIO::ByteBuffer>(
        reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    fs::path const archive = folder.mPath / "archive.qbm";
    auto output = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(archive.string()),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(output).write({std::make_shared<zopIO::cZipEntryBufferOutput>(
        zopCore::cString(cFavoritesManager::kStoreFileName), bytes, true)});
    output->close();
    zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
    zopCore::cApplication::getApplication();
    using Clock = std::chrono::steady_clock;
    auto const ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : state)
    {
        auto store = emptyStore(folder.mPath / "data");
        store->loadFavorites();
        auto start = Clock::now();
        store->readFavoritesArchive(zopIO::cFile(archive.string()));
        auto const reading = Clock::now() - start;
        start = Clock::now();
        store->importFavoritesFromFile(zopIO::cPath("/"), zopIO::cFile(archive.string()), nullptr);
        state.counters["onePieceMs"] = ms(Clock::now() - start - reading);

        store = emptyStore(folder.mPath / "data");
        store->loadFavorites();
        int imported = -1;
        store->importFavoritesInBackground(zopIO::cPath("/"), zopIO::cFile(archive.string()), nullptr,
                                           nullptr, [&](int count) { imported = count; });
        Clock::duration longest{};
        // The turns after the caller heard the outcome count as well: what the
        // import held is let go of then.
        auto const turn = [&]
        {
            start = Clock::now();
            platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                           std::chrono::milliseconds(1));
            longest = std::max(longest, Clock::now() - start);
        };
        while (imported < 0)
            turn();
        for (auto const end = Clock::now() + std::chrono::milliseconds(500); Clock::now() < end;)
            turn();
        state.counters["steppedLongestMs"] = ms(longest);
        // Of which the save at the end, the one step that writes the whole store.
        start = Clock::now();
        store->save();
        state.counters["saveMs"] = ms(Clock::now() - start);
        if (imported != state.range(0))
            state.SkipWithError("bookmarks not imported");
    }
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
}
BENCHMARK(BM_ImportLongestStall)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A data folder holding a store of the benchmark's count of bookmarks, under an
// application of its own for the while the benchmark runs.
struct sLargeStoreFolder
{
    explicit sLargeStoreFolder(int64_t count) : mData(mFolder.mPath / "data")
    {
        fs::create_directories(mData);
        std::ofstream(mData / cFavoritesManager::kStoreFileName) << document(count, false);
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        zopCore::cApplication::getApplication();
    }
    ~sLargeStoreFolder()
    {
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
    }

    sFolder mFolder;
    fs::path mData;
};

// An add to a large store as the application makes it: the add itself is one
// turn of the main loop, then the save's turns (the document made a slice a
// turn, written by a worker) until the store is on disk. The longest turn is
// what a person sees as the window's freeze; writtenMs is how long the store
// took to reach the disk.
void BM_AddLongestTurn(benchmark::State& state)
{
    sLargeStoreFolder const folder(state.range(0));
    fs::path const& data = folder.mData;
    using Clock = std::chrono::steady_clock;
    auto const ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    auto store = std::make_shared<cFavoritesManager>(
        std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile((data / "Preferences.json").string())));
    store->setDefaultArchive(zopIO::cFile());
    store->loadFavorites();
    int added = 0;
    for (auto _ : state)
    {
        auto const bookmark = std::make_shared<Quoravex::cState>();
        bookmark->setName(zopCore::cString("Added " + std::to_string(added++)));
        auto const begin = Clock::now();
        store->addFavorite(bookmark, zopIO::cPath("/"), -1);
        Clock::duration longest = Clock::now() - begin;
        state.counters["addMs"] = std::max(state.counters["addMs"].value, ms(longest));
        while (store->isWriting())
        {
            auto const start = Clock::now();
            platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                           std::chrono::milliseconds(1));
            longest = std::max(longest, Clock::now() - start);
        }
        state.counters["longestTurnMs"] = std::max(state.counters["longestTurnMs"].value, ms(longest));
        state.counters["writtenMs"] = ms(Clock::now() - begin);
    }
    if (store->getFavorites().size() != static_cast<size_t>(state.range(0) + added))
        state.SkipWithError("bookmarks lost");
    store.reset();
}
BENCHMARK(BM_AddLongestTurn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A size of the process's status ("VmRSS:" resident, "VmHWM:" its peak), in MiB.
double statusMiB(std::string const& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(field.size())) / 1024; // kB
    return 0;
}

// What a large store keeps resident once loaded and once it has made its first
// save as the application makes it (the document a slice a turn of the main
// loop, written by a worker), the allocator's free pages handed back first each
// time, and the peak during the save: the save should add no more than about
// the file's size.
void BM_SaveResidentSize(benchmark::State& state)
{
    sLargeStoreFolder const folder(state.range(0));
    fs::path const& data = folder.mData;
    for (auto _ : state)
    {
        auto store = std::make_shared<cFavoritesManager>(std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile((data / "Preferences.json").string())));
        store->setDefaultArchive(zopIO::cFile());
        store->loadFavorites();
        malloc_trim(0);
        state.counters["loadedMiB"] = statusMiB("VmRSS:");
        // The peak from here on.
        std::ofstream("/proc/self/clear_refs") << "5";
        store->getFavorites().front()->setName(zopCore::cString("Renamed"));
        while (store->isWriting())
            platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                           std::chrono::milliseconds(1));
        state.counters["peakMiB"] = statusMiB("VmHWM:");
        malloc_trim(0);
        state.counters["savedMiB"] = statusMiB("VmRSS:");
        state.counters["fileMiB"] =
            static_cast<double>(fs::file_size(data / cFavoritesManager::kStoreFileName)) / (1 << 20);
        if (store->getFavorites().size() != static_cast<size_t>(state.range(0)))
            state.SkipWithError("bookmarks lost");
    }
}
BENCHMARK(BM_SaveResidentSize)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A store of one bookmark whose name is 50 MiB: each change writes it whole.
void BM_SaveStoreWithLongName(benchmark::State& state)
{
    sFolder folder;
    auto store = emptyStore(folder.mPath / "data");
    store->loadFavorites();
    auto const bookmark = std::make_shared<Quoravex::cState>();
    bookmark->setName(zopCore::cString(std::string(static_cast<size_t>(state.range(0)) << 20, 'n')));
    store->addFavorite(bookmark, zopIO::cPath("/"), -1);
    for (auto _ : state)
    {
        store->save();
        store->finishWrites();
    }
    if (fs::file_size(folder.mPath / "data" / cFavoritesManager::kStoreFileName) <
        static_cast<uintmax_t>(state.range(0)) << 20)
        state.SkipWithError("the name was not written");
}
BENCHMARK(BM_SaveStoreWithLongName)
    ->Arg(12)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
