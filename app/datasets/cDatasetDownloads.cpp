#include "app/datasets/DatasetPreferences.h"
#include "app/datasets/cDatasetApplication.h"
#include "app/datasets/cDownloadedDatasetManager.h"
#include "core/Number.h"
#include "core/cNativeLocalization.h"
#include "core/cSystem.h"
#include "core/cThreadBoundary.h"
#include "networking/cDownloadManager.h"
#include "ui/cProgressTimeEstimation.h"
#include "ui/cThreadedProgress.h"

#include <algorithm>

namespace Quoravex
{

namespace
{

using FileList = cDownloadedDatasetManifest::FileList;
using zopCore::cNativeLocalization;
using zopCore::cString;

// String numbers of the questions and messages.
enum Text : int
{
    kButtonOK = 301,
    kTransferCancelledDetail = 398,
    kDeleteDownloadsBox = 399,
    kServerUnreachable = 400,
    kTransferFailedOne = 401,
    kTransferFailedSeveral = 402,
    kTransferCancelled = 425,
    kOfferOne = 444,
    kOfferSeveral = 445,
    kOf = 446,
    kDownloadingOne = 448,
    kDownloadingSeveral = 449,
    kCopyCancelled = 490,
    kCopyCancelledDetail = 491,
    kDeleteCopiesBox = 492,
    kDiskOfferOne = 493,
    kDiskOfferSeveral = 494,
    kNothingOnDisk = 495,
    kNothingOnDiskDetail = 496,
    kNotInstalled = 507,
    kSignatureInvalid = 546,
    kCopyingOne = 547,
    kCopyingSeveral = 548,
    kWriteFailedOne = 700,
    kWriteFailedSeveral = 701
};

// Option sets of the questions (the buttons each shows) and their styles.
enum OptionSet : int
{
    kOK = 4,
    kOKCancel = 5,
    kRetryCancel = 6,
    kOKCancelDisk = 7,
    kRetryCancelDisk = 8
};
enum Style : int
{
    kCritical = 1,
    kInformational = 2,
    kInformationalQuestion = 4
};
constexpr zopUI::UserOption kRetry = 5;
constexpr zopUI::UserOption kUseDisk = 6;

cString bytes(int64_t count)
{
    return zopCore::toDownloadFormattedString(static_cast<double>(count), 1, false);
}

// One line of an offer: the dataset, the bytes still to transfer and its total.
cString offerLine(cDownloadedDatasetManifest& manifest, int64_t missing)
{
    return zopCore::cSystem::getLineSeparator() + cString("   ") + manifest.getPendingName() +
           cString(" - ") + bytes(missing) + cString(" ") + cNativeLocalization::getString(kOf) +
           cString(" ") + bytes(manifest.getPendingTotalSize());
}

cString oneOrSeveral(size_t count, int one, int several)
{
    return cNativeLocalization::getString(count == 1 ? one : several);
}

} // namespace

int cDownloadedDatasetManager::askOption(cString const& message, int text, int optionSet, int style)
{
    zopUI::cOptionPaneOptions options(
        nullptr, message, text > 0 ? cNativeLocalization::getString(text) : cString(), optionSet, style);
    return askQuestion(options);
}

int cDownloadedDatasetManager::askOption(int message, int text, int optionSet, int style, int checkBox,
                                         bool& checked)
{
    zopUI::cOptionPaneOptions options(nullptr, cNativeLocalization::getString(message),
                                      text > 0 ? cNativeLocalization::getString(text) : cString(), optionSet,
                                      style);
    if (checkBox > 0)
        options.setCheckBoxMessage(cNativeLocalization::getString(checkBox));
    int const answer = askQuestion(options);
    checked = options.checked();
    return answer;
}

void cDownloadedDatasetManager::deletePendingFolders(ManifestList const& pending)
{
    zopIO::cUNCPath const root = mRoot.getAbsolutePath();
    for (ManifestPtr const& manifest : pending)
    {
        zopIO::cFile const folder = manifest->getDatasetFolder();
        // Only a folder named by a valid identifier directly below the root.
        if (cDatasetManifest::isSafeIdentifier(manifest->getIdentifier()) &&
            !manifest->getLocalManifestFile().getPath().isEmpty() &&
            folder.getAbsolutePath().getParent().getPath() == root.getPath() &&
            folder.getAbsolutePath() != root)
            zopIO::cFile::removeDirectory(folder, false);
    }
}

bool cDownloadedDatasetManager::installPending(ManifestList const& pending)
{
    bool authorize = true;
    for (ManifestPtr const& manifest : pending)
        if (manifest->getPendingInfo() && !manifest->installPendingManifest(authorize))
            return false;
    return true;
}

void cDownloadedDatasetManager::reloadLocal(ManifestList const& pending)
{
    for (ManifestPtr const& manifest : pending)
    {
        manifest->clearIncompleteFiles();
        manifest->loadLocalInfo();
    }
}

int cDownloadedDatasetManager::downloadDatasets(ManifestList& pending,
                                                std::shared_ptr<zopCore::cProgress> const& progress)
{
    if (pending.empty())
        return kFailed;
    auto application = cDatasetApplication::get();
    cString offer = oneOrSeveral(pending.size(), kOfferOne, kOfferSeveral);
    FileList files;
    int64_t total = 0;
    bool allLocalComplete = true;
    for (ManifestPtr const& manifest : pending)
    {
        zopCore::cThreadBoundary::callAndWait([&] { application->setQuestionMode(1); });
        // A dataset whose newer manifest is at hand, or whose installed files are
        // complete, can be brought up to date; any other needs the server.
        bool const newerAtHand = manifest->getManifestStatus() == cDownloadedDatasetManifest::kNoFailure &&
                                 manifest->getPendingInfo();
        if (newerAtHand || manifest->isLocalComplete())
        {
            if (!manifest->isPendingComplete() && !manifest->getPendingIncompleteFiles().empty())
            {
                FileList const& missing = manifest->getPendingIncompleteFiles();
                files.insert(files.end(), missing.begin(), missing.end());
                int64_t const needed = manifest->getPendingBytesToDownload();
                total += needed;
                offer = offer + offerLine(*manifest, needed);
            }
            allLocalComplete = allLocalComplete && manifest->isLocalComplete();
            continue;
        }
        if (manifest->getManifestStatus() == cDownloadedDatasetManifest::kSignatureInvalid)
        {
            askOption(cNativeLocalization::getString(kSignatureInvalid), 0, kOK, kCritical);
            return kFailed;
        }
        if (!getEmbeddedDatasets().getPath().isEmpty())
            return loadDatasetsFromDisk(pending);
        if (mayRetryWithoutProxy() && !zopNetworking::cDownloadManager::isProxyDisabled())
        {
            zopNetworking::cDownloadManager::setProxyDisabled(true);
            return kRunAgain;
        }
        zopUI::UserOption const answer =
            askOption(cNativeLocalization::getString(kServerUnreachable), 0, kRetryCancelDisk, kCritical);
        if (answer == kRetry)
            return kRunAgain;
        if (answer == kUseDisk)
            return loadDatasetsFromDisk(pending);
        return kFailed;
    }
    if (files.empty())
        return kLoaded;
    zopCore::cThreadBoundary::callAndWait([&] { application->setQuestionMode(1); });
    zopUI::UserOption const answer = askOption(offer, 0, kOKCancelDisk, kInformationalQuestion);
    if (answer == kUseDisk)
        return loadDatasetsFromDisk(pending);
    if (!zopUI::isPositiveOption(answer))
    {
        if (!allLocalComplete)
            return kFailed;
        zopCore::cThreadBoundary::callAndWait([&] { application->showSplashWindow(); });
        return kLoaded;
    }
    return transfer(pending, files, total, allLocalComplete);
}

// The files go in first; the newer manifests are installed only once every file
// has arrived, so that a failed or cancelled transfer leaves the installed
// manifests describing what is there.
int cDownloadedDatasetManager::transfer(ManifestList& pending, FileList const& files, int64_t total,
                                        bool allLocalComplete)
{
    auto application = cDatasetApplication::get();
    // A failed transfer runs again for as long as the user answers Retry.
    for (;;)
    {
        auto manager = std::make_shared<zopNetworking::cDownloadManager>(4);
        manager->addDownloads(files);
        manager->setKeepPartialFiles(true);
        makeSecondaryProgress(manager, total, true);
        manager->setMessage(pending.size() == 1 ? cNativeLocalization::getString(kDownloadingOne) +
                                                      cString(" ") + pending.front()->getPendingName()
                                                : cNativeLocalization::getString(kDownloadingSeveral));
        showSecondaryProgress(true);
        manager->start(false);
        manager->waitUntilFinished();
        writeDatasetsLoaded(false);
        cDownloadedDatasetManifest::setVerifyHashes(true);
        showSecondaryProgress(false);
        zopNetworking::DownloadState const state = manager->getState();
        if (state == zopNetworking::kDownloadStateFinished)
        {
            if (!installPending(pending))
            {
                reloadLocal(pending);
                if (allLocalComplete)
                    return kLoaded;
                reportFatal(cNativeLocalization::getString(kNotInstalled));
                return kFailed;
            }
            reloadLocal(pending);
            return kLoaded;
        }
        reloadLocal(pending);
        if (state == zopNetworking::kDownloadStateFailed)
        {
            bool const local = manager->getErrorCode() == zopNetworking::kTransferWriteError;
            zopCore::cThreadBoundary::callAndWait([&] { application->setQuestionMode(1); });
            // The text for one dataset names it.
            cString const message =
                (local ? oneOrSeveral(pending.size(), kWriteFailedOne, kWriteFailedSeveral)
                       : oneOrSeveral(pending.size(), kTransferFailedOne, kTransferFailedSeveral))
                    .replace(cString("<>"), pending.front()->getPendingName());
            zopUI::UserOption const answer = askOption(message, 0, local ? kOK : kRetryCancel, kCritical);
            if (answer == kRetry && !local)
                continue;
            return kFailed;
        }
        if (state == zopNetworking::kDownloadStateStopped)
        {
            zopCore::cThreadBoundary::callAndWait([&] { application->setQuestionMode(2); });
            bool checked = false;
            askOption(kTransferCancelled, kTransferCancelledDetail, kOK, kInformational, kDeleteDownloadsBox,
                      checked);
            if (checked)
                deletePendingFolders(pending);
            return kAbandoned;
        }
        return kFailed;
    }
}

void cDownloadedDatasetManager::makeSecondaryProgress(std::shared_ptr<zopCore::cProgress> source,
                                                      int64_t total, bool withTimer)
{
    zopCore::cThreadBoundary::callAndWait(
        [&]
        {
            mSecondaryProgress = std::make_shared<zopUI::cProgressTimeEstimation>(
                std::make_shared<zopUI::cThreadedProgress>(std::move(source)), total, withTimer);
        });
}

bool cDownloadedDatasetManager::findAllOnVolumes(ManifestList& pending)
{
    for (ManifestPtr const& manifest : pending)
        if (!manifest->findOnVolumes())
            return false;
    return true;
}

int cDownloadedDatasetManager::loadDatasetsFromDisk(ManifestList& pending)
{
    auto application = cDatasetApplication::get();
    zopIO::cFile const embeddedFolder = getEmbeddedDatasets();
    bool const embedded = !embeddedFolder.getPath().isEmpty();
    if (embedded || !findAllOnVolumes(pending))
    {
        std::optional<zopIO::cFile> chosen = embeddedFolder;
        if (!embedded)
            zopCore::cThreadBoundary::callAndWait(
                [&] { chosen = application->chooseDirectory(cString("Open Dataset Disk")); });
        if (!chosen)
            return kFailed;
        for (ManifestPtr const& manifest : pending)
        {
            zopIO::cUNCPath const folder(chosen->getAbsolutePath(),
                                         zopIO::cPath(manifest->getIdentifier() + cString("/")));
            if (!zopIO::cFile(folder).isDirectory() ||
                !manifest->adoptManifest(zopIO::cFile(zopIO::cUNCPath(folder, zopIO::cPath("manifest.xml")))))
                manifest->reset();
        }
    }
    cString offer = oneOrSeveral(pending.size(), kDiskOfferOne, kDiskOfferSeveral);
    FileList files;
    int64_t total = 0;
    for (ManifestPtr const& manifest : pending)
    {
        if (!manifest->getPendingInfo())
            continue;
        FileList const& missing = manifest->getPendingIncompleteFiles();
        files.insert(files.end(), missing.begin(), missing.end());
        int64_t const needed = manifest->getPendingBytesToDownload();
        total += needed;
        offer = offer + offerLine(*manifest, needed);
    }
    if (files.empty())
    {
        bool checked = false;
        askOption(kNothingOnDisk, kNothingOnDiskDetail, kOK, kCritical, 0, checked);
        return kFailed;
    }
    if (!embedded)
    {
        zopCore::cThreadBoundary::callAndWait([&] { application->setQuestionMode(1); });
        if (!zopUI::isPositiveOption(askOption(offer, 0, kOKCancel, kInformationalQuestion)))
            return kFailed;
    }
    return copyFromDisk(pending, files, total);
}

// Copied files are checked by hash like downloads, and the manifests are
// installed only once every file is in place.
int cDownloadedDatasetManager::copyFromDisk(ManifestList& pending, FileList const& files, int64_t total)
{
    auto application = cDatasetApplication::get();
    zopCore::cThreadBoundary::callAndWait([&] { application->showSplashWindow(); });
    auto progress = std::make_shared<zopCore::cProgress>();
    progress->setCancellable(true);
    makeSecondaryProgress(progress, total, false);
    progress->setMessage(pending.size() == 1 ? cNativeLocalization::getString(kCopyingOne) + cString(" ") +
                                                   pending.front()->getIdentifier()
                                             : cNativeLocalization::getString(kCopyingSeveral));
    showSecondaryProgress(true);
    progress->setProgress(0.0f);
    int64_t copied = 0;
    for (auto const& file : files)
    {
        if (progress->isCancelled())
            break;
        zopIO::cFile const source(zopIO::cUNCPath(file->getURL()));
        zopIO::cFile const& target = file->getTargetFile();
        target.create(true);
        target.remove();
        source.copyTo(target);
        copied += file->getExpectedSize();
        progress->setProgress(total > 0 ? static_cast<float>(copied) / static_cast<float>(total) : 1.0f);
    }
    cDownloadedDatasetManifest::setVerifyHashes(true);
    if (progress->isCancelled())
    {
        reloadLocal(pending);
        zopCore::cThreadBoundary::callAndWait([&] { application->setQuestionMode(2); });
        bool checked = false;
        askOption(kCopyCancelled, kCopyCancelledDetail, kOK, kInformational, kDeleteCopiesBox, checked);
        if (checked)
            deletePendingFolders(pending);
        return kFailed;
    }
    bool const installed = installPending(pending);
    reloadLocal(pending);
    showSecondaryProgress(false);
    if (!installed)
    {
        reportFatal(cNativeLocalization::getString(kNotInstalled));
        return kFailed;
    }
    return kLoaded;
}

} // namespace Quoravex
