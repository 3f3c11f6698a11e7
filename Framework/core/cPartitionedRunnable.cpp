#include "core/cPartitionedRunnable.h"

#include "core/cThreadBoundary.h"
#include "platform/foundation/Thread.h"

#include <algorithm>
#include <string>

namespace zopCore
{

cPartitionedRunnable::cPartitionedRunnable(uint8_t partitions, cString name)
    : mPartitionCount(partitions), mName(std::move(name))
{
    if (partitions == 0)
        throw cExceptionBase(cString("cPartitionedRunnable must be constructed with at least 1 thread."));
    if (partitions < 2)
        return;
    mPending.assign(partitions, false);
    std::string const prefix = mName.toStdString();
    for (int index = 0; index < partitions; ++index)
        mWorkers.emplace_back(&cPartitionedRunnable::workerLoop, this, index,
                              prefix + "[" + std::to_string(index) + "]");
}

cPartitionedRunnable::~cPartitionedRunnable()
{
    setStopRequested(true);
    {
        std::lock_guard lock(mMutex);
        mShutdown = true;
    }
    mWake.notify_all();
    for (auto& worker : mWorkers)
        worker.join();
}

void cPartitionedRunnable::run()
{
    setStopRequested(false);
    prepare();
    if (mPartitionCount < 2)
    {
        runPartition(0);
        finish();
        return;
    }
    std::optional<cExceptionBase> error;
    {
        cMainThreadWaitScope const waiting;
        std::unique_lock lock(mMutex);
        mError.reset();
        std::fill(mPending.begin(), mPending.end(), true);
        mWake.notify_all();
        mDone.wait(lock, [this] { return !anyPending(); });
        error.swap(mError);
    }
    if (error)
        throw *error;
    finish();
}

bool cPartitionedRunnable::anyPending() const
{
    return std::find(mPending.begin(), mPending.end(), true) != mPending.end();
}

void cPartitionedRunnable::workerLoop(int index, std::string const& threadName)
{
    platform::foundation::setCurrentThreadName(threadName);
    std::unique_lock lock(mMutex);
    for (;;)
    {
        mWake.wait(lock, [&] { return mShutdown || mPending[index]; });
        if (mShutdown)
            return;
        lock.unlock();
        runWorkerPartition(index);
        lock.lock();
        mPending[index] = false;
        if (!anyPending())
            mDone.notify_all();
    }
}

void cPartitionedRunnable::runWorkerPartition(int index)
{
    std::optional<cExceptionBase> error;
    try
    {
        runPartition(index);
    }
    catch (...)
    {
        error = currentExceptionAsBase();
    }
    if (!error)
        return;
    std::lock_guard lock(mMutex);
    if (!mError)
        mError = std::move(error);
}

} // namespace zopCore
