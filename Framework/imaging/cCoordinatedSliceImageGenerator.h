#pragma once

#include "imaging/cSliceImageGenerator.h"
#include "math/TransformT.h"
#include "math/Vector2.h"

#include <functional>
#include <memory>

namespace zopUtilities
{
class cTimer;
}

namespace zopImaging
{

// Keeps the slice image of a plane up to date while the plane or the view
// changes: fast nearest-neighbour images while requests keep coming, never
// more than one in flight, and once an image was taken and 100 milliseconds
// passed without a request, one trilinear refinement (kind 0 only). A finished
// image is published under the lock with its placement until the scene takes it:
// publishing exchanges buffers with the generator, and taking copies the pixels
// once into the caller's image.
class cCoordinatedSliceImageGenerator : public cSliceImageGenerator
{
public:
    using CopyFunction = std::function<void(cImage& target, cImage const& published, void* userData)>;
    static constexpr int kDelayMilliseconds = 100;

    cCoordinatedSliceImageGenerator(std::shared_ptr<c3DImage> volume, int imageAttribute, int kind,
                                    uint8_t partitions, bool delayFlag, zopCore::cString name);
    ~cCoordinatedSliceImageGenerator() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    void setImageSize(Size size, uint8_t channels, int32_t componentType, bool regenerateNow);
    void setPixelSize(float size);
    void setPixelSize(zopMath::Vector2<float> size);
    void setPlaneTransform(zopMath::RigidBodyTransformT<float> const& transform);
    void regenerate(bool interpolate);
    bool isImageReady();
    void takeImage(cImage& target, zopMath::TransformT<float>& targetTransform, CopyFunction const& copy = {},
                   void* userData = nullptr);
    zopMath::TransformT<float> getImageTransform();
    void scheduleFollowUp();
    bool isPending() const { return mPending; }
    zopMath::TransformT<float> const& getRequestTransform() const { return mRequest; }

    void cancelGeneration() override;
    void onGenerationFinished() override;
    void onDelayElapsed();

private:
    static bool isValidSize(Size size) { return size.x != 0 && size.y >= 10; }
    void updateExtent();

    bool mEnabled = false;
    zopMath::Vector2<float> mPixelSize{1, 1};
    uint8_t mChannels = 1;
    int32_t mComponentType = 0;
    zopMath::TransformT<float> mRequest;
    Size mImageSize{1, 1};
    bool mImageReady = false;
    zopMath::TransformT<float> mImageTransform;
    std::shared_ptr<cImage> mPublished;
    zopCore::cMutex mPublishMutex;
    bool mPending = false;
    std::unique_ptr<zopUtilities::cTimer> mDelay;
    bool mFollowUpInterpolation = false;
};

} // namespace zopImaging
