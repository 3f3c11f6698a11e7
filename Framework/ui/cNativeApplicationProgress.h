#pragma once

#include <atomic>
#include <memory>

namespace zopCore
{
class cProgress;
}

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

// Shows a progress as a bar drawn over the application's icon. start keeps
// the plain icon and draws the bar; each change of the fraction by more than
// a hundredth draws it again, always on a copy of the plain icon;
// restoreIcon puts the plain icon back. The progress may change on any thread:
// the redraw is handed to the main thread without waiting, and a redraw that
// arrives after the object is gone does nothing. Without an application icon
// the bar is drawn on a clear 128-point square.
class cNativeApplicationProgress : public std::enable_shared_from_this<cNativeApplicationProgress>
{
public:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;

    explicit cNativeApplicationProgress(ProgressPtr progress);
    virtual ~cNativeApplicationProgress();
    cNativeApplicationProgress(cNativeApplicationProgress const&) = delete;
    cNativeApplicationProgress& operator=(cNativeApplicationProgress const&) = delete;

    void setProgress(ProgressPtr progress);
    ProgressPtr const& getProgress() const { return mProgress; }

    // Main thread.
    void start();
    void restoreIcon();
    void updateProgressBar();

private:
    void progressChanged(float fraction);
    void drawBar();

    ProgressPtr mProgress;
    std::shared_ptr<zopImaging::cImage const> mSavedIcon;
    std::atomic<bool> mIconSaved = false;
    std::atomic<float> mShownFraction = 0;
};

} // namespace zopUI
