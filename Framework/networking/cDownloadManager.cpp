/*
 * Hands a list of downloads out to a pool of threads and gathers their results into one progress
 * value, one final state and one first error. start resets the counters and launches the workers,
 * which share the size queries if asked to, meet at a latch, then take files through takeNext
 * until none is left. mMutex guards the list, its indexes and the failure record, while the byte
 * counters and the stop flag are atomic because callbacks use them without the lock. The last
 * worker to end sets the final state and wakes waitUntilFinished.
 */
#include "networking/cDownloadManager.h"

#include "core/cExceptionBase.h"
#include "networking/cTransferSettings.h"
#include "platform/foundation/Thread.h"

#include <algorithm>
#include <filesystem>

namespace zopNetworking
{

namespace
{

int64_t temporarySize(cDownloadableFile const& file)
{
    std::error_code error;
    auto const size = std::filesystem::file_size(file.getTemporaryFile().localPath(), error);
    return error ? 0 : static_cast<int64_t>(size);
}

} // namespace

// At least one worker is needed: with none, workerEnded would not run, the state would stay
// running and waitUntilFinished would block for good.
cDownloadManager::cDownloadManager(int workerCount) : mWorkerCount(std::max(workerCount, 1))
{
    setCancellable(true);
}

cDownloadManager::~cDownloadManager()
{
    // The workers use this object's members, so they are joined before those are destroyed; the
    // flag makes takeNext and the stop checks end their loops.
    mStopping = true;
    joinWorkers();
}

void cDownloadManager::addDownload(std::shared_ptr<cDownloadableFile> file)
{
    // A null entry must not enter the list: start dereferences every entry, and takeNext's callers
    // read null as the end of the queue.
    if (file)
    {
        std::lock_guard lock(mMutex);
        mFiles.push_back(std::move(file));
    }
}

void cDownloadManager::addDownloads(FileList const& files)
{
    for (auto const& file : files)
    {
        addDownload(file);
    }
}

void cDownloadManager::start(bool querySizes)
{
    if (mState == kDownloadStateRunning)
    {
        return;
    }
    // Threads of an earlier run have ended but are still joinable, and mWorkers must be empty
    // before new ones are added.
    joinWorkers();
    // Progress events fire outside the lock, so that listeners may call back.
    setCancelled(false);
    setProgress(0.0f);
    std::lock_guard lock(mMutex);
    int64_t bytes = 0;
    for (auto const& file : mFiles)
    {
        // With 1000 bytes expected and 400 in the temporary file, 600 are added. An unknown size
        // is 0, and the floor keeps it from lowering the sum.
        bytes += std::max<int64_t>(file->getExpectedSize() - temporarySize(*file), 0);
    }
    mBytesToTransfer = bytes;
    mBytesTransferred = 0;
    mQuerySizes = querySizes;
    mSizesKnown = std::make_unique<std::latch>(mWorkerCount);
    mNextQuery = 0;
    // The list is not emptied after a run, so starting again goes through all its files from the
    // first one.
    mNextJob = 0;
    mFailed = false;
    mFailureReason = zopCore::cString();
    mStopping = false;
    mErrorCode = kTransferNoError;
    mState = kDownloadStateRunning;
    // Set before the first thread exists, so that a worker ending early cannot bring the count to
    // 0 while others are still to start.
    mActiveWorkers = mWorkerCount;
    for (int i = 0; i < mWorkerCount; ++i)
    {
        mWorkers.emplace_back([this] { work(); });
    }
}

void cDownloadManager::work()
{
    platform::foundation::setCurrentThreadName("DownloadManager");
    if (mQuerySizes)
    {
        // A failing query leaves that size unknown; the transfers still run.
        try
        {
            querySizes();
        }
        catch (...)
        {
            reportError(zopCore::cString("Size query failed: ") +
                            zopCore::currentExceptionAsBase().getMessage(),
                        true);
        }
        // The latch expects one arrival per worker, so a worker whose query threw must still get
        // here or the others would wait forever.
        mSizesKnown->arrive_and_wait();
    }
    while (std::shared_ptr<cDownloadableFile> const file = takeNext(mNextJob))
    {
        runJob(file);
    }
    workerEnded();
}

std::shared_ptr<cDownloadableFile> cDownloadManager::takeNext(size_t& index)
{
    std::lock_guard lock(mMutex);
    if (mStopping || index >= mFiles.size())
    {
        return nullptr;
    }
    return mFiles[index++];
}

void cDownloadManager::querySizes()
{
    auto const stop = [this] { return mStopping.load(); };
    while (std::shared_ptr<cDownloadableFile> const file = takeNext(mNextQuery))
    {
        // A known size was already added by start; counting it here too would inflate the total.
        if (file->getExpectedSize() == 0 && file->querySize(stop))
        {
            mBytesToTransfer += std::max<int64_t>(file->getExpectedSize() - temporarySize(*file), 0);
        }
    }
}

void cDownloadManager::runJob(std::shared_ptr<cDownloadableFile> const& file)
{
    auto const stop = [this] { return mStopping.load(); };
    bool done = false;
    try
    {
        done = file->transfer(
            mKeepPartialFiles, [this](int64_t bytes) { countBytes(bytes); }, stop);
    }
    catch (...)
    {
        // A listener that throws (of the progress, say) ends this transfer, not the program.
        zopCore::cString const message = zopCore::currentExceptionAsBase().getMessage();
        recordFailure(*file, kTransferGenericError, message, message);
        return;
    }
    // A transfer cut short by the manager's own stop also answers false, but is not a failure.
    if (!done && !mStopping)
    {
        recordFailure(*file, file->getFailureKind(), zopCore::cString(file->getFailureMessage()),
                      zopCore::cString(file->getFailureReason()));
    }
}

void cDownloadManager::countBytes(int64_t bytes)
{
    // The atomic addition yields this thread's own new total, so 150 of 600 bytes reports 0.25
    // even when other workers add at the same time. While no size is known the progress stays at
    // 0.
    int64_t const done = mBytesTransferred += bytes;
    int64_t const total = mBytesToTransfer;
    if (total > 0)
    {
        setProgress(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
    }
}

zopCore::cString cDownloadManager::getFailureReason() const
{
    std::lock_guard lock(mMutex);
    return mFailureReason;
}

void cDownloadManager::recordFailure(cDownloadableFile const& file, TransferError kind,
                                     zopCore::cString const& detail, zopCore::cString const& reason)
{
    {
        std::lock_guard lock(mMutex);
        if (!mFailed)
        {
            mFailed = true;
            mErrorCode = kind;
            mFailureReason = reason;
        }
    }
    zopCore::cString text =
        zopCore::cString("Download failed (") + getTransferErrorText(kind) + "): " + file.getURL().toString();
    if (!detail.isEmpty())
    {
        text += zopCore::cString(": ") + detail;
    }
    // Reported after the lock is released, since a listener may call getFailureReason, which takes
    // the same mutex.
    reportError(text, true);
}

void cDownloadManager::workerEnded()
{
    bool failed = false;
    {
        std::lock_guard lock(mMutex);
        // Of three workers the count goes 2, 1, 0, and only the one reaching 0 goes on to settle
        // the state.
        if (--mActiveWorkers > 0)
        {
            return;
        }
        failed = mFailed;
    }
    DownloadState state = kDownloadStateFinished;
    // Cancelling takes precedence over failures recorded earlier in the run.
    if (isCancelled())
    {
        state = kDownloadStateStopped;
    }
    else if (failed)
    {
        state = kDownloadStateFailed;
    }
    else
    {
        setProgress(1.0f);
    }
    {
        // mState is atomic, yet it changes under the mutex: otherwise a waiter could test the old
        // state, miss the notification and then sleep on.
        std::lock_guard lock(mMutex);
        mState = state;
    }
    mFinished.notify_all();
}

void cDownloadManager::waitUntilFinished()
{
    {
        std::unique_lock lock(mMutex);
        mFinished.wait(lock, [this] { return mState != kDownloadStateRunning; });
    }
    joinWorkers();
}

void cDownloadManager::joinWorkers()
{
    for (std::thread& worker : mWorkers)
    {
        worker.join();
    }
    mWorkers.clear();
}

void cDownloadManager::cancel()
{
    if (cancelable())
    {
        // The two flags have different readers: mStopping ends the workers' loops and transfers,
        // and the cancelled flag lets workerEnded choose the stopped state.
        mStopping = true;
        setCancelled(true);
    }
}

void cDownloadManager::setProxyDisabled(bool disabled)
{
    cTransferSettings::setProxyDisabled(disabled);
}

bool cDownloadManager::isProxyDisabled()
{
    return cTransferSettings::isProxyDisabled();
}

void cDownloadManager::setVerbose(bool verbose)
{
    cTransferSettings::setVerbose(verbose);
}

} // namespace zopNetworking
