/*
 * Resamples a plane through a volume into an image on the shared thread pool and reports the
 * result by events. A generation first cancels the previous one, turns the plane pose into a voxel
 * origin and two voxel steps, and submits a job that runs the runnable, reports and then marks the
 * run as ended. The job owns its run, runnable and link by shared pointers and reaches the
 * generator only through the link, under the link's mutex. This is what lets a cancellation give
 * up on a slow run and replace the runnable and image.
 */
#include "imaging/cSliceImageGenerator.h"

#include "core/cThreadBoundary.h"
#include "core/cThreadPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>

namespace zopImaging
{

namespace
{

using cLock = std::lock_guard<zopCore::cMutex>;

ColorSpace spaceFor(uint8_t channels)
{
    static ColorSpace const spaces[] = {kColorSpaceG, kColorSpaceGA, kColorSpaceRGB, kColorSpaceRGBA};
    // The count is used as an index below, so 0 and anything above 4 must be stopped here.
    if (channels < 1 || channels > 4)
        throw zopCore::cExceptionBase("Number of channels must be between 1 and 4");
    return spaces[channels - 1];
}

zopCore::cString runnableName(zopCore::cString const& name, c3DImage const& volume)
{
    if (!name.isEmpty())
        return name;
    return zopCore::cString::format("cSliceImageGenerator(%d,%d,%d: %d)", int(volume.getWidth()),
                                    int(volume.getHeight()), int(volume.getDepth()),
                                    int(volume.getBytesPerVoxel()));
}

} // namespace

// The work of one generation: fills the image with the empty value, then the
// partitions resample the rows, each taking the next block of rows in turn. The runnable holds the volume and
// the image it writes, so they outlive the run whatever happens to the generator.
class cSliceImageGenerator::cGeneratorRunnable : public zopCore::cPartitionedRunnable
{
public:
    cGeneratorRunnable(uint8_t partitions, zopCore::cString const& name)
        : cPartitionedRunnable(partitions, name)
    {
    }

    // Runs the generation and keeps its outcome for the report.
    void run() override
    {
        // No exception leaves this method, so the pool job goes on to report the failure and to
        // mark the run as ended, which waiting threads depend on.
        try
        {
            cPartitionedRunnable::run();
            mStatus = zopCore::kExitStatusOK;
        }
        catch (...)
        {
            mStatus = zopCore::kExitStatusFailure;
            mFailure = zopCore::currentExceptionAsBase();
        }
    }

    zopCore::ExitStatus getStatus() const { return mStatus; }
    zopCore::cExceptionBase const& getFailure() const { return mFailure; }

    void setStopRequested(bool stop) override
    {
        // The slice extraction is handed this flag by address, while the base class is told
        // separately; a stop has to reach both.
        mCancel.store(stop ? 1 : 0);
        cPartitionedRunnable::setStopRequested(stop);
    }

    // Call this only while no run uses the runnable, since the fields have no lock. The generator
    // ensures it by cancelling first, which leaves either an ended run or a fresh runnable.
    void setUp(std::shared_ptr<c3DImage> volume, std::shared_ptr<cImage> image, Size size, uint8_t channels,
               int32_t componentType, Vector3f const& origin, Vector3f const& xStep, Vector3f const& yStep,
               bool interpolated)
    {
        mVolume = std::move(volume);
        mImage = std::move(image);
        mSize = size;
        mChannels = channels;
        mComponentType = componentType;
        mXStep = xStep;
        mYStep = yStep;
        mInterpolated = interpolated;
        mOrigin = origin;
        mCancel.store(0);
    }

protected:
    void prepare() override
    {
        mImage->resize(mSize, spaceFor(mChannels), ComponentType(mComponentType), false);
        mBytesPerPixel = uint8_t(mImage->getBytesPerPixel());
        uint8_t pixel[16] = {};
        mVolume->getEmptyVoxel(pixel);
        // Clears what the voxel does not supply or the pixel cannot hold: with a 2-byte voxel and
        // a 4-byte pixel, bytes 2 to 15 become zero.
        std::fill(pixel + std::min<unsigned>(mVolume->getBytesPerVoxel(), mBytesPerPixel), pixel + 16,
                  uint8_t(0));
        mImage->fill(pixel);
        // The extraction is given no row stride, so it can write straight into the image only if
        // rows have no padding. Five pixels of 3 bytes need 15 bytes; if the image spends 16 on a
        // row, the scratch buffer is used.
        mPacked = mImage->getRowBytes() == mSize.x * mBytesPerPixel;
        mNextRow.store(0);
        mScratch.clear();
        if (!mPacked)
        {
            mScratch.resize(size_t(mSize.x) * mSize.y * mBytesPerPixel);
            // The scratch buffer starts as a copy of the filled image, so pixels the extraction
            // leaves alone still hold the empty value when the rows are copied back.
            for (uint32_t y = 0; y < mSize.y; ++y)
                std::memcpy(mScratch.data() + size_t(y) * mSize.x * mBytesPerPixel,
                            mImage->getData() + size_t(y) * mImage->getRowBytes(),
                            size_t(mSize.x) * mBytesPerPixel);
        }
    }

    void runPartition(int) override
    {
        void* buffer = mPacked ? static_cast<void*>(mImage->getData()) : static_cast<void*>(mScratch.data());
        // Every partition makes the same call; the shared row counter divides the work, so the
        // partition number is not needed.
        mVolume->extractSliceBlocks(buffer, mBytesPerPixel, mOrigin, mXStep, mYStep, mSize.x, mSize.y,
                                    mInterpolated ? kTrilinear : kNearest, &mCancel, mNextRow);
    }

    void finish() override
    {
        if (mPacked)
            return;
        for (uint32_t y = 0; y < mSize.y; ++y)
            std::memcpy(mImage->getData() + size_t(y) * mImage->getRowBytes(),
                        mScratch.data() + size_t(y) * mSize.x * mBytesPerPixel,
                        size_t(mSize.x) * mBytesPerPixel);
    }

private:
    std::shared_ptr<c3DImage> mVolume;
    std::shared_ptr<cImage> mImage;
    Size mSize{0, 0};
    uint8_t mChannels = 3;
    int32_t mComponentType = 0;
    uint8_t mBytesPerPixel = 3;
    Vector3f mOrigin;
    Vector3f mXStep;
    Vector3f mYStep;
    bool mInterpolated = false;
    bool mPacked = true;
    std::vector<uint8_t> mScratch;
    std::atomic<uint32_t> mNextRow{0};
    CancelFlag mCancel{0};
    zopCore::ExitStatus mStatus = zopCore::kExitStatusOK;
    zopCore::cExceptionBase mFailure{""};
};

// The generator as its runs see it: a report runs under the lock, and the
// generator clears the pointer under it before it goes.
struct cSliceImageGenerator::sLink
{
    // Lives in the shared link and not in the generator, so a late run can still lock it after the
    // generator is gone. It is held for the whole report, event handlers included.
    std::mutex mMutex;
    cSliceImageGenerator* mGenerator = nullptr;
};

// One generation on the pool: ended once its report was made (or dropped).
struct cSliceImageGenerator::sRun
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mEnded = false;
    // Set under the link's lock: the report of an abandoned run is dropped.
    bool mAbandoned = false;
    // Assigned after the submit, when the job may already be running, so the job itself must not
    // read it.
    zopCore::cThreadPool::Ticket mTicket;

    void end()
    {
        {
            // The flag changes under the mutex so that a waiter cannot test it, miss the
            // notification and then sleep on.
            std::lock_guard lock(mMutex);
            mEnded = true;
        }
        mChanged.notify_all();
    }
};

cSliceImageGenerator::cSliceImageGenerator(std::shared_ptr<c3DImage> volume, int /*imageAttribute*/, int kind,
                                           uint8_t partitions, zopCore::cString name)
    : mKind(kind), mVolume(std::move(volume)),
      mImage(std::make_shared<cImage>(cImage::kTopDown, Size{0, 0}, kColorSpaceRGB, kComponentUInt8)),
      mName(std::move(name)), mLink(std::make_shared<sLink>())
{
    // The volume must not be null: building the runnable's name dereferences it.
    mLink->mGenerator = this;
    makeRunnable(partitions);
}

cSliceImageGenerator::~cSliceImageGenerator()
{
    // Waits a bounded time for the run. Taking the link's mutex afterwards lets a report in
    // progress finish, and clearing the pointer makes an abandoned run skip its report.
    cSliceImageGenerator::cancelGeneration();
    std::lock_guard lock(mLink->mMutex);
    mLink->mGenerator = nullptr;
}

void cSliceImageGenerator::makeRunnable(uint8_t partitions)
{
    mRunnable = std::make_shared<cGeneratorRunnable>(partitions, runnableName(mName, *mVolume));
}

uint8_t cSliceImageGenerator::getPartitionCount() const
{
    return mRunnable->getPartitionCount();
}

void cSliceImageGenerator::setName(zopCore::cString const& name)
{
    mName = name;
    mRunnable->setName(runnableName(mName, *mVolume));
}

// Takes effect with the next generation; a running one already holds its computed origin and
// steps.
void cSliceImageGenerator::setModelTransform(zopMath::RigidBodyTransformT<float> const& transform)
{
    mModelTransform.setTranslation(transform.getTranslation());
    mModelTransform.setRotation(transform.getRotation());
}

void cSliceImageGenerator::generate(Size imageSize, uint8_t channels,
                                    zopMath::RigidBodyTransformT<float> const& plane,
                                    zopMath::Vector2<float> extent, bool interpolate, int32_t componentType)
{
    cancelGeneration();
    zopCore::cString const threadName =
        !mName.isEmpty() ? mName
                         : zopCore::cString::format("cSliceImageGenerator(%d, %d: %d)", int(imageSize.x),
                                                    int(imageSize.y), int(channels));
    mRunnable->setName(threadName);

    cLock lock(mMutex);
    mImageSize = imageSize;
    mChannels = channels;
    mComponentType = componentType;
    mPlaneTransform.setTranslation(plane.getTranslation());
    mPlaneTransform.setRotation(plane.getRotation());
    mExtent = extent;
    // Label volumes stay on nearest sampling even when interpolation is asked for, as blending two
    // label values would give a third, unrelated one.
    mInterpolated = interpolate && mKind == 0;

    // E = D o P, D applying the model transform about the volume's centre.
    Vector3f const centre = mVolume->getCenter();
    auto const& modelRotation = mModelTransform.getRotation();
    auto const sample = [&](Vector3f const& local)
    {
        Vector3f const onPlane = plane.getRotation().rotateVector(local) + plane.getTranslation();
        // Rotates about the volume's centre: the centre is subtracted before the rotation and
        // added back after it, then the model translation is applied.
        return modelRotation.rotateVector(onPlane - centre) + centre + mModelTransform.getTranslation();
    };
    auto const planeRotation = modelRotation * plane.getRotation();
    // Steps are directions, so rotations alone apply to them. The inverse of the volume's rotation
    // brings them onto the voxel axes.
    auto const toVolume = mVolume->getTransform().getRotation().inverse() * planeRotation;
    Vector3f const& voxelSize = mVolume->getVoxelSize();
    auto const step = [&](Vector3f const& axis, float size)
    {
        // Gives the step in voxels per pixel. An extent of 100 over 200 pixels is 0.5 per pixel;
        // along a voxel axis with size 0.25 that makes 2 voxels.
        Vector3f const d = toVolume.rotateVector(axis) * size;
        return Vector3f{d.x / voxelSize.x, d.y / voxelSize.y, d.z / voxelSize.z};
    };
    // Keeps the division below valid for an image of zero width or height.
    float const w = float(std::max(1u, imageSize.x));
    float const h = float(std::max(1u, imageSize.y));
    // The plane pose marks the middle of the image, so sampling starts half the extent back on
    // both axes: at -50 for an extent of 100.
    Vector3f const origin = mVolume->worldToVoxel(sample({-extent.x / 2, -extent.y / 2, 0}));
    mRunnable->setUp(mVolume, mImage, imageSize, channels, componentType, origin,
                     step({1, 0, 0}, extent.x / w), step({0, 1, 0}, extent.y / h), mInterpolated);
    // Fires on the calling thread, before the job is submitted and with mMutex held.
    mStartedEvent.fire(this, mPlaneTransform, interpolate);

    auto run = std::make_shared<sRun>();
    mRun = run;
    // The job owns what it uses; it reaches the generator only through the link.
    run->mTicket = zopCore::cThreadPool::shared().submit(
        [run, runnable = mRunnable, link = mLink]
        {
            runnable->run();
            {
                std::lock_guard linkLock(link->mMutex);
                if (link->mGenerator && !run->mAbandoned)
                    link->mGenerator->onCompletion(runnable->getStatus(), runnable->getFailure());
            }
            // Comes after the report and outside the link's lock, so a finished wait means the
            // event handlers have returned too.
            run->end();
        },
        threadName.toStdString());
}

void cSliceImageGenerator::onCompletion(zopCore::ExitStatus status, zopCore::cExceptionBase const& failure)
{
    // A run being cancelled publishes neither an image nor a failure.
    if (mCancelling.load())
        return;
    if (status == zopCore::kExitStatusFailure)
    {
        mFailureEvent.fire(this, failure);
        return;
    }
    onGenerationFinished();
}

void cSliceImageGenerator::onGenerationFinished()
{
    fireImageEvent(*mImage);
}

void cSliceImageGenerator::fireImageEvent(cImage const& image)
{
    // The pose and the flag are read without mMutex. They still belong to this run, because a new
    // generation changes them only after the old run has ended or been abandoned.
    mImageEvent.fire(this, image, mPlaneTransform, mInterpolated);
}

// The runnable keeps its pointer to the old image until the next set-up, so swap only when its run
// is done writing. The new image must not be null, as it is dereferenced later.
std::shared_ptr<cImage> cSliceImageGenerator::exchangeImage(std::shared_ptr<cImage> next)
{
    std::swap(mImage, next);
    return next;
}

bool cSliceImageGenerator::waitForRun(long ticks)
{
    if (!mRun)
        return true;
    // A job cancelled before it started never reports.
    if (mRun->mTicket->getState() == zopCore::cThreadPool::cTicket::kCancelled)
        return true;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Negative ticks leave the deadline empty, which means no limit; 5000 ticks set it 5 ms ahead.
    if (ticks >= 0)
        deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(ticks);
    std::unique_lock lock(mRun->mMutex);
    return zopCore::waitServingMainThread(
        lock, mRun->mChanged, [run = mRun.get()] { return run->mEnded; }, deadline);
}

void cSliceImageGenerator::cancelGeneration()
{
    cLock lock(mMutex);
    if (!mRun)
        return;
    // Set before the stop request, so that a run which ends because of the stop already finds its
    // report suppressed.
    mCancelling.store(true);
    mRunnable->setStopRequested(true);
    // Covers a job that has not started yet, while the stop request above covers one that is
    // running.
    mRun->mTicket->cancel();
    if (!waitForRun(kStopWaitTicks))
    {
        // The run keeps its runnable and image; the next generation gets its own.
        {
            std::lock_guard linkLock(mLink->mMutex);
            mRun->mAbandoned = true;
        }
        mImage = std::make_shared<cImage>(cImage::kTopDown, Size{0, 0}, kColorSpaceRGB, kComponentUInt8);
        // Must happen before the stop request is withdrawn below: that call then reaches the fresh
        // runnable, and the abandoned one stays stopped.
        makeRunnable(mRunnable->getPartitionCount());
    }
    mCancelling.store(false);
    // An ended run stays in mRun until this point; waiting for completion alone does not clear it.
    mRun.reset();
    mRunnable->setStopRequested(false);
}

void cSliceImageGenerator::setVolume(std::shared_ptr<c3DImage> volume, uint8_t partitions)
{
    // Lets the current generation finish and report on the old volume. The runnable is then
    // rebuilt, since its partition count and default name are fixed when it is made.
    waitForCompletion(-1);
    mVolume = std::move(volume);
    makeRunnable(partitions);
}

bool cSliceImageGenerator::waitForCompletion(long ticks)
{
    cLock lock(mMutex);
    return waitForRun(ticks);
}

bool cSliceImageGenerator::isGenerating()
{
    cLock lock(mMutex);
    // A job cancelled before it started never sets its ended flag, so the ticket has to be asked
    // first.
    if (!mRun || mRun->mTicket->getState() == zopCore::cThreadPool::cTicket::kCancelled)
        return false;
    // The answer stays true while the event handlers of the run are still at work.
    std::lock_guard runLock(mRun->mMutex);
    return !mRun->mEnded;
}

} // namespace zopImaging
