#pragma once

#include "io/cArchiveStream.h"
#include "io/cZipEntry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zopIO::zip
{

// The central directory of an archive: its entries in archive order, where the
// entries' data ends (the start of the directory), the index of every entry by
// its path with ASCII letters folded to lower case, and for every local header
// offset where the next entry's local header (or the directory) starts.
struct sDirectory
{
    std::vector<cZipEntry> mEntries;
    int64_t mDataEnd = 0;
    std::unordered_map<std::string, std::size_t> mIndex;
    std::unordered_map<int64_t, int64_t> mRegionEnds;

    // The entry with that path, ignoring ASCII letter case; null when absent.
    cZipEntry const* find(std::string const& path) const;
};

// The path with ASCII letters in lower case, as lookups compare paths.
std::string foldPath(std::string path);

// Reads and checks the central directory. Throws zopCore::cExceptionBase for a
// stream that is no ZIP archive, a damaged directory, ZIP64 and multi-part
// archives, entry names that are absolute or climb out with "..", two entries
// whose names differ only in letter case (or not at all), and entries whose data
// would overlap (several records pointing into one body).
sDirectory readDirectory(cArchiveStream& archive);

// Where the data of an entry starts and how long it is, after checking that its
// local header matches its directory record (name, method, and sizes and CRC
// unless a data descriptor follows) and that the data ends before the next
// entry's local header.
struct sDataRegion
{
    int64_t mOffset = 0;
    int64_t mLength = 0;
};
sDataRegion locateData(cArchiveStream& archive, sDirectory const& directory, cZipEntry const& entry);

// True for a name that stays inside the archive's root: relative, without ".."
// components and without a drive letter.
bool isConfinedName(std::string const& name);

} // namespace zopIO::zip
