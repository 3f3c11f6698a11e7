// Compiled into every program of a sanitised build (QRX_SANITIZE): the options its
// AddressSanitizer runtime starts with, so that they hold however the program is
// started (by ctest with or without the dev test preset, from a shell, under a
// debugger); $ASAN_OPTIONS is read after them and may still change them.
//
// intercept_tls_get_addr=0: the runtime's hook on __tls_get_addr takes a library's
// dynamic thread-local block that starts 16 bytes into a page for one laid out by a
// glibc older than 2.25, and reads the block's start and size from the 16 bytes
// before it. This glibc allocates the block with malloc, so those bytes are the
// allocator's header of the block: the "start" is the number of the allocating call
// stack (a small address such as 0x13db8), and the leak checker's exit scan, which
// scans each thread's dynamic thread-local blocks, crashed reading there ("Tracer
// caught signal 11"). Without the hook the scan skips those blocks (see
// tests/support/lsan-ui.supp); tests/programs/ThreadLocalBlockDemo.cpp lays such a
// block out on purpose.
#include <sanitizer/asan_interface.h>

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
