#pragma once

#include "core/cMutex.h"
#include "imaging/cCoordinatedSliceImageGenerator.h"
#include "imaging/cImage.h"
#include "math/RigidBodyTransformT.h"
#include "math/TransformT.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zopVolumeApp
{

class cPlane;
class cVolumeAppDataset;

// The slice rectangle of a section plane through a volume: the plane (origin,
// unit normal n) cut with the volume's box, measured along the in-plane axes
// of the rotation built from n. Without a cut the rectangle is 1 x 1 with its
// corner at the origin.
zopMath::TransformT<float> computeSliceTransform(zopMath::Vector3<float> const& origin,
                                                 zopMath::Vector3<float> const& normal,
                                                 zopImaging::c3DImage const& volume);

// One slice-image generator per section plane of the 3D scene, in plane order,
// over one colour volume of the dataset, and the way their images reach the
// planes' textures on the main thread.
//
// The sets live in stable storage (each on the heap): the image-ready handler,
// which runs on a generator's thread, searches them under the list lock, and
// sets are only added and removed (on the main thread) under that lock, so the
// handler never reads a list that is being rebuilt. A removed set is destroyed
// after the lock is released: its generator's destruction waits for the
// generator's thread, whose handler then finds no set and does nothing.
class cPlaneImageGenerators
{
public:
    using Generator = zopImaging::cCoordinatedSliceImageGenerator;
    using Notify = std::function<void()>;

    struct sImageGeneratorSet
    {
        // Guards mState between the generator's thread and the main thread.
        zopCore::cMutex mLock;
        std::unique_ptr<Generator> mColorGenerator;
        // 0 nothing new, 1 an image is ready, 3 a follow-up was requested and
        // no image arrived since.
        int32_t mState = 0;
    };

    // imageReady is called on the generator's thread when a new image waits.
    explicit cPlaneImageGenerators(Notify imageReady);
    ~cPlaneImageGenerators();
    cPlaneImageGenerators(cPlaneImageGenerators const&) = delete;
    cPlaneImageGenerators& operator=(cPlaneImageGenerators const&) = delete;

    // Appends the set of the plane over the colour volume of the index. Nothing
    // (false) without a plane or when the dataset has no such colour volume: an
    // index out of range never gives a generator over an empty volume.
    bool create(cPlane const* plane, cVolumeAppDataset const& dataset, size_t colorVolumeIndex = 0);
    // Throws "Index outside of array bounds" past the last set.
    void remove(size_t index);
    void clear();
    size_t count() const { return mSets.size(); }
    Generator& getGenerator(size_t index) const;
    int32_t getState(size_t index) const;
    // The 16-bit grey image the slices of a 2-byte volume are taken into.
    zopImaging::cImage const* getConversionImage() const { return mConversionImage.get(); }

    // Places and sizes the planes for the cross-section transform. A plane
    // showing its image keeps its place until the next image is taken.
    // translucentMoved: a translucent plane moved; imageOutOfPlace: a shown
    // image no longer sits where its plane will go.
    void updatePlaneTransforms(std::vector<std::shared_ptr<cPlane>> const& planes,
                               cVolumeAppDataset const& dataset,
                               zopMath::RigidBodyTransformT<float> const& crossSection,
                               bool& translucentMoved, bool& imageOutOfPlace);
    // Takes the finished images of the planes that show them and asks each idle
    // generator for at most one follow-up per image taken.
    void updatePlaneImages(std::vector<std::shared_ptr<cPlane>> const& planes, cVolumeAppDataset& dataset);

private:
    void onImageReady(zopImaging::cSliceImageGenerator* generator);
    void takeImage(sImageGeneratorSet& set, cPlane& plane, cVolumeAppDataset& dataset);
    sImageGeneratorSet& at(size_t index) const;

    Notify mImageReady;
    // Held by the main thread while it changes the list and by the handler while
    // it searches it; the main thread reads the list without it.
    std::mutex mListLock;
    std::vector<std::unique_ptr<sImageGeneratorSet>> mSets;
    uint8_t mChannels = 4;
    int32_t mComponentType = zopImaging::kComponentUInt8;
    std::unique_ptr<zopImaging::cImage> mConversionImage;
};

} // namespace zopVolumeApp
