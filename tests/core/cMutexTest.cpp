/*
 * Checks that the mutex is recursive for its owner and that another thread cannot release it. In
 * both cases a second thread tries to take the mutex and sets an atomic flag once it has it.
 */
#include "core/cMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

using zopCore::cMutex;

TEST(cMutexTest, OwnerReentersAndLastReleaseFrees)
{
    cMutex mutex;
    mutex.requestAccess();
    mutex.requestAccess();
    // Two requests and one release leave the mutex held once.
    mutex.releaseAccess();

    std::atomic<bool> acquired{false};
    std::latch waiting(1);
    std::thread other(
        [&]
        {
            waiting.count_down();
            std::lock_guard lock(mutex); // through cMutexBase::lock/unlock
            acquired = true;
        });
    // The latch only shows that the thread has started. The check below holds whether or not it
    // has reached the lock yet.
    waiting.wait();
    EXPECT_FALSE(acquired.load()); // still held once by this thread
    mutex.releaseAccess();
    other.join();
    EXPECT_TRUE(acquired.load());
}

TEST(cMutexTest, ReleaseFromForeignThreadDoesNotUnlock)
{
    cMutex mutex;
    mutex.requestAccess();
    // Joined at once, so the foreign release is over before the second thread asks for the mutex.
    std::thread([&] { mutex.releaseAccess(); }).join();

    std::atomic<bool> acquired{false};
    std::thread other(
        [&]
        {
            mutex.requestAccess();
            acquired = true;
            mutex.releaseAccess();
        });
    // The owner can still re-enter and release: it kept the lock.
    mutex.requestAccess();
    mutex.releaseAccess();
    EXPECT_FALSE(acquired.load());
    mutex.releaseAccess();
    other.join();
    EXPECT_TRUE(acquired.load());
}
