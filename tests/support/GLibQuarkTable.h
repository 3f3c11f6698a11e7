#pragma once

// GLib keeps its quarks' strings in an array that starts with 2048 entries
// (16 KiB, allocated in GLib's constructor). When a process makes its 2048th
// quark, GLib copies the array into a larger one and drops the old one on
// purpose, so that readers need no lock. The application comes close to that
// count, and whether it crosses it depends on how far the file chooser's work
// got before the program ended; the dropped array is then reported by the leak
// checker's exit scan. Its allocation stack ends in GLib's allocator (GLib has no
// frame pointers), so no suppression can name it without hiding other leaks.
// Instead the tests keep the array reachable: they find GLib's pointer to it
// among GLib's own variables and keep a copy of it.

#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(QRX_ASAN_RUNTIME)
#include <link.h>

extern "C" int __sanitizer_get_ownership(void const volatile* p);
extern "C" size_t __sanitizer_get_allocated_size(void const volatile* p);

namespace ui_test
{

// The quark array found, kept where the leak checker sees it.
inline void const* volatile gQuarkArray = nullptr;

namespace detail
{

// Whether the word is the start of a heap block that holds GLib's quark strings.
inline bool isQuarkArray(uintptr_t word)
{
    auto const* const block = reinterpret_cast<void const*>(word);
    if (word == 0 || word % alignof(char*) != 0 || !__sanitizer_get_ownership(block) ||
        __sanitizer_get_allocated_size(block) < 16 * sizeof(char*))
        return false;
    auto const* const strings = static_cast<char const* const*>(block);
    if (strings[0] != nullptr)
        return false;
    for (GQuark quark = 1; quark < 16; ++quark)
        if (strings[quark] != g_quark_to_string(quark))
            return false;
    return true;
}

inline int findQuarkArray(dl_phdr_info* info, size_t, void*)
{
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libglib-2.0.so"))
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        ElfW(Phdr) const& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_W))
            continue;
        auto const* const words = reinterpret_cast<uintptr_t const*>(info->dlpi_addr + segment.p_vaddr);
        for (size_t w = 0; w < segment.p_memsz / sizeof(uintptr_t); ++w)
            if (isQuarkArray(words[w]))
            {
                gQuarkArray = reinterpret_cast<void const*>(words[w]);
                return 1;
            }
    }
    return 1;
}

} // namespace detail

// Keeps GLib's current quark array reachable; done once, before the process
// has made 2048 quarks. Answers whether the array was found.
inline bool keepQuarkArray()
{
    static bool const found = []
    {
        // The array holds at least the first sixteen quarks.
        for (GQuark quark = 1; quark < 16; ++quark)
            if (!g_quark_to_string(quark))
                return false;
        dl_iterate_phdr(&detail::findQuarkArray, nullptr);
        return gQuarkArray != nullptr;
    }();
    return found;
}

} // namespace ui_test

#else

namespace ui_test
{
inline bool keepQuarkArray()
{
    return true;
}
} // namespace ui_test

#endif
