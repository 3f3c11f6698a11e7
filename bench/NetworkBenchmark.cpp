// Download throughput from a server in the same process on 127.0.0.1: one
// hundred files of 1 MB through the download manager with 4 workers, and one
// file of 200 MB, each beside the curl tool fetching the same files (4 in
// parallel for the hundred). Throughput is reported as MB per second of wall time (the "MB" rate).

#include "networking/cDownloadManager.h"

#include "cLoopbackServer.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Times the same downloads through cDownloadManager and through a curl child process, both served
// from memory by an HTTP server inside this process. A static fixture, made on first use, holds
// the served bytes, the server and a temporary folder. Each benchmark builds a list of URL and
// file name pairs and hands it to downloadManager or curl, which fetch the whole list once per
// iteration and empty the folder with the clock paused. report then turns the bytes moved into a
// rate.
extern char** environ;

using namespace zopNetworking;

namespace
{

constexpr size_t kSmallSize = 1'000'000;
constexpr int kSmallCount = 100;
constexpr size_t kLargeSize = 200'000'000;
constexpr size_t kChunk = 1 << 16;

std::string makeContent(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
    {
        // i * 131 alone repeats every 256 bytes; adding i / 4099 shifts the pattern by one every
        // 4099 bytes. Byte 1 is 131, byte 2 is 262 & 0xff = 6.
        bytes[i] = static_cast<char>((i * 131 + i / 4099) & 0xff);
    }
    return bytes;
}

// The server and the files it serves, made once for all benchmarks.
struct sFixture
{
    std::string mSmall = makeContent(kSmallSize);
    std::string mLarge = makeContent(kLargeSize);
    // Declared after the two bodies, so it is destroyed before them: its handlers hold references
    // to those strings.
    qrxTest::cLoopbackServer mServer;
    std::filesystem::path mFolder;

    sFixture()
    {
        // The server is in this process: no proxy, as for curl below.
        cDownloadManager::setProxyDisabled(true);
        serve("/small/(\\d+)", mSmall);
        serve("/large", mLarge);
        mServer.start();
        mFolder = std::filesystem::temp_directory_path() / ("qrx-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
    }
    ~sFixture() { std::filesystem::remove_all(mFolder); }

    void serve(std::string const& pattern, std::string const& body)
    {
        // body is captured by reference, so the argument must outlive the server; a temporary
        // would leave the handlers with a dangling reference.
        mServer.getServer().Get(pattern,
                                [&body](httplib::Request const&, httplib::Response& response)
                                {
                                    response.set_content_provider(
                                        body.size(), "application/octet-stream",
                                        [&body](size_t offset, size_t length, httplib::DataSink& sink)
                                        {
                                            // A call sends at most 64 KiB, and the library calls
                                            // again with a later offset until the body is
                                            // complete: 1,000,000 bytes take 15 full chunks and
                                            // one of 16,960.
                                            sink.write(body.data() + offset, std::min(length, kChunk));
                                            return true;
                                        });
                                });
    }

    std::string smallURL(int i) const { return mServer.url("/small/" + std::to_string(i)); }
    std::filesystem::path target(std::string const& name) const { return mFolder / name; }
    void clear() const
    {
        for (auto const& entry : std::filesystem::directory_iterator(mFolder))
        {
            std::filesystem::remove(entry.path());
        }
    }
};

sFixture& fixture()
{
    static sFixture instance;
    return instance;
}

std::shared_ptr<cDownloadableFile> file(std::string const& url, std::filesystem::path const& target,
                                        size_t size)
{
    auto result = std::make_shared<cDownloadableFile>(zopIO::cURI(std::string_view(url)));
    result->setTargetFile(zopIO::cFile(zopIO::cUNCPath(target.string())));
    result->setExpectedSize(static_cast<int64_t>(size));
    return result;
}

bool runCurl(std::vector<std::string> arguments)
{
    // No shell runs here, so * reaches curl as written. The options go in before the pointers are
    // taken, because inserting afterwards would move the strings argv points to. --fail turns HTTP
    // error answers into a non-zero exit.
    arguments.insert(arguments.begin(),
                     {"curl", "--silent", "--no-progress-meter", "--fail", "--noproxy", "*"});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) != 0)
    {
        return false;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal counts as a failure too, not just a non-zero exit code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void report(benchmark::State& state, double bytesPerIteration)
{
    // kIsRate divides by the elapsed time, so the value passed is the total over all iterations:
    // 100 files of 1,000,000 bytes give 100 per iteration, and 5 iterations in 2 seconds show as
    // 250.
    state.counters["MB"] = benchmark::Counter(
        bytesPerIteration * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

void downloadManager(benchmark::State& state, std::vector<std::pair<std::string, std::string>> const& files,
                     size_t size, int workers)
{
    sFixture& f = fixture();
    for (auto _ : state)
    {
        // A new manager per iteration keeps finished downloads from carrying over; its set-up and,
        // at the end of the loop body, its destruction are timed.
        cDownloadManager manager(workers);
        for (auto const& [url, name] : files)
        {
            manager.addDownload(file(url, f.target(name), size));
        }
        manager.start();
        manager.waitUntilFinished();
        if (manager.getState() != kDownloadStateFinished)
        {
            state.SkipWithError("a download failed");
            break;
        }
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
    }
    report(state, static_cast<double>(size * files.size()));
}

void curl(benchmark::State& state, std::vector<std::pair<std::string, std::string>> const& files, size_t size,
          int parallel)
{
    sFixture& f = fixture();
    std::vector<std::string> arguments;
    if (parallel > 1)
    {
        arguments = {"--parallel", "--parallel-max", std::to_string(parallel)};
    }
    for (auto const& [url, name] : files)
    {
        arguments.push_back("-o");
        arguments.push_back(f.target(name).string());
        arguments.push_back(url);
    }
    for (auto _ : state)
    {
        if (!runCurl(arguments))
        {
            state.SkipWithError("curl failed");
            break;
        }
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
    }
    report(state, static_cast<double>(size * files.size()));
}

std::vector<std::pair<std::string, std::string>> smallFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < kSmallCount; ++i)
    {
        files.emplace_back(fixture().smallURL(i), "small" + std::to_string(i));
    }
    return files;
}

std::vector<std::pair<std::string, std::string>> largeFile()
{
    return {{fixture().mServer.url("/large"), "large"}};
}

void BM_DownloadManager_100x1MB_4Workers(benchmark::State& state)
{
    downloadManager(state, smallFiles(), kSmallSize, 4);
}

void BM_Curl_100x1MB_4Parallel(benchmark::State& state)
{
    curl(state, smallFiles(), kSmallSize, 4);
}

void BM_DownloadManager_1x200MB(benchmark::State& state)
{
    downloadManager(state, largeFile(), kLargeSize, 1);
}

void BM_Curl_1x200MB(benchmark::State& state)
{
    curl(state, largeFile(), kLargeSize, 1);
}

} // namespace

// Wall time is what counts: the transfers run in worker threads or in a curl process, whose work
// the CPU time of the benchmark's own thread would miss.
BENCHMARK(BM_DownloadManager_100x1MB_4Workers)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curl_100x1MB_4Parallel)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadManager_1x200MB)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curl_1x200MB)->UseRealTime()->Unit(benchmark::kMillisecond);
