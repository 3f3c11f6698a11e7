// The ZIP writer beside minizip, both deflating four 16 MiB files of text-like
// bytes from disk into an archive on disk at the default level. Besides the
// time, counter "peak_MiB" is how far the process's resident memory rose above
// where it stood when the writer started (the peak is reset through
// /proc/self/clear_refs first).

#include "TempFolder.h"
#include "io/cFile.h"
#include "io/cFileOutputStream.h"
#include "io/cZipEntryFileOutput.h"
#include "io/cZipWriter.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

// Builds the source texts once, on the first call of folder(), and then has measure() run one of
// two writers over them, both writing to the same archive path. The texts exist before the
// benchmark loop starts, because measure() asks folder() for the archive path first, so their cost
// stays out of the timings. peakRise() wraps each write to read the process's memory around it,
// and measure() keeps the highest rise of the iterations.
constexpr int kFileCount = 4;
constexpr std::size_t kFileSize = 16 << 20;

TempFolder const& folder()
{
    static TempFolder const sources = []
    {
        TempFolder made;
        // The fixed seed gives the same texts on each run, so that runs can be compared.
        std::mt19937 random(5);
        std::uniform_int_distribution<int> word(0, 499);
        for (int f = 0; f < kFileCount; ++f)
        {
            std::string text;
            text.reserve(kFileSize);
            while (text.size() < kFileSize)
                text += "term" + std::to_string(word(random)) + (word(random) % 9 ? " " : "\n");
            // The last word may run past the size; cut to exactly 16 MiB.
            text.resize(kFileSize);
            made.write("source" + std::to_string(f) + ".txt", text);
        }
        return made;
    }();
    return sources;
}

std::string sourcePath(int f)
{
    return folder().path("source" + std::to_string(f) + ".txt");
}

// Finds the line that begins with name and parses the number behind it. The name must include the
// colon, or stol would meet it and throw; stol skips the blanks and stops at the unit. Gives 0
// when no line matches.
long statusField(char const* name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name, 0) == 0)
            return std::stol(line.substr(std::string(name).size())); // kB
    return 0;
}

// Runs write() and gives the rise of the resident memory's peak in MiB.
template <typename Write>
double peakRise(Write write)
{
    // The temporary stream closes at the end of this statement, so the reset is written before
    // VmRSS is read.
    std::ofstream("/proc/self/clear_refs") << "5";
    long const before = statusField("VmRSS:");
    write();
    return static_cast<double>(statusField("VmHWM:") - before) / 1024;
}

void writeOurs(std::string const& archive)
{
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> entries;
    for (int f = 0; f < kFileCount; ++f)
        entries.push_back(std::make_shared<zopIO::cZipEntryFileOutput>(
            zopIO::cFile(zopCore::cString(sourcePath(f))), true));
    auto output = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(zopCore::cString(archive)),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(output).write(entries);
    output->close();
}

void writeMinizip(std::string const& archive)
{
    zipFile zip = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        throw std::runtime_error("minizip cannot open the archive");
    std::vector<char> piece(64 * 1024);
    for (int f = 0; f < kFileCount; ++f)
    {
        zip_fileinfo info{};
        std::string const name = "source" + std::to_string(f) + ".txt";
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK)
            throw std::runtime_error("minizip cannot add an entry");
        std::ifstream in(sourcePath(f), std::ios::binary);
        // A short last piece makes read() fail but leaves its size in gcount(), so it is still
        // written; the loop ends when a read yields nothing.
        while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
            zipWriteInFileInZip(zip, piece.data(), static_cast<unsigned>(in.gcount()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

template <typename Write>
void measure(benchmark::State& state, Write write)
{
    std::string const archive = folder().path("archive.zip");
    double peak = 0;
    for (auto _ : state)
        peak = std::max(peak, peakRise([&] { write(archive); }));
    state.counters["peak_MiB"] = peak;
    // Counts the uncompressed input: 3 iterations of 4 files of 16 MiB are 192 MiB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileCount * kFileSize);
    std::remove(archive.c_str());
}

void BM_ZipWriter(benchmark::State& state)
{
    measure(state, writeOurs);
}

void BM_MinizipWriter(benchmark::State& state)
{
    measure(state, writeMinizip);
}

} // namespace

BENCHMARK(BM_ZipWriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MinizipWriter)->Unit(benchmark::kMillisecond)->Iterations(3);
