/*
 * Checks the ZIP writer and reader against the zip and unzip command line tools as well as against
 * each other. Archives from cZipWriter are tested and unpacked by unzip, then read back with
 * cZipEntryCollection; archives made by zip take the second path only. Sample data is computed
 * rather than random, so calling a generator again gives the bytes to compare with. The tests on
 * the fixture work in its temporary folder and are skipped where the tools are absent; the last
 * test needs neither.
 */
#include "crypto/cZipEntryCollection.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipEntryFileOutput.h"
#include "io/cZipWriter.h"

#include "ZipTestSupport.h"
#include "cTempFolderTest.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

using namespace zip_test;
using zopIO::cZipEntryBufferOutput;
using zopIO::cZipEntryCollection;

namespace
{

class ZipInteroperability : public cTempFolderTest
{
protected:
    void SetUp() override
    {
        cTempFolderTest::SetUp();
        // Skipping in SetUp() keeps the test body from running, so a machine without the tools
        // reports a skip and not a failure.
        if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0)
            GTEST_SKIP() << "zip and unzip are not installed";
    }
};

Bytes sampleText()
{
    std::string text;
    // Repetitive lines, so deflate has something to gain.
    for (int i = 0; i < 5000; ++i)
        text += "bookmark " + std::to_string(i) + "\n";
    return bytesOf(text);
}

Bytes sampleBinary()
{
    Bytes bytes(3000);
    uint32_t state = 12345;
    // A linear congruential generator that wraps at 32 bits. The top byte is taken because the low
    // bits of such a generator repeat after short periods.
    for (auto& b : bytes)
        b = static_cast<unsigned char>((state = state * 1103515245 + 12345) >> 24);
    return bytes;
}

std::shared_ptr<cZipEntryBufferOutput::Buffer> bufferOf(Bytes const& bytes)
{
    return std::make_shared<cZipEntryBufferOutput::Buffer>(bytes.data(), static_cast<int>(bytes.size()));
}

Bytes readEntry(cZipEntryCollection& zip, std::string const& path)
{
    auto stream = zip.openEntryStream(zopCore::cString(path));
    // A missing entry turns into a text no sample contains, so the comparison fails with a
    // readable value instead of reading through null. The 1000 does not cap the result:
    // sampleText() is far longer and comes back whole.
    return stream ? readAll(*stream, 1000) : bytesOf("(missing)");
}

// Like sampleBinary(), but of a chosen size; different seeds keep two entries from holding the
// same bytes.
Bytes noise(std::size_t size, uint32_t seed)
{
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 24);
    return bytes;
}

class cRefusingOutputStream : public zopIO::cOutputStream
{
public:
    // Claims to have taken only half of what it was given, without throwing, so the writer must
    // compare the count.
    int write(void const*, int n) override { return n / 2; }
};

} // namespace

TEST_F(ZipInteroperability, OurArchivesPassUnzipAndReadBack)
{
    auto output = std::make_shared<cMemoryOutputStream>();
    // Split in two because a hex escape takes every hex digit that follows: "\xb6chel" would read
    // the c as part of the escape.
    std::string const umlaut = "thumbnails/Kn\xc3\xb6"
                               "chel.png";
    writeFile(mFolder / "thumb.png", sampleBinary());
    zopCore::cProgress progress;
    zopIO::cZipWriter(output).write(
        {
            std::make_shared<cZipEntryBufferOutput>("bookmarks-v6.json", bufferOf(sampleText()), false),
            std::make_shared<cZipEntryBufferOutput>(zopCore::cString(umlaut), bufferOf(sampleBinary()), true),
            std::make_shared<cZipEntryBufferOutput>("empty", bufferOf({}), true),
            std::make_shared<zopIO::cZipEntryFileOutput>(
                zopIO::cFile(zopCore::cString((mFolder / "thumb.png").string())), true),
            std::make_shared<zopIO::cZipEntryFileOutput>(zopIO::cFile(), true),
        },
        &progress);
    // Progress has to reach the end although the last output has no file behind it.
    EXPECT_NEAR(progress.getProgress(), 1.0f, 1e-5);
    writeFile(mFolder / "ours.zip", output->mBytes);
    EXPECT_EQ(run("unzip -tq ours.zip >/dev/null"), 0);
    EXPECT_EQ(run("unzip -q ours.zip -d out"), 0);
    EXPECT_EQ(readFile(mFolder / "out" / "bookmarks-v6.json"), sampleText());
    EXPECT_EQ(readFile(mFolder / "out" / umlaut), sampleBinary());

    cZipEntryCollection zip(streamOf(output->mBytes));
    // Five outputs went in, but the one with an empty cFile adds no entry.
    ASSERT_EQ(zip.getEntries().size(), 4u);
    // Method 8 is deflate.
    EXPECT_EQ(zip.getEntries()[0].getData().mMethod, 8);
    EXPECT_EQ(readEntry(zip, "thumb.png"), sampleBinary());
    EXPECT_EQ(readEntry(zip, "bookmarks-v6.json"), sampleText());
    EXPECT_EQ(readEntry(zip, umlaut), sampleBinary());
    EXPECT_TRUE(readEntry(zip, "empty").empty());

    // Internal attributes: 1 (text) for the text source, 0 for binary ones.
    Bytes const& bytes = output->mBytes;
    // Byte 16 of the end record holds the offset of the directory, and byte 36 of a central record
    // its internal attributes.
    std::size_t directory = zopIO::zip::get32(bytes.data() + endRecordAt(bytes) + 16);
    EXPECT_EQ(zopIO::zip::get16(bytes.data() + directory + 36), 1);
    // The next record follows the 46-byte header and the 17 bytes of the name, 63 bytes further
    // on.
    std::size_t second = directory + 46 + std::string("bookmarks-v6.json").size();
    EXPECT_EQ(zopIO::zip::get16(bytes.data() + second + 36), 0);
}

// Entries whose deflated bytes pass the held limit wait for their header in a
// temporary file; the archive is the same as for small entries.
TEST_F(ZipInteroperability, LargeEntriesStreamThroughDeflate)
{
    // Noise hardly shrinks, so the deflated bytes pass the limit too; compressible data of this
    // size might stay below it.
    Bytes const large = noise(3 * zopIO::cZipWriter::kHeldLimit, 7);
    // Only just above the limit, and read from a file, so that both kinds of source cross it.
    Bytes const fileBytes = noise(zopIO::cZipWriter::kHeldLimit + 1000, 8);
    writeFile(mFolder / "large.bin", fileBytes);
    auto output = std::make_shared<cMemoryOutputStream>();
    zopIO::cZipWriter(output).write({
        std::make_shared<cZipEntryBufferOutput>("small.txt", bufferOf(sampleText()), false),
        std::make_shared<cZipEntryBufferOutput>("large.bin", bufferOf(large), true),
        std::make_shared<zopIO::cZipEntryFileOutput>(
            zopIO::cFile(zopCore::cString((mFolder / "large.bin").string())), true, "file.bin"),
    });
    writeFile(mFolder / "ours.zip", output->mBytes);
    EXPECT_EQ(run("unzip -tq ours.zip >/dev/null"), 0);

    cZipEntryCollection zip(streamOf(output->mBytes));
    ASSERT_EQ(zip.getEntries().size(), 3u);
    EXPECT_EQ(readEntry(zip, "small.txt"), sampleText());
    EXPECT_EQ(readEntry(zip, "large.bin"), large);
    EXPECT_EQ(readEntry(zip, "file.bin"), fileBytes);
}

TEST_F(ZipInteroperability, ArchivesOfTheZipToolAreRead)
{
    writeFile(mFolder / "src" / "a.txt", sampleText());
    writeFile(mFolder / "src" / "sub" / "c.bin", sampleBinary());
    writeFile(mFolder / "src" / "stored.txt", bytesOf("stored as is"));
    // The first call deflates and, being recursive, also records the folder itself as "sub/". The
    // second appends with -0, which stores the data unchanged.
    ASSERT_EQ(run("cd src && zip -qr ../tool.zip a.txt sub && zip -q0 ../tool.zip stored.txt"), 0);
    // Written to a pipe: sizes follow the data in data descriptors.
    ASSERT_EQ(run("zip -q - src/a.txt | cat > piped.zip"), 0);

    cZipEntryCollection zip(streamOf(readFile(mFolder / "tool.zip")));
    std::vector<std::string> names;
    for (auto const& entry : zip.getEntries())
        names.push_back(entry.getPath().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub/", "sub/c.bin", "stored.txt"}));
    EXPECT_EQ(readEntry(zip, "a.txt"), sampleText());
    // Found in spite of the different case.
    EXPECT_EQ(readEntry(zip, "SUB/C.BIN"), sampleBinary());
    EXPECT_EQ(readEntry(zip, "stored.txt"), bytesOf("stored as is"));
    // Method 0 means stored, so this read goes through the path without inflating.
    EXPECT_EQ(zip.findEntry("stored.txt")->getData().mMethod, 0);

    cZipEntryCollection piped(streamOf(readFile(mFolder / "piped.zip")));
    EXPECT_EQ(readEntry(piped, "src/a.txt"), sampleText());
}

TEST(cZipWriter, OutputThatTakesTooLittleFails)
{
    zopIO::cZipWriter writer(std::make_shared<cRefusingOutputStream>());
    try
    {
        // The short count from the stream must surface as an exception; going on would leave an
        // archive with holes.
        writer.write({std::make_shared<cZipEntryBufferOutput>("a", bufferOf(sampleText()), false)});
        ADD_FAILURE();
    }
    catch (zopCore::cExceptionBase const& e)
    {
        EXPECT_EQ(e.getMessage(), "Cannot write the ZIP archive");
    }
}
