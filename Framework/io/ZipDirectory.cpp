#include "io/ZipDirectory.h"

#include "core/cExceptionBase.h"
#include "io/ZipFormat.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace zopIO::zip
{

namespace
{

[[noreturn]] void fail(std::string const& message)
{
    throw zopCore::cExceptionBase(zopCore::cString(message));
}

[[noreturn]] void damaged(char const* what)
{
    fail(std::string("ZIP archive is damaged: ") + what);
}

[[noreturn]] void zip64()
{
    fail("ZIP64 archives are not supported");
}

struct sEnd
{
    int64_t mOffset = 0;
    uint32_t mEntries = 0;
    int64_t mDirectoryOffset = 0;
    int64_t mDirectorySize = 0;
};

// Finds the end-of-central-directory record: the last one whose comment runs
// exactly to the end of the stream.
sEnd findEnd(cArchiveStream& archive)
{
    int64_t size = archive.getSize();
    if (size < static_cast<int64_t>(kEndOfDirectorySize))
        fail("Not a ZIP archive");
    int64_t tailSize = std::min<int64_t>(size, kEndOfDirectorySize + kMaxCommentSize + kZip64LocatorSize);
    int64_t tailStart = size - tailSize;
    std::vector<unsigned char> tail = archive.readAt(tailStart, static_cast<std::size_t>(tailSize));
    for (int64_t pos = tailSize - static_cast<int64_t>(kEndOfDirectorySize); pos >= 0; --pos)
    {
        unsigned char const* record = tail.data() + pos;
        if (get32(record) != kEndOfDirectorySignature ||
            pos + static_cast<int64_t>(kEndOfDirectorySize) + get16(record + end::kCommentLength) != tailSize)
            continue;
        if (pos >= static_cast<int64_t>(kZip64LocatorSize) &&
            get32(record - kZip64LocatorSize) == kZip64LocatorSignature)
            zip64();
        if (get16(record + end::kDisk) != 0 || get16(record + end::kDirectoryDisk) != 0 ||
            get16(record + end::kDiskEntries) != get16(record + end::kEntries))
            fail("Multi-part ZIP archives are not supported");
        sEnd found{tailStart + pos, get16(record + end::kEntries), get32(record + end::kDirectoryOffset),
                   get32(record + end::kDirectorySize)};
        if (found.mEntries == 0xffff || found.mDirectoryOffset == 0xffffffff ||
            found.mDirectorySize == 0xffffffff)
            zip64();
        if (found.mDirectoryOffset + found.mDirectorySize > found.mOffset)
            damaged("central directory outside the archive");
        return found;
    }
    fail("Not a ZIP archive");
}

bool hasExtraField(unsigned char const* extra, std::size_t length, uint16_t id)
{
    for (std::size_t pos = 0; pos + 4 <= length;)
    {
        if (get16(extra + pos) == id)
            return true;
        pos += 4 + get16(extra + pos + 2);
    }
    return false;
}

cZipEntry parseEntry(std::vector<unsigned char> const& directory, std::size_t& pos, int64_t dataEnd)
{
    if (pos + kCentralHeaderSize > directory.size())
        damaged("central directory is truncated");
    unsigned char const* header = directory.data() + pos;
    if (get32(header) != kCentralHeaderSignature)
        damaged("bad central directory record");
    std::size_t nameLength = get16(header + central::kNameLength);
    std::size_t extraLength = get16(header + central::kExtraLength);
    std::size_t recordLength =
        kCentralHeaderSize + nameLength + extraLength + get16(header + central::kCommentLength);
    if (pos + recordLength > directory.size())
        damaged("central directory is truncated");

    sZipEntryData data{get16(header + central::kMethod), get32(header + central::kCompressedSize),
                       get32(header + central::kSize), get32(header + central::kCRC)};
    int64_t localOffset = get32(header + central::kLocalHeaderOffset);
    if (data.mCompressedSize == 0xffffffff || data.mSize == 0xffffffff || localOffset == 0xffffffff)
        zip64();
    if (get16(header + central::kDiskStart) != 0)
        fail("Multi-part ZIP archives are not supported");
    if (localOffset + static_cast<int64_t>(kLocalHeaderSize) + data.mCompressedSize > dataEnd)
        damaged("entry data past the end of the archive");

    std::string name(reinterpret_cast<char const*>(header + kCentralHeaderSize), nameLength);
    if (!isConfinedName(name))
        fail("ZIP entry name leaves the archive: " + name);
    uint16_t flags = get16(header + central::kFlags);
    bool enciphered = (flags & kFlagEncrypted) != 0 && hasExtraField(header + kCentralHeaderSize + nameLength,
                                                                     extraLength, kEncipheredExtraId);
    if (data.mMethod == kMethodStored && !enciphered && data.mCompressedSize != data.mSize)
        damaged("stored entry with two sizes");
    pos += recordLength;
    return cZipEntry(std::move(name), data, flags, localOffset, enciphered);
}

constexpr uint16_t kFlagDataDescriptor = 1 << 3;

// Refuses names that a case-folding lookup could not tell apart, and entries
// whose data would overlap; fills the directory's index and region ends.
void indexEntries(sDirectory& directory)
{
    std::vector<cZipEntry> const& entries = directory.mEntries;
    directory.mIndex.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!directory.mIndex.emplace(foldPath(entries[i].getPathUTF8()), i).second)
            fail("ZIP archive has two entries of the name " + entries[i].getPathUTF8());

    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b)
              { return entries[a].getLocalHeaderOffset() < entries[b].getLocalHeaderOffset(); });
    directory.mRegionEnds.reserve(entries.size());
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        cZipEntry const& entry = entries[order[k]];
        int64_t next =
            k + 1 < order.size() ? entries[order[k + 1]].getLocalHeaderOffset() : directory.mDataEnd;
        // The local header repeats the name, so the entry takes at least this much.
        int64_t end = entry.getLocalHeaderOffset() + static_cast<int64_t>(kLocalHeaderSize) +
                      static_cast<int64_t>(entry.getPathUTF8().size()) + entry.getData().mCompressedSize;
        if (end > next)
            damaged("entries overlap");
        directory.mRegionEnds.emplace(entry.getLocalHeaderOffset(), next);
    }
}

} // namespace

std::string foldPath(std::string path)
{
    for (char& c : path)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return path;
}

cZipEntry const* sDirectory::find(std::string const& path) const
{
    auto found = mIndex.find(foldPath(path));
    return found == mIndex.end() ? nullptr : &mEntries[found->second];
}

bool isConfinedName(std::string const& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find('\0') != std::string::npos)
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    std::size_t start = 0;
    while (start <= name.size())
    {
        std::size_t stop = name.find_first_of("/\\", start);
        if (stop == std::string::npos)
            stop = name.size();
        if (name.compare(start, stop - start, "..") == 0)
            return false;
        start = stop + 1;
    }
    return true;
}

sDirectory readDirectory(cArchiveStream& archive)
{
    sEnd end = findEnd(archive);
    std::vector<unsigned char> bytes =
        archive.readAt(end.mDirectoryOffset, static_cast<std::size_t>(end.mDirectorySize));
    sDirectory directory;
    directory.mDataEnd = end.mDirectoryOffset;
    std::size_t pos = 0;
    directory.mEntries.reserve(end.mEntries);
    for (uint32_t i = 0; i < end.mEntries; ++i)
        directory.mEntries.push_back(parseEntry(bytes, pos, directory.mDataEnd));
    indexEntries(directory);
    return directory;
}

sDataRegion locateData(cArchiveStream& archive, sDirectory const& directory, cZipEntry const& entry)
{
    std::string const& name = entry.getPathUTF8();
    std::vector<unsigned char> header =
        archive.readAt(entry.getLocalHeaderOffset(), kLocalHeaderSize + name.size());
    unsigned char const* fields = header.data();
    if (get32(fields) != kLocalHeaderSignature)
        damaged("bad local header");
    sZipEntryData const& data = entry.getData();
    bool described = (get16(fields + local::kFlags) & kFlagDataDescriptor) == 0;
    if (get16(fields + local::kNameLength) != name.size() ||
        std::memcmp(name.data(), fields + kLocalHeaderSize, name.size()) != 0 ||
        get16(fields + local::kMethod) != data.mMethod ||
        (described && (get32(fields + local::kCRC) != data.mCRC32 ||
                       get32(fields + local::kCompressedSize) != data.mCompressedSize ||
                       get32(fields + local::kSize) != data.mSize)))
        damaged("local header does not match the directory");
    int64_t offset = entry.getLocalHeaderOffset() + static_cast<int64_t>(kLocalHeaderSize) + name.size() +
                     get16(fields + local::kExtraLength);
    int64_t length = data.mCompressedSize;
    auto regionEnd = directory.mRegionEnds.find(entry.getLocalHeaderOffset());
    int64_t limit = regionEnd == directory.mRegionEnds.end() ? directory.mDataEnd : regionEnd->second;
    if (offset + length > limit)
        damaged(limit == directory.mDataEnd ? "entry data past the end of the archive" : "entries overlap");
    return {offset, length};
}

} // namespace zopIO::zip
