#pragma once

#include "core/EventBase.h"
#include "core/ExitStatus.h"

#include <atomic>
#include <memory>

namespace zopCore
{

// A unit of work with a stop flag (and its event, fired when the flag changes)
// and the exit status its work stores (0 until set).
class cRunnable : public std::enable_shared_from_this<cRunnable>
{
public:
    // Stores the flag; fires the stop event when it changes.
    virtual void setStopRequested(bool stop);
    virtual void run() = 0;
    virtual ~cRunnable() = default;

    bool isStopRequested() const { return mStopRequested.load(); }

    void setExitStatus(ExitStatus status) { mExitStatus = status; }
    ExitStatus getExitStatus() const { return mExitStatus.load(); }

    EventBase<bool>& getStopEvent() { return mStopEvent; }

private:
    std::atomic<bool> mStopRequested{false};
    std::atomic<ExitStatus> mExitStatus{kExitStatusNone};
    EventBase<bool> mStopEvent;
};

} // namespace zopCore
