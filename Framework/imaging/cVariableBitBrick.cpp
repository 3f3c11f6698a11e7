/*
 * Holds a brick in unpacked form, one 16-bit palette position per voxel, and converts it to and
 * from packed words. Voxel writes go through appendValue, which can only grow the palette; entries
 * that lose their last voxel stay until optimizePalette drops them. pack and unpack mirror each
 * other's bit order, and unpack lets isWellFormed accept the input before it changes anything.
 */
#include "imaging/cVariableBitBrick.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <cstring>

namespace zopImaging
{

cVariableBitBrick::cVariableBitBrick(uint8_t edge)
{
    setSize(edge);
}

// Relies on setSize leaving both arrays allocated for the other brick's edge, since the copies
// write straight into them. The modified flag is copied too.
cVariableBitBrick::cVariableBitBrick(cVariableBitBrick const& other) : cBrickBase()
{
    setSize(other.getEdge());
    mCount = other.mCount;
    std::memcpy(mPalette.get(), other.mPalette.get(), getVolume() * sizeof(uint16_t));
    std::memcpy(mIndices.get(), other.mIndices.get(), getVolume() * sizeof(uint16_t));
    mModified = other.mModified;
}

cVariableBitBrick& cVariableBitBrick::operator=(cVariableBitBrick const& other)
{
    if (this == &other)
        return *this;
    setSize(other.getEdge());
    mCount = other.mCount;
    std::memcpy(mPalette.get(), other.mPalette.get(), getVolume() * sizeof(uint16_t));
    std::memcpy(mIndices.get(), other.mIndices.get(), getVolume() * sizeof(uint16_t));
    mModified = other.mModified;
    return *this;
}

void cVariableBitBrick::clear()
{
    mCount = 0;
    if (mIndices)
        std::fill_n(mIndices.get(), getVolume(), uint16_t(0));
}

void cVariableBitBrick::allocate()
{
    // One palette slot per voxel covers the worst case, in which no two voxels share a value.
    mPalette = std::make_unique<uint16_t[]>(getVolume());
    mIndices = std::make_unique<uint16_t[]>(getVolume());
}

void cVariableBitBrick::release()
{
    mPalette.reset();
    mIndices.reset();
}

uint16_t cVariableBitBrick::getVoxel(uint32_t x, uint32_t y, uint32_t z) const
{
    return mPalette[mIndices[uint16_t(voxelNumber(x, y, z))]];
}

// Searches linearly and returns the value's position, adding it at the end when absent. With
// palette 4, 9 the value 9 gives 1, while 6 is stored behind them and gives 2.
uint16_t cVariableBitBrick::appendValue(uint16_t value)
{
    uint16_t position = 0;
    while (position < mCount && mPalette[position] != value)
        ++position;
    if (position < mCount)
        return position;
    // The array has getVolume() slots, so a full palette must stop here before the write below.
    // Values that no voxel uses any more still take up slots.
    if (mCount >= getVolume())
        throw zopCore::cExceptionBase("Number of voxel ids must be less than brick size");
    mPalette[mCount] = value;
    return mCount++;
}

void cVariableBitBrick::setVoxel(uint32_t x, uint32_t y, uint32_t z, uint16_t value)
{
    mIndices[voxelNumber(x, y, z)] = appendValue(value);
    mModified = 1;
}

void cVariableBitBrick::setVoxels(uint16_t const* values)
{
    // Restarting the palette makes positions follow this input alone: 7, 7, 0, 7 gives palette 7,
    // 0 and indices 0, 0, 1, 0.
    mCount = 0;
    for (uint32_t v = 0; v < getVolume(); ++v)
        mIndices[v] = appendValue(values[v]);
}

// Unlike assignment, copies just the palette entries in use and leaves this brick's modified flag
// as it was.
void cVariableBitBrick::copyFrom(cVariableBitBrick const& other)
{
    setSize(other.getEdge());
    mCount = other.mCount;
    std::copy_n(other.mPalette.get(), mCount, mPalette.get());
    std::copy_n(other.mIndices.get(), getVolume(), mIndices.get());
}

// Each nonzero width divides 16, so no index straddles two words; the shift arithmetic in pack,
// unpack and isWellFormed depends on that.
uint32_t cVariableBitBrick::bitsPerIndex(uint32_t n)
{
    if (n < 2)
        return 0;
    if (n == 2)
        return 1;
    if (n <= 4)
        return 2;
    if (n <= 16)
        return 4;
    if (n <= 256)
        return 8;
    return 16;
}

// For 512 voxels and 5 values this is 4 * 512 / 16 = 128 words.
uint32_t cVariableBitBrick::getIndexWordCount(uint32_t n) const
{
    return bitsPerIndex(n) * getVolume() / 16;
}

uint32_t cVariableBitBrick::getPackedSizeOf(uint16_t const* packed) const
{
    uint32_t const n = (packed[0] & 0x0fffu) + 1;
    return n + 1 + getIndexWordCount(n);
}

std::pair<uint32_t, uint32_t> cVariableBitBrick::getPackedSize() const
{
    uint32_t const words = getIndexWordCount(mCount);
    return {mCount + 1 + words, words};
}

uint16_t* cVariableBitBrick::pack(uint16_t* destination) const
{
    uint32_t const n = mCount;
    uint32_t const words = getIndexWordCount(n);
    if (!destination)
        destination = new uint16_t[n + words + 1]();
    std::copy_n(mPalette.get(), n, destination + 1);
    if (n <= 1)
    {
        destination[0] = 0;
        return destination;
    }
    uint32_t const bits = 16 * words / getVolume();
    // With 512 voxels and 3 values there are 64 index words, so bits is 2 and the header is 1 *
    // 4096 + 2 = 4098.
    destination[0] = uint16_t((bits - 1) * 4096 + (n - 1));
    uint16_t* indexWords = destination + 1 + n;
    // The loop below ORs indices in, and a caller's buffer may still hold an earlier brick.
    std::fill_n(indexWords, words, uint16_t(0));
    uint32_t const perWord = 16 / bits;
    for (uint32_t v = 0; v < getVolume(); ++v)
    {
        // With 2 bits, voxel 9 is the second index of word 1 and is shifted by 16 - 2 * 2 = 12.
        uint32_t const shift = 16 - bits * (v % perWord + 1);
        indexWords[v / perWord] |= uint16_t(mIndices[v] << shift);
    }
    return destination;
}

bool cVariableBitBrick::isWellFormed(uint16_t const* packed, size_t availableWords) const
{
    // The smallest packed brick is a header and one palette value; this also guards the header
    // read below.
    if (availableWords < 2)
        return false;
    uint32_t const n = (packed[0] & 0x0fffu) + 1;
    uint32_t const bits = (packed[0] >> 12) + 1u;
    if (n > getVolume() || getPackedSizeOf(packed) > availableWords)
        return false;
    if (n == 1)
        return packed[0] == 0;
    // Tying the width to the count also rules out widths such as 3, which would not divide a word
    // evenly.
    if (bits != bitsPerIndex(n))
        return false;
    uint16_t const* indexWords = packed + 1 + n;
    uint32_t const perWord = 16 / bits;
    uint32_t const mask = (1u << bits) - 1;
    for (uint32_t v = 0; v < getVolume(); ++v)
        if (((indexWords[v / perWord] >> (16 - bits * (v % perWord + 1))) & mask) >= n)
            return false;
    return true;
}

void cVariableBitBrick::unpack(uint16_t const* packed, size_t availableWords)
{
    // Checked before any member changes, so a throw leaves the brick as it was.
    if (!isWellFormed(packed, availableWords))
        throw zopCore::cExceptionBase("Malformed brick.");
    uint32_t const n = (packed[0] & 0x0fffu) + 1;
    mCount = uint16_t(n);
    std::copy_n(packed + 1, n, mPalette.get());
    if (n < 2)
    {
        // A single-value brick has no index words, so indices left from earlier contents must be
        // zeroed here.
        std::fill_n(mIndices.get(), getVolume(), uint16_t(0));
        return;
    }
    uint32_t const bits = (packed[0] >> 12) + 1u;
    uint16_t const* indexWords = packed + 1 + n;
    uint32_t const perWord = 16 / bits;
    uint32_t const mask = (1u << bits) - 1;
    for (uint32_t v = 0; v < getVolume(); ++v)
        mIndices[v] = uint16_t((indexWords[v / perWord] >> (16 - bits * (v % perWord + 1))) & mask);
}

// Rebuilds the palette as the sorted distinct values that voxels use, which drops unused entries
// and joins duplicates left by mergeValues. Returns whether anything was rewritten.
bool cVariableBitBrick::optimizePalette()
{
    if (mCount == 1)
        return false;
    std::vector<uint16_t> used{mPalette[mIndices[0]]};
    for (uint32_t v = 1; v < getVolume(); ++v)
    {
        // Runs of equal indices are common, and skipping them saves a search per voxel.
        if (mIndices[v] == mIndices[v - 1])
            continue;
        uint16_t const value = mPalette[mIndices[v]];
        auto const at = std::lower_bound(used.begin(), used.end(), value);
        if (at == used.end() || *at != value)
            used.insert(at, value);
    }
    // Equal sizes mean that each entry is used and distinct, so the palette keeps its present
    // order, sorted or not.
    if (used.size() == mCount)
        return false;
    // Maps old positions to new ones. The filler stays just for entries whose value no voxel uses,
    // so the loop over the voxels does not pick it up.
    std::vector<uint16_t> remap(mCount, 65535);
    for (uint32_t p = 0; p < mCount; ++p)
    {
        auto const at = std::lower_bound(used.begin(), used.end(), mPalette[p]);
        if (at != used.end() && *at == mPalette[p])
            remap[p] = uint16_t(at - used.begin());
    }
    for (uint32_t v = 0; v < getVolume(); ++v)
    {
        if (mIndices[v] >= remap.size())
            throw zopCore::cExceptionBase("Index outside of array bounds");
        mIndices[v] = remap[mIndices[v]];
    }
    std::copy(used.begin(), used.end(), mPalette.get());
    mCount = uint16_t(used.size());
    return true;
}

void cVariableBitBrick::removeUnusedZero()
{
    if (mCount == 0 || mPalette[0] != 0)
        return;
    for (uint32_t v = 0; v < getVolume(); ++v)
        if (mIndices[v] == 0)
            return;
    std::copy(mPalette.get() + 1, mPalette.get() + mCount, mPalette.get());
    --mCount;
    // No index is 0 at this point, so the decrement cannot wrap.
    for (uint32_t v = 0; v < getVolume(); ++v)
        --mIndices[v];
}

// Replaces palette values by the front value of their group and leaves indices alone. Group 5, 7,
// 9 turns palette 7, 9 into 5, 5; such duplicates decode correctly and stay until optimizePalette.
bool cVariableBitBrick::mergeValues(ValueGroups const& groups)
{
    bool changed = false;
    for (uint32_t p = 0; p < mCount; ++p)
    {
        if (mPalette[p] == 0)
            continue;
        for (auto const& group : groups)
        {
            auto const at = std::find(group.begin(), group.end(), mPalette[p]);
            // A value leading one group may still be a later member of another, so the search goes
            // on.
            if (at == group.end() || at == group.begin())
                continue;
            mPalette[p] = group.front();
            changed = true;
            break;
        }
    }
    return changed;
}

} // namespace zopImaging
