/*
 * Answers questions about the process and its host through the C library, /proc and the platform
 * layer, and plays sounds through a replaceable function kept under a mutex.
 */
#include "core/cSystem.h"

#include "platform/foundation/Thread.h"

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace zopCore
{

namespace
{

constexpr int kLaterSystemVersion = 22;

std::mutex& soundMutex()
{
    static std::mutex mutex;
    return mutex;
}

cSystem::SoundPlayer& soundPlayer()
{
    static cSystem::SoundPlayer player;
    return player;
}

void ringTerminalBell()
{
    if (isatty(STDERR_FILENO))
        (void)!write(STDERR_FILENO, "\a", 1);
}

} // namespace

cString cSystem::getLineSeparator()
{
    return cString("\n");
}

int cSystem::getOperatingSystemVersion()
{
    return kLaterSystemVersion;
}

bool cSystem::isMainThread()
{
    return platform::foundation::isMainThread();
}

void cSystem::sleep(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t cSystem::getTimeOfDayMilliseconds()
{
    std::time_t const now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // 01:02:03 gives (3600 + 120 + 3) * 1000 = 3723000.
    return (static_cast<int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 1000;
}

bool cSystem::isDebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        // The number starts after the ten characters of "TracerPid:"; stol skips the blank before
        // it, and 0 means no tracer.
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    }
    return false;
}

void cSystem::playSound(int kind)
{
    if (kind < -1 || kind > 1)
        return;
    // The player is copied under the lock and called after its release, so it can call playSound
    // or setSoundPlayer itself without deadlocking.
    SoundPlayer player;
    {
        std::lock_guard lock(soundMutex());
        player = soundPlayer();
    }
    if (player)
        player(kind);
    else if (kind == -1)
        ringTerminalBell();
}

void cSystem::setSoundPlayer(SoundPlayer player)
{
    std::lock_guard lock(soundMutex());
    soundPlayer() = std::move(player);
}

} // namespace zopCore
