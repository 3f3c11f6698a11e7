#pragma once

#include "imaging/cBrickBase.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zopImaging
{

// A label brick: a palette of distinct 16-bit values and one palette position
// per voxel. Its packed form (16-bit words, native order):
//   word 0: bits 0-11 palette count - 1, bits 12-15 bits per index - 1
//   words 1 .. count: the palette
//   then the index words (absent for one value), most significant bit first,
//   1, 2, 4, 8 or 16 bits per index for 2, 3-4, 5-16, 17-256 or more values.
class cVariableBitBrick : public cBrickBase
{
public:
    using ValueGroups = std::vector<std::vector<uint16_t>>;

    explicit cVariableBitBrick(uint8_t edge);
    cVariableBitBrick(cVariableBitBrick const& other);
    cVariableBitBrick& operator=(cVariableBitBrick const& other);
    ~cVariableBitBrick() override { release(); }

    void clear() override;
    uint32_t getValueCount() const override { return mCount; }
    void allocate() override;
    void release() override;
    bool isAllocated() const override { return mPalette != nullptr; }

    uint16_t getVoxel(uint32_t x, uint32_t y, uint32_t z) const;
    // Throws "Number of voxel ids must be less than brick size" when a new value
    // does not fit the palette.
    void setVoxel(uint32_t x, uint32_t y, uint32_t z, uint16_t value);
    // One value per voxel in voxel order; the palette follows first appearance.
    void setVoxels(uint16_t const* values);
    void copyFrom(cVariableBitBrick const& other);
    uint16_t const* getValues() const { return mPalette.get(); }
    uint16_t const* getIndices() const { return mIndices.get(); }
    bool isModified() const { return mModified != 0; }
    void clearModified() { mModified = 0; }

    // Packs into destination (allocated with new[] when null; the caller owns it)
    // and returns it.
    uint16_t* pack(uint16_t* destination) const;
    // Unpacks a well-formed packed brick of at most availableWords words; throws
    // "Malformed brick." for one that is not.
    void unpack(uint16_t const* packed, size_t availableWords = SIZE_MAX);
    // (packed words, index words) of the brick as it stands.
    std::pair<uint32_t, uint32_t> getPackedSize() const;
    // Packed words of a packed brick, from the palette count in its header.
    uint32_t getPackedSizeOf(uint16_t const* packed) const;
    uint32_t getIndexWordCount(uint32_t valueCount) const;
    static uint32_t bitsPerIndex(uint32_t valueCount);
    // Whether a packed brick of this brick's edge is well formed and fits
    // availableWords: count at most the voxel count, the width its count names,
    // every index below the count.
    bool isWellFormed(uint16_t const* packed, size_t availableWords) const;

    bool optimizePalette();
    void removeUnusedZero();
    bool mergeValues(ValueGroups const& groups);

private:
    uint16_t appendValue(uint16_t value);

    uint16_t mCount = 0;
    std::unique_ptr<uint16_t[]> mPalette;
    std::unique_ptr<uint16_t[]> mIndices;
    uint8_t mModified = 0;
};

} // namespace zopImaging
