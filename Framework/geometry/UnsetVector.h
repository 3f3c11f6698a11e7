#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace kwrGeometry
{

// Leaves an array's new elements unset, for work arrays whose every element is
// written before it is read: the workers' first writes then touch the memory,
// not a single thread setting it up.
template <typename T>
struct sUnsetAllocator
{
    using value_type = T;

    sUnsetAllocator() = default;
    template <typename U>
    sUnsetAllocator(sUnsetAllocator<U> const&)
    {
    }

    T* allocate(size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* data, size_t count) { std::allocator<T>().deallocate(data, count); }
    template <typename U>
    void construct(U*) noexcept
    {
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
    bool operator==(sUnsetAllocator const&) const = default;
};

template <typename T>
using UnsetVector = std::vector<T, sUnsetAllocator<T>>;

} // namespace kwrGeometry
