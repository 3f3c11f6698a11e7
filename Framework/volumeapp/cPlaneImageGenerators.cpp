/*
 * Cuts each section plane with the volume's box, has a generator make the slice image of that
 * rectangle, and brings finished images into the planes' textures. updatePlaneTransforms passes a
 * changed rectangle to the generator; onImageReady, on the generator's thread, marks the set as
 * ready and notifies; updatePlaneImages later takes the image and moves the plane to the placement
 * that came with it. The two threads meet in each set's state, under that set's lock. Sets and
 * planes are paired by index alone, so sets must be created and removed in step with the plane
 * list.
 */
#include "volumeapp/cPlaneImageGenerators.h"

#include "core/cArray.h"
#include "core/cExceptionBase.h"
#include "geometry/Boxes.h"
#include "graphics/cTexture.h"
#include "imaging/cImageOps.h"
#include "math/QuaternionT.h"
#include "volumeapp/cPlane.h"
#include "volumeapp/cVolumeAppDataset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace zopVolumeApp
{

namespace
{

using zopMath::QuaternionT;
using zopMath::TransformT;
using zopMath::Vector3;

using cLock = std::lock_guard<zopCore::cMutex>;

// The first three decide when a generator gets a new rectangle, the last two when a shown image
// counts as out of place. Turns are in radians, the other values in world units.
constexpr float kMoveTolerance = 0.5f;
constexpr float kTurnTolerance = 0.001f;
constexpr float kSizeTolerance = 5.0f;
constexpr float kPlacedTolerance = 0.001f;
constexpr float kPlacedTurnTolerance = 0.0001f;

// The angle of the rotation that takes a to b.
float angleBetween(QuaternionT<float> const& a, QuaternionT<float> const& b)
{
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot product of unit quaternions just above 1, where acos gives NaN, hence the cap.
    // A dot of 0.7071 gives 2 * 0.7854 = 1.5708, a quarter turn.
    float const dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(1.0f, dot));
}

// Tests each axis alone, not the distance: with a tolerance of 0.001, an offset of 0.0009 on all
// three axes is no difference although its length is about 0.0016.
bool translationDiffers(Vector3<float> const& a, Vector3<float> const& b, float tolerance)
{
    return std::fabs(a.x - b.x) > tolerance || std::fabs(a.y - b.y) > tolerance ||
           std::fabs(a.z - b.z) > tolerance;
}

QuaternionT<float> axisOrientation(cVolumeAppDataset const& dataset, uint32_t axis)
{
    // An axis other than 0 and 1 counts as transverse; a value out of range is not reported.
    if (axis == 0)
        return dataset.getSagittalOrientation();
    if (axis == 1)
        return dataset.getCoronalOrientation();
    return dataset.getTransverseOrientation();
}

} // namespace

TransformT<float> computeSliceTransform(Vector3<float> const& origin, Vector3<float> const& normal,
                                        zopImaging::c3DImage const& volume)
{
    // The reference must not run along the normal, or the cross product below vanishes. For the
    // normal (1, 0, 0) the y axis is chosen and up becomes (0, 0, 1); with |x| below 0.7 a unit
    // normal is at least 45 degrees away from the x axis.
    Vector3<float> const reference =
        std::fabs(normal.x) >= 0.7f ? Vector3<float>{0, 1, 0} : Vector3<float>{1, 0, 0};
    Vector3<float> up = normal.cross(reference);
    // Reached with a zero normal; a unit normal always gives a usable up vector here.
    if (up.normalize() == 0)
        up = Vector3<float>::zero;
    QuaternionT<float> const rotation = QuaternionT<float>::fromDirections(normal, up, reference);
    Vector3<float> const xAxis = rotation.rotateVector({1, 0, 0});
    Vector3<float> const yAxis = rotation.rotateVector({0, 1, 0});

    // The cut is made in the volume's own frame and brought back into the world.
    auto const& placement = volume.getTransform();
    auto const toVolume = placement.inverse();
    // The box runs from the offset to offset plus dimensions, in voxels, and is then scaled to
    // lengths. With offset 10, 100 voxels and a voxel size of 0.5 it spans 5 to 55.
    Vector3<float> const first{float(volume.getOffset().x), float(volume.getOffset().y),
                               float(volume.getOffset().z)};
    Vector3<float> const last =
        first + Vector3<float>{float(volume.getDimensions().x), float(volume.getDimensions().y),
                               float(volume.getDimensions().z)};
    Vector3<float> const a = first.multiplyComponents(volume.getVoxelSize());
    Vector3<float> const b = last.multiplyComponents(volume.getVoxelSize());
    // A negative voxel size swaps the two corners on its axis, so they are sorted per component
    // before the cut.
    Vector3<float> const boxMin{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    Vector3<float> const boxMax{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    zopCore::cArray<Vector3<float>> const points = kwrGeometry::intersectPlaneBox(
        toVolume.transformVector(normal), toVolume.transformPoint(origin), boxMax, boxMin);

    // The extent starts inside out, so the first point sets all four limits. lowest() is needed
    // for the maxima because min() of a float is a tiny positive number and would hide negative
    // coordinates.
    float const big = std::numeric_limits<float>::max();
    float minX = big, minY = big, maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (Vector3<float> const& point : points)
    {
        // Measured in the world from the origin, after the placement is applied, so a scale in the
        // placement is part of the resulting size.
        Vector3<float> const d = placement.transformPoint(point) - origin;
        minX = std::min(minX, d.dot(xAxis)), maxX = std::max(maxX, d.dot(xAxis));
        minY = std::min(minY, d.dot(yAxis)), maxY = std::max(maxY, d.dot(yAxis));
    }
    // With no points the inside-out start values would still stand and the size would be
    // meaningless.
    if (points.isEmpty())
        minX = minY = 0, maxX = maxY = 1;

    TransformT<float> slice;
    // The slice is centred on the cut, not on the origin: with x from -30 to 70 the centre moves
    // 20 along the x axis and the width is 100. The size travels as the scale of the transform.
    slice.setTranslation(origin + xAxis * ((minX + maxX) / 2) + yAxis * ((minY + maxY) / 2));
    slice.setRotation(rotation);
    slice.setScaleFactor({maxX - minX, maxY - minY, 1});
    return slice;
}

cPlaneImageGenerators::cPlaneImageGenerators(Notify imageReady) : mImageReady(std::move(imageReady)) {}

cPlaneImageGenerators::~cPlaneImageGenerators()
{
    // A generator's thread can enter onImageReady until that generator is destroyed, so the sets
    // go while the list, its lock and the notify function still exist.
    clear();
}

bool cPlaneImageGenerators::create(cPlane const* plane, cVolumeAppDataset const& dataset,
                                   size_t colorVolumeIndex)
{
    if (!plane || colorVolumeIndex >= dataset.getColorVolumeCount())
        return false;
    std::shared_ptr<zopImaging::c3DImage> const volume = dataset.getColorVolume(colorVolumeIndex);
    if (!volume)
        return false;
    auto set = std::make_unique<sImageGeneratorSet>();
    set->mColorGenerator = std::make_unique<Generator>(volume, 0, 0, 4, false, "3D-" + plane->getLabel());
    Generator& generator = *set->mColorGenerator;
    generator.setModelTransform(dataset.getColorVolumeTransform(colorVolumeIndex));
    // Two-byte voxels are fetched raw as one grey channel and windowed in takeImage; other volumes
    // go straight into four 8-bit channels. The format and the conversion image belong to the
    // whole object, so the latest create decides them for all sets.
    if (volume->getBytesPerVoxel() == 2)
    {
        mConversionImage = std::make_unique<zopImaging::cImage>(
            zopImaging::cImage::Size{0, 0}, zopImaging::kColorSpaceG, zopImaging::kComponentUInt16);
        mChannels = 1, mComponentType = zopImaging::kComponentUInt16;
    }
    else
    {
        mConversionImage.reset();
        mChannels = 4, mComponentType = zopImaging::kComponentUInt8;
    }
    // One pixel to begin with; updatePlaneTransforms gives the real size once the slice differs
    // enough from the generator's transform.
    generator.setImageSize({1, 1}, mChannels, mComponentType, true);
    generator.setPixelSize(1.0f);
    generator.setPlaneTransform(plane->getTransform());
    generator.getImageEvent().connect(this, [this](zopImaging::cSliceImageGenerator* sender,
                                                   zopImaging::cImage const&, TransformT<float> const&, bool)
                                      { onImageReady(sender); });
    bool const enable = plane->getDrawState() == kPlaneSliceImage;
    {
        // The set moves into the list by pointer, so the generator reference taken above stays
        // valid.
        std::lock_guard lock(mListLock);
        mSets.push_back(std::move(set));
    }
    // Enabled once listed: an image made at once must find its set, or its
    // ready report is lost and the plane waits for it for ever.
    if (enable)
        generator.setEnabled(true);
    return true;
}

// The sets behind the removed one move down by one index, so the plane list has to lose the same
// index.
void cPlaneImageGenerators::remove(size_t index)
{
    std::unique_ptr<sImageGeneratorSet> removed;
    {
        std::lock_guard lock(mListLock);
        if (index >= mSets.size())
            zopCore::throwIndexOutsideOfArrayBounds();
        removed = std::move(mSets[index]);
        mSets.erase(mSets.begin() + std::ptrdiff_t(index));
    }
    // Destroyed outside the lock: the generator waits for its thread, whose
    // handler may be waiting for the lock.
    removed.reset();
}

void cPlaneImageGenerators::clear()
{
    // Goes from the back so that no remaining set changes its index.
    while (!mSets.empty())
        remove(mSets.size() - 1);
}

// The reference holds until this very set is removed; adding or removing others does not move it.
cPlaneImageGenerators::sImageGeneratorSet& cPlaneImageGenerators::at(size_t index) const
{
    if (index >= mSets.size())
        zopCore::throwIndexOutsideOfArrayBounds();
    return *mSets[index];
}

cPlaneImageGenerators::Generator& cPlaneImageGenerators::getGenerator(size_t index) const
{
    return *at(index).mColorGenerator;
}

int32_t cPlaneImageGenerators::getState(size_t index) const
{
    sImageGeneratorSet& set = at(index);
    cLock lock(set.mLock);
    return set.mState;
}

void cPlaneImageGenerators::onImageReady(zopImaging::cSliceImageGenerator* generator)
{
    {
        std::lock_guard lock(mListLock);
        // The sender is only compared by address, so a generator whose set has already left the
        // list is never touched here.
        auto const found =
            std::find_if(mSets.begin(), mSets.end(),
                         [generator](auto const& set) { return set->mColorGenerator.get() == generator; });
        if (found == mSets.end())
            return;
        // Taken inside the list lock, so the set cannot be removed between being found and being
        // marked. Code that holds a set's lock must not ask for the list lock, or the two threads
        // could block each other.
        cLock setLock((*found)->mLock);
        (*found)->mState = 1;
    }
    // Called with both locks released, so the receiver may query the state. Two images arriving
    // before the main thread looks leave a single ready mark.
    if (mImageReady)
        mImageReady();
}

void cPlaneImageGenerators::updatePlaneTransforms(std::vector<std::shared_ptr<cPlane>> const& planes,
                                                  cVolumeAppDataset const& dataset,
                                                  zopMath::RigidBodyTransformT<float> const& crossSection,
                                                  bool& translucentMoved, bool& imageOutOfPlace)
{
    // Cleared first, so both answers are false when there is no colour volume.
    translucentMoved = imageOutOfPlace = false;
    std::shared_ptr<zopImaging::c3DImage> const volume = dataset.getColorVolume(0);
    if (!volume)
        return;
    for (size_t index = 0; index < planes.size(); ++index)
    {
        // Throws when there are more planes than sets.
        Generator& generator = getGenerator(index);
        cPlane& plane = *planes[index];
        // The dataset's axis orientation acts first and the cross-section's rotation turns the
        // result; the slice normal is the z axis of the product.
        QuaternionT<float> const q = crossSection.getRotation() * axisOrientation(dataset, plane.getAxis());
        Vector3<float> const normal = q.rotateVector({0, 0, 1});
        TransformT<float> const slice = computeSliceTransform(crossSection.getTranslation(), normal, *volume);
        Vector3<float> const& size = slice.getScaleFactor();

        TransformT<float> const current = generator.getImageTransform();
        Vector3<float> const& currentSize = current.getScaleFactor();
        // Compared with the generator's transform, not the plane's, because a plane showing its
        // image lags behind until the next image is taken.
        if ((current.getTranslation() - slice.getTranslation()).length() > kMoveTolerance ||
            angleBetween(current.getRotation(), slice.getRotation()) > kTurnTolerance ||
            std::fabs(currentSize.x - size.x) > kSizeTolerance ||
            std::fabs(currentSize.y - size.y) > kSizeTolerance)
        {
            // Sizes are cut to whole pixels, so 180.7 becomes 180; the lower bound keeps a
            // negative float out of the unsigned conversion.
            generator.setImageSize({uint32_t(std::max(0.0f, size.x)), uint32_t(std::max(0.0f, size.y))},
                                   mChannels, mComponentType, false);
            generator.setPlaneTransform(slice);
        }

        TransformT<float> const placed = plane.getTransform();
        if (plane.getDrawState() == kPlaneSliceImage)
        {
            if (translationDiffers(placed.getTranslation(), slice.getTranslation(), kPlacedTolerance) ||
                angleBetween(placed.getRotation(), slice.getRotation()) > kPlacedTurnTolerance)
                imageOutOfPlace = true;
            // Moving the plane now would carry the old pixels to a place they were not made for;
            // takeImage moves both together.
            continue;
        }
        plane.setTransform(slice);
        // Set for any translucent plane, without comparing its old and new place.
        if (plane.getDrawState() == kPlaneTranslucent)
            translucentMoved = true;
    }
}

void cPlaneImageGenerators::takeImage(sImageGeneratorSet& set, cPlane& plane, cVolumeAppDataset& dataset)
{
    std::shared_ptr<zopImaging::cImage> const image = plane.getColorImageTexture()->getImage();
    if (!image)
        return;
    TransformT<float> placement;
    Generator& generator = *set.mColorGenerator;
    if (mConversionImage)
    {
        generator.takeImage(*mConversionImage, placement);
        uint8_t empty[16] = {};
        generator.getVolume()->getEmptyVoxel(empty);
        int16_t emptyValue = 0;
        std::memcpy(&emptyValue, empty, sizeof emptyValue);
        // The window is applied while the image is taken, so a changed level or width shows up
        // with the next image taken.
        zopImaging::cImageOps::applyWindow(*mConversionImage, *image, dataset.getWindowLevel().getValue(),
                                           dataset.getWindowWidth().getValue(), emptyValue);
    }
    else
        generator.takeImage(*image, placement);
    image->clearTransparency();
    image->setModified(true);
    // Uses the placement delivered with the image, which may be older than the latest slice asked
    // for.
    plane.setTransform(placement);
}

void cPlaneImageGenerators::updatePlaneImages(std::vector<std::shared_ptr<cPlane>> const& planes,
                                              cVolumeAppDataset& dataset)
{
    // Stops at the shorter of the two lists instead of throwing.
    for (size_t index = 0; index < mSets.size() && index < planes.size(); ++index)
    {
        cPlane* plane = planes[index].get();
        if (!plane || plane->getDrawState() != kPlaneSliceImage)
            continue;
        sImageGeneratorSet& set = *mSets[index];
        Generator& generator = *set.mColorGenerator;
        // The wait is one microsecond at most: the frame never stalls on it.
        bool const busy =
            generator.isImageReady() ? !generator.waitForCompletion(1) : generator.isGenerating();
        bool ready = false;
        {
            // The mark is claimed under the lock but the image is taken after it, so the
            // generator's thread is not held up in onImageReady during the copy.
            cLock lock(set.mLock);
            if (set.mState == 1)
                set.mState = 0, ready = true;
        }
        if (ready)
            takeImage(set, *plane, dataset);
        // State 3 blocks further requests until onImageReady sets 1 again. A typical round is 1
        // when the image arrives, 0 when it is claimed, 3 when the generator is idle and the
        // follow-up is asked for.
        bool followUp = false;
        {
            cLock lock(set.mLock);
            if (!busy && set.mState != 3)
                set.mState = 3, followUp = true;
        }
        if (followUp)
            generator.scheduleFollowUp();
    }
}

} // namespace zopVolumeApp
