/*
 * Turns changes of plane, picture size and pixel size into slice generations and publishes each
 * result with its placement. The setters store what is wanted in mRequest and call regenerate,
 * which either starts a generation or notes in mPending that one is owed. onGenerationFinished
 * publishes the result, takeImage frees the slot, and scheduleFollowUp arms the timer, whose event
 * calls regenerate again. mPublishMutex guards the published image, its transform and mImageReady.
 */
#include "imaging/cCoordinatedSliceImageGenerator.h"

#include "utilities/cTimer.h"

#include <cmath>
#include <mutex>

namespace zopImaging
{

namespace
{

using cLock = std::lock_guard<zopCore::cMutex>;

// The tolerance applies to each axis alone and includes the limit. A NaN coordinate fails the
// comparison and so counts as a change.
bool translationUnchanged(Vector3f const& a, Vector3f const& b)
{
    return std::fabs(a.x - b.x) <= 0.01f && std::fabs(a.y - b.y) <= 0.01f && std::fabs(a.z - b.z) <= 0.01f;
}

// Sets the scale (x, y, 0) when it differs by more than 2^-23.
void updateScale(zopMath::TransformT<float>& transform, zopMath::Vector2<float> extent)
{
    Vector3f const& s = transform.getScaleFactor();
    float const eps = zopMath::TransformT<float>::kScaleEpsilon;
    if (std::fabs(s.x - extent.x) > eps || std::fabs(s.y - extent.y) > eps || std::fabs(s.z) > eps)
        transform.setScaleFactor({extent.x, extent.y, 0});
}

} // namespace

cCoordinatedSliceImageGenerator::cCoordinatedSliceImageGenerator(std::shared_ptr<c3DImage> volume,
                                                                 int imageAttribute, int kind,
                                                                 uint8_t partitions, bool /*delayFlag*/,
                                                                 zopCore::cString name)
    : cSliceImageGenerator(std::move(volume), imageAttribute, kind, partitions, std::move(name)),
      mPublished(std::make_shared<cImage>(cImage::kTopDown, Size{0, 0}, kColorSpaceRGB, kComponentUInt8)),
      mDelay(std::make_unique<zopUtilities::cTimer>(1, kDelayMilliseconds))
{
    mImageTransform.setOperationsOrder(1);
    mDelay->getFireEvent().connect(this, [this](zopUtilities::cTimer&) { onDelayElapsed(); });
}

cCoordinatedSliceImageGenerator::~cCoordinatedSliceImageGenerator()
{
    // The handler captures this, so it is disconnected before the timer and the generation are
    // stopped.
    mDelay->getFireEvent().disconnect(this);
    mDelay->stop();
    cCoordinatedSliceImageGenerator::cancelGeneration();
}

void cCoordinatedSliceImageGenerator::setEnabled(bool enabled)
{
    // Disabling only keeps the setters from starting generations; one that is already running goes
    // on.
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    if (enabled)
        regenerate(false);
}

void cCoordinatedSliceImageGenerator::updateExtent()
{
    // The scale holds the plane's full extent: 512 pixels of size 0.5 give 256.
    updateScale(mRequest, {float(mImageSize.x) * mPixelSize.x, float(mImageSize.y) * mPixelSize.y});
}

void cCoordinatedSliceImageGenerator::setImageSize(Size size, uint8_t channels, int32_t componentType,
                                                   bool regenerateNow)
{
    // A width of 0 or a height below 10 is refused, and the former size stays in force.
    if (!isValidSize(size))
        return;
    if (size == mImageSize && channels == mChannels && componentType == mComponentType)
        return;
    mImageSize = size;
    mChannels = channels;
    mComponentType = componentType;
    // Must come before regenerate, which reads the extent from the scale of mRequest.
    updateExtent();
    if (regenerateNow && mEnabled)
        regenerate(false);
}

void cCoordinatedSliceImageGenerator::setPixelSize(float size)
{
    // The tolerance is 1 % of the new size: from 1.0 to 1.005 the difference 0.005 is below
    // 0.01005 and is ignored. An ignored size is not stored, so slow drift adds up until it is
    // noticed.
    if (0.01f * size > std::fabs(size - mPixelSize.x))
        return;
    mPixelSize = {size, size};
    updateExtent();
    if (mEnabled && isValidSize(mImageSize))
        regenerate(false);
}

// Each axis has its own 1 % tolerance.
void cCoordinatedSliceImageGenerator::setPixelSize(zopMath::Vector2<float> size)
{
    if (std::fabs(mPixelSize.x - size.x) <= 0.01f * std::fabs(size.x) &&
        std::fabs(mPixelSize.y - size.y) <= 0.01f * std::fabs(size.y))
        return;
    mPixelSize = size;
    updateExtent();
    if (mEnabled && isValidSize(mImageSize))
        regenerate(false);
}

void cCoordinatedSliceImageGenerator::setPlaneTransform(zopMath::RigidBodyTransformT<float> const& transform)
{
    // Compared with the last accepted request rather than the last call, so many tiny moves still
    // add up to a change.
    bool const sameTranslation = translationUnchanged(mRequest.getTranslation(), transform.getTranslation());
    bool const sameRotation =
        zopMath::isNegligibleRotationChange(mRequest.getRotation(), transform.getRotation());
    if (sameTranslation && sameRotation)
        return;
    mRequest.setTranslation(transform.getTranslation());
    // A negligible rotation is not stored even when the translation is, which keeps the accepted
    // rotation as the reference for later calls.
    if (!sameRotation)
        mRequest.setRotation(transform.getRotation());
    if (mEnabled && isValidSize(mImageSize))
        regenerate(false);
}

void cCoordinatedSliceImageGenerator::regenerate(bool interpolate)
{
    // An untaken image blocks a new generation just as a running one does. Ten changes meanwhile
    // leave one pending request, which later uses the newest mRequest; the interpolate argument of
    // a blocked call is dropped.
    if (isImageReady() || isGenerating())
    {
        mPending = true;
        return;
    }
    // A follow-up armed earlier is superseded by this generation.
    mDelay->stop();
    mPending = false;
    Vector3f const& scale = mRequest.getScaleFactor();
    generate(mImageSize, mChannels,
             zopMath::RigidBodyTransformT<float>(mRequest.getTranslation(), mRequest.getRotation()),
             {scale.x, scale.y}, interpolate, mComponentType);
}

bool cCoordinatedSliceImageGenerator::isImageReady()
{
    cLock lock(mPublishMutex);
    return mImageReady;
}

void cCoordinatedSliceImageGenerator::takeImage(cImage& target, zopMath::TransformT<float>& targetTransform,
                                                CopyFunction const& copy, void* userData)
{
    // Readiness is not checked here, so callers ask isImageReady first. The target takes on the
    // published size but keeps its own colour space and component type. The copy function runs
    // under the lock, so the image cannot be exchanged while it reads.
    cLock lock(mPublishMutex);
    target.resize(mPublished->getSize(), target.getColorSpace(), target.getComponentType(), false);
    if (copy)
        copy(target, *mPublished, userData);
    else
        target.copyPixels(*mPublished, 255);
    targetTransform = mImageTransform;
    mImageReady = false;
}

zopMath::TransformT<float> cCoordinatedSliceImageGenerator::getImageTransform()
{
    cLock lock(mPublishMutex);
    return mImageTransform;
}

void cCoordinatedSliceImageGenerator::scheduleFollowUp()
{
    // A pending request wins and gets a fast image; otherwise an uninterpolated image of kind 0
    // gets its refinement, and anything else needs no follow-up.
    if (isGenerating())
        return;
    if (mPending)
        mFollowUpInterpolation = false;
    else if (isInterpolated() || getKind() != 0)
        return;
    else
        mFollowUpInterpolation = true;
    // Also clears mImageReady; were it still set, regenerate would only mark the request pending
    // when the timer fires. An image not yet taken is dropped.
    cancelGeneration();
    mDelay->restart();
}

void cCoordinatedSliceImageGenerator::cancelGeneration()
{
    // The flag is cleared after the base class has cancelled, so an image published up to then is
    // discarded too.
    cSliceImageGenerator::cancelGeneration();
    cLock lock(mPublishMutex);
    mImageReady = false;
}

void cCoordinatedSliceImageGenerator::onGenerationFinished()
{
    // The finished image is published by exchange: the previous published image
    // becomes the next generation's target, and no pixels are copied.
    cLock lock(mPublishMutex);
    mPublished = exchangeImage(std::move(mPublished));
    // The placement comes from the finished generation, not from mRequest, which may have moved on
    // since.
    zopMath::TransformT<float> const plane = getPlaneTransform();
    if (!zopMath::isNegligibleRotationChange(mImageTransform.getRotation(), plane.getRotation()))
        mImageTransform.setRotation(plane.getRotation());
    mImageTransform.setTranslation(plane.getTranslation());
    updateScale(mImageTransform, getExtent());
    mImageReady = true;
    // Under the lock: a listener sees the published image while no one takes it.
    fireImageEvent(*mPublished);
}

void cCoordinatedSliceImageGenerator::onDelayElapsed()
{
    regenerate(mFollowUpInterpolation);
}

} // namespace zopImaging
