/*
 * Listens to its own progress and message events and maps them onto one range of the parent.
 */
#include "utilities/cSubProgress.h"

namespace zopUtilities
{

cSubProgress::cSubProgress(std::shared_ptr<zopCore::cProgress> parent, float step, bool forwardMessages)
    : mParent(std::move(parent)), mStep(step), mOffset(mParent ? mParent->getProgress() : 0.0f)
{
    if (!mParent)
        return;
    // With the parent at 0.2 and a step of 0.3, a fraction of 0.5 sets the parent to 0.35.
    getProgressEvent().connect(this,
                               [this](float fraction) { mParent->setProgress(mOffset + mStep * fraction); });
    if (forwardMessages)
        getMessageEvent().connect(this,
                                  [this](zopCore::cString const& message) { mParent->setMessage(message); });
}

void cSubProgress::nextStep()
{
    // Moved first, so that the reset to 0 stands for the start of the new range.
    mOffset += mStep;
    setProgress(0.0f);
}

} // namespace zopUtilities
