#pragma once

#include "core/cProgress.h"

#include <memory>

namespace zopUtilities
{

// A progress that covers one step-sized range of a parent progress. The range
// starts at the parent's fraction at construction; each change of this
// progress's fraction f sets the parent to offset + step × f. With
// forwardMessages the messages are copied to the parent as well. An empty
// parent is allowed: nothing is then reported.
class cSubProgress : public zopCore::cProgress
{
public:
    cSubProgress(std::shared_ptr<zopCore::cProgress> parent, float step, bool forwardMessages = false);

    // Moves to the following range and sets this progress back to 0.
    void nextStep();
    void setStep(float step) { mStep = step; }

private:
    std::shared_ptr<zopCore::cProgress> mParent;
    float mStep;
    float mOffset;
};

} // namespace zopUtilities
