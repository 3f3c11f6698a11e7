// The fuzz targets' entry where no fuzzing engine is linked: runs the target once
// on the empty input and on every file named, and every file below every folder
// named, as libFuzzer runs its corpus. The dev tree builds every target this way
// (QRX_FUZZ_REPLAY) and its tests run each on its seeds, so that a target that no
// longer builds, or fails on a seed, fails `make test`.

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace
{

std::vector<std::filesystem::path> inputsOf(std::filesystem::path const& named)
{
    if (!std::filesystem::is_directory(named))
        return {named};
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(named))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    unsigned char const none = 0;
    LLVMFuzzerTestOneInput(&none, 0);
    std::size_t runs = 1;
    for (int i = 1; i < argc; ++i)
        for (std::filesystem::path const& file : inputsOf(argv[i]))
        {
            std::ifstream in(file, std::ios::binary);
            if (!in)
            {
                std::fprintf(stderr, "%s cannot be read\n", file.c_str());
                return 1;
            }
            std::vector<unsigned char> const bytes{std::istreambuf_iterator<char>(in), {}};
            LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
            ++runs;
        }
    std::printf("%zu inputs run\n", runs);
    return 0;
}
