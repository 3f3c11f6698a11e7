#include "imaging/cSliceImageGenerator.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

namespace zopImaging
{

namespace
{

using cLock = std::lock_guard<zopCore::cMutex>;

ColorSpace spaceFor(uint8_t channels)
{
    static ColorSpace const spaces[] = {kColorSpaceG, kColorSpaceGA, kColorSpaceRGB, kColorSpaceRGBA};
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

// The work of one generation: fills the image with the empty value, then each
// partition resamples its band of rows. The runnable holds the volume and the
// image it writes, so they outlive the run whatever happens to the generator.
class cSliceImageGenerator::cGeneratorRunnable : public zopCore::cPartitionedRunnable
{
public:
    struct sPartition
    {
        Vector3f mStart;
        uint32_t mFirstRow;
        uint32_t mRowCount;
    };

    using Done = std::function<void(zopCore::ExitStatus, zopCore::cExceptionBase const&)>;

    cGeneratorRunnable(uint8_t partitions, zopCore::cString const& name, Done done)
        : cPartitionedRunnable(partitions, name), mDone(std::move(done))
    {
    }

    // Reports the end of the run from inside it, so the thread counts as
    // running until the generator has heard of it: a cancellation that waits
    // for the thread also waits for the report, and no completion listener
    // has to be removed while the thread may be firing it.
    void run() override
    {
        try
        {
            cPartitionedRunnable::run();
        }
        catch (...)
        {
            mDone(zopCore::kExitStatusFailure, zopCore::currentExceptionAsBase());
            return;
        }
        mDone(zopCore::kExitStatusOK, zopCore::cExceptionBase(""));
    }

    void setStopRequested(bool stop) override
    {
        mCancel.store(stop ? 1 : 0);
        cPartitionedRunnable::setStopRequested(stop);
    }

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
        mCancel.store(0);
        mPartitions.clear();
        uint32_t row = 0;
        for (uint32_t rows : bandRows(size.y, getPartitionCount()))
        {
            mPartitions.push_back({origin + yStep * float(row), row, rows});
            row += rows;
        }
    }

protected:
    void prepare() override
    {
        mImage->resize(mSize, spaceFor(mChannels), ComponentType(mComponentType), false);
        mBytesPerPixel = uint8_t(mImage->getBytesPerPixel());
        uint8_t pixel[16] = {};
        mVolume->getEmptyVoxel(pixel);
        std::fill(pixel + std::min<unsigned>(mVolume->getBytesPerVoxel(), mBytesPerPixel), pixel + 16,
                  uint8_t(0));
        mImage->fill(pixel);
        mPacked = mImage->getRowBytes() == mSize.x * mBytesPerPixel;
        mScratch.clear();
        if (!mPacked)
        {
            mScratch.resize(size_t(mSize.x) * mSize.y * mBytesPerPixel);
            for (uint32_t y = 0; y < mSize.y; ++y)
                std::memcpy(mScratch.data() + size_t(y) * mSize.x * mBytesPerPixel,
                            mImage->getData() + size_t(y) * mImage->getRowBytes(),
                            size_t(mSize.x) * mBytesPerPixel);
        }
    }

    void runPartition(int index) override
    {
        sPartition const& p = mPartitions[size_t(index)];
        void* buffer = mPacked ? static_cast<void*>(mImage->getData()) : static_cast<void*>(mScratch.data());
        mVolume->extractSlice(buffer, mBytesPerPixel, p.mStart, mXStep, mYStep, mSize.x, p.mFirstRow,
                              p.mRowCount, mInterpolated ? kTrilinear : kNearest, &mCancel);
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
    Vector3f mXStep;
    Vector3f mYStep;
    bool mInterpolated = false;
    bool mPacked = true;
    std::vector<uint8_t> mScratch;
    std::vector<sPartition> mPartitions;
    CancelFlag mCancel{0};
    Done mDone;
};

cSliceImageGenerator::cSliceImageGenerator(std::shared_ptr<c3DImage> volume, int /*imageAttribute*/, int kind,
                                           uint8_t partitions, zopCore::cString name)
    : mKind(kind), mVolume(std::move(volume)),
      mImage(std::make_shared<cImage>(cImage::kTopDown, Size{0, 0}, kColorSpaceRGB, kComponentUInt8)),
      mName(std::move(name))
{
    makeRunnable(partitions);
}

cSliceImageGenerator::~cSliceImageGenerator()
{
    cSliceImageGenerator::cancelGeneration();
}

void cSliceImageGenerator::makeRunnable(uint8_t partitions)
{
    mRunnable = std::make_shared<cGeneratorRunnable>(
        partitions, runnableName(mName, *mVolume),
        [this](zopCore::ExitStatus status, zopCore::cExceptionBase const& e) { onCompletion(status, e); });
}

std::vector<uint32_t> cSliceImageGenerator::bandRows(uint32_t height, uint8_t partitions)
{
    std::vector<uint32_t> rows(partitions, partitions ? height / partitions : 0);
    if (partitions)
        rows.back() = height - (partitions - 1) * (height / partitions);
    return rows;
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
    mThread = std::make_unique<zopCore::cThread>(mRunnable, false, threadName);
    mImageSize = imageSize;
    mChannels = channels;
    mComponentType = componentType;
    mPlaneTransform.setTranslation(plane.getTranslation());
    mPlaneTransform.setRotation(plane.getRotation());
    mExtent = extent;
    mInterpolated = interpolate && mKind == 0;

    // E = D o P, D applying the model transform about the volume's centre.
    Vector3f const centre = mVolume->getCenter();
    auto const& modelRotation = mModelTransform.getRotation();
    auto const sample = [&](Vector3f const& local)
    {
        Vector3f const onPlane = plane.getRotation().rotateVector(local) + plane.getTranslation();
        return modelRotation.rotateVector(onPlane - centre) + centre + mModelTransform.getTranslation();
    };
    auto const planeRotation = modelRotation * plane.getRotation();
    auto const toVolume = mVolume->getTransform().getRotation().inverse() * planeRotation;
    Vector3f const& voxelSize = mVolume->getVoxelSize();
    auto const step = [&](Vector3f const& axis, float size)
    {
        Vector3f const d = toVolume.rotateVector(axis) * size;
        return Vector3f{d.x / voxelSize.x, d.y / voxelSize.y, d.z / voxelSize.z};
    };
    float const w = float(std::max(1u, imageSize.x));
    float const h = float(std::max(1u, imageSize.y));
    Vector3f const origin = mVolume->worldToVoxel(sample({-extent.x / 2, -extent.y / 2, 0}));
    mRunnable->setUp(mVolume, mImage, imageSize, channels, componentType, origin,
                     step({1, 0, 0}, extent.x / w), step({0, 1, 0}, extent.y / h), mInterpolated);
    mStartedEvent.fire(this, mPlaneTransform, interpolate);
    mThread->start();
}

void cSliceImageGenerator::onCompletion(zopCore::ExitStatus status, zopCore::cExceptionBase const& failure)
{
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
    mImageEvent.fire(this, *mImage, mPlaneTransform, mInterpolated);
}

void cSliceImageGenerator::cancelGeneration()
{
    cLock lock(mMutex);
    if (!mThread)
        return;
    if (mThread->isRunning())
    {
        mCancelling.store(true);
        mThread->requestStop();
        if (!mThread->wait(zopCore::cThread::kStopWaitTicks))
            mThread->wait(-1);
    }
    mCancelling.store(false);
    mThread.reset();
    mRunnable->setStopRequested(false);
}

void cSliceImageGenerator::setVolume(std::shared_ptr<c3DImage> volume, uint8_t partitions)
{
    waitForCompletion(-1);
    mVolume = std::move(volume);
    makeRunnable(partitions);
}

bool cSliceImageGenerator::waitForCompletion(long ticks)
{
    cLock lock(mMutex);
    if (!mThread || !mThread->isRunning())
        return true;
    return mThread->wait(ticks);
}

bool cSliceImageGenerator::isGenerating()
{
    cLock lock(mMutex);
    return mThread && mThread->isRunning();
}

} // namespace zopImaging
