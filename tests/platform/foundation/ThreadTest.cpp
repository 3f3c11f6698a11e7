/*
 * Checks main thread detection and the shortening of thread names to 15 bytes.
 */
#include "platform/foundation/Thread.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform::foundation;

TEST(ThreadTest, MainThreadIdentity)
{
    EXPECT_TRUE(isMainThread());
    bool onWorker = true;
    std::thread([&] { onWorker = isMainThread(); }).join();
    EXPECT_FALSE(onWorker);
}

TEST(ThreadTest, OperatingSystemKeepsFifteenBytesLogicalNameStaysWhole)
{
    std::string logical;
    std::string os;
    // Named on a thread of its own, so the test runner's thread keeps its name.
    std::thread(
        [&]
        {
            setCurrentThreadName("SharedStateManagerThread");
            logical = currentThreadName();
            os = osThreadName();
        })
        .join();
    EXPECT_EQ(logical, "SharedStateManagerThread");
    // Linux stores 16 bytes including the terminator, so 15 of the 24 characters remain.
    EXPECT_EQ(os, "SharedStateMana");
}

TEST(ThreadTest, TruncationKeepsUTF8SequencesWhole)
{
    EXPECT_EQ(truncatedThreadName("short"), "short");
    EXPECT_EQ(truncatedThreadName("ThreadPoolControl"), "ThreadPoolContr");
    // 14 ASCII bytes followed by a two-byte "é": the sequence would straddle byte 15.
    EXPECT_EQ(truncatedThreadName("abcdefghijklmn\xC3\xA9xyz"), "abcdefghijklmn");
}
