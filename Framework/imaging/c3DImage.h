#pragma once

#include "math/RigidBodyTransformT.h"
#include "math/Vector3.h"
#include "math/cBoundingBox.h"

#include <atomic>
#include <cstdint>

namespace zopImaging
{

using Vector3u = zopMath::Vector3<uint32_t>;
using Vector3i = zopMath::Vector3<int32_t>;
using Vector3f = zopMath::Vector3<float>;

// A flag that a caller sets from another thread to stop a slice extraction; it
// is read once per row.
using CancelFlag = std::atomic<uint8_t>;

// Interpolation modes of extractSlice; any other value samples as kNearest.
enum InterpolationMode : int
{
    kNearest = 0,
    kTrilinear = 1,
    kMajority = 2
};

// The base of every voxel volume: the grid's dimensions, the absolute voxel
// position of its first voxel (offset), the voxel size, the orientation of the
// grid in patient space and the world transform derived from it.
//
// Coordinates: relative voxel coordinates (suffix Rel) count from the volume's
// first voxel; absolute ones add the offset; volume space is absolute voxel
// coordinates times the voxel size; world space is volume space put through
// the world transform. Voxels run x fastest, then y, then z.
//
// Reads never change the volume and take no lock: several threads may read
// one volume at once.
class c3DImage
{
public:
    using Transform = zopMath::RigidBodyTransformT<float>;

    c3DImage();
    c3DImage(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize);
    c3DImage(uint32_t width, uint32_t height, uint32_t depth, int32_t offsetX, int32_t offsetY,
             int32_t offsetZ, float voxelSizeX, float voxelSizeY, float voxelSizeZ);
    c3DImage(c3DImage const& other);
    c3DImage& operator=(c3DImage const&) = delete;
    virtual ~c3DImage() = default;

    virtual c3DImage* clone() const;
    virtual uint32_t getWidth() const { return mDimensions.x; }
    virtual uint32_t getHeight() const { return mDimensions.y; }
    virtual uint32_t getDepth() const { return mDimensions.z; }
    virtual uint8_t getBytesPerVoxel() const = 0;
    // Read one voxel; false (strict mode: throws) outside, leaving out untouched.
    // By default the voxel relative to the offset.
    virtual bool getVoxel(uint32_t x, uint32_t y, uint32_t z, void* out) const;
    virtual bool getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const = 0;
    virtual void getRegion(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height,
                           uint32_t depth, void* out) const;
    // Copies this box into the target, starting at the target's absolute voxel 0.
    virtual void copyRegionTo(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height,
                              uint32_t depth, c3DImage& target) const;
    virtual void setVoxel(uint32_t x, uint32_t y, uint32_t z, void const* value);
    virtual void setVoxelRel(uint32_t i, uint32_t j, uint32_t k, void const* value);
    virtual void setRegion(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height,
                           uint32_t depth, void const* in);
    // Copies the source's box that starts at its absolute voxel 0 into this volume.
    virtual void copyRegionFrom(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height,
                                uint32_t depth, c3DImage const& source);
    virtual void getEmptyVoxel(void* out) const = 0;

    // Resamples rows firstRow .. firstRow + rowCount - 1 of an oblique plane into
    // buffer (rows of width pixels of bytesPerPixel bytes). origin is the absolute
    // voxel position of pixel 0 of row firstRow; the steps are voxel displacements
    // per pixel and per row. Pixels whose samples cannot touch the volume are not
    // written.
    virtual void extractSlice(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                              Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t firstRow,
                              uint32_t rowCount, int mode, CancelFlag const* cancel) const;
    // extractSlice of rows 0 .. height - 1 (origin: pixel 0 of row 0) shared by
    // threads that each call this with the same arguments and the same counter
    // (0 before the first call): each takes the next block of rows in turn until
    // none is left, so the rows are split by the work they hold (rows the volume
    // clips cost little) rather than in equal bands.
    virtual void extractSliceBlocks(void* buffer, uint8_t bytesPerPixel, Vector3f const& origin,
                                    Vector3f const& xStep, Vector3f const& yStep, uint32_t width,
                                    uint32_t height, int mode, CancelFlag const* cancel,
                                    std::atomic<uint32_t>& nextRow) const;
    // Rows a thread of extractSliceBlocks takes at a time.
    static constexpr uint32_t kSliceRowBlock = 8;
    // extractSlice with origin = centre - (width * xStep + height * yStep) / 2.
    virtual void extractSliceAt(void* buffer, uint8_t bytesPerPixel, Vector3f const& centre,
                                Vector3f const& xStep, Vector3f const& yStep, uint32_t width, uint32_t height,
                                uint32_t firstRow, uint32_t rowCount, int mode,
                                CancelFlag const* cancel) const;
    virtual void extractAxisSliceAt(void* buffer, uint8_t bytesPerPixel, uint32_t width, uint32_t height,
                                    uint8_t const axes[2], int8_t const steps[2],
                                    Vector3i const& centre) const;
    // Copies voxels along two volume axes (0 x, 1 y, 2 z); start is the relative
    // voxel of pixel 0 of row firstRow.
    virtual void extractAxisSlice(void* buffer, uint8_t bytesPerPixel, uint32_t width, uint32_t height,
                                  uint8_t const axes[2], int8_t const steps[2], uint32_t firstRow,
                                  uint32_t rowCount, Vector3i const& start) const;
    // Reads the colour voxels of the 2 x 2 x 2 block from relative (i, j, k) in
    // the corner order x fastest, then y, then z, when the block lies wholly
    // inside; false (nothing read) otherwise or for kinds without a fast path.
    // The slice extractor's trilinear colour path uses it before reading
    // corners one by one.
    virtual bool getColourBlock(uint32_t i, uint32_t j, uint32_t k, uint8_t (*corners)[3]) const;
    // Called by extractSlice before each row with the relative position of the
    // row's first sample, the step between samples, their count and the
    // sampling mode: a volume that reads its voxels on demand loads what the
    // row will read in one go. Does nothing here.
    virtual void prefetchRow(Vector3f const& /*point*/, Vector3f const& /*xStep*/, uint32_t /*count*/,
                             int /*mode*/) const
    {
    }
    // Nearest samples of a row's pixels first .. last into a colour row of
    // bytesPerPixel (3 or more), as extractSlice makes them, for a kind that
    // reads a run of voxels faster than one virtual read per voxel (and loads
    // what the row reads itself: prefetchRow is not called for such a row);
    // false (the row untouched) for the others.
    virtual bool extractNearestColourRow(uint8_t* /*row*/, uint8_t /*bytesPerPixel*/, Vector3f /*point*/,
                                         Vector3f const& /*xStep*/, uint32_t /*first*/,
                                         uint32_t /*last*/) const
    {
        return false;
    }
    // The voxel index nearest a relative coordinate; kOutsideIndex for one no
    // voxel can have.
    static constexpr uint32_t kOutsideIndex = 0xFFFFFFFFu;
    static uint32_t nearestIndex(float value)
    {
        // floor(value + 0.5) without the call: truncation is the floor of a
        // value not below zero.
        float const t = value + 0.5f;
        if (!(t >= 0.0f) || t >= 4294967040.0f)
            return kOutsideIndex;
        return uint32_t(t);
    }
    virtual bool isInside(uint32_t i, uint32_t j, uint32_t k) const;
    virtual bool checkVoxel(uint32_t i, uint32_t j, uint32_t k) const;

    Vector3u const& getDimensions() const { return mDimensions; }
    Vector3i const& getOffset() const { return mOffset; }
    Vector3f const& getVoxelSize() const { return mVoxelSize; }
    Vector3f getExtent() const;
    uint8_t getFormatVersion() const { return mFormatVersion; }
    void setFormatVersion(uint8_t version) { mFormatVersion = version; }
    bool isStrictBounds() const { return mStrictBounds != 0; }
    void setStrictBounds(bool strict) { mStrictBounds = strict ? 1 : 0; }

    void setOrientation(Vector3f const& xAxis, Vector3f const& yAxis, Vector3f const& zAxis);
    Transform getOrientationTransform() const { return mOrientation; }
    Transform getTransform() const { return mTransform; }

    Vector3f getCenter() const;
    zopMath::cBoundingBox<float> getBounds() const;
    Vector3f worldToVoxel(Vector3f const& world) const;
    Vector3f voxelToWorld(Vector3f const& voxel) const;
    static Vector3i roundToVoxel(Vector3f const& voxel);

    // The half turn about x that maps the default axes onto the unit axes.
    static zopMath::QuaternionT<float> halfTurnAboutX();

protected:
    // Stores the geometry without touching the transforms.
    void setGeometryFields(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize);
    // Throws the out-of-bounds message in strict mode; answers false otherwise.
    bool outsideVoxel() const;

private:
    void applyDefaultOrientation();
    void updateTransform();
    // Rows from .. to - 1 of the plane whose row 0 starts at the relative
    // position start, into buffer (row r at r * width pixels).
    void extractRows(uint8_t* buffer, uint8_t bytesPerPixel, Vector3f const& start, Vector3f const& xStep,
                     Vector3f const& yStep, uint32_t width, uint32_t from, uint32_t to, int mode,
                     CancelFlag const* cancel) const;
    void extractRow(uint8_t* row, uint8_t bytesPerPixel, Vector3f point, Vector3f const& xStep,
                    Vector3f const& yStep, uint32_t first, uint32_t last, int mode) const;

    Vector3u mDimensions;
    Vector3i mOffset;
    Vector3f mVoxelSize{1, 1, 1};
    Transform mOrientation;
    Transform mTransform;
    uint8_t mFormatVersion = 3;
    uint8_t mStrictBounds = 0;
};

} // namespace zopImaging
