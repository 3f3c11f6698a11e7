/*
 * Builds and updates a panel that shows a progress with title, message, picture, bar and Cancel
 * button. The setters store their values at any time, but the child components exist only after
 * initialize, so the code that touches them checks for null or runs after they are built. Progress
 * events flow through listen to the message label and the button. A press goes the other way,
 * through stopPressed to the progress's cancel. layout places the children again when the title or
 * the picture changes.
 */
#include "ui/cProgressPanel.h"

#include "core/cProgress.h"
#include "graphics/cFont.h"
#include "imaging/cImage.h"
#include "ui/cBorderLayoutManager.h"
#include "ui/cButton.h"
#include "ui/cCustomLayoutManager.h"
#include "ui/cImageViewer.h"
#include "ui/cLabel.h"
#include "ui/cProgressBar.h"
#include "ui/cStandardControls.h"

namespace zopUI
{
namespace
{
constexpr int kTextWidth = 450;
constexpr int kImageSide = 100;
constexpr int kImageColumn = 120;
// The border layout's positions.
constexpr int kCentre = 0;
constexpr int kRight = 1;
constexpr int kBottom = 3;
} // namespace

cProgressPanel::~cProgressPanel()
{
    listen(false);
}

void cProgressPanel::listen(bool on)
{
    // Without a progress this does nothing, so setProgress can call it before and after the change
    // without checks of its own.
    if (!mProgress)
        return;
    if (!on)
    {
        mProgress->getCancellableEvent().disconnect(this);
        mProgress->getMessageEvent().disconnect(this);
        return;
    }
    mProgress->getCancellableEvent().connect(this, [this](bool) { updateStopButton(); });
    mProgress->getMessageEvent().connect(this,
                                         [this](zopCore::cString const& message)
                                         {
                                             // A message may arrive before initialize has built
                                             // the label; it is not lost, since initialize reads
                                             // the current message from the progress.
                                             if (mMessageLabel)
                                                 mMessageLabel->setText(message);
                                         });
}

void cProgressPanel::setProgress(ProgressPtr progress)
{
    // listen works on mProgress, so the old progress must be disconnected before the member is
    // replaced; otherwise its events would still reach this panel.
    listen(false);
    mProgress = std::move(progress);
    listen(true);
    if (mMessageLabel)
        mMessageLabel->setText(mProgress ? mProgress->getMessage() : zopCore::cString());
    if (mProgressBar)
        mProgressBar->setProgress(mProgress);
    updateStopButton();
}

void cProgressPanel::setTitle(zopCore::cString const& title)
{
    mTitle = title;
    if (!mTitleLabel)
        return;
    mTitleLabel->setText(title);
    layout();
}

void cProgressPanel::setImage(ImagePtr image)
{
    mImage = std::move(image);
    if (!mImageViewer)
        return;
    mImageViewer->setImage(mImage);
    layout();
}

void cProgressPanel::setHideCancelButton(bool hide)
{
    if (hide == mHideCancelButton)
        return;
    mHideCancelButton = hide;
    updateStopButton();
}

// Initialised again when it gets a parent: the children are built once.
void cProgressPanel::initialize()
{
    cPanel::initialize();
    // A second call must stop here, or it would build a second set of children and drop the
    // pointers to the first.
    if (mContent)
        return;
    auto border = std::make_shared<cBorderLayoutManager>(0);
    setLayoutManager(border);
    mContent = std::make_shared<cPanel>();
    mContent->initialize();
    mContentLayout = std::make_shared<cCustomLayoutManager>();
    mContent->setLayoutManager(mContentLayout);

    mTitleLabel = std::make_shared<cLabel>(mTitle);
    mTitleLabel->setTransparentBackgroundEnabled(true);
    mTitleLabel->setFont(zopGraphics::cFont::makeBoldSystemFont());
    mTitleLabel->setVisible(false);
    mContent->addComponent(mTitleLabel);
    mMessageLabel = std::make_shared<cLabel>(zopCore::cString());
    mMessageLabel->setTransparentBackgroundEnabled(true);
    mMessageLabel->setTextWrapEnabled(true);
    mContent->addComponent(mMessageLabel);
    mProgressBar = std::make_shared<cProgressBar>();
    mContent->addComponent(mProgressBar);
    mImageViewer = std::make_shared<cImageViewer>();
    mImageViewer->setSizePolicy(kImageFitted);
    mImageViewer->setBackgroundMode(cImageViewer::kNoBackgroundFill);
    mImageViewer->setVisible(false);
    mImageViewer->setImage(mImage);
    mContent->addComponent(mImageViewer);
    border->addComponent(mContent, kCentre);

    auto bottom = std::make_shared<cPanel>();
    bottom->initialize();
    auto row = std::make_shared<cBorderLayoutManager>(0);
    bottom->setLayoutManager(row);
    mStopButton = createStandardButton(kStandardButtonCancel);
    Size const buttonSize{cStandardControls::kStandardButtonWidth, cStandardControls::kStandardButtonHeight};
    mStopButton->setMinimumSize(buttonSize);
    mStopButton->setMaximumSize(buttonSize);
    mStopButton->actionEvent.connect(this, [this] { stopPressed(); });
    row->addComponent(mStopButton, kRight);
    row->addComponent(std::make_shared<cPanel>(), kCentre);
    border->addComponent(bottom, kBottom);

    layout();
    // Setting the same progress again fills the new label and bar. The listeners are first removed
    // and then connected, so they are not doubled.
    if (mProgress)
        setProgress(mProgress);
    else
        updateStopButton();
}

// Works out the positions from what is present. With picture and title, x is 120 and y is 15: the
// title sits at 15, the message at 45, the bar at 75, and the minimum width is 570. With neither,
// the message sits at 0, the bar at 30, and the width is 450. It needs the children, so it runs
// only after they are built.
void cProgressPanel::layout()
{
    setInsets({30, 30, 30, 16});
    int x = 0;
    int y = 0;
    if (mImage)
    {
        mContentLayout->setComponentBounds(mImageViewer, {0, 0, kImageSide, kImageSide});
        mImageViewer->setVisible(true);
        x = kImageColumn;
        // A title takes 30 of height, so the text beside the picture starts higher when there is
        // one.
        y = mTitle.isEmpty() ? 30 : 15;
    }
    else
    {
        mContentLayout->removePlacement(mImageViewer);
        mImageViewer->setVisible(false);
    }
    if (mTitle.isEmpty())
    {
        mContentLayout->removePlacement(mTitleLabel);
        mTitleLabel->setVisible(false);
    }
    else
    {
        mContentLayout->setComponentBounds(mTitleLabel, {x, y, kTextWidth, 20});
        mTitleLabel->setVisible(true);
        y += 30;
    }
    mContentLayout->setComponentBounds(mMessageLabel, {x, y, kTextWidth, 20});
    mContentLayout->setComponentBounds(mProgressBar, {x, y + 30, kTextWidth, 10});
    setMinimumSize({x + kTextWidth, 100});
}

void cProgressPanel::updateStopButton()
{
    if (!mStopButton)
        return;
    bool const cancellable = mProgress && mProgress->cancelable();
    mStopButton->setEnabled(cancellable);
    // Without a progress the button is shown but disabled. A progress that cannot be cancelled
    // hides it, and mHideCancelButton hides it in both cases.
    bool const shown = !mHideCancelButton && (!mProgress || cancellable);
    mStopButton->setVisible(shown);
    if (auto const row = mStopButton->getParent())
        row->setVisible(shown);
}

void cProgressPanel::stopPressed()
{
    if (mProgress)
        mProgress->cancel();
    // Blocks a second press. The button can come back through updateStopButton, when the
    // cancellable state is announced again or another progress is set.
    mStopButton->setEnabled(false);
}

} // namespace zopUI
