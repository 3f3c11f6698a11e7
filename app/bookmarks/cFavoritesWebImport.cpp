// Import of a bookmark archive from a web address: the archive downloads into
// a temporary file while the user picks the folder that receives it.
#include "app/bookmarks/cFavoritesExchange.h"

#include "app/base/QRXProperty.h"
#include "core/ExitStatus.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "networking/cDownloadManager.h"
#include "networking/cDownloadableFile.h"
#include "ui/cThreadedProgress.h"
#include "utilities/cFutureAction.h"

#include <algorithm>
#include <cctype>

namespace Quoravex
{

namespace
{

constexpr int kDownloadingText = 448;
constexpr char kArchiveExtension[] = "qbm";
constexpr char kNothingImported[] = " Nothing was imported; your bookmarks are as they were.";
constexpr size_t kMaxExtensionLength = 8;
// How often the dialog looks whether its download failed.
constexpr unsigned kDownloadCheckMilliseconds = 100;

} // namespace

// The extension comes from outside: it may only name a plain file type.
zopCore::cString cFavoritesExchange::downloadExtension(zopIO::cURI const& address)
{
    std::string const name = address.getPath().getLastComponent().toStdString();
    size_t const dot = name.rfind('.');
    if (dot == std::string::npos)
        return kArchiveExtension;
    std::string const extension = name.substr(dot + 1);
    bool const plain =
        !extension.empty() && extension.size() <= kMaxExtensionLength &&
        std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
    return plain ? zopCore::cString(extension) : zopCore::cString(kArchiveExtension);
}

void cFavoritesExchange::importFavorites(zopIO::cURI const& address,
                                         std::function<void(bool, int)> const& done)
{
    if (!mDialogs || (mImportDialog && mImportDialog->isDisplayable()))
        return;
    if (!mImportDialog)
    {
        mImportDialog = mDialogs->makeImportFolderDialog(mQuestionWindow ? mQuestionWindow() : nullptr);
        mImportDialog->displayableChanged.connect(this,
                                                  [this](bool shown)
                                                  {
                                                      if (!shown || !mImportDownloads)
                                                          return;
                                                      mImportDownloads->start();
                                                      watchImportDownload(mImportDownloads);
                                                  });
    }
    zopIO::cFile target;
    try
    {
        target = zopIO::cFile::createTemporaryFile(downloadExtension(address));
    }
    catch (zopCore::cExceptionBase const& e)
    {
        reportError("The bookmarks could not be downloaded from " + address.toString() + ".",
                    e.getMessage() + zopCore::cString(kNothingImported));
        if (done)
            done(false, 0);
        return;
    }
    if (mImportDownloads)
        mImportDownloads->cancel();
    mImportDownloads = std::make_shared<zopNetworking::cDownloadManager>();
    auto const file = std::make_shared<zopNetworking::cDownloadableFile>(address);
    file->setTargetFile(target);
    mImportDownloads->addDownload(file);
    mImportAddress = address;
    mImportDownloads->setMessage(zopCore::cNativeLocalization::getString(kDownloadingText) + " " +
                                 address.getPath().getLastComponent());
    mImportDialog->setProgress(std::make_shared<zopUI::cThreadedProgress>(mImportDownloads));
    mImportDialog->setFile(target.getAbsolutePath());

    mImportDialog->show(
        [this, alive = mLifetime(), target, done,
         name = address.getPath().getLastComponent()](zopCore::ExitStatus status)
        {
            auto const owner = alive.lock();
            if (owner && status == zopCore::kExitStatusOK)
            {
                // Read on a worker and merged a slice at a time, with the
                // progress window and its Cancel; the download goes afterwards.
                auto const window = mQuestionWindow ? mQuestionWindow() : nullptr;
                importInBackground(
                    mImportDialog->getSelectedDirectory(), target,
                    askDuplicatesQuestion(window, mParentWindow), window,
                    [target, done](bool imported, int count)
                    {
                        target.remove();
                        if (done)
                            done(imported, count);
                    },
                    name);
                return;
            }
            if (owner && mImportDownloads)
                mImportDownloads->cancel();
            // The download is of no further use.
            target.remove();
            if (done)
                done(false, 0);
        });
}

// The download manager tells of a failure only in its state: while the dialog
// is up the state is looked at, and a failed download ends the dialog with a
// message (the store is not touched).
void cFavoritesExchange::watchImportDownload(
    std::shared_ptr<zopNetworking::cDownloadManager> const& downloads)
{
    zopUtilities::cFutureAction::schedule(kDownloadCheckMilliseconds,
                                          later([this, downloads] { checkImportDownload(downloads); }));
}

void cFavoritesExchange::checkImportDownload(
    std::shared_ptr<zopNetworking::cDownloadManager> const& downloads)
{
    if (mImportDownloads != downloads || !mImportDialog || !mImportDialog->isDisplayable())
        return;
    zopNetworking::DownloadState const state = downloads->getState();
    if (state == zopNetworking::kDownloadStateFailed)
    {
        zopCore::cString const address = mImportAddress.toString();
        zopCore::cString reason = downloads->getFailureReason();
        if (reason.isEmpty())
            reason = "The download failed";
        mImportDialog->exitCancel();
        return reportError("The bookmarks could not be downloaded from " + address + ".",
                           reason + "." + zopCore::cString(kNothingImported));
    }
    if (state == zopNetworking::kDownloadStateRunning || state == zopNetworking::kDownloadStateNotStarted)
        watchImportDownload(downloads);
}

} // namespace Quoravex
