/*
 * Starts programs with posix_spawnp through one process-wide spawner that can be swapped.
 * spawner() creates the system's on first use, or again after null was set, and hands out shared
 * ownership, so a caller's spawner outlives its replacement. The mutex guards that pointer only;
 * spawning runs outside it.
 */
#include "platform/foundation/Spawn.h"

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform::foundation
{

namespace
{
// posix_spawnp with the arguments; the child is reaped on a detached thread so
// that it leaves no zombie behind.
class PosixSpawner : public Spawner
{
public:
    bool spawn(std::vector<std::string> const& arguments, bool newSession) override
    {
        if (arguments.empty())
            return false;
        // argv borrows the strings' buffers, which must stay unchanged until posix_spawnp returns.
        std::vector<char*> argv;
        for (auto const& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        if (newSession)
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        pid_t child = 0;
        int result = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        if (result != 0)
            return false;
        // Captures the pid by value, since the thread outlives this call.
        std::thread([child] { waitpid(child, nullptr, 0); }).detach();
        return true;
    }
};

std::mutex gSpawnerMutex;
std::shared_ptr<Spawner> gSpawner;
} // namespace

std::shared_ptr<Spawner> spawner()
{
    std::lock_guard lock(gSpawnerMutex);
    if (!gSpawner)
        gSpawner = std::make_shared<PosixSpawner>();
    return gSpawner;
}

void setSpawner(std::shared_ptr<Spawner> replacement)
{
    std::lock_guard lock(gSpawnerMutex);
    gSpawner = std::move(replacement);
}

} // namespace platform::foundation
