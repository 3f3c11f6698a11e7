// Archives made to mislead the reader: directory records that share or overlap
// one body, local headers that disagree with their records, names a lookup
// cannot tell apart, and small entries that inflate into a great deal of memory.

#include "crypto/cZipEntryCollection.h"
#include "io/StreamUtilities.h"

#include "ExceptionMessage.h"
#include "ZipTestSupport.h"

#include <gtest/gtest.h>

using namespace zip_test;
using zopIO::cZipEntryCollection;

namespace
{

constexpr std::size_t kLocalOffsetField = 42; // in a central record
constexpr std::size_t kCentralHeaderSize = zopIO::zip::kCentralHeaderSize;
constexpr std::size_t kLocalHeaderSize = zopIO::zip::kLocalHeaderSize;

// The start of the n-th central record of an archive whose names all have that length.
std::size_t centralRecord(Bytes const& zip, std::size_t index, std::size_t nameLength)
{
    // The end record holds the offset of the directory at byte 16. Each record is taken as the
    // fixed header plus its name, so this holds only for records without extra field or comment.
    // With one-letter names and a 46-byte header, record 1 starts 47 bytes after record 0.
    std::size_t directory = zopIO::zip::get32(zip.data() + endRecordAt(zip) + 16);
    return directory + index * (kCentralHeaderSize + nameLength);
}

} // namespace

TEST(HostileArchive, EntriesThatShareOrOverlapTheirDataAreRefused)
{
    Bytes const data = bytesOf("0123456789abcdef");
    Bytes shared = buildZip({sEntrySpec::stored("a", data), sEntrySpec::stored("b", data)});
    // The second record now points at offset 0, the local header of the first entry, so both claim
    // the same body.
    set32(shared, centralRecord(shared, 1, 1) + kLocalOffsetField, 0);
    Bytes overlapping = buildZip({sEntrySpec::stored("a", data), sEntrySpec::stored("b", data)});
    // Offset 8 falls among the bytes of the first entry, so the two ranges overlap without being
    // equal. No local header starts there, yet the message expected is the one about overlap.
    set32(overlapping, centralRecord(overlapping, 1, 1) + kLocalOffsetField, 8);
    struct Case
    {
        char const* mWhat;
        Bytes mBytes;
    };
    Case const cases[] = {{"one body, two records", shared}, {"record inside another's data", overlapping}};
    for (Case const& c : cases)
        EXPECT_EQ(messageOf([&] { cZipEntryCollection zip(streamOf(c.mBytes)); }),
                  "ZIP archive is damaged: entries overlap")
            << c.mWhat;
}

TEST(HostileArchive, LocalHeaderThatDisagreesWithItsRecordIsRefused)
{
    Bytes const data = bytesOf("some data of the entry");
    struct Case
    {
        char const* mWhat;
        std::size_t mField; // in the local header
        uint32_t mValue;
        bool mWide;
    };
    // Each value differs from what buildZip() wrote: the name is "a", the method of a stored entry
    // is 0 and both sizes are 22. The offsets count from the start of the archive, which works
    // because the first local header lies at 0.
    Case const cases[] = {
        {"name", kLocalHeaderSize, 'B', false},
        {"method", zopIO::zip::local::kMethod, 8, false},
        {"CRC", zopIO::zip::local::kCRC, 1, true},
        {"compressed size", zopIO::zip::local::kCompressedSize, 3, true},
        {"size", zopIO::zip::local::kSize, 3, true},
    };
    for (Case const& c : cases)
    {
        Bytes zip = buildZip({sEntrySpec::stored("a", data)});
        // The CRC and the sizes are four bytes wide. For the name and the method, changing one
        // byte is enough to disagree.
        if (c.mWide)
            set32(zip, c.mField, c.mValue);
        else
            zip[c.mField] = static_cast<unsigned char>(c.mValue);
        // Built outside messageOf(): opening the archive has to succeed, and the mismatch comes to
        // light only when the entry is opened.
        cZipEntryCollection collection(streamOf(zip));
        EXPECT_EQ(messageOf([&] { collection.openEntryStream(zopCore::cString("a")); }),
                  "ZIP archive is damaged: local header does not match the directory")
            << c.mWhat;
    }
    // A data descriptor excuses empty sizes in the local header.
    sEntrySpec described = sEntrySpec::stored("a", data);
    // Bit 3 announces that the CRC and sizes follow the data, so zeros in the local header are no
    // contradiction. The directory still holds the real values.
    described.mFlags = 1 << 3;
    Bytes zip = buildZip({described});
    set32(zip, zopIO::zip::local::kCRC, 0);
    set32(zip, zopIO::zip::local::kCompressedSize, 0);
    set32(zip, zopIO::zip::local::kSize, 0);
    cZipEntryCollection collection(streamOf(zip));
    EXPECT_EQ(zip_test::readAll(*collection.openEntryStream(zopCore::cString("a"))), data);
}

TEST(HostileArchive, NamesThatALookupCannotTellApartAreRefused)
{
    // The first pair differs only in case, the second not at all. The message names the later
    // entry of the pair.
    for (auto const& names : std::vector<std::vector<std::string>>{{"a.txt", "A.TXT"}, {"d/x", "d/x"}})
    {
        std::vector<sEntrySpec> entries;
        for (auto const& name : names)
            entries.push_back(sEntrySpec::stored(name, bytesOf(name)));
        EXPECT_EQ(messageOf([&] { cZipEntryCollection zip(streamOf(buildZip(entries))); }),
                  "ZIP archive has two entries of the name " + names[1]);
    }
}

TEST(HostileArchive, LookupsOfManyEntriesGoThroughTheIndex)
{
    std::vector<sEntrySpec> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back(sEntrySpec::stored("d/E" + std::to_string(i), {}));
    // Replaces d/E2999, so the count stays at 3000 and the highest numbered name is d/E2998.
    entries.back() = sEntrySpec::stored("d/Last.txt", bytesOf("last"));
    cZipEntryCollection zip(streamOf(buildZip(entries)));
    ASSERT_EQ(zip.getEntries().size(), 3000u);
    // Lookups ignore case, and the folder may be passed separately, with or without its closing
    // slash. Each result must be the very element of getEntries(), not an equal copy.
    EXPECT_EQ(zip.findEntry(zopCore::cString("D/LAST.TXT")), &zip.getEntries().back());
    EXPECT_EQ(zip.findEntry(zopCore::cString("last.txt"), zopCore::cString("D/")), &zip.getEntries().back());
    EXPECT_EQ(zip.findEntry(zopCore::cString("e77"), zopCore::cString("d")), &zip.getEntries()[77]);
    EXPECT_EQ(zip.findEntry(zopCore::cString("d/E3000")), nullptr);
}

TEST(HostileArchive, SmallEntryCannotExpandPastTheReadLimit)
{
    // Four MiB of zeros deflate to a few kilobytes, so the size of the archive gives no hint of
    // the memory needed.
    Bytes const zeros(4 * 1024 * 1024, 0);
    cZipEntryCollection zip(streamOf(buildZip({sEntrySpec::deflated("bomb", zeros)})));
    auto stream = zip.openEntryStream(zopCore::cString("bomb"));
    // The limit belongs to the read, not to the opening: the stream opens normally and fails once
    // more than 1 MiB (1048576 bytes) would come out.
    EXPECT_EQ(messageOf([&] { zopIO::readAll(*stream, 1024 * 1024); }),
              "The stream is larger than 1048576 bytes.");
}
