#pragma once

#include "io/cArchiveStream.h"
#include "io/cZipEntry.h"

#include <vector>

namespace zopIO::zip
{

// The central directory of an archive: its entries in archive order and where
// the entries' data ends (the start of the directory).
struct sDirectory
{
    std::vector<cZipEntry> mEntries;
    int64_t mDataEnd = 0;
};

// Reads and checks the central directory. Throws zopCore::cExceptionBase for a
// stream that is no ZIP archive, a damaged directory, ZIP64 and multi-part
// archives, and entry names that are absolute or climb out with "..".
sDirectory readDirectory(cArchiveStream& archive);

// Where the data of an entry starts and how long it is, after checking its local
// header and that the data lies before the central directory.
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
