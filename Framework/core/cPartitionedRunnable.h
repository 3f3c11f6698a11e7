#pragma once

#include "core/cExceptionBase.h"
#include "core/cRunnable.h"
#include "core/cString.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zopCore
{

// A runnable that splits its work into numbered partitions. With two or more
// partitions, one worker thread per partition (named name + "[index]") waits for
// run(); with one partition the work runs on the caller.
//
// run clears the stop flag and calls prepare, runs every partition, then throws
// the first error a partition raised (a cExceptionBase, or one made from the text
// of a standard exception) once all have returned, or else calls finish. The
// partition steps may read the stop flag to end early.
class cPartitionedRunnable : public cRunnable
{
public:
    // Throws cExceptionBase when partitions is 0.
    cPartitionedRunnable(uint8_t partitions, cString name);
    // Sets the stop flag, wakes every worker and joins it.
    ~cPartitionedRunnable() override;

    void run() override;

    uint8_t getPartitionCount() const { return mPartitionCount; }
    // Workers already started keep the thread names they were given.
    void setName(cString const& name) { mName = name; }
    cString const& getName() const { return mName; }

protected:
    virtual void prepare() = 0;
    virtual void runPartition(int index) = 0;
    virtual void finish() = 0;

private:
    void workerLoop(int index, std::string const& threadName);
    void runWorkerPartition(int index);
    bool anyPending() const;

    uint8_t const mPartitionCount;
    cString mName;
    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mDone;
    std::vector<bool> mPending;
    bool mShutdown = false;
    std::optional<cExceptionBase> mError;
    std::vector<std::thread> mWorkers;
};

} // namespace zopCore
