// Loads the library named by its argument and makes the main thread's block of the
// library's thread-local storage start 16 bytes into a page, where the sanitizer
// runtime's hook on __tls_get_addr, when on, guesses a header that this glibc does not
// write (cmake/SanitizerDefaults.cpp). The program then ends, and the leak checker's
// exit scan runs: it ends cleanly only when the scan does not take that guess.
// Run without an allocator quarantine, so that a freed block is the next one handed
// out: ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

// The size of the library's block: the allocator's blocks of its size class each
// start 16 bytes into their slot, and one slot in 64 starts a page.
constexpr std::size_t kBlockSize = 40;

bool startsSixteenBytesIntoAPage(void const* block)
{
    return reinterpret_cast<std::uintptr_t>(block) % 4096 == 16;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <library>\n", argv[0]);
        return 2;
    }
    void* const library = dlopen(argv[1], RTLD_NOW);
    if (!library)
    {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto const threadLocalBlock = reinterpret_cast<void* (*)()>(dlsym(library, "threadLocalBlock"));
    // Takes blocks of the library's size until one starts 16 bytes into a page, and
    // gives that one back for the library's block.
    std::vector<void*> taken;
    void* wanted = nullptr;
    while (!wanted && taken.size() < 100000)
    {
        void* const block = std::malloc(kBlockSize);
        if (startsSixteenBytesIntoAPage(block))
            wanted = block;
        else
            taken.push_back(block);
    }
    auto const wantedAddress = reinterpret_cast<std::uintptr_t>(wanted);
    std::free(wanted);
    void* const placed = threadLocalBlock();
    for (void* block : taken)
        std::free(block);
    if (!wantedAddress || reinterpret_cast<std::uintptr_t>(placed) != wantedAddress)
    {
        std::fprintf(
            stderr, "the library's block (%p) did not take the freed block (0x%zx): is the quarantine off?\n",
            placed, std::size_t(wantedAddress));
        return 2;
    }
    std::fprintf(stderr, "the library's thread-local block starts at %p\n", placed);
    return 0;
}
