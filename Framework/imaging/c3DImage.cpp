/*
 * Keeps the geometry of a voxel volume and derives the transform between voxel and world space,
 * leaving voxel storage to derived classes. setOrientation fixes a rotation and a translation in
 * mOrientation, from which updateTransform computes mTransform; the coordinate functions at the
 * end use that result. Region functions loop over the single-voxel calls, whose coordinates
 * include the volume's offset, while the "Rel" variants count from zero.
 */
#include "imaging/c3DImage.h"

#include "core/cExceptionBase.h"
#include "core/cString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zopImaging
{

using Quaternion = zopMath::QuaternionT<float>;

c3DImage::c3DImage()
{
    applyDefaultOrientation();
}

c3DImage::c3DImage(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize)
    : mDimensions(dimensions), mOffset(offset), mVoxelSize(voxelSize)
{
    // Must run after the members are set, because the orientation's translation depends on
    // dimensions and voxel size.
    applyDefaultOrientation();
}

c3DImage::c3DImage(uint32_t width, uint32_t height, uint32_t depth, int32_t offsetX, int32_t offsetY,
                   int32_t offsetZ, float voxelSizeX, float voxelSizeY, float voxelSizeZ)
    : c3DImage(Vector3u{width, height, depth}, Vector3i{offsetX, offsetY, offsetZ},
               Vector3f{voxelSizeX, voxelSizeY, voxelSizeZ})
{
}

c3DImage::c3DImage(c3DImage const& other)
    : mDimensions(other.mDimensions), mOffset(other.mOffset), mVoxelSize(other.mVoxelSize),
      mStrictBounds(other.mStrictBounds)
{
    // Both transforms are copied instead of recomputed, so an orientation set on the other volume
    // survives. A zero translation is left at the new transform's default.
    mTransform.setRotation(other.mTransform.getRotation());
    if (!(other.mTransform.getTranslation() == Vector3f::zero))
        mTransform.setTranslation(other.mTransform.getTranslation());
    mOrientation.setTranslation(other.mOrientation.getTranslation());
    mOrientation.setRotation(other.mOrientation.getRotation());
}

bool c3DImage::getVoxel(uint32_t x, uint32_t y, uint32_t z, void* out) const
{
    // Unsigned wrap-around does the work here. With offset 5, x = 3 becomes 4294967294, which
    // isInside rejects; with offset -2, x = 0 correctly becomes 2.
    return getVoxelRel(x - uint32_t(mOffset.x), y - uint32_t(mOffset.y), z - uint32_t(mOffset.z), out);
}

Quaternion c3DImage::halfTurnAboutX()
{
    // The last component is tiny but not zero, so rotated coordinates can carry small residues;
    // compare them with a tolerance.
    return {1.0f, 0.0f, 0.0f, -4.371139e-8f};
}

c3DImage* c3DImage::clone() const
{
    throw zopCore::cExceptionBase("c3DImage: Derived class does not override clone function.");
}

// Voxels are packed with x running fastest, then y, then z. For width 4, height 3 and 2 bytes per
// voxel, voxel (1, 2, 1) of the region starts at byte ((1 * 3 + 2) * 4 + 1) * 2 = 42.
void c3DImage::getRegion(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height, uint32_t depth,
                         void* out) const
{
    auto* cursor = static_cast<uint8_t*>(out);
    uint8_t const bytes = getBytesPerVoxel();
    for (uint32_t k = 0; k < depth; ++k)
        for (uint32_t j = 0; j < height; ++j)
            for (uint32_t i = 0; i < width; ++i, cursor += bytes)
                getVoxel(x + i, y + j, z + k, cursor);
}

void c3DImage::setRegion(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height, uint32_t depth,
                         void const* in)
{
    auto const* cursor = static_cast<uint8_t const*>(in);
    uint8_t const bytes = getBytesPerVoxel();
    for (uint32_t k = 0; k < depth; ++k)
        for (uint32_t j = 0; j < height; ++j)
            for (uint32_t i = 0; i < width; ++i, cursor += bytes)
                setVoxel(x + i, y + j, z + k, cursor);
}

// The scratch value is cleared before every read so that a voxel this volume
// cannot read is written as zero, never as the previous voxel's value.
void c3DImage::copyRegionTo(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height,
                            uint32_t depth, c3DImage& target) const
{
    // Holds one voxel of up to 8 bytes. The bytes are not converted, so both volumes need the same
    // voxel format.
    uint8_t scratch[8];
    for (uint32_t k = 0; k < depth; ++k)
        for (uint32_t j = 0; j < height; ++j)
            for (uint32_t i = 0; i < width; ++i)
            {
                std::memset(scratch, 0, sizeof scratch);
                getVoxel(x + i, y + j, z + k, scratch);
                target.setVoxel(i, j, k, scratch);
            }
}

void c3DImage::copyRegionFrom(uint32_t x, uint32_t y, uint32_t z, uint32_t width, uint32_t height,
                              uint32_t depth, c3DImage const& source)
{
    uint8_t scratch[8];
    for (uint32_t k = 0; k < depth; ++k)
        for (uint32_t j = 0; j < height; ++j)
            for (uint32_t i = 0; i < width; ++i)
            {
                std::memset(scratch, 0, sizeof scratch);
                // The source is addressed from (0, 0, 0) in its own offset-based coordinates, so a
                // source with a non-zero offset is not read from its first stored voxel.
                source.getVoxel(i, j, k, scratch);
                setVoxel(x + i, y + j, z + k, scratch);
            }
}

void c3DImage::setVoxel(uint32_t, uint32_t, uint32_t, void const*)
{
    // A derived class that stays read-only can leave this as it is; setRegion and copyRegionFrom
    // then throw at their first voxel.
    throw zopCore::cExceptionBase("Method setVoxel() not implemented.");
}

void c3DImage::setVoxelRel(uint32_t, uint32_t, uint32_t, void const*)
{
    throw zopCore::cExceptionBase("Method setVoxelRel() not implemented.");
}

bool c3DImage::getColourBlock(uint32_t, uint32_t, uint32_t, uint8_t (*)[3]) const
{
    return false;
}

bool c3DImage::isInside(uint32_t i, uint32_t j, uint32_t k) const
{
    // Takes indices relative to the offset. Being unsigned, they need no lower check, and a zero
    // dimension puts everything outside.
    return i < mDimensions.x && j < mDimensions.y && k < mDimensions.z;
}

bool c3DImage::checkVoxel(uint32_t i, uint32_t j, uint32_t k) const
{
    // outsideVoxel runs only for a voxel out of range, where mStrictBounds decides between an
    // exception and a plain false.
    return isInside(i, j, k) || outsideVoxel();
}

bool c3DImage::outsideVoxel() const
{
    if (mStrictBounds)
        throw zopCore::cExceptionBase(
            zopCore::cString::format("Specified voxel is outside the bounds of the volume (%g x %g x %g).",
                                     double(mDimensions.x), double(mDimensions.y), double(mDimensions.z)));
    return false;
}

Vector3f c3DImage::getExtent() const
{
    return {float(mDimensions.x) * mVoxelSize.x, float(mDimensions.y) * mVoxelSize.y,
            float(mDimensions.z) * mVoxelSize.z};
}

// Leaves mOrientation and mTransform untouched, so they describe the former extent until
// setOrientation runs again.
void c3DImage::setGeometryFields(Vector3u const& dimensions, Vector3i const& offset,
                                 Vector3f const& voxelSize)
{
    mDimensions = dimensions;
    mOffset = offset;
    mVoxelSize = voxelSize;
}

void c3DImage::applyDefaultOrientation()
{
    // Keeps x and flips y and z, which takes the half-turn branch in setOrientation.
    setOrientation({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
}

void c3DImage::setOrientation(Vector3f const& xAxis, Vector3f const& yAxis, Vector3f const& zAxis)
{
    Quaternion const rotation =
        zAxis.z <= -1.0f ? halfTurnAboutX() : Quaternion::fromDirections(zAxis, yAxis, xAxis);
    mOrientation.setRotation(rotation);

    // Moves the rotated volume back so that it starts at zero on each axis. An extent of (10, 20,
    // 30) under the default orientation turns into (10, -20, -30), so the translation is (0, 20,
    // 30). The rotation has to be set first.
    Vector3f const rotatedExtent = mOrientation.getRotation().rotateVector(getExtent());
    Vector3f const minimum{std::min(0.0f, rotatedExtent.x), std::min(0.0f, rotatedExtent.y),
                           std::min(0.0f, rotatedExtent.z)};
    mOrientation.setTranslation(-minimum);
    updateTransform();
}

void c3DImage::updateTransform()
{
    Quaternion const rotation = mOrientation.getRotation();
    Vector3f const rotatedExtent = rotation.rotateVector(getExtent());
    Vector3f const centre =
        Vector3f{std::fabs(rotatedExtent.x), std::fabs(rotatedExtent.y), std::fabs(rotatedExtent.z)} * 0.5f;
    Quaternion const halfTurn = halfTurnAboutX();
    // Adds a half turn about the x direction through the centre of the rotated volume. In the
    // example above the centre is (5, 10, 15): (0, 20, 30) minus the centre is (-5, 10, 15),
    // turned (-5, -10, -15), plus the centre (0, 0, 0). The two half turns cancel as well, so the
    // default transform is the identity up to rounding.
    mTransform.setTranslation(halfTurn.rotateVector(mOrientation.getTranslation() - centre) + centre);
    mTransform.setRotation(halfTurn * rotation);
}

Vector3f c3DImage::getCenter() const
{
    // Dividing as float keeps the half voxel of odd dimensions: offset 2 and dimension 5 give 4.5.
    Vector3f const middle{float(mOffset.x) + float(mDimensions.x) / 2,
                          float(mOffset.y) + float(mDimensions.y) / 2,
                          float(mOffset.z) + float(mDimensions.z) / 2};
    return mTransform.transformPoint(middle.multiplyComponents(mVoxelSize));
}

zopMath::cBoundingBox<float> c3DImage::getBounds() const
{
    Vector3f const first{float(mOffset.x), float(mOffset.y), float(mOffset.z)};
    Vector3f const end = first + Vector3f{float(mDimensions.x), float(mDimensions.y), float(mDimensions.z)};
    zopMath::cBoundingBox<float> box;
    // Two opposite corners are enough to extend the box in either order, so an axis flipped by the
    // transform does not matter.
    box.extend(mTransform.transformPoint(first.multiplyComponents(mVoxelSize)));
    box.extend(mTransform.transformPoint(end.multiplyComponents(mVoxelSize)));
    return box;
}

// Undoes voxelToWorld, so the transform is inverted before the voxel size is divided out. The
// result is fractional and still includes the offset; voxel sizes must not be zero.
Vector3f c3DImage::worldToVoxel(Vector3f const& world) const
{
    Vector3f const local = mTransform.inverse().transformPoint(world);
    return {local.x / mVoxelSize.x, local.y / mVoxelSize.y, local.z / mVoxelSize.z};
}

Vector3f c3DImage::voxelToWorld(Vector3f const& voxel) const
{
    return mTransform.transformPoint(voxel.multiplyComponents(mVoxelSize));
}

Vector3i c3DImage::roundToVoxel(Vector3f const& voxel)
{
    // A bare cast would cut towards zero. Adding 0.5 and taking the floor rounds halves upwards on
    // both sides of zero: 2.5 gives 3, -1.5 gives -1 and -0.7 gives -1.
    return {int32_t(std::floor(voxel.x + 0.5f)), int32_t(std::floor(voxel.y + 0.5f)),
            int32_t(std::floor(voxel.z + 0.5f))};
}

} // namespace zopImaging
