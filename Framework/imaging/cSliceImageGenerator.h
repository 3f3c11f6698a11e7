#pragma once

#include "core/EventBase.h"
#include "core/ExitStatus.h"
#include "core/cExceptionBase.h"
#include "core/cMutex.h"
#include "core/cPartitionedRunnable.h"
#include "core/cString.h"
#include "imaging/c3DImage.h"
#include "imaging/cImage.h"
#include "math/TransformT.h"

#include <atomic>
#include <memory>
#include <vector>

namespace zopImaging
{

// Cuts one image out of a volume along a plane as a job of the shared thread
// pool; the rows are shared out among the partitions of a runnable, which run
// as pool jobs as well. When a generation ends the image event fires on the
// pool thread with the image, the plane pose and whether it was interpolated; a
// generation that failed publishes nothing and fires the failure event instead.
//
// A cancellation waits a bounded time. A run that has not ended by then is
// left to finish on its own: it keeps the runnable and the image it writes,
// its report is dropped, and the generator goes on with fresh ones.
class cSliceImageGenerator
{
public:
    using Size = cImage::Size;
    using ImageEvent =
        zopCore::EventBase<cSliceImageGenerator*, cImage const&, zopMath::TransformT<float> const&, bool>;
    using StartedEvent = zopCore::EventBase<cSliceImageGenerator*, zopMath::TransformT<float> const&, bool>;
    using FailureEvent = zopCore::EventBase<cSliceImageGenerator*, zopCore::cExceptionBase const&>;

    // The bound of a cancellation's wait, in microseconds.
    static constexpr long kStopWaitTicks = 5000;

    // Kind 0 may interpolate; kind 1 samples nearest only (label volumes).
    cSliceImageGenerator(std::shared_ptr<c3DImage> volume, int imageAttribute, int kind, uint8_t partitions,
                         zopCore::cString name);
    virtual ~cSliceImageGenerator();
    cSliceImageGenerator(cSliceImageGenerator const&) = delete;
    cSliceImageGenerator& operator=(cSliceImageGenerator const&) = delete;

    void generate(Size imageSize, uint8_t channels, zopMath::RigidBodyTransformT<float> const& plane,
                  zopMath::Vector2<float> extent, bool interpolate, int32_t componentType);
    // Stops a running generation and waits for it at most kStopWaitTicks
    // (microseconds); a run still going then is abandoned (see above).
    virtual void cancelGeneration();
    virtual void onGenerationFinished();

    void setVolume(std::shared_ptr<c3DImage> volume, uint8_t partitions);
    // Waits at most the ticks (microseconds; -1 without limit) for the running
    // generation, its report included; answers whether none runs.
    bool waitForCompletion(long ticks);
    bool isGenerating();
    void setModelTransform(zopMath::RigidBodyTransformT<float> const& transform);

    std::shared_ptr<c3DImage> getVolume() const { return mVolume; }
    cImage const& getImage() const { return *mImage; }
    zopMath::TransformT<float> getPlaneTransform() const { return mPlaneTransform; }
    zopMath::Vector2<float> getExtent() const { return mExtent; }
    bool isInterpolated() const { return mInterpolated; }
    int getKind() const { return mKind; }
    zopCore::cString const& getName() const { return mName; }
    void setName(zopCore::cString const& name);
    uint8_t getPartitionCount() const;

    ImageEvent& getImageEvent() { return mImageEvent; }
    StartedEvent& getStartedEvent() { return mStartedEvent; }
    FailureEvent& getFailureEvent() { return mFailureEvent; }

protected:
    // Fires the image event with the given image.
    void fireImageEvent(cImage const& image);
    // From a completion report: hands the finished image over and takes the one
    // the next generation writes into, without copying pixels.
    std::shared_ptr<cImage> exchangeImage(std::shared_ptr<cImage> next);

private:
    class cGeneratorRunnable;
    struct sLink;
    struct sRun;

    void makeRunnable(uint8_t partitions);
    void onCompletion(zopCore::ExitStatus status, zopCore::cExceptionBase const& failure);
    // Under mMutex: waits for the current run; true once it has ended.
    bool waitForRun(long ticks);

    int mKind;
    std::shared_ptr<c3DImage> mVolume;
    uint8_t mChannels = 3;
    int32_t mComponentType = 0;
    Size mImageSize{0, 0};
    std::shared_ptr<cImage> mImage;
    zopMath::RigidBodyTransformT<float> mModelTransform;
    zopMath::TransformT<float> mPlaneTransform;
    zopMath::Vector2<float> mExtent{0, 0};
    bool mInterpolated = false;
    zopCore::cString mName;
    std::shared_ptr<cGeneratorRunnable> mRunnable;
    // The way runs report back; cleared when the generator goes.
    std::shared_ptr<sLink> mLink;
    // The current or last run; empty once it was waited for.
    std::shared_ptr<sRun> mRun;
    zopCore::cMutex mMutex;
    std::atomic<bool> mCancelling{false};
    StartedEvent mStartedEvent;
    ImageEvent mImageEvent;
    FailureEvent mFailureEvent;
};

} // namespace zopImaging
