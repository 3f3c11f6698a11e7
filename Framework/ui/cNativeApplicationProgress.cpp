#include "ui/cNativeApplicationProgress.h"

#include "core/cProgress.h"
#include "core/cThreadBoundary.h"
#include "imaging/cMacCGImage.h"
#include "ui/ApplicationIcon.h"

#include <cmath>

namespace zopUI
{

namespace
{
constexpr float kRedrawStep = 0.01f;
constexpr int kPlainIconSize = 128;
} // namespace

cNativeApplicationProgress::cNativeApplicationProgress(ProgressPtr progress)
{
    setProgress(std::move(progress));
}

cNativeApplicationProgress::~cNativeApplicationProgress()
{
    if (mProgress)
        mProgress->getProgressEvent().removeConnection(this);
}

void cNativeApplicationProgress::setProgress(ProgressPtr progress)
{
    if (mProgress)
        mProgress->getProgressEvent().removeConnection(this);
    mProgress = std::move(progress);
    if (mProgress)
        mProgress->getProgressEvent().addConnection(this, &cNativeApplicationProgress::progressChanged);
}

void cNativeApplicationProgress::start()
{
    if (mIconSaved)
        restoreIcon();
    mSavedIcon = getApplicationIconImage();
    mIconSaved = true;
    mShownFraction = mProgress ? mProgress->getProgress() : 0.0f;
    updateProgressBar();
}

void cNativeApplicationProgress::restoreIcon()
{
    if (!mIconSaved)
        return;
    mIconSaved = false;
    auto icon = std::move(mSavedIcon);
    mSavedIcon.reset();
    setApplicationIconImage(std::move(icon));
}

void cNativeApplicationProgress::progressChanged(float fraction)
{
    if (std::fabs(mShownFraction - fraction) > kRedrawStep)
        updateProgressBar();
}

void cNativeApplicationProgress::updateProgressBar()
{
    if (!mIconSaved)
        return;
    std::weak_ptr<cNativeApplicationProgress> const weakSelf = weak_from_this();
    zopCore::cThreadBoundary::call(
        [weakSelf]
        {
            if (auto const self = weakSelf.lock())
                self->drawBar();
        });
}

void cNativeApplicationProgress::drawBar()
{
    if (!mIconSaved)
        return;
    float const fraction = mProgress ? mProgress->getProgress() : 0.0f;
    mShownFraction = fraction;
    if (mSavedIcon)
    {
        setApplicationIconImage(drawProgressBar(*mSavedIcon, fraction));
        return;
    }
    zopImaging::cMacCGImage const clear({kPlainIconSize, kPlainIconSize}, zopImaging::kColorSpaceRGBA);
    setApplicationIconImage(drawProgressBar(clear, fraction));
}

} // namespace zopUI
