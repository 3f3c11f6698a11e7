// Posts to the main loop while the process's static objects are being destroyed,
// as a worker thread that outlives main() does. Built with the address
// sanitizer, the program ends cleanly only when the main loop outlives them.
#include "platform/foundation/MainLoop.h"

#include <cstdlib>
#include <thread>

int main()
{
    // Registered before the main loop exists, so this runs after every static
    // object made later has been destroyed.
    std::atexit([] { std::thread([] { platform::foundation::MainLoop::main().post([] {}); }).join(); });
    platform::foundation::MainLoop::main().post([] {});
    return 0;
}
