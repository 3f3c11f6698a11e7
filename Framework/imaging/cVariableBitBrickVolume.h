#pragma once

#include "imaging/cBrickVolume.h"
#include "imaging/cHashMap.h"
#include "imaging/cVariableBitBrick.h"
#include "math/cBoundingBox.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zopCore
{
class cProgress;
}

namespace zopImaging
{

// The label (mask) volume: 16-bit structure numbers in packed palette bricks,
// decoded voxel by voxel in place. Edited bricks live unpacked in an edit
// cache, which reads consult first, until they are committed. The value-bounds
// map gives, for every label value, the brick-granular box in which it occurs
// (absolute voxel coordinates).
class cVariableBitBrickVolume : public cBrickVolume
{
public:
    using EditCache = kwrUtilities::cHashMap<uint32_t, cVariableBitBrick*>;
    using ValueBounds = kwrUtilities::cHashMap<uint16_t, zopMath::cBoundingBox<uint32_t>>;
    using Progress = std::shared_ptr<zopCore::cProgress>;

    explicit cVariableBitBrickVolume(uint32_t edge);
    // Every brick the single-value brick of 0.
    cVariableBitBrickVolume(Vector3u const& dimensions, Vector3i const& offset, Vector3f const& voxelSize,
                            uint32_t edge);
    cVariableBitBrickVolume(cVariableBitBrickVolume const& other);
    cVariableBitBrickVolume& operator=(cVariableBitBrickVolume const& other);
    ~cVariableBitBrickVolume() override;

    c3DImage* clone() const override { return new cVariableBitBrickVolume(*this); }
    uint8_t getBytesPerVoxel() const override { return 2; }
    bool getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const override;
    void getEmptyVoxel(void* out) const override;
    void* allocateBricks(uint64_t words) override;

    // The packed words of a brick (null when the volume has none) and the table.
    uint16_t const* getPackedBrick(uint32_t index) const;
    uint16_t** getBrickTable() { return mTable.data(); }
    uint64_t getPackedWordCount() const { return mPackedWords; }
    cVariableBitBrick const& getWorkingBrick() const { return mWorking; }

    // Edits (single thread; no reads from other threads meanwhile).
    cVariableBitBrick* getCachedBrick(uint32_t index, bool create);
    cVariableBitBrick* getBrickAt(uint32_t x, uint32_t y, uint32_t z, bool create);
    // Throws "Brick index exceeds number of bricks in volume." beyond the total.
    void loadBrick(uint32_t index, cVariableBitBrick& target, bool useCache) const;
    // By brick coordinates: false when checkBrick fails; fromCache tells where the copy came from.
    bool loadBrick(uint32_t bx, uint32_t by, uint32_t bz, cVariableBitBrick& target, bool useCache,
                   bool* fromCache) const;
    bool replaceValue(uint32_t bx, uint32_t by, uint32_t bz, uint16_t oldValue, uint16_t newValue);
    void remapValues(std::map<uint16_t, uint16_t> const& map);
    bool mergeValues(cVariableBitBrick::ValueGroups const& groups, Progress const& progress);
    void commitCachedBricks(Progress const& progress);
    EditCache const* getEditCache() const { return mCache.get(); }

    ValueBounds& getValueBounds() { return mBounds; }
    ValueBounds const& getValueBounds() const { return mBounds; }
    bool hasModifiedBricks() const;
    void buildValueBounds(Progress const& progress);
    void updateValueBounds(Progress const& progress);

private:
    bool isShared(uint16_t const* entry) const
    {
        return mPacked && entry >= mPacked.get() && entry < mPacked.get() + mPackedWords;
    }
    void copyBricksFrom(cVariableBitBrickVolume const& other);
    void releaseBricks();
    void addBrickBounds(cVariableBitBrick const& brick, Vector3u const& brickPosition, Vector3i const& shift);

    std::vector<uint16_t*> mTable;
    std::unique_ptr<uint16_t[]> mPacked;
    uint64_t mPackedWords = 0;
    cVariableBitBrick mWorking;
    std::unique_ptr<EditCache> mCache;
    ValueBounds mBounds{4096};
};

} // namespace zopImaging
