#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>

namespace zopCore
{

// Throws cExceptionBase "Invalid buffer size".
[[noreturn]] void throwInvalidBufferSize();

// A block of plain values with its size. A buffer normally owns its memory; one
// made by referencing() only refers to memory its caller keeps alive. Copying or
// resizing a referencing buffer gives an owning buffer with a copy of the data,
// so no copy ever refers to memory that may go away.
template <typename T, typename SizeT>
class cBuffer
{
    static_assert(std::is_trivially_copyable_v<T>, "cBuffer holds plain values");

public:
    cBuffer() = default;
    explicit cBuffer(SizeT size) { resize(size); }
    cBuffer(T const* data, SizeT size)
    {
        resize(size);
        std::copy_n(data, static_cast<size_t>(size), mData);
    }
    static cBuffer referencing(T* data, SizeT size)
    {
        if (size < 0)
            throwInvalidBufferSize();
        cBuffer buffer;
        buffer.mData = data;
        buffer.mSize = size;
        return buffer;
    }

    cBuffer(cBuffer const& other) : cBuffer(other.mData, other.mSize) {}
    cBuffer(cBuffer&& other) noexcept
        : mOwned(std::move(other.mOwned)), mData(std::exchange(other.mData, nullptr)),
          mSize(std::exchange(other.mSize, 0))
    {
    }
    cBuffer& operator=(cBuffer const& other)
    {
        if (this != &other)
            *this = cBuffer(other);
        return *this;
    }
    cBuffer& operator=(cBuffer&& other) noexcept
    {
        mOwned = std::move(other.mOwned);
        mData = std::exchange(other.mData, nullptr);
        mSize = std::exchange(other.mSize, 0);
        return *this;
    }

    T* getData() { return mData; }
    T const* getData() const { return mData; }
    SizeT getSize() const { return mSize; }
    bool ownsMemory() const { return mData == nullptr || mOwned != nullptr; }

    // Keeps the first min(old, new) values; new values are zero. A negative size
    // throws.
    void resize(SizeT size)
    {
        if (size < 0)
            throwInvalidBufferSize();
        if (size == mSize && ownsMemory())
            return;
        std::unique_ptr<T[]> storage = size > 0 ? std::make_unique<T[]>(static_cast<size_t>(size)) : nullptr;
        std::copy_n(mData, static_cast<size_t>(std::min(size, mSize)), storage.get());
        mOwned = std::move(storage);
        mData = mOwned.get();
        mSize = size;
    }

private:
    std::unique_ptr<T[]> mOwned;
    T* mData = nullptr;
    SizeT mSize = 0;
};

} // namespace zopCore
