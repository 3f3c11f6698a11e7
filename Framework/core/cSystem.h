#pragma once

#include "core/cString.h"

#include <cstdint>
#include <functional>

namespace zopCore
{

// Services of the operating system.
class cSystem
{
public:
    // The platform line separator "\n".
    static cString getLineSeparator();
    static cString getNewLine() { return getLineSeparator(); }

    // The cached code of the running system. The codes number the releases of
    // the platform the application was designed on (1 to 21); every other
    // system, Linux included, gives 22 ("anything later").
    static int getOperatingSystemVersion();
    static int osVersion() { return getOperatingSystemVersion(); }

    // True on the application's main thread (the process's initial thread).
    static bool isMainThread();

    // Suspends the calling thread.
    static void sleep(int milliseconds);

    // Milliseconds since local midnight from the hour, minute and second of the
    // current local time; the sub-second part is left out, so the value moves in
    // steps of 1000 and restarts at midnight.
    static int64_t getTimeOfDayMilliseconds();

    // True while a debugger (any tracer) is attached to the process.
    static bool isDebuggerAttached();

    // Sound kinds: -1 the system beep, 0 and 1 named sounds; other kinds are
    // ignored. The user interface installs a player; without one the beep rings
    // the terminal bell on standard error when that is a terminal.
    static void playSound(int kind);
    using SoundPlayer = std::function<void(int kind)>;
    static void setSoundPlayer(SoundPlayer player);
};

} // namespace zopCore
