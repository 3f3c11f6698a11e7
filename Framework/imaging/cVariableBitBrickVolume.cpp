/*
 * Stores a volume as a table of pointers to packed bricks and routes edits through unpacked copies
 * in a cache. Table entries point either into the one block mPacked or to arrays of their own, and
 * isShared decides which of them may be deleted. Edits start in getCachedBrick, reads prefer the
 * cached copy, and commitCachedBricks packs the copies back into the table and drops the cache.
 * Value bounds are built from brick palettes; updateValueBounds has to run before a commit,
 * because the modified flags it reads vanish with the cache.
 */
#include "imaging/cVariableBitBrickVolume.h"

#include "core/cExceptionBase.h"
#include "core/cProgress.h"

#include <algorithm>
#include <cstring>

namespace zopImaging
{

namespace
{

// Progress is optional: a null pointer makes the report do nothing, as when remapValues rebuilds
// the bounds.
void report(std::shared_ptr<zopCore::cProgress> const& progress, float fraction)
{
    if (progress)
        progress->setProgress(fraction);
}

} // namespace

cVariableBitBrickVolume::cVariableBitBrickVolume(uint32_t edge) : cBrickVolume(edge), mWorking(uint8_t(edge))
{
    allocateBricks(0);
}

cVariableBitBrickVolume::cVariableBitBrickVolume(Vector3u const& dimensions, Vector3i const& offset,
                                                 Vector3f const& voxelSize, uint32_t edge)
    : cBrickVolume(dimensions, offset, voxelSize, edge), mWorking(uint8_t(edge))
{
    // A single-value brick takes two words, so brick n starts at word 2n, brick 3 at word 6. The
    // block is zero-filled, which already makes each pair a valid brick of value 0.
    uint16_t** table = static_cast<uint16_t**>(allocateBricks(uint64_t(getBrickTotal()) * 2));
    for (uint32_t n = 0; table && n < getBrickTotal(); ++n)
        table[n] = mPacked.get() + 2 * uint64_t(n); // header 0, value 0
}

cVariableBitBrickVolume::cVariableBitBrickVolume(cVariableBitBrickVolume const& other)
    : cBrickVolume(other), mWorking(uint8_t(other.getBrickEdge()))
{
    copyBricksFrom(other);
}

cVariableBitBrickVolume& cVariableBitBrickVolume::operator=(cVariableBitBrickVolume const& other)
{
    if (this != &other)
    {
        releaseBricks();
        copyBricksFrom(other);
    }
    return *this;
}

cVariableBitBrickVolume::~cVariableBitBrickVolume()
{
    releaseBricks();
}

// Frees individually allocated bricks, cached bricks and the shared block. The order matters:
// isShared compares against mPacked, so the block must outlive the loop over the table.
void cVariableBitBrickVolume::releaseBricks()
{
    for (uint16_t* entry : mTable)
        if (entry && !isShared(entry))
            delete[] entry;
    mTable.clear();
    // The map holds raw pointers, so the bricks are deleted by hand before the map goes.
    if (mCache)
        mCache->forEach([](auto const& item) { delete item.second; });
    mCache.reset();
    mPacked.reset();
    mPackedWords = 0;
}

// Gathers the other volume's bricks, wherever they were allocated, into one new block, so each
// copied entry is a shared one. Expects this volume to own no bricks, since the table is
// overwritten without deleting. mWorking must already have the other volume's edge, as
// getPackedSizeOf computes with its voxel count.
void cVariableBitBrickVolume::copyBricksFrom(cVariableBitBrickVolume const& other)
{
    uint64_t total = 0;
    for (uint16_t const* entry : other.mTable)
        total += entry ? mWorking.getPackedSizeOf(entry) : 0;
    mTable.assign(other.mTable.size(), nullptr);
    if (total > 0)
    {
        mPacked = std::make_unique<uint16_t[]>(total);
        mPackedWords = total;
        uint16_t* cursor = mPacked.get();
        for (size_t n = 0; n < mTable.size(); ++n)
            if (uint16_t const* entry = other.mTable[n])
            {
                uint32_t const words = mWorking.getPackedSizeOf(entry);
                std::copy_n(entry, words, cursor);
                mTable[n] = cursor;
                cursor += words;
            }
    }
    setReadOnly(other.isReadOnly());
    if (other.mCache)
    {
        // Cached bricks are cloned, so that each volume deletes its own; keys whose brick is null
        // stay null.
        mCache = std::make_unique<EditCache>(4096);
        other.mCache->forEach(
            [this](auto const& item)
            { mCache->insert(item.first, item.second ? new cVariableBitBrick(*item.second) : nullptr); });
    }
    mBounds = other.mBounds;
}

// Drops the present bricks and makes a table of null entries, plus a zeroed block of the given
// number of words. Returns the table, in which just entry 0 points into the block; the caller sets
// the others, as the constructor does. With 0 words there is no block, the volume is writable and
// the result is null.
void* cVariableBitBrickVolume::allocateBricks(uint64_t words)
{
    mWorking.setSize(uint8_t(getBrickEdge()));
    for (uint16_t* entry : mTable)
        if (entry && !isShared(entry))
            delete[] entry;
    mTable.assign(getBrickTotal(), nullptr);
    setReadOnly(words != 0);
    mPacked.reset();
    mPackedWords = 0;
    if (words == 0)
        return nullptr;
    mPacked = std::make_unique<uint16_t[]>(words);
    mPackedWords = words;
    if (!mTable.empty())
        mTable[0] = mPacked.get();
    return mTable.data();
}

uint16_t const* cVariableBitBrickVolume::getPackedBrick(uint32_t index) const
{
    return index < mTable.size() ? mTable[index] : nullptr;
}

void cVariableBitBrickVolume::getEmptyVoxel(void* out) const
{
    std::memset(out, 0, 2);
}

// Reads one voxel without unpacking its brick. Returns false and leaves out untouched when
// checkVoxel rejects the position; a brick without packed words reads as 0.
bool cVariableBitBrickVolume::getVoxelRel(uint32_t i, uint32_t j, uint32_t k, void* out) const
{
    if (!checkVoxel(i, j, k))
        return false;
    int32_t const s = getLog2Edge();
    uint32_t const mask = getEdgeMask();
    uint32_t const n = getBrickIndex(i >> s, j >> s, k >> s);
    uint16_t value = 0;
    if (mCache)
    {
        uint32_t bin, slot;
        // A key can be present with a null brick, so both tests are needed before the cached copy
        // is used.
        if (mCache->find(n, bin, slot) && mCache->value(bin, slot))
        {
            value = mCache->value(bin, slot)->getVoxel(i & mask, j & mask, k & mask);
            std::memcpy(out, &value, 2);
            return true;
        }
    }
    uint16_t const* p = n < mTable.size() ? mTable[n] : nullptr;
    if (p)
    {
        uint16_t const h = p[0];
        // Header 0 means one value and no index words, so the palette entry is the answer.
        if (h == 0)
            value = p[1];
        else
        {
            uint32_t const v =
                uint16_t(((k & mask) << mWorking.getLog2Area()) + ((j & mask) << s) + (i & mask));
            // The low 12 bits hold the count minus 1, so adding 2 skips the header and the whole
            // palette.
            uint16_t const* words = p + (h & 0x0fff) + 2;
            uint32_t index;
            // The cases are the index width minus 1, and their shifts must agree with those in
            // cVariableBitBrick::pack. With 2 bits, voxel 9 lies in word 9 >> 3 = 1 at shift 14 -
            // 2 * 1 = 12, as packed there.
            switch (h >> 12)
            {
            case 0:
                index = (words[v >> 4] >> (15 - (v & 15))) & 1u;
                break;
            case 1:
                index = (words[v >> 3] >> (14 - 2 * (v & 7))) & 3u;
                break;
            case 3:
                index = (words[v >> 2] >> (12 - 4 * (v & 3))) & 15u;
                break;
            case 7:
                // Two indices share a word, the even voxel in the high byte.
                index = (v & 1) ? (words[v >> 1] & 0xFFu) : (words[v >> 1] >> 8);
                break;
            default:
                index = words[v];
                break;
            }
            value = p[1 + index];
        }
    }
    std::memcpy(out, &value, 2);
    return true;
}

// Returns the editable copy of a brick, which the cache owns. Without create it returns null for a
// brick not cached; with create it unpacks the stored brick into a new copy. An index beyond the
// total gives null, but an empty table throws.
cVariableBitBrick* cVariableBitBrickVolume::getCachedBrick(uint32_t index, bool create)
{
    if (mTable.empty())
        throw zopCore::cExceptionBase("Volume does not contain any data.");
    if (index >= getBrickTotal())
        return nullptr;
    if (!mCache)
    {
        if (!create)
            return nullptr;
        mCache = std::make_unique<EditCache>(4096);
    }
    uint32_t bin, slot;
    if (mCache->find(index, bin, slot) && mCache->value(bin, slot))
        return mCache->value(bin, slot);
    if (!create)
        return nullptr;
    // Held by a unique_ptr until loaded, because loadBrick can throw.
    auto brick = std::make_unique<cVariableBitBrick>(uint8_t(getBrickEdge()));
    loadBrick(index, *brick, false);
    // A key left with a null brick is filled again instead of being inserted twice.
    if (mCache->find(index, bin, slot))
        return mCache->value(bin, slot) = brick.release();
    return mCache->insert(index, brick.release());
}

// Takes voxel coordinates and shifts them down to brick coordinates: with edge 8, x = 21 falls in
// brick 2.
cVariableBitBrick* cVariableBitBrickVolume::getBrickAt(uint32_t x, uint32_t y, uint32_t z, bool create)
{
    int32_t const s = getLog2Edge();
    if (!checkBrick(x >> s, y >> s, z >> s))
        return nullptr;
    return getCachedBrick(getBrickIndex(x >> s, y >> s, z >> s), create);
}

// Fills target with a copy, from the cache if allowed and present, otherwise from the packed
// words. The target should have this volume's edge, since unpack checks the words against the
// target's own voxel count.
void cVariableBitBrickVolume::loadBrick(uint32_t index, cVariableBitBrick& target, bool useCache) const
{
    if (index >= getBrickTotal() || index >= mTable.size())
        throw zopCore::cExceptionBase("Brick index exceeds number of bricks in volume.");
    if (useCache && mCache)
    {
        uint32_t bin, slot;
        if (mCache->find(index, bin, slot) && mCache->value(bin, slot))
        {
            target.copyFrom(*mCache->value(bin, slot));
            return;
        }
    }
    uint16_t const* p = mTable[index];
    if (!p)
    {
        // A null entry stands for a brick of zeros, given here in its smallest packed form.
        uint16_t const empty[2] = {0, 0};
        target.unpack(empty, 2);
        return;
    }
    // Table entries carry no length, so the extent comes from the header alone; the other checks
    // of isWellFormed still apply.
    target.unpack(p);
}

bool cVariableBitBrickVolume::loadBrick(uint32_t bx, uint32_t by, uint32_t bz, cVariableBitBrick& target,
                                        bool useCache, bool* fromCache) const
{
    if (!checkBrick(bx, by, bz))
        return false;
    uint32_t const index = getBrickIndex(bx, by, bz);
    bool cached = false;
    if (useCache && mCache)
    {
        uint32_t bin, slot;
        cached = mCache->find(index, bin, slot) && mCache->value(bin, slot);
    }
    loadBrick(index, target, useCache);
    if (fromCache)
        *fromCache = cached;
    return true;
}

// Swaps one palette entry in the packed words, which changes all voxels that index it without
// touching the index words. The edit cache is not consulted. Returns false if the brick has no
// packed words or lacks the value.
bool cVariableBitBrickVolume::replaceValue(uint32_t bx, uint32_t by, uint32_t bz, uint16_t oldValue,
                                           uint16_t newValue)
{
    if (!checkBrick(bx, by, bz))
        return false;
    uint16_t* p = mTable[getBrickIndex(bx, by, bz)];
    if (!p)
        return false;
    uint32_t const count = (p[0] & 0x0fffu) + 1;
    for (uint32_t e = 1; e <= count; ++e)
        if (p[e] == oldValue)
        {
            p[e] = newValue;
            return true;
        }
    return false;
}

void cVariableBitBrickVolume::remapValues(std::map<uint16_t, uint16_t> const& map)
{
    for (uint16_t* p : mTable)
    {
        if (!p)
            continue;
        uint32_t const count = (p[0] & 0x0fffu) + 1;
        for (uint32_t e = 1; e <= count; ++e)
        {
            // Value 0 is left alone even if the map names it. Each entry is looked up once, so a
            // map of 3 to 5 and 5 to 3 swaps the two values.
            auto const found = p[e] != 0 ? map.find(p[e]) : map.end();
            if (found != map.end())
                p[e] = found->second;
        }
    }
    // The boxes are keyed by value, so they are stale once values change.
    buildValueBounds(nullptr);
}

// Applies the groups to cached bricks in place and to packed bricks through a scratch copy. A
// packed brick that changes enters the cache, so its stored words stay as they were until
// commitCachedBricks.
bool cVariableBitBrickVolume::mergeValues(cVariableBitBrick::ValueGroups const& groups,
                                          Progress const& progress)
{
    report(progress, 0);
    cVariableBitBrick working{uint8_t(getBrickEdge())};
    bool changed = false;
    float reported = 0;
    Vector3u const& counts = getBrickCounts();
    for (uint32_t bz = 0; bz < counts.z; ++bz)
    {
        for (uint32_t by = 0; by < counts.y; ++by)
            for (uint32_t bx = 0; bx < counts.x; ++bx)
            {
                uint32_t const index = getBrickIndex(bx, by, bz);
                if (cVariableBitBrick* cached = getCachedBrick(index, false))
                {
                    changed |= cached->mergeValues(groups);
                    continue;
                }
                loadBrick(index, working, false);
                if (working.mergeValues(groups))
                {
                    getCachedBrick(index, true)->copyFrom(working);
                    changed = true;
                }
            }
        float const fraction = float(bz) / float(counts.z);
        // Reports are spaced out so that volumes with many layers do not flood the receiver.
        if (fraction - reported > 0.001f)
        {
            report(progress, fraction);
            reported = fraction;
        }
    }
    report(progress, 1);
    return changed;
}

// Packs the cached bricks back into the table and then discards the cache, so reads go to the
// packed words again.
void cVariableBitBrickVolume::commitCachedBricks(Progress const& progress)
{
    report(progress, 0);
    if (!mCache)
    {
        report(progress, 1);
        return;
    }
    cVariableBitBrick working{uint8_t(getBrickEdge())};
    uint32_t const entries = mCache->size();
    float reported = 0;
    for (uint32_t k = 1; k <= entries; ++k)
    {
        auto& item = mCache->at(k - 1);
        cVariableBitBrick* cached = (*mCache)[item.first];
        if (!cached)
            continue;
        uint32_t const index = item.first;
        loadBrick(index, working, false);
        // Must come before the size comparison and pack, since it can shorten the palette.
        cached->optimizePalette();
        uint16_t*& entry = mTable[index];
        // Equal value counts mean equal packed sizes, so the old words can be overwritten in
        // place, even inside the shared block. Equal index widths would not be enough: with 512
        // voxels, 5 and 6 values both use 4 bits but need 134 and 135 words.
        if (!entry || cached->getValueCount() != working.getValueCount())
        {
            // Words inside the shared block are not freed singly; they stay until the block itself
            // goes.
            if (entry && !isShared(entry))
                delete[] entry;
            entry = new uint16_t[cached->getPackedSize().first]();
        }
        cached->pack(entry);
        delete cached;
        // Cleared so that the map holds no pointer to the deleted brick.
        item.second = nullptr;
        float const fraction = float(k) / float(entries);
        if (fraction - reported > 0.001f)
        {
            report(progress, fraction);
            reported = fraction;
        }
    }
    mCache.reset();
    report(progress, 1);
}

// The flag is set by setVoxel and cleared when the brick enters the value bounds, so this tells
// whether voxel edits still await updateValueBounds.
bool cVariableBitBrickVolume::hasModifiedBricks() const
{
    bool modified = false;
    if (mCache)
        mCache->forEach([&](auto const& item) { modified |= item.second && item.second->isModified(); });
    return modified;
}

// Extends the box of each palette value by the whole brick, both corners inclusive: with edge 8
// and no shift, brick x = 2 covers 16 to 23. Palette entries without voxels count too, so a box
// may be larger than needed. A negative shift works through unsigned wraparound: 16 with shift -3
// gives 13.
void cVariableBitBrickVolume::addBrickBounds(cVariableBitBrick const& brick, Vector3u const& b,
                                             Vector3i const& shift)
{
    uint32_t const e = getBrickEdge();
    zopMath::Vector3<uint32_t> const low{b.x * e + uint32_t(shift.x), b.y * e + uint32_t(shift.y),
                                         b.z * e + uint32_t(shift.z)};
    zopMath::Vector3<uint32_t> const high{low.x + e - 1, low.y + e - 1, low.z + e - 1};
    for (uint32_t p = 0; p < brick.getValueCount(); ++p)
    {
        uint16_t const value = brick.getValues()[p];
        uint32_t bin, slot;
        if (!mBounds.find(value, bin, slot))
            mBounds.insert(value, {low, high});
        else
        {
            auto& box = mBounds.value(bin, slot);
            box.extend(low);
            box.extend(high);
        }
    }
}

// Rebuilds the boxes from scratch, taking the cached copy of a brick where there is one. Boxes are
// collected relative to the volume, and the offset is added once at the end.
void cVariableBitBrickVolume::buildValueBounds(Progress const& progress)
{
    report(progress, 0);
    mBounds.clear();
    cVariableBitBrick working{uint8_t(getBrickEdge())};
    Vector3u const& counts = getBrickCounts();
    for (uint32_t bz = 0; bz < counts.z; ++bz)
    {
        for (uint32_t by = 0; by < counts.y; ++by)
            for (uint32_t bx = 0; bx < counts.x; ++bx)
            {
                bool fromCache = false;
                loadBrick(bx, by, bz, working, true, &fromCache);
                addBrickBounds(working, {bx, by, bz}, {0, 0, 0});
                // The brick's values are now in the boxes, so updateValueBounds need not visit it
                // again. The lookup cannot give null, because the copy has just come from the
                // cache.
                if (fromCache)
                    getCachedBrick(getBrickIndex(bx, by, bz), false)->clearModified();
            }
        report(progress, 0.95f * float(bz) / float(counts.z));
    }
    Vector3i const& o = getOffset();
    if (!(o == Vector3i{0, 0, 0}))
        for (uint32_t e = 0; e < mBounds.size(); ++e)
        {
            auto& box = mBounds.at(e).second;
            for (int a = 0; a < 3; ++a)
            {
                box.minimum[a] += uint32_t(o[a]);
                box.maximum[a] += uint32_t(o[a]);
            }
        }
    report(progress, 1);
}

// Extends existing boxes by the bricks modified since the last build or update. Boxes do not
// shrink here: a value erased from a brick keeps its old extent until buildValueBounds runs.
void cVariableBitBrickVolume::updateValueBounds(Progress const& progress)
{
    if (!mCache)
        return;
    // With no boxes to extend, a full build is needed, and it covers the cached bricks as well.
    if (mBounds.isEmpty())
    {
        buildValueBounds(progress);
        return;
    }
    report(progress, 0);
    uint32_t const entries = mCache->size();
    for (uint32_t e = 0; e < entries; ++e)
    {
        auto& item = mCache->at(e);
        if (item.second && item.second->isModified())
        {
            // Existing boxes already include the offset, so it is passed as the shift here,
            // whereas buildValueBounds passes zero.
            addBrickBounds(*item.second, getBrickPosition(item.first), getOffset());
            item.second->clearModified();
        }
        report(progress, float(e + 1) / float(entries));
    }
    report(progress, 1);
}

} // namespace zopImaging
