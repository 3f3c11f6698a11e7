/*
 * Stores a path of indices in an array of its own and offers joining, splitting, comparing and
 * stepping. Two special values matter throughout: the empty path, and the root path, whose single
 * index is the largest size_t. The joining constructors drop either of them at the head, and
 * getParent and getTail return the root for a path of one index. Copies and joins go through
 * assign and assignJoined, which build the new array before they replace the old one.
 */
#include "ui/IndexPath.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace zopUI
{

IndexPath const kRootPath(std::numeric_limits<size_t>::max());
IndexPath const kEmptyPath;

namespace
{
bool isRootOrEmpty(IndexPath const& path)
{
    return path.isEmpty() || path == kRootPath;
}
} // namespace

IndexPath::IndexPath(size_t index)
{
    assign(1, &index);
}

IndexPath::IndexPath(size_t count, size_t const* indices)
{
    assign(count, indices);
}

IndexPath::IndexPath(std::vector<size_t> const& indices)
{
    assign(indices.size(), indices.data());
}

IndexPath::IndexPath(IndexPath const& parent, size_t index)
{
    IndexPath const child(index);
    assignJoined(isRootOrEmpty(parent) ? kEmptyPath : parent, child);
}

IndexPath::IndexPath(IndexPath const& head, IndexPath const& tail)
{
    // When both are root or empty the result is the tail: root joined with empty gives empty, the
    // reverse gives root.
    if (isRootOrEmpty(head))
        assign(tail.mCount, tail.begin());
    else if (isRootOrEmpty(tail))
        assign(head.mCount, head.begin());
    else
        assignJoined(head, tail);
}

IndexPath::IndexPath(IndexPath const& other)
{
    assign(other.mCount, other.begin());
}

// The count is zeroed together with the moved pointer; a leftover count would let later calls read
// through null.
IndexPath::IndexPath(IndexPath&& other) noexcept
    : mIndices(std::move(other.mIndices)), mCount(std::exchange(other.mCount, 0))
{
}

IndexPath& IndexPath::operator=(IndexPath const& other)
{
    if (this != &other)
        assign(other.mCount, other.begin());
    return *this;
}

IndexPath& IndexPath::operator=(IndexPath&& other) noexcept
{
    if (this != &other)
    {
        mIndices = std::move(other.mIndices);
        mCount = std::exchange(other.mCount, 0);
    }
    return *this;
}

void IndexPath::assign(size_t count, size_t const* indices)
{
    // The copy is finished before the old array is released, so the indices may point into this
    // very path, and a failed allocation leaves it unchanged.
    std::unique_ptr<size_t[]> copy;
    if (count > 0)
    {
        copy.reset(new size_t[count]);
        std::copy(indices, indices + count, copy.get());
    }
    mIndices = std::move(copy);
    mCount = count;
}

void IndexPath::assignJoined(IndexPath const& head, IndexPath const& tail)
{
    size_t const count = head.mCount + tail.mCount;
    std::unique_ptr<size_t[]> joined(new size_t[count]);
    std::copy(head.begin(), head.end(), joined.get());
    std::copy(tail.begin(), tail.end(), joined.get() + head.mCount);
    mIndices = std::move(joined);
    mCount = count;
}

size_t IndexPath::getIndex(size_t position) const
{
    if (position >= mCount)
        throw std::out_of_range("Index out of range");
    return mIndices[position];
}

size_t& IndexPath::operator[](size_t position)
{
    if (position >= mCount)
        throw std::out_of_range("Index out of range");
    return mIndices[position];
}

size_t IndexPath::back() const
{
    if (mCount == 0)
        throw zopCore::cExceptionBase("IndexPath::back - no indices");
    return mIndices[mCount - 1];
}

IndexPath::operator size_t() const
{
    if (mCount == 0)
        throw zopCore::cExceptionBase("IndexPath::operator size_t - indices are null");
    // The first index, whereas back gives the last: {3, 7} converts to 3.
    return mIndices[0];
}

IndexPath IndexPath::getParent() const
{
    if (mCount == 0)
        return {};
    // {3, 7} has the parent {3}, {3} has the root, and the root has itself, so a loop towards the
    // top must stop at the root instead of waiting for an empty path.
    if (mCount == 1)
        return kRootPath;
    return IndexPath(mCount - 1, begin());
}

IndexPath IndexPath::getTail() const
{
    if (mCount == 0)
        return {};
    if (mCount == 1)
        return kRootPath;
    return IndexPath(mCount - 1, begin() + 1);
}

uint64_t IndexPath::hash() const
{
    uint64_t seed = 0;
    for (size_t index : *this)
        seed ^= static_cast<uint64_t>(index) + 0x9E3779B9u + (seed << 6) + (seed >> 2);
    return seed;
}

void IndexPath::append(size_t index)
{
    IndexPath const tail(index);
    IndexPath const head(std::move(*this));
    assignJoined(head, tail);
}

void IndexPath::clear()
{
    mIndices.reset();
    mCount = 0;
}

// Steps from empty to root, from root to {0} and from {2, 4} to {2, 5}; the indices before the
// last stay as they are.
IndexPath& IndexPath::operator++()
{
    if (mCount == 0)
        *this = kRootPath;
    else if (*this == kRootPath)
        *this = IndexPath(size_t{0});
    else
        ++mIndices[mCount - 1];
    return *this;
}

IndexPath IndexPath::operator++(int)
{
    IndexPath old(*this);
    ++*this;
    return old;
}

bool operator==(IndexPath const& a, IndexPath const& b)
{
    return a.mCount == b.mCount && std::equal(a.begin(), a.end(), b.begin());
}

bool operator<(IndexPath const& a, IndexPath const& b)
{
    // Length decides first, so {9} comes before {0, 0}; among paths of one index the root sorts
    // last.
    if (a.mCount != b.mCount)
        return a.mCount < b.mCount;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace zopUI
