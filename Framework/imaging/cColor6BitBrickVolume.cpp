/*
 * Builds and serves a colour volume whose packed bricks lie end to end in one buffer, with a table
 * of pointers into it. create sets the geometry, quantises and packs the bricks in table order,
 * then copies the result into storage from allocateBricks. Readers find a brick through the table
 * and decode its voxels in place; a null entry reads as black. The table is sized only in
 * allocateBricks, so that call must follow a change of geometry before voxels are read.
 */
#include "imaging/cColor6BitBrickVolume.h"

#include <algorithm>
#include <cstring>

namespace zopImaging
{

cColor6BitBrickVolume::cColor6BitBrickVolume(uint32_t edge) : cBrickVolume(edge), mWorking(uint8_t(edge))
{
    allocateBricks(0);
}

bool cColor6BitBrickVolume::getColourBlock(uint32_t i, uint32_t j, uint32_t k, uint8_t (*corners)[3]) const
{
    return mWorking.decodeBlock(getDimensions(), getLog2Edge(), getEdgeMask(), i, j, k, corners,
                                [this](uint32_t bx, uint32_t by, uint32_t bz)
                                { return mTable[getBrickIndex(bx, by, bz)]; });
}

void cColor6BitBrickVolume::getEmptyVoxel(void* out) const
{
    std::memset(out, 0, 3);
}

void* cColor6BitBrickVolume::allocateBricks(uint64_t bytes)
{
    // The working brick lends its shifts to the decoding of packed bricks, so its edge must match
    // theirs.
    mWorking.setSize(uint8_t(getBrickEdge()));
    mTable.assign(getBrickTotal(), nullptr);
    // Storage of any size locks the geometry until allocateBricks(0) drops it.
    setReadOnly(bytes != 0);
    mPacked.reset();
    mPackedBytes = 0;
    if (bytes == 0)
        return nullptr;
    mPacked = std::make_unique<uint8_t[]>(bytes);
    mPackedBytes = bytes;
    // Only the first entry is set: the caller reads the buffer's start from it and fills in the
    // rest, as create does.
    if (!mTable.empty())
        mTable[0] = mPacked.get();
    return mTable.data();
}

uint8_t const* cColor6BitBrickVolume::getPackedBrick(uint32_t bx, uint32_t by, uint32_t bz,
                                                     size_t* size) const
{
    uint8_t const* p = checkBrick(bx, by, bz) ? mTable[getBrickIndex(bx, by, bz)] : nullptr;
    if (size)
        *size = p ? cColor6BitBrick::getPackedSize(p) : 0;
    return p;
}

size_t cColor6BitBrickVolume::getPackedBrickSize(uint32_t bx, uint32_t by, uint32_t bz) const
{
    size_t size = 0;
    getPackedBrick(bx, by, bz, &size);
    return size;
}

namespace
{

// The colour table and per-voxel numbers of one brick, with colours masked
// until at most 64 remain.
uint32_t quantise(uint8_t const* voxels, uint32_t count, std::vector<uint8_t>& table, uint8_t* numbers)
{
    // Each pass drops one more low bit of every channel. The loop ends at mask 0xC0 at the latest,
    // where 4 values per channel leave at most 4 * 4 * 4 = 64 colours.
    for (uint8_t mask = 0xFF;; mask = uint8_t(mask << 1))
    {
        table.clear();
        bool fits = true;
        for (uint32_t v = 0; v < count && fits; ++v)
        {
            uint8_t const c[3] = {uint8_t(voxels[3 * v] & mask), uint8_t(voxels[3 * v + 1] & mask),
                                  uint8_t(voxels[3 * v + 2] & mask)};
            uint32_t k = 0;
            while (k < table.size() / 3 && std::memcmp(table.data() + 3 * k, c, 3) != 0)
                ++k;
            if (k == table.size() / 3)
            {
                // A 65th colour ends the pass; the next one rebuilds table and numbers from the
                // unmasked voxels.
                if (k == 64)
                    fits = false;
                else
                    table.insert(table.end(), c, c + 3);
            }
            numbers[v] = uint8_t(k);
        }
        if (fits)
            return uint32_t(table.size() / 3);
    }
}

} // namespace

std::unique_ptr<cColor6BitBrickVolume> cColor6BitBrickVolume::create(Vector3u const& dimensions,
                                                                     Vector3i const& offset,
                                                                     Vector3f const& voxelSize,
                                                                     uint8_t const* rgb)
{
    constexpr uint32_t kEdge = 8;
    auto volume = std::make_unique<cColor6BitBrickVolume>(kEdge);
    volume->setGeometry(dimensions, offset, voxelSize, kEdge);
    volume->setOrientation({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
    Vector3u const counts = volume->getBrickCounts();
    std::vector<uint8_t> packed;
    std::vector<size_t> starts;
    std::vector<uint8_t> brickVoxels(kEdge * kEdge * kEdge * 3);
    std::vector<uint8_t> table;
    uint8_t numbers[kEdge * kEdge * kEdge];
    for (uint32_t bz = 0; bz < counts.z; ++bz)
        for (uint32_t by = 0; by < counts.y; ++by)
            for (uint32_t bx = 0; bx < counts.x; ++bx)
            {
                // Voxels of the brick that lie outside the volume stay black, and that black takes
                // a place in the colour table.
                std::fill(brickVoxels.begin(), brickVoxels.end(), uint8_t(0));
                for (uint32_t z = 0; z < kEdge; ++z)
                    for (uint32_t y = 0; y < kEdge; ++y)
                        for (uint32_t x = 0; x < kEdge; ++x)
                        {
                            uint64_t const i = bx * kEdge + x, j = by * kEdge + y, k = bz * kEdge + z;
                            if (i < dimensions.x && j < dimensions.y && k < dimensions.z)
                                std::memcpy(brickVoxels.data() + 3 * (x + kEdge * (y + kEdge * z)),
                                            rgb + 3 * (i + dimensions.x * (j + dimensions.y * k)), 3);
                        }
                uint32_t const n = quantise(brickVoxels.data(), kEdge * kEdge * kEdge, table, numbers);
                // Kept as offsets, not pointers, because packed may move when it grows.
                starts.push_back(packed.size());
                // Makes room for the largest brick, 1 + 3 * 64 + 385 = 578 bytes, and is cut back
                // below to what pack used.
                packed.resize(packed.size() + cColor6BitBrick::kMaxPackedBytes);
                size_t const size = volume->mWorking.pack(packed.data() + starts.back(), table.data(), n,
                                                          numbers, kColorSpaceRGB);
                packed.resize(starts.back() + size);
            }
    auto** bricks = static_cast<uint8_t**>(volume->allocateBricks(packed.size()));
    if (bricks)
    {
        std::copy(packed.begin(), packed.end(), bricks[0]);
        // starts[0] is 0, so the first pass leaves bricks[0], the base for the others, unchanged.
        for (size_t n = 0; n < starts.size(); ++n)
            bricks[n] = bricks[0] + starts[n];
    }
    return volume;
}

} // namespace zopImaging
