#include "ui/cThreadedProgress.h"

#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "utilities/cConcreteProgress.h"

#include <chrono>
#include <thread>

namespace zopUI
{

cThreadedProgress::cThreadedProgress(ProgressPtr source)
{
    setThreadProgress(std::move(source));
}

cThreadedProgress::~cThreadedProgress()
{
    disconnectSource();
}

void cThreadedProgress::cancel()
{
    if (mSource)
        mSource->cancel();
}

void cThreadedProgress::setThreadProgress(ProgressPtr source)
{
    disconnectSource();
    mSource = std::move(source);
    connectSource();
    updateProgress();
}

void cThreadedProgress::connectSource()
{
    if (!mSource)
        return;
    mSource->getProgressEvent().connect(this, [this](float) { updateProgress(); });
    mSource->getIndeterminateEvent().connect(this, [this](bool) { updateProgress(); });
    mSource->getCancellableEvent().connect(this, [this](bool) { updateProgress(); });
    mSource->getMessageEvent().connect(this, [this](zopCore::cString const&) { updateProgress(); });
}

void cThreadedProgress::disconnectSource()
{
    if (!mSource)
        return;
    mSource->getProgressEvent().disconnect(this);
    mSource->getIndeterminateEvent().disconnect(this);
    mSource->getCancellableEvent().disconnect(this);
    mSource->getMessageEvent().disconnect(this);
}

void cThreadedProgress::updateProgress()
{
    ProgressPtr source = mSource;
    if (!source)
        return;
    if (zopCore::cSystem::isMainThread())
    {
        sync(*source);
        return;
    }
    auto snapshot = std::make_shared<zopUtilities::cConcreteProgress>(*source);
    std::weak_ptr<cThreadedProgress*> alive = mLifeToken;
    zopCore::cThreadBoundary::call(
        [alive, snapshot]
        {
            if (auto self = alive.lock())
                (*self)->sync(*snapshot);
        });
    if (snapshot->getProgress() >= 1.0f && mCompletionDelay > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(mCompletionDelay));
}

} // namespace zopUI
