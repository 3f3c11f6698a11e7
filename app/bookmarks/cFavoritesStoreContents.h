#pragma once

#include "io/JSON.h"

#include <cstdint>
#include <string>
#include <vector>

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
// Kept as sorted hashes of the texts: small, and let go of in one piece on the
// main thread however large the store.
class cStoreContents
{
public:
    void addIdentifier(std::string const& identifier) { mIdentifiers.push_back(hash(identifier)); }
    void addFolder(std::string const& path) { mFolders.push_back(hash(path)); }
    // Once every text is added.
    void sort();
    bool holdsIdentifier(std::string const& identifier) const { return holds(mIdentifiers, identifier); }
    bool holdsFolder(std::string const& path) const { return holds(mFolders, path); }

    // The paths of a document's top folder and every folder below it (any thread).
    void addFolders(json11::Json const& directory);

private:
    static uint64_t hash(std::string const& text);
    static bool holds(std::vector<uint64_t> const& hashes, std::string const& text);

    std::vector<uint64_t> mIdentifiers;
    std::vector<uint64_t> mFolders;
};

} // namespace Quoravex
