/*
 * Keeps a store's bookmarks and folders as 64-bit hashes and takes the stamp of its file. Texts
 * are appended unsorted, sort() then orders both lists, and lookups bisect them, so one made
 * before sorting can miss a text that is there.
 */
#include "app/bookmarks/cFavoritesStoreContents.h"

#include "io/cPath.h"

#include <algorithm>
#include <sys/stat.h>

namespace Quoravex
{

namespace
{

zopIO::cPath childPath(zopIO::cPath const& parent, std::string const& name)
{
    return zopIO::cPath(parent, zopIO::cPath(zopCore::cString(name + "/")));
}

void addFoldersBelow(json11::Json const& folder, zopIO::cPath const& parent, cStoreContents& contents)
{
    zopIO::cPath const path = childPath(parent, folder["name"].string_value());
    // Only equal texts hash alike, so holdsFolder() must be asked with the text this way of
    // joining names gives.
    contents.addFolder(path.text());
    for (json11::Json const& child : folder["directories"].array_items())
        addFoldersBelow(child, path, contents);
}

} // namespace

sFileStamp sFileStamp::of(std::string const& path)
{
    struct stat status = {};
    // Any failure, not just a missing file, gives the default stamp.
    if (::stat(path.c_str(), &status) != 0)
        return {};
    // 2 s and 5 ns become 2000000005.
    return {true, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
            static_cast<uint64_t>(status.st_size),
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

void cStoreContents::addFolders(json11::Json const& directory)
{
    if (directory.is_object())
        addFoldersBelow(directory, zopIO::cPath(), *this);
}

void cStoreContents::sort()
{
    std::sort(mIdentifiers.begin(), mIdentifiers.end());
    std::sort(mFolders.begin(), mFolders.end());
}

// 64 bits: two of a store's texts sharing one is as good as impossible.
uint64_t cStoreContents::hash(std::string const& text)
{
    // FNV-1a.
    uint64_t value = 14695981039346656037ull;
    // Unsigned, so that a byte above 127 is not sign-extended into the upper bits.
    for (unsigned char const c : text)
        value = (value ^ c) * 1099511628211ull;
    return value;
}

bool cStoreContents::holds(std::vector<uint64_t> const& hashes, std::string const& text)
{
    return std::binary_search(hashes.begin(), hashes.end(), hash(text));
}

} // namespace Quoravex
