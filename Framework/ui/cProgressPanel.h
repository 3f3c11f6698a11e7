#pragma once

#include "core/cString.h"
#include "ui/cContainer.h"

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

class cButton;
class cCustomLayoutManager;
class cImageViewer;
class cLabel;
class cProgressBar;

// A progress shown as a panel: an optional picture on the left, a bold title
// (hidden when empty), the progress's message, a bar and, below, a Cancel
// button that cancels the progress; the button shows only while the progress
// is cancellable. Setters store their values before initialize and apply them
// after. Main thread only.
class cProgressPanel : public cPanel
{
public:
    using ProgressPtr = std::shared_ptr<zopCore::cProgress>;
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    cProgressPanel() = default;
    ~cProgressPanel() override;

    ProgressPtr const& progress() const { return mProgress; }
    void setProgress(ProgressPtr progress);
    zopCore::cString const& title() const { return mTitle; }
    void setTitle(zopCore::cString const& title);
    ImagePtr const& image() const { return mImage; }
    void setImage(ImagePtr image);
    bool hideCancelButton() const { return mHideCancelButton; }
    void setHideCancelButton(bool hide);

    void initialize() override;

    std::shared_ptr<cLabel> const& titleLabel() const { return mTitleLabel; }
    std::shared_ptr<cLabel> const& messageLabel() const { return mMessageLabel; }
    std::shared_ptr<cProgressBar> const& progressBar() const { return mProgressBar; }
    std::shared_ptr<cButton> const& stopButton() const { return mStopButton; }
    std::shared_ptr<cImageViewer> const& imageViewer() const { return mImageViewer; }

private:
    void layout();
    void updateStopButton();
    void stopPressed();
    void listen(bool on);

    ProgressPtr mProgress;
    zopCore::cString mTitle;
    ImagePtr mImage;
    std::shared_ptr<cProgressBar> mProgressBar;
    std::shared_ptr<cLabel> mTitleLabel;
    std::shared_ptr<cLabel> mMessageLabel;
    std::shared_ptr<cButton> mStopButton;
    bool mHideCancelButton = false;
    std::shared_ptr<cImageViewer> mImageViewer;
    std::shared_ptr<cPanel> mContent;
    std::shared_ptr<cCustomLayoutManager> mContentLayout;
};

} // namespace zopUI
