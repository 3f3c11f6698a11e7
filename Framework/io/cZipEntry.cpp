#include "io/cZipEntry.h"

namespace zopIO
{

cZipEntry::cZipEntry(std::string path, sZipEntryData data, uint16_t flags, int64_t localHeaderOffset,
                     bool enciphered)
    : mPath(std::move(path)), mData(data), mFlags(flags), mLocalHeaderOffset(localHeaderOffset),
      mEnciphered(enciphered)
{
}

std::string cZipEntry::trimmedPath() const
{
    return isDirectory() ? mPath.substr(0, mPath.size() - 1) : mPath;
}

zopCore::cString cZipEntry::getFileName() const
{
    std::string path = trimmedPath();
    std::size_t slash = path.rfind('/');
    return zopCore::cString(slash == std::string::npos ? path : path.substr(slash + 1));
}

zopCore::cString cZipEntry::getFolder() const
{
    std::string path = trimmedPath();
    std::size_t slash = path.rfind('/');
    return zopCore::cString(slash == std::string::npos ? std::string() : path.substr(0, slash));
}

} // namespace zopIO
