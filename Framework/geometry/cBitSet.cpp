/*
 * Keeps the bits as 32-bit words in one heap array, which is null while the word count is zero.
 * Size changes go through resizeWords, which keeps the old bits and zeroes new ones, so set can
 * grow the storage on demand while test and clear leave it as it is. The bulk operations work on
 * whole words, including bits past the count last asked for.
 */
#include "geometry/cBitSet.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kwrUtilities
{

namespace
{

uint64_t wordsFor(uint64_t bitCount)
{
    // Rounds up: 33 bits give (33 + 31) / 32 = 2 words, 32 bits give 1 and 0 bits none.
    return (bitCount + 31) / 32;
}

} // namespace

cBitSet::cBitSet(uint64_t bitCount)
{
    resizeWords(wordsFor(bitCount));
}

cBitSet::cBitSet(cBitSet const& other)
{
    *this = other;
}

cBitSet& cBitSet::operator=(cBitSet const& other)
{
    if (&other == this)
        return *this;
    // Storage of the same size is reused; otherwise it goes first, so an empty source leaves this
    // set empty.
    if (mWordCount != other.mWordCount)
        release();
    if (other.mWordCount)
    {
        if (!mWords)
            mWords = std::make_unique<uint32_t[]>(other.mWordCount);
        mWordCount = other.mWordCount;
        std::memcpy(mWords.get(), other.mWords.get(), mWordCount * sizeof(uint32_t));
    }
    return *this;
}

void cBitSet::resizeWords(uint64_t wordCount)
{
    if (wordCount == mWordCount)
        return;
    if (wordCount == 0)
    {
        release();
        return;
    }
    // make_unique zeroes the words, so added bits read as clear.
    auto words = std::make_unique<uint32_t[]>(wordCount);
    if (mWords)
        std::memcpy(words.get(), mWords.get(), std::min(wordCount, mWordCount) * sizeof(uint32_t));
    mWords = std::move(words);
    mWordCount = wordCount;
}

void cBitSet::resize(uint64_t bitCount)
{
    resizeWords(wordsFor(bitCount));
}

void cBitSet::reserve(uint64_t bitCount)
{
    if (getCapacity() < bitCount)
        resizeWords(wordsFor(bitCount));
}

void cBitSet::release()
{
    mWords.reset();
    mWordCount = 0;
}

void cBitSet::clearAll()
{
    std::fill_n(mWords.get(), mWordCount, 0u);
}

void cBitSet::setAll()
{
    std::fill_n(mWords.get(), mWordCount, 0xFFFFFFFFu);
}

void cBitSet::invert()
{
    for (uint64_t i = 0; i < mWordCount; ++i)
        mWords[i] = ~mWords[i];
}

bool cBitSet::test(uint32_t bit) const
{
    uint64_t word = bit / 32;
    return word < mWordCount && (mWords[word] >> (bit % 32) & 1u) != 0;
}

bool cBitSet::set(uint32_t bit)
{
    uint64_t word = bit / 32;
    // Bit 70 lies in word 2 and needs 3 words; growth is exact, with none to spare.
    if (word >= mWordCount)
        resizeWords(word + 1);
    uint32_t mask = 1u << (bit % 32);
    bool wasClear = (mWords[word] & mask) == 0;
    mWords[word] |= mask;
    return wasClear;
}

bool cBitSet::clear(uint32_t bit)
{
    uint64_t word = bit / 32;
    if (word >= mWordCount)
        return false;
    uint32_t mask = 1u << (bit % 32);
    bool wasSet = (mWords[word] & mask) != 0;
    mWords[word] &= ~mask;
    return wasSet;
}

int64_t cBitSet::findFirstSet() const
{
    for (uint64_t i = 0; i < mWordCount; ++i)
        if (mWords[i])
            return static_cast<int64_t>(i * 32 + static_cast<uint64_t>(std::countr_zero(mWords[i])));
    return -1;
}

} // namespace kwrUtilities
