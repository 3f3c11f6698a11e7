#pragma once

#include "core/cErrorProducer.h"
#include "core/cProgress.h"
#include "networking/DownloadState.h"
#include "networking/TransferError.h"
#include "networking/cDownloadableFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zopNetworking
{

// A queue of file transfers run by a pool of worker threads named
// "DownloadManager". Its progress (cancellable) is the share of the bytes to
// transfer that have arrived; cancelling it stops every transfer (state 4).
// Failed transfers are reported as silent errors. A worker catches everything a
// transfer throws (a listener's exception, say) and counts it as that transfer's
// failure.
class cDownloadManager : public zopCore::cProgress, public zopCore::cErrorProducer
{
public:
    using FileList = std::vector<std::shared_ptr<cDownloadableFile>>;

    // 0 workers count as 1.
    explicit cDownloadManager(int workerCount = 1);
    // Cancels and waits for the workers.
    ~cDownloadManager() override;
    cDownloadManager(cDownloadManager const&) = delete;
    cDownloadManager& operator=(cDownloadManager const&) = delete;

    void addDownload(std::shared_ptr<cDownloadableFile> file);
    void addDownloads(FileList const& files);
    // With true, a failed transfer keeps its temporary file and a later transfer
    // resumes from it. Off by default.
    void setKeepPartialFiles(bool keep) { mKeepPartialFiles = keep; }
    bool getKeepPartialFiles() const { return mKeepPartialFiles; }

    // Does nothing while running. Otherwise computes the bytes to transfer (per
    // file its expected size less the size of its temporary file, not below 0),
    // sets the progress to 0, the state to running and the error code to none,
    // and starts the workers. With querySizes the workers first ask the server
    // for every unknown size, and the transfers start once all sizes are in.
    void start(bool querySizes = false);
    // Returns once every transfer has ended.
    void waitUntilFinished();

    DownloadState getState() const { return mState; }
    // The failure kind of the first transfer that failed; kTransferNoError when none did.
    TransferError getErrorCode() const { return mErrorCode; }
    // Why the first transfer that failed did, as a sentence for the user
    // (cDownloadableFile::getFailureReason); empty when none failed.
    zopCore::cString getFailureReason() const;
    int64_t getBytesToTransfer() const { return mBytesToTransfer; }

    void cancel() override;

    // Process-wide switches of every transfer.
    static void setProxyDisabled(bool disabled);
    static bool isProxyDisabled();
    static void setVerbose(bool verbose);

private:
    void work();
    // The next file from the index on; null when none is left or the manager stops.
    std::shared_ptr<cDownloadableFile> takeNext(size_t& index);
    void querySizes();
    void runJob(std::shared_ptr<cDownloadableFile> const& file);
    void countBytes(int64_t bytes);
    void recordFailure(cDownloadableFile const& file, TransferError kind, zopCore::cString const& detail,
                       zopCore::cString const& reason);
    void workerEnded();
    void joinWorkers();

    int mWorkerCount;
    bool mKeepPartialFiles = false;
    bool mQuerySizes = false;
    std::atomic<DownloadState> mState{kDownloadStateNotStarted};
    std::atomic<TransferError> mErrorCode{kTransferNoError};
    std::atomic<int64_t> mBytesToTransfer{0};
    std::atomic<int64_t> mBytesTransferred{0};
    std::atomic<bool> mStopping{false};

    mutable std::mutex mMutex;
    std::condition_variable mFinished;
    FileList mFiles;                 // guarded by mMutex
    size_t mNextQuery = 0;           // guarded by mMutex
    size_t mNextJob = 0;             // guarded by mMutex
    bool mFailed = false;            // guarded by mMutex
    zopCore::cString mFailureReason; // guarded by mMutex
    int mActiveWorkers = 0;
    std::vector<std::thread> mWorkers;
    std::unique_ptr<std::latch> mSizesKnown; // with querySizes: every worker has done its queries
};

} // namespace zopNetworking
