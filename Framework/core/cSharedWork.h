#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace zopCore
{

// Items of work that a fixed number of workers share, each item possibly
// making more. Every worker goes depth first through its own items and hands
// an item it may share to a waiting worker, so that no worker finishes long
// after the rest. The work is done when no worker holds an item and none is
// waiting to be taken. An exception out of an item's step stops the others
// taking work and goes on to the worker's caller.
template <typename Item>
class cSharedWork
{
public:
    // The items to start from; the workers take them first.
    void reset(std::vector<Item> items)
    {
        std::lock_guard lock(mMutex);
        mShared = std::move(items);
        mBusy = 0;
        mWaiting = 0;
        mFailed = false;
    }

    // One worker's loop. step(item, keep) handles an item and passes further
    // items to keep(item, shareable): handed to a waiting worker when it may be
    // shared and one waits, else kept by this worker.
    template <typename Step>
    void work(Step const& step)
    {
        std::vector<Item> own;
        auto const keep = [this, &own](Item const& item, bool shareable) { pass(item, shareable, own); };
        while (take(own))
        {
            try
            {
                while (!own.empty())
                {
                    Item const item = own.back();
                    own.pop_back();
                    step(item, keep);
                }
            }
            catch (...)
            {
                std::lock_guard lock(mMutex);
                mFailed = true;
                --mBusy;
                mChanged.notify_all();
                throw;
            }
            std::lock_guard lock(mMutex);
            --mBusy;
            if (mBusy == 0 || !mShared.empty())
                mChanged.notify_all();
        }
    }

private:
    // Waits for shared work; false once there is none left and nobody could
    // make more (or a worker failed).
    bool take(std::vector<Item>& own)
    {
        std::unique_lock lock(mMutex);
        ++mWaiting;
        mChanged.wait(lock, [this] { return mFailed || !mShared.empty() || mBusy == 0; });
        --mWaiting;
        if (mFailed || mShared.empty())
            return false;
        own.push_back(mShared.back());
        mShared.pop_back();
        ++mBusy;
        return true;
    }

    void pass(Item const& item, bool shareable, std::vector<Item>& own)
    {
        if (shareable && mWaiting.load(std::memory_order_relaxed) > 0)
        {
            std::lock_guard lock(mMutex);
            if (mWaiting.load(std::memory_order_relaxed) > mShared.size())
            {
                mShared.push_back(item);
                mChanged.notify_one();
                return;
            }
        }
        own.push_back(item);
    }

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Item> mShared;
    size_t mBusy = 0;
    // Changed under the mutex; read without it to skip the lock while nobody waits.
    std::atomic<size_t> mWaiting = 0;
    bool mFailed = false;
};

} // namespace zopCore
