#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{

// The address of a row of a table or tree: one index per level, from the top
// down. A list row is a path of one index; the invisible root of a tree is
// kRootPath and "no row" is kEmptyPath. Paths order shorter before longer,
// then index by index, so sorted sets list the rows level by level.
class IndexPath
{
public:
    IndexPath() = default;
    explicit IndexPath(size_t index);
    IndexPath(size_t count, size_t const* indices);
    explicit IndexPath(std::vector<size_t> const& indices);
    // The child at index of parent; the children of the root (or of the empty
    // path) are the one-index paths.
    IndexPath(IndexPath const& parent, size_t index);
    // head followed by tail; the root or the empty path on either side adds nothing.
    IndexPath(IndexPath const& head, IndexPath const& tail);
    IndexPath(IndexPath const& other);
    IndexPath(IndexPath&& other) noexcept;
    IndexPath& operator=(IndexPath const& other);
    IndexPath& operator=(IndexPath&& other) noexcept;
    virtual ~IndexPath() = default;

    size_t size() const { return mCount; }
    bool isEmpty() const { return mCount == 0; }
    // Throw std::out_of_range "Index out of range" past the end.
    size_t getIndex(size_t position) const;
    size_t& operator[](size_t position);
    size_t operator[](size_t position) const { return getIndex(position); }
    size_t back() const;
    // The first index (a list's row number).
    explicit operator size_t() const;
    size_t const* begin() const { return mIndices.get(); }
    size_t const* end() const { return mIndices ? mIndices.get() + mCount : nullptr; }
    size_t* begin() { return mIndices.get(); }
    size_t* end() { return mIndices ? mIndices.get() + mCount : nullptr; }

    IndexPath getParent() const;
    IndexPath getTail() const;
    uint64_t hash() const;

    void append(size_t index);
    void clear();
    // Steps to the next sibling: empty becomes the root, the root becomes (0).
    IndexPath& operator++();
    IndexPath operator++(int);

    friend bool operator==(IndexPath const& a, IndexPath const& b);
    friend bool operator<(IndexPath const& a, IndexPath const& b);
    friend bool operator!=(IndexPath const& a, IndexPath const& b) { return !(a == b); }
    friend bool operator<=(IndexPath const& a, IndexPath const& b) { return !(b < a); }
    friend bool operator>(IndexPath const& a, IndexPath const& b) { return b < a; }
    friend bool operator>=(IndexPath const& a, IndexPath const& b) { return !(a < b); }

private:
    void assign(size_t count, size_t const* indices);
    void assignJoined(IndexPath const& head, IndexPath const& tail);

    std::unique_ptr<size_t[]> mIndices;
    size_t mCount = 0;
};

extern IndexPath const kRootPath;
extern IndexPath const kEmptyPath;

} // namespace zopUI

template <>
struct std::hash<zopUI::IndexPath>
{
    size_t operator()(zopUI::IndexPath const& path) const noexcept { return path.hash(); }
};
