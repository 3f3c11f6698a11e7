#pragma once

#include "core/cProgress.h"

#include <cstdint>
#include <memory>

namespace zopUI
{

// Relays a progress that a worker thread changes to the main thread: every
// change of the source is copied on the worker and applied here on the main
// thread, in order, without the worker waiting. After reporting completion the
// worker may be held for the completion delay so the finished state shows.
class cThreadedProgress : public zopCore::cProgress
{
public:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;

    cThreadedProgress() = default;
    explicit cThreadedProgress(ProgressPtr source);
    ~cThreadedProgress() override;

    // Forwards to the source; nothing without one.
    void cancel() override;

    ProgressPtr threadProgress() const { return mSource; }
    void setThreadProgress(ProgressPtr source);
    // Milliseconds the worker sleeps after reporting completion.
    void setWaitOnCompletion(int64_t milliseconds) { mCompletionDelay = milliseconds; }
    void updateProgress();

private:
    void connectSource();
    void disconnectSource();

    ProgressPtr mSource;
    int64_t mCompletionDelay = 0;
    // Posted updates hold it weakly: one that arrives after destruction does nothing.
    std::shared_ptr<cThreadedProgress*> mLifeToken = std::make_shared<cThreadedProgress*>(this);
};

} // namespace zopUI
