#include "core/cPartitionedRunnable.h"

#include "core/cThreadBoundary.h"
#include "core/cThreadPool.h"

#include <optional>
#include <vector>

namespace zopCore
{

cPartitionedRunnable::cPartitionedRunnable(uint8_t partitions, cString name)
    : mPartitionCount(partitions), mName(std::move(name)), mThreadPrefix(mName.toStdString())
{
    if (partitions == 0)
        throw cExceptionBase(cString("cPartitionedRunnable must be constructed with at least 1 thread."));
}

cPartitionedRunnable::~cPartitionedRunnable()
{
    setStopRequested(true);
}

void cPartitionedRunnable::run()
{
    setStopRequested(false);
    prepare();
    if (mPartitionCount < 2)
        runPartition(0);
    else
        runOnPool();
    finish();
}

void cPartitionedRunnable::runOnPool()
{
    // A main thread serves the partitions' hand-overs for the whole run, from
    // before the first partition starts.
    cMainThreadServing const serving;
    cThreadPool& pool = cThreadPool::shared();
    std::vector<cThreadPool::Ticket> tickets;
    tickets.reserve(mPartitionCount);
    for (int index = 0; index < mPartitionCount; ++index)
        tickets.push_back(pool.submit([this, index] { runPartition(index); },
                                      mThreadPrefix + "[" + std::to_string(index) + "]"));
    // Every job ends before the first failure is thrown: none outlives this run.
    std::optional<cExceptionBase> error;
    for (auto const& ticket : tickets)
    {
        ticket->wait();
        auto failure = ticket->getFailure();
        if (!error && failure)
            error = std::move(failure);
        if (!error && ticket->getState() == cThreadPool::cTicket::kCancelled)
            error = cExceptionBase(cString("The thread pool stopped before every partition ran."));
    }
    if (error)
        throw *error;
}

} // namespace zopCore
