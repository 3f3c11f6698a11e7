/*
 * Builds small ZIP archives in memory and checks how they are listed, looked up, inflated,
 * deciphered and refused. Most tests pass entry specs through buildZip and streamOf into a
 * cZipEntryCollection, then read with readEntry or compare the text that messageOf catches. Damage
 * is made in two ways: by changing a spec before the archive is built, or by overwriting header
 * fields in the finished bytes. Faults in the directory are expected from the constructor, faults
 * in an entry's data only when that entry is read.
 */
#include "crypto/cZipEntryCollection.h"

#include "ZipTestSupport.h"
#include "core/cExceptionBase.h"
#include "crypto/cNEEncryptedFile.h"
#include "crypto/cPartialEncryptionKey.h"

#include "ExceptionMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace zip_test;
using zopIO::cZipEntryCollection;

namespace
{

// The running line number makes the text compress well and still differ from place to place, so a
// repeated or misplaced block shows up in a comparison.
Bytes textOf(std::size_t size)
{
    Bytes out;
    for (std::size_t i = 0; out.size() < size; ++i)
        for (char c : "line " + std::to_string(i) + " of some text\n")
            out.push_back(static_cast<unsigned char>(c));
    // The loop appends whole lines and can overshoot, so the last line is cut to give exactly the
    // size asked for.
    out.resize(size);
    return out;
}

// Turns the null stream of an unknown path into an exception with its own text, so a missing entry
// can't pass for one of the expected damage messages.
Bytes readEntry(cZipEntryCollection& zip, std::string const& path)
{
    auto stream = zip.openEntryStream(zopCore::cString(path));
    if (!stream)
        throw std::runtime_error("no entry " + path);
    return readAll(*stream);
}

// The listing test expects the literal 200000 as this entry's size, so the two must change
// together.
Bytes const kBig = textOf(200000);

// The central record of a one-entry archive whose name has that length.
std::size_t centralRecordAt(Bytes const& zip, std::size_t nameLength)
{
    // The directory ends where the end record starts, and its single record is the fixed header
    // plus the name. This holds only while the record has no extra field and no comment.
    return endRecordAt(zip) - zopIO::zip::kCentralHeaderSize - nameLength;
}

// Tests index this list, so its order matters: 1 is the directory entry and 2 the large deflated
// one. An added entry also changes the expected folder listings.
std::vector<sEntrySpec> sampleEntries()
{
    return {sEntrySpec::stored("Read Me.txt", bytesOf("hello")), sEntrySpec::stored("folder/", {}),
            sEntrySpec::deflated("folder/Big.TXT", kBig),
            sEntrySpec::deflated("folder/sub/c.json", bytesOf("{}")), sEntrySpec::stored("empty", {})};
}

} // namespace

TEST(cZipEntryCollection, ListsAndReadsStoredAndDeflatedEntries)
{
    cZipEntryCollection zip(streamOf(buildZip(sampleEntries())));
    auto const& entries = zip.getEntries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[2].getPath(), "folder/Big.TXT");
    EXPECT_EQ(entries[2].getFileName(), "Big.TXT");
    EXPECT_EQ(entries[2].getFolder(), "folder");
    EXPECT_EQ(entries[2].getSize(), 200000);
    EXPECT_TRUE(entries[1].isDirectory());
    // A directory's trailing slash counts neither as name nor as parent: 'folder/' has the name
    // 'folder' and lies in the root.
    EXPECT_EQ(entries[1].getFileName(), "folder");
    EXPECT_EQ(entries[1].getFolder(), "");

    EXPECT_EQ(readEntry(zip, "Read Me.txt"), bytesOf("hello"));
    // The entry is stored as 'folder/Big.TXT', so this read also depends on the lookup ignoring
    // case.
    EXPECT_EQ(readEntry(zip, "folder/big.txt"), kBig);
    EXPECT_TRUE(readEntry(zip, "empty").empty());

    // Two entry streams read side by side share the archive's stream.
    auto a = zip.openEntryStream(zopCore::cString("folder/Big.TXT"));
    auto b = zip.openEntryStream(zopCore::cString("folder/sub/c.json"));
    unsigned char first[5];
    // Five bytes leave the first stream in the middle of its data while the second is read to its
    // end. If the first relied on where the shared stream then stands, it would go on in the wrong
    // place.
    ASSERT_EQ(a->read(first, 5), 5);
    EXPECT_EQ(readAll(*b), bytesOf("{}"));
    Bytes rest = readAll(*a, 4096);
    rest.insert(rest.begin(), first, first + 5);
    EXPECT_EQ(rest, kBig);
}

TEST(cZipEntryCollection, EntryStreamsReadFromSeveralThreads)
{
    Bytes const other = textOf(150000);
    cZipEntryCollection zip(
        streamOf(buildZip({sEntrySpec::deflated("a", kBig), sEntrySpec::stored("b", other)})));
    // One slot for each thread, made beforehand: the threads write to different elements and the
    // vector never grows under them, so results needs no lock.
    std::vector<Bytes> results(8);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while threads run. Everything
    // else is captured by reference, which holds because the threads are joined before the locals
    // go away.
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&, i]
            {
                // Even threads read the deflated entry and odd ones the stored entry, so both
                // kinds of entry stream use the archive's one stream at the same time.
                auto stream = zip.openEntryStream(zip.getEntries()[i % 2]);
                results[i] = readAll(*stream, 333);
            });
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], i % 2 ? other : kBig) << i;
}

TEST(cZipEntryCollection, LooksUpIgnoringCaseAndListsFolders)
{
    cZipEntryCollection zip(streamOf(buildZip(sampleEntries())));
    // A null entry becomes '(none)', so a lookup that finds nothing can be compared like a path
    // and is never dereferenced.
    auto path = [](zopIO::cZipEntry const* entry)
    { return entry ? entry->getPath().toStdString() : "(none)"; };
    EXPECT_EQ(path(zip.findEntry("FOLDER/big.txt")), "folder/Big.TXT");
    // With a folder given, the name is looked for directly in that folder; neither the folder's
    // case nor a trailing slash makes a difference.
    EXPECT_EQ(path(zip.findEntry("big.txt", "Folder")), "folder/Big.TXT");
    EXPECT_EQ(path(zip.findEntry("big.txt", "Folder/")), "folder/Big.TXT");
    EXPECT_EQ(path(zip.findEntry("read me.TXT", "")), "Read Me.txt");
    // c.json lies in 'folder/sub', one level deeper, so asking in 'folder' must not find it.
    EXPECT_EQ(path(zip.findEntry("c.json", "folder")), "(none)");
    EXPECT_EQ(path(zip.findEntry("missing")), "(none)");
    EXPECT_EQ(zip.openEntryStream(zopCore::cString("missing")), nullptr);

    std::vector<std::string> listed;
    for (auto const* entry : zip.getEntriesInFolder("folder"))
        listed.push_back(entry->getPath().toStdString());
    // The folder's own directory entry is listed along with its direct children, in archive order;
    // 'folder/sub/c.json' is left out.
    EXPECT_EQ(listed, (std::vector<std::string>{"folder/", "folder/Big.TXT"}));
    listed.clear();
    for (auto const* entry : zip.getEntriesInFolder(""))
        listed.push_back(entry->getPath().toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{"Read Me.txt", "folder/", "empty"}));
}

TEST(cZipEntryCollection, NeedsAStreamThatCanBePositioned)
{
    class cForwardOnly : public zopIO::cBufferInputStream
    {
    public:
        using cBufferInputStream::cBufferInputStream;
        // The bytes behind this stream are a valid archive, so this answer is the only ground left
        // for refusing it.
        bool canSetPosition() override { return false; }
    };
    auto forwardOnly = std::make_shared<cForwardOnly>(byteBufferOf(buildZip(sampleEntries())));
    EXPECT_EQ(messageOf([&] { cZipEntryCollection zip(forwardOnly); }),
              "An archive needs a stream that can be positioned");
}

TEST(cZipEntryCollection, RefusesDamagedAndUnsupportedArchives)
{
    // A valid archive from which several cases are made by damaging one place. Its end record
    // starts at end, and the offsets added to that are positions inside the record.
    Bytes const good = buildZip({sEntrySpec::deflated("a.txt", kBig)});
    std::size_t const end = endRecordAt(good);

    Bytes truncatedDirectory = good;
    set32(truncatedDirectory, end + 12, 20); // directory size smaller than one record
    Bytes directoryPastEnd = good;
    // Position 16 of the end record holds the offset of the directory. Set to the archive's own
    // length, it makes the directory start just after the last byte.
    set32(directoryPastEnd, end + 16, static_cast<uint32_t>(good.size()));
    Bytes zip64 = good;
    // All ones in this field is the format's sign that the real offset stands in a ZIP64 record,
    // so the ZIP64 message is due and not the one about a directory outside the archive.
    set32(zip64, end + 16, 0xffffffff);
    // The end record sits at the tail, so the first half alone has none and is not recognised as
    // an archive at all.
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));

    sEntrySpec offsetPastEnd = sEntrySpec::stored("x", bytesOf("abc"));
    sEntrySpec twoSizes = sEntrySpec::stored("x", bytesOf("abc"));
    // Stored data is not compressed, so its two sizes must agree; here 1000 bytes are declared and
    // three are present.
    twoSizes.mSize = 1000;
    sEntrySpec hugeCompressed = sEntrySpec::stored("x", bytesOf("abc"));
    Bytes hugeCompressedZip = buildZip({hugeCompressed});
    // Position 20 of a central record is the compressed size. 0x7fffffff is far more than this
    // tiny archive holds, yet it is not the ZIP64 marker. The 1 is the length of the name 'x'.
    set32(hugeCompressedZip, centralRecordAt(hugeCompressedZip, 1) + 20, 0x7fffffff);
    Bytes offsetZip = buildZip({offsetPastEnd});
    // Position 42 is the offset of the local header, and 0x10000 lies well behind the end of an
    // archive with three bytes of data.
    set32(offsetZip, centralRecordAt(offsetZip, 1) + 42, 0x10000);

    struct Case
    {
        std::string mWhat;
        Bytes mBytes;
        std::string mMessage;
    };
    std::string const damaged = "ZIP archive is damaged: ";
    Case const cases[] = {
        {"no archive", bytesOf("just some text that is long enough"), "Not a ZIP archive"},
        {"too short", bytesOf("PK"), "Not a ZIP archive"},
        {"cut in half", cut, "Not a ZIP archive"},
        {"truncated directory", truncatedDirectory, damaged + "central directory is truncated"},
        {"directory past end", directoryPastEnd, damaged + "central directory outside the archive"},
        {"zip64 marker", zip64, "ZIP64 archives are not supported"},
        {"stored with two sizes", buildZip({twoSizes}), damaged + "stored entry with two sizes"},
        {"compressed size past end", hugeCompressedZip, damaged + "entry data past the end of the archive"},
        {"local header past end", offsetZip, damaged + "entry data past the end of the archive"},
    };
    for (auto const& c : cases)
        EXPECT_EQ(messageOf([&] { cZipEntryCollection zip(streamOf(c.mBytes)); }), c.mMessage) << c.mWhat;
}

TEST(cZipEntryCollection, RefusesNamesThatLeaveTheArchive)
{
    // Backslashes and a drive letter are refused whatever the platform, and so is 'a/..', which
    // would lead back only to the root. In 'a/../../b' the first '..' cancels 'a' and the second
    // one leaves.
    for (std::string name : {"../x", "/etc/passwd", "a/../../b", "a/..", "..\\x", "C:/x", "\\x"})
        EXPECT_EQ(
            messageOf([&] { cZipEntryCollection zip(streamOf(buildZip({sEntrySpec::stored(name, {})}))); }),
            "ZIP entry name leaves the archive: " + name);
    // Dots inside names are fine.
    cZipEntryCollection zip(streamOf(buildZip({sEntrySpec::stored("a..b/..c", bytesOf("x"))})));
    EXPECT_EQ(readEntry(zip, "a..b/..c"), bytesOf("x"));
}

TEST(cZipEntryCollection, DamagedEntryDataFailsWhenRead)
{
    sEntrySpec declaredHuge = sEntrySpec::deflated("huge", kBig);
    // Only the declared size changes, so the data runs out after 200000 bytes. The value lies just
    // below the ZIP64 marker and is too large for a signed 32-bit integer, so it also checks that
    // the listed size isn't narrowed.
    declaredHuge.mSize = 0xfffffff0;
    sEntrySpec declaredSmall = sEntrySpec::deflated("small", kBig);
    // The data yields 200000 bytes against a declared 1000; the read must report that and not stop
    // quietly at 1000.
    declaredSmall.mSize = 1000;
    sEntrySpec badCRC = sEntrySpec::deflated("crc", kBig);
    // One flipped bit leaves the data itself intact, so only the comparison of checksums can
    // notice it.
    badCRC.mCRC32 ^= 1;
    sEntrySpec storedCRC = sEntrySpec::stored("stored", bytesOf("abc"));
    storedCRC.mCRC32 ^= 1;
    sEntrySpec garbage = sEntrySpec::deflated("garbage", kBig);
    // With every bit set, the type of the first deflate block is 3, which the format reserves, so
    // inflating fails at the start.
    garbage.mStored.assign(garbage.mStored.size(), 0xff);
    sEntrySpec cutShort = sEntrySpec::deflated("cut", kBig);
    // Half of the deflate data is gone, so it breaks off before its final block is complete.
    cutShort.mStored.resize(cutShort.mStored.size() / 2);
    sEntrySpec encrypted = sEntrySpec::stored("locked", bytesOf("abc"));
    // Bit 0 of the flags marks an entry as encrypted. Without the extra field that the enciphered
    // entries further down carry, it counts as ordinary ZIP encryption, which is refused.
    encrypted.mFlags = 1;
    sEntrySpec bzip2 = sEntrySpec::stored("bzip2", bytesOf("abc"));
    // Stored entries have method 0 and deflated ones 8. Any entry with another method, such as 12
    // here, is still listed and fails only when it is opened or read.
    bzip2.mMethod = 12;

    // All broken entries share one archive, and opening it must succeed: damage in one entry's
    // data must not keep the others from being listed.
    cZipEntryCollection zip(streamOf(
        buildZip({declaredHuge, declaredSmall, badCRC, storedCRC, garbage, cutShort, encrypted, bzip2})));
    EXPECT_EQ(zip.getEntries()[0].getSize(), 0xfffffff0);
    std::pair<std::string, std::string> const cases[] = {
        {"huge", "ZIP entry is damaged: its data ends early"},
        {"small", "ZIP entry is damaged: more data than its declared size"},
        {"crc", "ZIP entry is damaged: checksum mismatch"},
        {"stored", "ZIP entry is damaged: checksum mismatch"},
        {"garbage", "ZIP entry is damaged: bad compressed data"},
        {"cut", "ZIP entry is damaged: its data ends early"},
        {"locked", "Encrypted ZIP entries are not supported"},
        {"bzip2", "Unsupported ZIP compression method"},
    };
    for (auto const& [name, message] : cases)
        EXPECT_EQ(messageOf([&] { readEntry(zip, name); }), message) << name;
}

// A gzip member's body: raw deflate data followed by a trailer that is no part
// of it, read up to the size the surrounding file declares.
TEST(cZipInputStream, InflatesRawDeflateDataUpToItsSize)
{
    Bytes member = deflateRaw(kBig);
    // A gzip member ends with eight bytes of checksum and length. They follow the final deflate
    // block directly, so the inflater has to stop there by itself and not take them for more data.
    for (unsigned char trailer : {0x12, 0x34, 0x56, 0x78, 0x40, 0x0d, 0x03, 0x00})
        member.push_back(trailer);
    member.resize(member.size() + 1000, 0xee); // whatever follows in the file
    zopIO::cZipInputStream whole(streamOf(member), static_cast<int64_t>(kBig.size()), 16384);
    EXPECT_EQ(readAll(whole, 65536), kBig);

    // Unlike an archive entry with too small a declared size, a bare stream that is given 1000 of
    // 200000 bytes ends there without an error.
    zopIO::cZipInputStream prefix(streamOf(member), 1000, 16384);
    EXPECT_EQ(readAll(prefix, 65536), Bytes(kBig.begin(), kBig.begin() + 1000));

    // One byte more than the data yields: the shortfall is an error and not a shorter result.
    zopIO::cZipInputStream tooLong(streamOf(member), static_cast<int64_t>(kBig.size()) + 1, 16384);
    EXPECT_EQ(messageOf([&] { readAll(tooLong, 65536); }), "ZIP entry is damaged: its data ends early");
    EXPECT_EQ(messageOf([&] { zopIO::cZipInputStream(streamOf(member), -1); }),
              "Negative size for a deflated stream");
}

TEST(cZipEntryCollection, ReadsEncipheredEntriesWithTheContentKey)
{
    auto content = std::make_shared<zopCrypto::cPartialEncryptionKey>();
    content->setIdentifier("id");
    content->addKeyPiece({'p', 'i', 'e', 'c', 'e'});
    // The entries are enciphered with a key derived from the content key's bytes. The collection
    // is later given only the content key and has to arrive at the same result, so both steps here
    // must agree with its own.
    zopCrypto::cNEEncryptionKey cipherKey(content->getKeyBytes());
    cipherKey.deriveKey(2);

    auto enciphered = [&](std::string name, Bytes const& data, bool deflate)
    {
        sEntrySpec spec =
            deflate ? sEntrySpec::deflated(std::move(name), data) : sEntrySpec::stored(std::move(name), data);
        // Enciphering comes after compression: mStored then holds the enciphered form of the
        // deflated bytes, while the declared size and checksum still describe the plain content.
        spec.mStored = zopCrypto::cNEEncryptedFile::encrypt(&cipherKey, spec.mStored, 3);
        spec.mFlags = 1;
        // An extra field is a two-byte id and a two-byte length, here zero. Together with the
        // encryption flag it makes the collection treat the entry as enciphered.
        spec.mExtra = {0x5a, 0x45, 0, 0};
        return spec;
    };
    Bytes archive =
        buildZip({enciphered("model.bin", kBig, true), enciphered("pins.json", bytesOf("[]"), false),
                  sEntrySpec::stored("plain.txt", bytesOf("plain"))});
    cZipEntryCollection zip(streamOf(archive));
    EXPECT_TRUE(zip.getEntries()[0].isEnciphered());
    // Listing works without a key; only reading an enciphered entry asks for one, and plain
    // entries beside it stay readable.
    EXPECT_EQ(messageOf([&] { readEntry(zip, "model.bin"); }), "Can't decrypt without an encryption key");
    EXPECT_EQ(readEntry(zip, "plain.txt"), bytesOf("plain"));

    zip.setEncryptionKey(content);
    EXPECT_EQ(readEntry(zip, "model.bin"), kBig);
    EXPECT_EQ(readEntry(zip, "pins.json"), bytesOf("[]"));

    auto wrong = std::make_shared<zopCrypto::cPartialEncryptionKey>();
    wrong->addKeyPiece({'o', 't', 'h', 'e', 'r'});
    // The content key is replaced after a successful read. If a key derived from the old one were
    // kept, model.bin would still decipher here.
    zip.setEncryptionKey(wrong);
    EXPECT_EQ(messageOf([&] { readEntry(zip, "model.bin"); }),
              "Encrypted file is damaged or the key is wrong");
}

TEST(cZipEntryCollection, DerivedKeyGivenBeforehandIsUsed)
{
    auto content = std::make_shared<zopCrypto::cPartialEncryptionKey>();
    content->addKeyPiece({'p', 'i', 'e', 'c', 'e'});
    auto cipherKey = std::make_shared<zopCrypto::cNEEncryptionKey>(content->getKeyBytes());
    cipherKey->deriveKey(2);
    sEntrySpec spec = sEntrySpec::stored("a", bytesOf("secret"));
    spec.mStored = zopCrypto::cNEEncryptedFile::encrypt(cipherKey.get(), spec.mStored, 3);
    spec.mFlags = 1;
    spec.mExtra = {0x5a, 0x45, 0, 0};
    cZipEntryCollection zip(streamOf(buildZip({spec})));

    zip.setEncryptionKey(content);
    zip.setDerivedKey(3, cipherKey);
    // This read proves little by itself, because the content key leads to the same derived key;
    // the failing read at the end is the real check.
    EXPECT_EQ(readEntry(zip, "a"), bytesOf("secret"));
    // A key the collection would not derive itself shows that the given one is used.
    auto stranger = std::make_shared<zopCrypto::cNEEncryptionKey>(zopCrypto::Bytes{'x'});
    stranger->deriveKey(2);
    zip.setDerivedKey(3, stranger);
    EXPECT_EQ(messageOf([&] { readEntry(zip, "a"); }), "Encrypted file is damaged or the key is wrong");
}
