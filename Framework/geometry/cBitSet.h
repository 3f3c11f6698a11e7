#pragma once

#include "core/cArray.h"

#include <cstdint>
#include <memory>

namespace kwrUtilities
{

// A growable set of bits; bit b lives in word b / 32 at position b mod 32 from the
// least significant bit. Reads beyond the storage answer false; set grows it.
class cBitSet
{
public:
    explicit cBitSet(uint64_t bitCount = 0);
    cBitSet(cBitSet const& other);
    cBitSet& operator=(cBitSet const& other);
    virtual ~cBitSet() = default;

    uint64_t getCapacity() const { return mWordCount * 32; }
    uint64_t getWordCount() const { return mWordCount; }
    void resize(uint64_t bitCount);
    void reserve(uint64_t bitCount);
    void release();
    void clearAll();
    void setAll();
    void invert();
    bool test(uint32_t bit) const;
    // Returns true when the bit was clear before.
    bool set(uint32_t bit);
    // Returns true when the bit was set before.
    bool clear(uint32_t bit);
    // The lowest set bit, or -1.
    int64_t findFirstSet() const;

private:
    void resizeWords(uint64_t wordCount);

    uint64_t mWordCount = 0;
    std::unique_ptr<uint32_t[]> mWords;
};

// The framework array used as a last-in, first-out stack.
template <typename T>
class cStackArray : public zopCore::cArray<T>
{
public:
    void push(T value) { this->append(std::move(value)); }
    // Throws "Index outside of array bounds" when empty.
    T pop()
    {
        T value = (*this)[this->count() - 1];
        this->removeLast();
        return value;
    }
};

} // namespace kwrUtilities
