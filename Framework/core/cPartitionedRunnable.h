#pragma once

#include "core/cExceptionBase.h"
#include "core/cRunnable.h"
#include "core/cString.h"

#include <cstdint>
#include <string>

namespace zopCore
{

// A runnable that splits its work into numbered partitions. With two or more
// partitions, each partition runs as a job of the shared thread pool, its thread
// named name + "[index]" while it runs (the name given at construction); with
// one partition the work runs on the caller.
//
// run clears the stop flag and calls prepare, runs every partition, then throws
// the first error a partition raised (a cExceptionBase, or one made from the text
// of a standard exception) once all have returned, or else calls finish. The
// partition steps may read the stop flag to end early. run returns only after
// every partition job ended, so no job outlives the runnable.
class cPartitionedRunnable : public cRunnable
{
public:
    // Throws cExceptionBase when partitions is 0.
    cPartitionedRunnable(uint8_t partitions, cString name);
    // Sets the stop flag.
    ~cPartitionedRunnable() override;

    void run() override;

    uint8_t getPartitionCount() const { return mPartitionCount; }
    // Partition threads keep the name given at construction.
    void setName(cString const& name) { mName = name; }
    cString const& getName() const { return mName; }

protected:
    virtual void prepare() = 0;
    virtual void runPartition(int index) = 0;
    virtual void finish() = 0;

private:
    void runOnPool();

    uint8_t const mPartitionCount;
    cString mName;
    std::string const mThreadPrefix;
};

} // namespace zopCore
