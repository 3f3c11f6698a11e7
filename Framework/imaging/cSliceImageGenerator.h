#pragma once

#include "core/EventBase.h"
#include "core/ExitStatus.h"
#include "core/cExceptionBase.h"
#include "core/cMutex.h"
#include "core/cPartitionedRunnable.h"
#include "core/cString.h"
#include "core/cThread.h"
#include "imaging/c3DImage.h"
#include "imaging/cImage.h"
#include "math/TransformT.h"

#include <atomic>
#include <memory>
#include <vector>

namespace zopImaging
{

// Cuts one image out of a volume along a plane on a thread of its own; the
// rows are shared out among the partition workers of a runnable. When a
// generation ends the image event fires on the generation thread with the
// image, the plane pose and whether it was interpolated; a generation that
// failed publishes nothing and fires the failure event instead.
class cSliceImageGenerator
{
public:
    using Size = cImage::Size;
    using ImageEvent =
        zopCore::EventBase<cSliceImageGenerator*, cImage const&, zopMath::TransformT<float> const&, bool>;
    using StartedEvent = zopCore::EventBase<cSliceImageGenerator*, zopMath::TransformT<float> const&, bool>;
    using FailureEvent = zopCore::EventBase<cSliceImageGenerator*, zopCore::cExceptionBase const&>;

    // Kind 0 may interpolate; kind 1 samples nearest only (label volumes).
    cSliceImageGenerator(std::shared_ptr<c3DImage> volume, int imageAttribute, int kind, uint8_t partitions,
                         zopCore::cString name);
    virtual ~cSliceImageGenerator();
    cSliceImageGenerator(cSliceImageGenerator const&) = delete;
    cSliceImageGenerator& operator=(cSliceImageGenerator const&) = delete;

    void generate(Size imageSize, uint8_t channels, zopMath::RigidBodyTransformT<float> const& plane,
                  zopMath::Vector2<float> extent, bool interpolate, int32_t componentType);
    // Stops a running generation and waits for its thread: 5000 ticks first,
    // then for as long as the thread still runs, so nothing it uses goes away.
    virtual void cancelGeneration();
    virtual void onGenerationFinished();

    void setVolume(std::shared_ptr<c3DImage> volume, uint8_t partitions);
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
    // Rows of each band for a height: h / N each, the last band the rest.
    static std::vector<uint32_t> bandRows(uint32_t height, uint8_t partitions);

    ImageEvent& getImageEvent() { return mImageEvent; }
    StartedEvent& getStartedEvent() { return mStartedEvent; }
    FailureEvent& getFailureEvent() { return mFailureEvent; }

private:
    class cGeneratorRunnable;

    void makeRunnable(uint8_t partitions);
    void onCompletion(zopCore::ExitStatus status, zopCore::cExceptionBase const& failure);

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
    std::unique_ptr<zopCore::cThread> mThread;
    zopCore::cMutex mMutex;
    std::atomic<bool> mCancelling{false};
    StartedEvent mStartedEvent;
    ImageEvent mImageEvent;
    FailureEvent mFailureEvent;
};

} // namespace zopImaging
