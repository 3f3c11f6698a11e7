#pragma once

#include "core/cProgress.h"
#include "core/cString.h"
#include "core/cThreadPool.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace zopVolumeApp
{

class cVolumeAppDataset;

// Loads a dataset while the main thread goes on drawing: its volumes, then its
// pins and models, then its partition index, as one job of the shared thread
// pool. Models reach the dataset's listeners on the main thread as they load;
// the reports below run on the main thread too, handed over through
// zopCore::cThreadBoundary (so the main loop must run).
//
// The load's progress moves while the models load; its events fire on the
// loading threads. Cancelling it (or the load) stops between steps and stops
// the model workers taking further models; a cancelled load unloads its models
// and reports neither success nor an error.
//
// Until the volumes-opened report the dataset belongs to the load: hand it to
// scenes from that report on.
class cDatasetLoad
{
public:
    using VolumesOpened = std::function<void()>;
    // Success, or the error message (empty when the load was cancelled).
    using Finished = std::function<void(bool succeeded, zopCore::cString const& error)>;

    // Throws cExceptionBase without a dataset.
    static std::shared_ptr<cDatasetLoad> start(std::shared_ptr<cVolumeAppDataset> dataset,
                                               VolumesOpened volumesOpened, Finished finished);
    ~cDatasetLoad();
    cDatasetLoad(cDatasetLoad const&) = delete;
    cDatasetLoad& operator=(cDatasetLoad const&) = delete;

    std::shared_ptr<zopCore::cProgress> const& getProgress() const { return mProgress; }
    void cancel();
    bool isCancelled() const;
    // True once the job ended (its finished report handed over).
    bool isDone() const;
    // Waits for the job to end; on the main thread it serves the job's hand-overs meanwhile.
    void wait();

private:
    explicit cDatasetLoad(std::shared_ptr<cVolumeAppDataset> dataset);
    void run(VolumesOpened const& volumesOpened, Finished const& finished);
    void throwIfCancelled() const;

    std::shared_ptr<cVolumeAppDataset> mDataset;
    std::shared_ptr<zopCore::cProgress> mProgress;
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    bool mDone = false;
    zopCore::cThreadPool::Ticket mTicket;
};

} // namespace zopVolumeApp
