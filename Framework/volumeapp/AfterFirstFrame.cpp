/*
 * Holds jobs back until the first frame is drawn, then hands them to the shared thread pool. One
 * mutex guards both the flag and the queue, so no job can slip into the queue after it has been
 * emptied.
 */
#include "volumeapp/AfterFirstFrame.h"

#include "core/cThreadPool.h"

#include <mutex>
#include <utility>
#include <vector>

namespace zopVolumeApp::afterFirstFrame
{

namespace
{

struct sPending
{
    std::function<void()> mJob;
    std::string mName;
};

std::mutex gMutex;
bool gDrawn = false;
std::vector<sPending> gPending;

} // namespace

void submit(std::function<void()> job, std::string name)
{
    {
        std::lock_guard lock(gMutex);
        if (!gDrawn)
        {
            gPending.push_back({std::move(job), std::move(name)});
            return;
        }
    }
    // The pool is called with the mutex released, so a job may itself call submit.
    zopCore::cThreadPool::shared().submit(std::move(job), std::move(name));
}

void firstFrameDrawn()
{
    std::vector<sPending> pending;
    {
        std::lock_guard lock(gMutex);
        if (gDrawn)
            return;
        gDrawn = true;
        // Swapping takes the whole queue under the lock; the submitting below then runs without
        // it, so a job submitted meanwhile may reach the pool before the waiting ones.
        pending.swap(gPending);
    }
    for (sPending& item : pending)
        zopCore::cThreadPool::shared().submit(std::move(item.mJob), std::move(item.mName));
}

} // namespace zopVolumeApp::afterFirstFrame
