#include "crypto/cNEEncryptedFile.h"
#include "crypto/cPartialEncryptionKey.h"
#include "crypto/cZipEntryCollection.h"
#include "crypto/cZipPathInputStreamProducer.h"
#include "io/cPackedFileCollection.h"

#include "ZipTestSupport.h"
#include "cTempFolderTest.h"

#include <gtest/gtest.h>

using namespace zip_test;
using zopIO::cURI;

namespace
{

Bytes readURI(zopIO::cInputStreamProducer& producer, std::string const& uri)
{
    auto stream = producer.open(cURI(std::string_view(uri)));
    return stream ? readAll(*stream) : bytesOf("(none)");
}

Bytes sampleArchive()
{
    return buildZip({sEntrySpec::stored("top.json", bytesOf("top")),
                     sEntrySpec::deflated("models/M0001.ply", bytesOf("model one")),
                     sEntrySpec::stored("models/parts/p.txt", bytesOf("part"))});
}

} // namespace

TEST(cZipEntryCollectionProducer, OpensEntriesFromItsRoot)
{
    auto zip = std::make_shared<zopIO::cZipEntryCollection>(streamOf(sampleArchive()));
    EXPECT_EQ(readURI(*zip, "top.json"), bytesOf("top"));
    EXPECT_EQ(readURI(*zip, "models/m0001.PLY"), bytesOf("model one"));
    EXPECT_EQ(readURI(*zip, "models/../top.json"), bytesOf("(none)"));
    EXPECT_FALSE(zip->canOpen(cURI("missing")));

    auto models = zip->makeProducer(cURI("models"));
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(readURI(*models, "M0001.ply"), bytesOf("model one"));
    EXPECT_EQ(readURI(*models, "parts/p.txt"), bytesOf("part"));
    EXPECT_EQ(readURI(*models, "/top.json"), bytesOf("top"));
    EXPECT_EQ(readURI(*models, "top.json"), bytesOf("(none)"));
    auto parts = models->makeProducer(cURI("parts/"));
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(readURI(*parts, "p.txt"), bytesOf("part"));
    EXPECT_EQ(zip->makeProducer(cURI("../elsewhere")), nullptr);
    ASSERT_NE(zip->makeProducer(cURI("")), nullptr);
    EXPECT_EQ(readURI(*zip->makeProducer(cURI("")), "top.json"), bytesOf("top"));
}

TEST(cZipEntryCollectionProducer, RootedProducerKeepsTheContentKey)
{
    auto content = std::make_shared<zopCrypto::cPartialEncryptionKey>();
    content->addKeyPiece({'k'});
    zopCrypto::cNEEncryptionKey cipherKey(content->getKeyBytes());
    cipherKey.deriveKey(0);
    sEntrySpec secret = sEntrySpec::stored("models/secret.bin", bytesOf("secret"));
    secret.mStored = zopCrypto::cNEEncryptedFile::encrypt(&cipherKey, secret.mStored, 1);
    secret.mFlags = 1;
    secret.mExtra = {0x5a, 0x45, 0, 0};
    auto zip = std::make_shared<zopIO::cZipEntryCollection>(streamOf(buildZip({secret})));
    zip->setEncryptionKey(content);
    EXPECT_EQ(readURI(*zip->makeProducer(cURI("models")), "secret.bin"), bytesOf("secret"));
}

TEST(cPackedFileCollectionProducer, OpensEntriesByName)
{
    // One entry "a/b c" holding "ok": header, index entry, data.
    Bytes packed = bytesOf("ZOP_PackedFile");
    auto put64 = [&](uint32_t low)
    {
        zopIO::zip::put32(packed, low);
        zopIO::zip::put32(packed, 0);
    };
    zopIO::zip::put32(packed, 1);
    put64(1);
    zopIO::zip::put32(packed, 5);
    for (char c : std::string("a/b c"))
        packed.push_back(static_cast<unsigned char>(c));
    put64(26 + 4 + 5 + 16);
    put64(2);
    packed.push_back('o');
    packed.push_back('k');
    zopIO::cPackedFileCollection collection(streamOf(packed));
    EXPECT_EQ(readURI(collection, "a/b%20c"), bytesOf("ok"));
    EXPECT_EQ(readURI(collection, "/a/b%20c"), bytesOf("ok"));
    EXPECT_FALSE(collection.canOpen(cURI("a/B%20c")));
    EXPECT_EQ(collection.makeProducer(cURI("a")), nullptr);
}

class cZipPathProducerTest : public cTempFolderTest
{
protected:
    std::string fileURI(std::string const& path) const { return "file://" + (mFolder / path).string(); }
};

TEST_F(cZipPathProducerTest, SplitsAtTheFirstArchiveThatExists)
{
    writeFile(mFolder / "data" / "set.zip", sampleArchive());
    std::filesystem::create_directories(mFolder / "folder.zip");
    std::string const base = mFolder.string();
    struct Case
    {
        std::string mPath, mArchive, mEntry;
    };
    Case const cases[] = {
        {base + "/data/set.zip/models/M0001.ply", base + "/data/set.zip", "models/M0001.ply"},
        {base + "/data/set.zip", base + "/data/set.zip", ""},
        {base + "/data/set.zipper/x", "", ""},
        {base + "/folder.zip/x", "", ""},
        {base + "/data/missing.zip/x", "", ""},
    };
    for (auto const& c : cases)
    {
        auto parts = zopIO::cZipPathInputStreamProducer::split(zopIO::cPath(c.mPath));
        EXPECT_EQ(parts ? parts->mArchive.text() : "", c.mArchive) << c.mPath;
        EXPECT_EQ(parts ? parts->mEntry : "", c.mEntry) << c.mPath;
    }
}

TEST_F(cZipPathProducerTest, FileURIsRunIntoArchives)
{
    writeFile(mFolder / "data" / "set.zip", sampleArchive());
    writeFile(mFolder / "plain.txt", bytesOf("plain file"));
    zopIO::cZipPathInputStreamProducer::registerForFileURIs();
    zopIO::cZipPathInputStreamProducer::registerForFileURIs();

    auto read = [](std::string const& uri)
    {
        auto stream = zopIO::cInputStreamProducer::openURI(cURI(std::string_view(uri)));
        return stream ? readAll(*stream) : bytesOf("(none)");
    };
    EXPECT_EQ(read(fileURI("data/set.zip/models/M0001.ply")), bytesOf("model one"));
    EXPECT_EQ(read(fileURI("data/set.zip/top.json")), bytesOf("top"));
    EXPECT_EQ(read(fileURI("plain.txt")), bytesOf("plain file"));
    EXPECT_EQ(read(fileURI("data/set.zip/missing")), bytesOf("(none)"));
    EXPECT_EQ(read(fileURI("data/set.zip/models/%2e%2e/%2e%2e/plain.txt")), bytesOf("(none)"));

    zopIO::cZipPathInputStreamProducer producer;
    auto models = producer.makeProducer(cURI(std::string_view(fileURI("data/set.zip/models/"))));
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(readURI(*models, "parts/p.txt"), bytesOf("part"));
}
