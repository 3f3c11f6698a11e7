#pragma once

#include "io/JSON.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace Quoravex
{

// The store file as it lies on disk. Every write replaces the file whole (a
// new file renamed over it), so a write by another process changes its inode
// as well as its time and size.
struct sFileStamp
{
    bool mExists = false;
    uint64_t mDevice = 0;
    uint64_t mInode = 0;
    uint64_t mSize = 0;
    int64_t mModified = 0; // nanoseconds

    // The file's stamp now (none for a missing file); any thread.
    static sFileStamp of(std::string const& path);
    bool operator==(sFileStamp const&) const = default;
};

// What a store held: its bookmarks by identifier and its folders by path. The
// store keeps what its file held when this process last read or wrote it, so
// that a save tells what another process changed since from what this one did.
struct sStoreContents
{
    std::unordered_set<std::string> mIdentifiers;
    std::unordered_set<std::string> mFolders;

    // Of a document's bookmark objects and its top folder (any thread).
    static sStoreContents of(json11::Json::array const& states, json11::Json const& directory);
};

} // namespace Quoravex
