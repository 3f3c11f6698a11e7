#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace zopCore
{

// Throws cExceptionBase "Index outside of array bounds".
[[noreturn]] void throwIndexOutsideOfArrayBounds();

template <typename T>
class cArrayBase
{
public:
    // Three-way ascending comparison (negative, 0, positive), for sorting.
    static int compareASC(T const& a, T const& b) { return a < b ? -1 : (b < a ? 1 : 0); }
};

// The framework's growable array. Elements lie contiguously; growing or shifting
// relocates them by move construction followed by destruction of the source, so
// an element always moves as a whole (its text, its listeners, its own internal
// pointers) and no assignment runs on the way.
template <typename T>
class cArray : public cArrayBase<T>
{
public:
    cArray() = default;
    cArray(cArray const& other)
    {
        reserve(other.mCount);
        try
        {
            for (T const& element : other)
                append(element);
        }
        catch (...)
        {
            clear();
            throw;
        }
    }
    cArray(cArray&& other) noexcept { take(other); }
    ~cArray() { clear(); }

    cArray& operator=(cArray const& other)
    {
        if (this != &other)
        {
            cArray copy(other);
            clear();
            take(copy);
        }
        return *this;
    }
    cArray& operator=(cArray&& other) noexcept
    {
        if (this != &other)
        {
            clear();
            take(other);
        }
        return *this;
    }

    uint64_t count() const { return mCount; }
    uint64_t capacity() const { return mCapacity; }
    bool isEmpty() const { return mCount == 0; }

    T const* data() const { return mData; }
    T* data() { return mData; }
    T const* begin() const { return mData; }
    T const* end() const { return mData + mCount; }
    T* begin() { return mData; }
    T* end() { return mData + mCount; }

    // Checked access: an index at or beyond the count throws.
    T const& operator[](uint64_t index) const
    {
        checkIndex(index);
        return mData[index];
    }
    T& operator[](uint64_t index)
    {
        checkIndex(index);
        return mData[index];
    }

    // The value is taken by value so that appending an element of this array
    // stays valid when the storage moves.
    void append(T value)
    {
        grow(mCount + 1, false);
        new (mData + mCount) T(std::move(value));
        ++mCount;
    }

    // Inserts before index (0 to count); later elements move up one place.
    void insert(uint64_t index, T value)
    {
        if (index > mCount)
            throwIndexOutsideOfArrayBounds();
        grow(mCount + 1, false);
        for (uint64_t i = mCount; i > index; --i)
            relocate(mData + i - 1, mData + i);
        new (mData + index) T(std::move(value));
        ++mCount;
    }

    // Destroys the element at index and closes the gap.
    void remove(uint64_t index) { removeRange(index, 1); }

    void removeLast()
    {
        if (mCount == 0)
            throwIndexOutsideOfArrayBounds();
        removeRange(mCount - 1, 1);
    }

    // Removes count elements from first on; nothing for count 0.
    void removeRange(uint64_t first, uint64_t count)
    {
        if (count == 0)
            return;
        if (first >= mCount || count > mCount - first)
            throwIndexOutsideOfArrayBounds();
        for (uint64_t i = first + count; i > first; --i)
            mData[i - 1].~T();
        for (uint64_t i = first + count; i < mCount; ++i)
            relocate(mData + i, mData + i - count);
        mCount -= count;
    }

    // Exchanges two elements as wholes, like any other relocation.
    void swap(uint64_t a, uint64_t b)
    {
        checkIndex(a);
        checkIndex(b);
        if (a == b)
            return;
        T held(std::move(mData[a]));
        mData[a].~T();
        relocate(mData + b, mData + a);
        new (mData + b) T(std::move(held));
    }

    // Sets the count, growing the storage when needed: to exactly count when
    // exact, otherwise by the growth policy. New elements are value-initialised;
    // elements beyond a smaller count are destroyed, last first.
    void resize(uint64_t count, bool exact = false)
    {
        grow(count, exact);
        for (; mCount < count; ++mCount)
            new (mData + mCount) T();
        while (mCount > count)
            mData[--mCount].~T();
    }

    // Grows the count to count, leaving the new elements as the storage holds
    // them, for a caller that writes every one of them next. Element types
    // without a constructor only.
    void growForOverwrite(uint64_t count)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        if (count <= mCount)
            return;
        grow(count, false);
        mCount = count;
    }

    // Makes room for capacity elements without changing the count.
    void reserve(uint64_t capacity)
    {
        if (capacity > mCapacity)
            reallocate(capacity);
    }

    // Destroys the elements from the last to the first and frees the storage.
    void clear()
    {
        while (mCount > 0)
            mData[--mCount].~T();
        release(mData);
        mData = nullptr;
        mCapacity = 0;
    }
    void deallocate() { clear(); }

    // The capacity the growth policy gives for count elements: the next power of
    // two up to 0xFFFFF elements, the next multiple of 0x100000 above.
    static uint64_t grownCapacity(uint64_t count)
    {
        if (count > 0xFFFFF)
            return (count + 0xFFFFF) & ~uint64_t(0xFFFFF);
        uint64_t capacity = 1;
        while (capacity < count)
            capacity <<= 1;
        return capacity;
    }

private:
    // The largest count whose storage size and grown capacity cannot overflow.
    static constexpr uint64_t maxCount() { return (SIZE_MAX / sizeof(T)) & ~uint64_t(0xFFFFF); }

    void checkIndex(uint64_t index) const
    {
        if (index >= mCount)
            throwIndexOutsideOfArrayBounds();
    }

    static void relocate(T* from, T* to) noexcept
    {
        static_assert(std::is_nothrow_move_constructible_v<T>,
                      "cArray relocates elements by move construction, which must not throw");
        new (to) T(std::move(*from));
        from->~T();
    }

    void grow(uint64_t count, bool exact)
    {
        if (count > maxCount())
            throw std::bad_alloc();
        if (mCapacity < count)
            reallocate(exact ? count : grownCapacity(count));
    }

    void reallocate(uint64_t capacity)
    {
        if (capacity > maxCount())
            throw std::bad_alloc();
        T* storage = static_cast<T*>(::operator new(capacity * sizeof(T), std::align_val_t(alignof(T))));
        for (uint64_t i = 0; i < mCount; ++i)
            relocate(mData + i, storage + i);
        release(mData);
        mData = storage;
        mCapacity = capacity;
    }

    static void release(T* storage) { ::operator delete(storage, std::align_val_t(alignof(T))); }

    void take(cArray& other) noexcept
    {
        mData = std::exchange(other.mData, nullptr);
        mCount = std::exchange(other.mCount, 0);
        mCapacity = std::exchange(other.mCapacity, 0);
    }

    T* mData = nullptr;
    uint64_t mCount = 0;
    uint64_t mCapacity = 0;
};

} // namespace zopCore
