#pragma once

#include "core/cError.h"
#include "core/cProgress.h"
#include "core/cString.h"

#include <boost/any.hpp>
#include <functional>
#include <memory>

namespace zopUtilities
{

// Work run on a worker thread while a progress presenter shows its progress; the
// completion runs on the main thread (through the main loop). Only one action
// with a progress window runs at a time. The completion is delivered only when
// the main loop runs.
class cThreadedProgressAction
{
public:
    struct Status
    {
        Status(int code, boost::any result, zopCore::cString message)
            : mCode(code), mResult(std::move(result)), mMessage(std::move(message))
        {
        }
        int mCode; // 1 success, 2 failure
        boost::any mResult;
        zopCore::cString mMessage;
    };
    using Action = std::function<Status(std::shared_ptr<zopCore::cProgress>)>;
    using Completion = std::function<void(Status const&)>;

    // The result of background work: a status number, an optional error and a message.
    struct BackgroundResult
    {
        int mStatus;
        std::shared_ptr<zopCore::cError> mError;
        zopCore::cString mMessage;
    };
    using BackgroundWork = std::function<BackgroundResult(std::shared_ptr<zopCore::cProgress>)>;
    using BackgroundCompletion = std::function<void(BackgroundResult const&)>;

    // Runs the action with a modal progress window of that title over the parent.
    static void run(Action action, zopCore::cString const& title, void const* parentWindow,
                    Completion completion);

    // Runs the action while the presenter shows its progress (modal: the user
    // cannot act meanwhile). An action that throws ends with status 2 and the
    // exception's message. Throws cExceptionBase "Threaded Progress Action
    // already running" while another action runs.
    static void start(bool modal, Action action, zopCore::cString const& message, void const* parentWindow,
                      void const* overlayController, Completion completion);

    // Runs the work with a progress of its own and no window; returns at once.
    static void runInBackground(BackgroundWork work, BackgroundCompletion completion);
};

} // namespace zopUtilities
