#include "app/bookmarkviews/cImportProgressDialog.h"

#include "ui/cBorderLayoutManager.h"
#include "ui/cDialogButton.h"
#include "ui/cLabel.h"
#include "ui/cProgressBar.h"
#include "ui/cThreadedProgress.h"

namespace Quoravex
{

namespace
{

constexpr int kGap = 8;
constexpr int kInset = 12;
zopUI::Size const kBarSize{320, 20};

} // namespace

cImportProgressDialog::cImportProgressDialog(zopCore::cString const& archiveName,
                                             std::shared_ptr<zopCore::cProgress> progress,
                                             std::shared_ptr<zopUI::cWindow> const& parent)
    : zopUI::cOKCancelModalFrame(zopCore::cString("Importing Bookmarks"), parent, false, true),
      mArchiveName(archiveName), mProgress(std::move(progress))
{
}

cImportProgressDialog::~cImportProgressDialog() = default;

void cImportProgressDialog::initializeUI()
{
    zopUI::cOKCancelModalFrame::initializeUI();
    setCenterOnShow();
    setInsets({kInset, kInset, kInset, kInset});
    auto const content = std::make_shared<zopUI::cPanel>();
    auto const layout = std::make_shared<zopUI::cBorderLayoutManager>(kGap);
    content->setLayoutManager(layout);
    mMessage = std::make_shared<zopUI::cLabel>("Importing \"" + mArchiveName + "\" ...");
    mBar = std::make_shared<zopUI::cProgressBar>();
    mBar->setMinimumSize(kBarSize);
    // The reader steps on its own thread: the bar follows a relay on this one.
    mRelay = std::make_shared<zopUI::cThreadedProgress>(mProgress);
    mBar->setProgress(mRelay);
    layout->addComponent(mMessage, zopUI::kBorderTop);
    layout->addComponent(mBar, zopUI::kBorderCenter);
    getContentLayout()->addComponent(content, zopUI::kBorderCenter);
    followProgress();
    mRelayConnections.clear();
    mRelayConnections.emplace_back(mRelay, mRelay->getMessageEvent(),
                                   [this](zopCore::cString const&) { followProgress(); });
    mRelayConnections.emplace_back(mRelay, mRelay->getCancellableEvent(), [this](bool) { followProgress(); });
}

void cImportProgressDialog::followProgress()
{
    zopCore::cString const message = mRelay->getMessage();
    mMessage->setText(message.isEmpty() ? "Importing \"" + mArchiveName + "\" ..." : message);
    if (auto const cancel = getCancelButton())
        cancel->setEnabled(mRelay->cancelable());
}

// The window stays up while the import stops and takes back what it merged;
// the import closes it. Escape and the window's button as well; a save under
// way is not stopped.
void cImportProgressDialog::cancelPressed()
{
    if (mProgress->cancelable())
        mProgress->cancel();
}

} // namespace Quoravex
