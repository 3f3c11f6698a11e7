#include "volumeapp/cDatasetLoad.h"

#include "core/cExceptionBase.h"
#include "core/cThreadBoundary.h"
#include "volumeapp/cVolumeAppDataset.h"

namespace zopVolumeApp
{

namespace
{

// Thrown between steps of a cancelled load; never leaves the job.
struct sCancelled
{
};

// A progress whose cancel sets its cancelled flag, which the load's steps and
// the model workers read.
class cLoadProgress : public zopCore::cProgress
{
public:
    void cancel() override
    {
        setCancelled(true);
        cProgress::cancel();
    }
};

} // namespace

cDatasetLoad::cDatasetLoad(std::shared_ptr<cVolumeAppDataset> dataset)
    : mDataset(std::move(dataset)), mProgress(std::make_shared<cLoadProgress>())
{
    mProgress->setCancellable(true);
}

cDatasetLoad::~cDatasetLoad() = default;

std::shared_ptr<cDatasetLoad> cDatasetLoad::start(std::shared_ptr<cVolumeAppDataset> dataset,
                                                  VolumesOpened volumesOpened, Finished finished)
{
    if (!dataset)
        throw zopCore::cExceptionBase("A dataset load needs a dataset.");
    std::shared_ptr<cDatasetLoad> load(new cDatasetLoad(std::move(dataset)));
    // The job owns the load, so the load outlives it whatever its starter does.
    load->mTicket = zopCore::cThreadPool::shared().submit(
        [load, volumesOpened = std::move(volumesOpened), finished = std::move(finished)]
        { load->run(volumesOpened, finished); },
        "cDatasetLoad");
    return load;
}

void cDatasetLoad::run(VolumesOpened const& volumesOpened, Finished const& finished)
{
    bool succeeded = false;
    zopCore::cString error;
    try
    {
        mProgress->setMessage(zopCore::cString("Opening volumes"));
        if (!mDataset->openVolumes(nullptr))
            throw zopCore::cExceptionBase("The dataset's volumes could not be opened.");
        throwIfCancelled();
        if (volumesOpened)
            zopCore::cThreadBoundary::callAndWait(volumesOpened);
        mProgress->setMessage(zopCore::cString("Loading models"));
        mDataset->loadModelsAndPins(mProgress);
        throwIfCancelled();
        mProgress->setMessage(zopCore::cString("Building the model index"));
        mDataset->buildModelIndex();
        mProgress->setProgress(1.0f);
        succeeded = true;
    }
    catch (...)
    {
        // A step cut short by the cancel may fail for that reason: it is no error.
        if (!isCancelled())
            error = zopCore::currentExceptionAsBase().getMessage();
    }
    if (!succeeded && isCancelled())
        zopCore::cThreadBoundary::callAndWait([this] { mDataset->unloadModels(); });
    if (finished)
        zopCore::cThreadBoundary::callAndWait([&] { finished(succeeded, error); });
    {
        std::lock_guard lock(mMutex);
        mDone = true;
    }
    mChanged.notify_all();
}

void cDatasetLoad::throwIfCancelled() const
{
    if (isCancelled())
        throw sCancelled();
}

void cDatasetLoad::cancel()
{
    mProgress->cancel();
}

bool cDatasetLoad::isCancelled() const
{
    return mProgress->isCancelled();
}

bool cDatasetLoad::isDone() const
{
    std::lock_guard lock(mMutex);
    return mDone;
}

void cDatasetLoad::wait()
{
    std::unique_lock lock(mMutex);
    zopCore::waitServingMainThread(lock, mChanged, [this] { return mDone; });
}

} // namespace zopVolumeApp
