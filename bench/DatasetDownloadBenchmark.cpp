// The dataset downloads over the generated phantom body served from 127.0.0.1 in
// this process: its files through the download manager with 4 workers beside
// the curl tool fetching the same files (4 in parallel); the SHA-1 pass over the
// installed body beside the sha1sum tool; and the whole way from an empty
// datasets root to the body being the current dataset. Rates are MB per second
// of wall time (the "MB" counter).

#include "DatasetServer.h"
#include "app/base/QRXProperty.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cDownloadedDatasetManager.h"
#include "app/datasets/cDownloadedDatasetManifest.h"
#include "core/cApplication.h"
#include "io/JSON.h"
#include "morphidex/cMorphidex.h"
#include "networking/cDownloadManager.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cPreferences.h"
#include "utilities/cPreferencesJSON.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

using namespace Quoravex;
namespace fs = std::filesystem;

namespace
{

fs::path const kPhantom(QRX_PHANTOM_SMALL);

// Each call makes a new, uniquely named folder, so a run never meets files left by another. The
// caller removes it.
fs::path makeFolder()
{
    // mkdtemp replaces the six X characters in place, which is why the pattern is a mutable string
    // and not a constant.
    std::string pattern = (fs::temp_directory_path() / "qrx-bench-XXXXXX").string();
    return fs::path(::mkdtemp(pattern.data()));
}

// The body's files as its installed manifest lists them.
cDownloadedDatasetManifest::FileList bodyFiles(std::string const& baseURL, fs::path const& target)
{
    // The manifest is parsed from the phantom on disk, while baseURL points the reference at the
    // running server, so building the list transfers no file.
    zopImaging::cNetworkDatasetReference const reference(
        json11::Json(json11::Json::object{{"id", "phantom-body"}, {"baseUrl", baseURL}}));
    // The files are installed under target/phantom-body, the same folder that the download and
    // curl benchmarks delete before each iteration. The two paths have to stay equal, or an
    // iteration would start with files already in place.
    cDownloadedDatasetManifest manifest(reference, zopIO::cUNCPath((target / "phantom-body").string() + "/"));
    return manifest.parseManifest(zopIO::cFile((kPhantom / "datasets/phantom-body/manifest.jwt").string()))
        ->getFiles();
}

// Adds up the sizes the manifest states, not bytes counted on the wire.
int64_t totalSize(cDownloadedDatasetManifest::FileList const& files)
{
    int64_t total = 0;
    for (auto const& file : files)
        total += file->getExpectedSize();
    return total;
}

// Call it after the timing loop, when state.iterations() holds the final count. The library
// divides a rate counter by the measured time: a 50 MB body fetched 4 times in 2 s gives 50 * 4 /
// 2 = 100 MB per second.
void rate(benchmark::State& state, int64_t bytes)
{
    state.counters["MB"] =
        benchmark::Counter(static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
}

// Times only the span from starting the manager to its end. The server lives through all
// iterations; the file objects and the manager are made anew for each.
void BM_DownloadBody(benchmark::State& state)
{
    datasetTest::cDatasetServer server(kPhantom / "datasets");
    fs::path const folder = makeFolder();
    int64_t bytes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(folder / "phantom-body");
        auto files = bodyFiles(server.baseURL(), folder);
        bytes = totalSize(files);
        // Four workers, to match --parallel-max 4 in the curl benchmark; change both together or
        // the comparison no longer holds.
        zopNetworking::cDownloadManager manager(4);
        manager.addDownloads(files);
        state.ResumeTiming();
        manager.start(false);
        manager.waitUntilFinished();
        if (manager.getState() != zopNetworking::kDownloadStateFinished)
            state.SkipWithError("a transfer failed");
    }
    rate(state, bytes);
    fs::remove_all(folder);
}
// Wall time is needed here and for the tools below: the work runs on other threads or in child
// processes, whose CPU time the benchmark thread's own clock does not count.
BENCHMARK(BM_DownloadBody)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlBody(benchmark::State& state)
{
    // The command is built once, since the URLs and target paths stay the same over the
    // iterations. The measured time includes starting the shell and curl.
    datasetTest::cDatasetServer server(kPhantom / "datasets");
    fs::path const folder = makeFolder();
    auto files = bodyFiles(server.baseURL(), folder);
    // --noproxy '*' keeps a proxy set in the environment out of the local transfer, --fail turns
    // an HTTP error into a failed transfer instead of a saved error page, and --create-dirs is
    // needed because the target folder was just removed.
    std::string command = "curl --silent --fail --noproxy '*' --parallel --parallel-max 4 --create-dirs";
    // Each -o belongs to the URL that follows it, so the pair is appended together.
    for (auto const& file : files)
        command += " -o '" + file->getTargetFile().localPath() + "' '" + file->getURL().text() + "'";
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(folder / "phantom-body");
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("curl failed");
    }
    rate(state, totalSize(files));
    fs::remove_all(folder);
}
BENCHMARK(BM_CurlBody)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HashPassBody(benchmark::State& state)
{
    // No base URL is given: this pass only works on the files already installed in the phantom.
    zopImaging::cNetworkDatasetReference const reference(
        json11::Json(json11::Json::object{{"id", "phantom-body"}}));
    cDownloadedDatasetManifest manifest(reference,
                                        zopIO::cUNCPath((kPhantom / "datasets/phantom-body").string() + "/"));
    manifest.loadLocalInfo();
    auto const& info = manifest.getLocalInfo();
    for (auto _ : state)
    {
        // Dropped before each pass, so that an iteration does not start from the result of the one
        // before. An empty list afterwards means that no file failed the check.
        info->clearIncompleteFiles();
        if (!info->getIncompleteFiles(true).empty())
            state.SkipWithError("the body is incomplete");
    }
    rate(state, info->getTotalSize());
}
BENCHMARK(BM_HashPassBody)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha1sumBody(benchmark::State& state)
{
    fs::path const body = kPhantom / "datasets/phantom-body";
    std::string command = "sha1sum";
    int64_t bytes = 0;
    // The manifest is left out of the command and of the byte count alike, so the rate covers
    // exactly the files that sha1sum reads.
    for (auto const& entry : fs::recursive_directory_iterator(body))
        if (entry.is_regular_file() && entry.path().filename() != "manifest.jwt")
        {
            command += " '" + entry.path().string() + "'";
            bytes += static_cast<int64_t>(entry.file_size());
        }
    // Only the printed hashes are discarded; the exit status still tells whether a file could not
    // be read.
    command += " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sha1sum failed");
    rate(state, bytes);
}
BENCHMARK(BM_Sha1sumBody)->Unit(benchmark::kMillisecond)->UseRealTime();

// An application that accepts the download offer.
class cAcceptingApplication : public cDatasetApplication
{
public:
    // Answers at once and ignores the options, so the run never waits for a user.
    zopUI::UserOption ask(zopUI::cOptionPaneOptions&) override { return 4; }
};

// From an empty root: manifest, offer, download, hash pass, load of the body and
// the switch to it, with the main loop serving the hand-overs.
void BM_EmptyRootToCurrentBody(benchmark::State& state)
{
    datasetTest::cDatasetServer server(kPhantom / "datasets");
    fs::path const folder = makeFolder();
    // Set before the first getApplication() below, whose result is unused: it is called so that
    // the application exists with this name.
    zopCore::cApplication::setFactory(
        []
        {
            auto application = std::make_shared<zopCore::cApplication>();
            application->setApplicationName("DatasetBenchmark");
            return application;
        });
    zopCore::cApplication::getApplication();
    cDatasetApplication::set(std::make_shared<cAcceptingApplication>());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the preferences below read it. It is written at run time because the base URL comes
    // from the running server.
    std::ofstream(folder / "config.json")
        << json11::Json(
               json11::Json::object{
                   {"datasets",
                    json11::Json::array{json11::Json::object{{"id", "phantom-body"},
                                                             {"baseUrl", server.baseURL()},
                                                             {"filename", "quoravex-dataset.json"}}}},
                   {"secureDocumentCertificateKey",
                    zopIO::parseJSONFile(zopIO::cFile((kPhantom / "config/deployment-preferences.json")
                                                          .string()))["secureDocumentCertificateKey"]}})
               .dump();
    zopCore::cString const name = zopUtilities::cPreferences::getDefaultFileName();
    zopUtilities::cPreferences::registerPreferences(
        zopUtilities::cPreferences::kConfigurationLocation, name,
        std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile((folder / "config.json").string()),
                                                         true));
    // The user's store lies in the temporary folder too and goes away with it.
    zopUtilities::cPreferences::registerPreferences(
        -1, name,
        std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile((folder / "user.json").string())));
    QRXPropertyStore::setProperty(QRXProperty::kMorphidex,
                                  zopMorphidex::cMorphidex::create(zopIO::parseJSONFile(
                                      zopIO::cFile((kPhantom / "resources/morphidex.json").string()))));
    for (auto _ : state)
    {
        state.PauseTiming();
        // An empty root makes every iteration download the whole body again.
        fs::remove_all(folder / "root");
        fs::create_directories(folder / "root");
        state.ResumeTiming();
        auto manager =
            std::make_shared<cDownloadedDatasetManager>(zopIO::cFile((folder / "root").string() + "/"));
        // Loading runs on its own thread because this one must keep serving the main loop; waiting
        // here without serving it would leave the hand-overs undone.
        auto stage = std::async(std::launch::async,
                                [&]
                                {
                                    int const result =
                                        manager->loadDatasets(std::make_shared<zopCore::cProgress>());
                                    // Zero means success. The configuration above lists a single
                                    // dataset, so the front one is the body.
                                    if (result == 0)
                                        manager->setCurrentDataset(manager->getDatasets().front());
                                    return result;
                                });
        // The wait doubles as the polling interval: the main loop is served about every
        // millisecond until the stage is done.
        while (stage.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            platform::foundation::MainLoop::main().runUntilIdle();
        if (stage.get() != 0 || !manager->getCurrentDataset())
            state.SkipWithError("the body did not open");
        // Letting go of the dataset and the manager is not timed. The main loop then runs what is
        // still queued before the next iteration deletes the root. The timer must be running again
        // at the end, as the next iteration begins by pausing it.
        state.PauseTiming();
        manager->setCurrentDataset(nullptr);
        manager.reset();
        platform::foundation::MainLoop::main().runUntilIdle();
        state.ResumeTiming();
    }
    // The properties, the application and the preferences are shared by the whole process, so they
    // are undone here for the benchmarks that run afterwards.
    QRXPropertyStore::removeProperty(QRXProperty::kCurrentDataset);
    QRXPropertyStore::removeProperty(QRXProperty::kMorphidex);
    cDatasetApplication::set(nullptr);
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
    // The stores write their files when they are let go: before the folder goes.
    zopUtilities::cPreferences::registerPreferences(zopUtilities::cPreferences::kConfigurationLocation, name,
                                                    nullptr);
    zopUtilities::cPreferences::registerPreferences(-1, name, nullptr);
    fs::remove_all(folder);
}
// Two iterations are fixed, instead of a count chosen by the library, as each one is a complete
// installation.
BENCHMARK(BM_EmptyRootToCurrentBody)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace
