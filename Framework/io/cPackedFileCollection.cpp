/*
 * Reads the index of a packed file once, in the constructor, and afterwards serves entries as
 * regions of one shared archive stream. A bad index field throws out of the constructor, so no
 * half-read collection can exist. Lookups by URI are turned into a plain name first and then share
 * the exact-match search used for lookups by name.
 */
#include "io/cPackedFileCollection.h"

#include "core/cExceptionBase.h"
#include "io/ZipDirectory.h"

#include <cstring>

namespace zopIO
{

namespace
{

constexpr char kMagic[] = "ZOP_PackedFile";
// Leaves out the literal's closing NUL, so the magic takes 14 bytes and the whole header 14 + 4 +
// 8 = 26.
constexpr std::size_t kMagicSize = sizeof kMagic - 1;
constexpr uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = kMagicSize + 4 + 8;
// Name length, offset and size of an index entry with an empty name.
constexpr std::size_t kMinIndexEntrySize = 4 + 8 + 8;

[[noreturn]] void damaged(char const* what)
{
    throw zopCore::cExceptionBase(zopCore::cString(std::string("Packed file is damaged: ") + what));
}

// Reads a little-endian number from its highest byte down: 01 02 00 00 gives 0x0201 = 513. The
// caller must make sure that the bytes exist, since the indexing is unchecked.
uint64_t little(std::vector<unsigned char> const& bytes, std::size_t at, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

} // namespace

cPackedFileCollection::cPackedFileCollection(std::shared_ptr<cInputStream> stream)
    : mArchive(cArchiveStream::create(std::move(stream)))
{
    readIndex();
}

void cPackedFileCollection::readIndex()
{
    int64_t size = mArchive->getSize();
    if (size < static_cast<int64_t>(kHeaderSize))
        throw zopCore::cExceptionBase("Not a packed file");
    std::vector<unsigned char> header = mArchive->readAt(0, kHeaderSize);
    if (std::memcmp(header.data(), kMagic, kMagicSize) != 0)
        throw zopCore::cExceptionBase("Not a packed file");
    if (little(header, kMagicSize, 4) != kVersion)
        throw zopCore::cExceptionBase("Unsupported packed file version");
    uint64_t count = little(header, kMagicSize + 4, 8);
    // Dividing the space left avoids the overflow that multiplying a huge count could cause. A
    // 66-byte file has 40 bytes after the header, so it can claim at most 2 entries.
    if (count > static_cast<uint64_t>(size - static_cast<int64_t>(kHeaderSize)) / kMinIndexEntrySize)
        damaged("more entries than the file can hold");

    int64_t pos = static_cast<int64_t>(kHeaderSize);
    for (uint64_t i = 0; i < count; ++i)
    {
        // What remains for the name once the entry's 20 fixed bytes are set aside; signed, so that
        // a shortage shows as a negative number.
        int64_t left = size - pos - static_cast<int64_t>(kMinIndexEntrySize);
        if (left < 0)
            damaged("index past the end of the file");
        uint64_t length = little(mArchive->readAt(pos, 4), 0, 4);
        if (length > static_cast<uint64_t>(left))
            damaged("index past the end of the file");
        // The 16 extra bytes are the offset and the size, which follow the name.
        std::vector<unsigned char> rest = mArchive->readAt(pos + 4, static_cast<std::size_t>(length) + 16);
        std::string name(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(length));
        uint64_t offset = little(rest, static_cast<std::size_t>(length), 8);
        uint64_t entrySize = little(rest, static_cast<std::size_t>(length) + 8, 8);
        // The order matters: once the offset is known to be within the file, the subtraction
        // cannot wrap, whereas offset + entrySize could.
        if (offset > static_cast<uint64_t>(size) || entrySize > static_cast<uint64_t>(size) - offset)
            damaged("entry past the end of the file");
        if (!zip::isConfinedName(name))
            damaged("entry name leaves the container");
        if (zopCore::utf16ToUTF8(zopCore::utf8ToUTF16(name)) != name)
            damaged("entry name is not UTF-8");
        mEntries.push_back({std::move(name), static_cast<int64_t>(offset), static_cast<int64_t>(entrySize)});
        pos += static_cast<int64_t>(kMinIndexEntrySize + length);
    }
}

std::vector<zopCore::cString> cPackedFileCollection::getNames() const
{
    std::vector<zopCore::cString> names;
    for (sEntry const& entry : mEntries)
        names.emplace_back(entry.mName);
    return names;
}

cPackedFileCollection::sEntry const* cPackedFileCollection::find(std::string const& name) const
{
    // With duplicate names the first in index order wins. The pointer stays valid because the
    // entries do not change after construction.
    for (sEntry const& entry : mEntries)
        if (entry.mName == name)
            return &entry;
    return nullptr;
}

std::unique_ptr<cInputStream> cPackedFileCollection::openEntry(zopCore::cString const& name)
{
    sEntry const* entry = find(name.toStdString());
    return entry ? mArchive->openRegion(entry->mOffset, entry->mSize) : nullptr;
}

std::string cPackedFileCollection::nameOf(cURI const& uri)
{
    std::string path = uri.getDecodedPath().text();
    // Drops all leading slashes, so "//a/b" becomes "a/b". For a path of slashes alone the search
    // gives npos, and the erase then leaves an empty name.
    path.erase(0, path.find_first_not_of('/'));
    return path;
}

bool cPackedFileCollection::canOpen(cURI const& uri)
{
    return find(nameOf(uri)) != nullptr;
}

std::unique_ptr<cInputStream> cPackedFileCollection::open(cURI const& uri)
{
    return openEntry(zopCore::cString(nameOf(uri)));
}

} // namespace zopIO
