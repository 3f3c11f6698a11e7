#include "core/FrameworkThreads.h"

#include "core/cThreadPool.h"

#include <mutex>
#include <utility>
#include <vector>

namespace zopCore
{

namespace
{
struct sAdopted
{
    std::thread mThread;
    std::function<bool()> mHasEnded;
};

std::mutex gAdoptedMutex;
std::vector<sAdopted>& adopted()
{
    // Never destroyed: a thread may be handed over while static objects go.
    static auto* const threads = new std::vector<sAdopted>();
    return *threads;
}

// Joins the threads that ended, or all of them; never the calling thread.
void joinAdopted(bool all)
{
    std::vector<sAdopted> joining;
    {
        std::lock_guard lock(gAdoptedMutex);
        auto& threads = adopted();
        for (auto it = threads.begin(); it != threads.end();)
        {
            bool const self = it->mThread.get_id() == std::this_thread::get_id();
            if (!self && (all || it->mHasEnded()))
            {
                joining.push_back(std::move(*it));
                it = threads.erase(it);
            }
            else
                ++it;
        }
    }
    for (auto& entry : joining)
        entry.mThread.join();
}
} // namespace

void adoptFrameworkThread(std::thread thread, std::function<bool()> hasEnded)
{
    joinAdopted(false);
    std::lock_guard lock(gAdoptedMutex);
    adopted().push_back({std::move(thread), std::move(hasEnded)});
}

void joinFrameworkThreads()
{
    cThreadPool::shared().stopAndJoin();
    joinAdopted(true);
}

} // namespace zopCore
