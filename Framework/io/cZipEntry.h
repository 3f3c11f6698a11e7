#pragma once

#include "core/cString.h"
#include "io/cZipInputStream.h"

#include <string>

namespace zopIO
{

// One entry of a ZIP archive as its central directory describes it. Paths use
// "/" separators; a folder entry's path ends with "/".
class cZipEntry
{
public:
    cZipEntry(std::string path, sZipEntryData data, uint16_t flags, int64_t localHeaderOffset,
              bool enciphered);

    zopCore::cString getPath() const { return zopCore::cString(mPath); }
    // The last component of the path (a folder entry's own name).
    zopCore::cString getFileName() const;
    // The path of the folder that holds the entry, without a trailing "/"; empty at the top level.
    zopCore::cString getFolder() const;
    // The entry's declared size in bytes, once inflated.
    int64_t getSize() const { return mData.mSize; }
    bool isDirectory() const { return !mPath.empty() && mPath.back() == '/'; }
    // True for an entry whose data is enciphered with the archive's content key.
    bool isEnciphered() const { return mEnciphered; }

    std::string const& getPathUTF8() const { return mPath; }
    sZipEntryData const& getData() const { return mData; }
    uint16_t getFlags() const { return mFlags; }
    int64_t getLocalHeaderOffset() const { return mLocalHeaderOffset; }

private:
    // The path without a folder entry's trailing "/".
    std::string trimmedPath() const;

    std::string mPath;
    sZipEntryData mData;
    uint16_t mFlags;
    int64_t mLocalHeaderOffset;
    bool mEnciphered;
};

} // namespace zopIO
