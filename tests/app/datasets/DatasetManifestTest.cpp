#include "DatasetTestEnvironment.h"
#include "SignedManifests.h"
#include "app/datasets/cDownloadedDatasetManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using Quoravex::cDownloadedDatasetManifest;

namespace
{

class DatasetManifestTest : public datasetTest::cDatasetTest
{
protected:
    void SetUp() override
    {
        cDatasetTest::SetUp();
        configure(
            json11::Json::object{{"secureDocumentCertificateKey", datasetTest::certificateText(mKey)},
                                 {"datasetServerAddress", "https://server.test/sds/downloads/datasets/"}});
    }
    void TearDown() override
    {
        cDownloadedDatasetManifest::setVerifyHashes(false);
        cDownloadedDatasetManifest::setOverrideManifests(false);
        cDatasetTest::TearDown();
    }

    static zopImaging::cNetworkDatasetReference reference(std::string const& json)
    {
        return zopImaging::cNetworkDatasetReference(parseJson(json));
    }

    // The dataset "d" under root/ with the files written and a signed local manifest.
    cDownloadedDatasetManifest installed(std::map<std::string, std::string> const& files)
    {
        for (auto const& [url, content] : files)
            mFolder.write("root/d/" + url, content);
        mFolder.write("root/d/manifest.jwt",
                      datasetTest::signManifest(mKey, datasetTest::manifestPayload("D", files)));
        cDownloadedDatasetManifest manifest(reference(R"({"id": "d"})"),
                                            zopIO::cUNCPath(mFolder.path("root/d/")));
        manifest.loadLocalInfo();
        return manifest;
    }

    static std::vector<std::string> names(cDownloadedDatasetManifest::FileList const& files)
    {
        std::vector<std::string> result;
        for (auto const& file : files)
            result.push_back(
                file->getTargetFile().getAbsolutePath().getPath().getLastComponent().toStdString());
        return result;
    }

    test_keys::RsaKeyPair mKey;
};

} // namespace

TEST_F(DatasetManifestTest, ManifestAddressFollowsTheCatalogueEntry)
{
    struct sCase
    {
        char const* mEntry;
        char const* mAddress;
    };
    for (sCase const c :
         {sCase{R"({"id": "x"})", "https://server.test/sds/downloads/datasets/v3.6/x/manifest.jwt"},
          sCase{R"({"id": "x", "url": "http://h/m/"})", "http://h/m/manifest.jwt"},
          sCase{R"({"id": "x", "baseUrl": "http://h/a/"})", "http://h/a/v3.6/x/manifest.jwt"},
          sCase{R"({"id": "x", "baseUrl": "http://h/a/", "manifest": "list"})",
                "http://h/a/v3.6/x/list.jwt"}})
    {
        SCOPED_TRACE(c.mEntry);
        cDownloadedDatasetManifest manifest(reference(c.mEntry), zopIO::cUNCPath(mFolder.path("root/x/")));
        EXPECT_EQ(manifest.getReference().getManifestURI().text(), c.mAddress);
        EXPECT_EQ(manifest.getLocalManifestFile().getAbsolutePath().text(),
                  mFolder.path("root/x/manifest.jwt"));
    }
}

TEST_F(DatasetManifestTest, ParseResolvesTargetsInsideTheFolderAndSourcesBesideTheManifest)
{
    auto manifest = installed({{"sub/a.bin", "abc"}, {"b.bin", "defg"}});
    auto const& info = manifest.getLocalInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->getName(), zopCore::cString("D"));
    EXPECT_EQ(info->getTotalSize(), 7);
    auto files = info->getFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1]->getTargetFile().getAbsolutePath().text(), mFolder.path("root/d/sub/a.bin"));
    EXPECT_EQ(files[1]->getURL().text(), "https://server.test/sds/downloads/datasets/v3.6/d/sub/a.bin");
    EXPECT_EQ(files[1]->getExpectedSize(), 3);
}

// A manifest naming a file outside the dataset folder is not taken at all.
TEST_F(DatasetManifestTest, EntriesLeavingTheFolderRefuseTheManifest)
{
    for (char const* url : {"../escape.bin", "/etc/escape.bin", "sub/../../escape.bin", "http://h/x.bin", ""})
    {
        SCOPED_TRACE(url);
        mFolder.write("bad.jwt",
                      datasetTest::signManifest(mKey, datasetTest::manifestPayload("Bad", {{url, "x"}})));
        cDownloadedDatasetManifest manifest(reference(R"({"id": "d"})"),
                                            zopIO::cUNCPath(mFolder.path("root/d/")));
        EXPECT_FALSE(manifest.parseManifest(zopIO::cFile(mFolder.path("bad.jwt"))));
    }
    mFolder.write("garbage.jwt", "not a manifest");
    cDownloadedDatasetManifest manifest(reference(R"({"id": "d"})"),
                                        zopIO::cUNCPath(mFolder.path("root/d/")));
    EXPECT_FALSE(manifest.parseManifest(zopIO::cFile(mFolder.path("garbage.jwt"))));
}

TEST_F(DatasetManifestTest, SignatureChecksAgainstTheConfiguredCertificate)
{
    std::string const payload = datasetTest::manifestPayload("D", {{"a", "1"}});
    std::string const good = datasetTest::signManifest(mKey, payload);
    test_keys::RsaKeyPair other;
    std::string tampered = good;
    tampered[tampered.find('.') + 3] ^= 1;
    struct sCase
    {
        char const* mName;
        std::string mText;
        bool mValid;
    };
    for (sCase const& c : {sCase{"good", good, true}, sCase{"tampered", tampered, false},
                           sCase{"other key", datasetTest::signManifest(other, payload), false},
                           sCase{"not a manifest", "a.b", false}})
    {
        SCOPED_TRACE(c.mName);
        mFolder.write("m.jwt", c.mText);
        EXPECT_EQ(cDownloadedDatasetManifest::verifySignature(zopIO::cFile(mFolder.path("m.jwt"))), c.mValid);
    }
    // Blanks inside the configured certificate do not matter; without it nothing verifies.
    std::string spaced = datasetTest::certificateText(mKey);
    spaced.insert(10, "  ").insert(40, " ");
    mFolder.write("m.jwt", good);
    configure(json11::Json::object{{"secureDocumentCertificateKey", spaced}});
    EXPECT_TRUE(cDownloadedDatasetManifest::verifySignature(zopIO::cFile(mFolder.path("m.jwt"))));
    configure(json11::Json::object{});
    EXPECT_FALSE(cDownloadedDatasetManifest::verifySignature(zopIO::cFile(mFolder.path("m.jwt"))));
}

TEST_F(DatasetManifestTest, InstallCreatesTheFolderAndReplacesTheOldManifest)
{
    mFolder.write("disk/d/manifest.xml",
                  datasetTest::signManifest(mKey, datasetTest::manifestPayload("New", {})));
    cDownloadedDatasetManifest manifest(reference(R"({"id": "d"})"),
                                        zopIO::cUNCPath(mFolder.path("root/d/")));
    ASSERT_TRUE(manifest.adoptManifest(zopIO::cFile(mFolder.path("disk/d/manifest.xml"))));
    bool authorize = false;
    EXPECT_TRUE(manifest.installPendingManifest(authorize));
    EXPECT_EQ(mFolder.read("root/d/manifest.jwt"), mFolder.read("disk/d/manifest.xml"));
    mFolder.write("root/d/manifest.jwt", "old");
    EXPECT_TRUE(manifest.installPendingManifest(authorize));
    EXPECT_EQ(mFolder.read("root/d/manifest.jwt"), mFolder.read("disk/d/manifest.xml"));
    EXPECT_FALSE(std::filesystem::exists(mFolder.path("root/d/manifest.xml.temp")));

    // A manifest on a disk signed with another key is not adopted.
    test_keys::RsaKeyPair other;
    mFolder.write("disk/e/manifest.xml",
                  datasetTest::signManifest(other, datasetTest::manifestPayload("E", {})));
    cDownloadedDatasetManifest refused(reference(R"({"id": "e"})"), zopIO::cUNCPath(mFolder.path("root/e/")));
    EXPECT_FALSE(refused.adoptManifest(zopIO::cFile(mFolder.path("disk/e/manifest.xml"))));
    EXPECT_FALSE(refused.installPendingManifest(authorize));
}

// The size pass falls back to a hash pass; ".download" files count as partly done.
TEST_F(DatasetManifestTest, CompletenessBySizeThenByHash)
{
    auto manifest = installed({{"a.bin", "aaaa"}, {"b.bin", "bbbbbbbb"}, {"c.bin", "cc"}});
    EXPECT_TRUE(manifest.isLocalComplete());

    // Same size, other bytes: found only by hash.
    mFolder.write("root/d/b.bin", "BBBBBBBB");
    EXPECT_TRUE(manifest.isLocalComplete());
    cDownloadedDatasetManifest::setVerifyHashes(true);
    EXPECT_FALSE(manifest.isLocalComplete());
    EXPECT_EQ(names(manifest.getLocalIncompleteFiles()), (std::vector<std::string>{"b.bin"}));
    // The result is kept until cleared.
    mFolder.write("root/d/b.bin", "bbbbbbbb");
    EXPECT_FALSE(manifest.isLocalComplete());
    manifest.clearIncompleteFiles();
    EXPECT_TRUE(manifest.isLocalComplete());
    cDownloadedDatasetManifest::setVerifyHashes(false);

    // A missing file in the size pass starts a whole hash pass; its ".download"
    // bytes count as received, never below 0.
    std::filesystem::remove(mFolder.path("root/d/a.bin"));
    mFolder.write("root/d/c.bin", "c");
    mFolder.write("root/d/a.bin.download", "aa");
    manifest.clearIncompleteFiles();
    EXPECT_EQ(names(manifest.getLocalIncompleteFiles()), (std::vector<std::string>{"a.bin", "c.bin"}));
    EXPECT_EQ(manifest.getLocalBytesToDownload(), 2 + 2);
    mFolder.write("root/d/a.bin.download", "aaaaaa");
    manifest.clearIncompleteFiles();
    EXPECT_EQ(manifest.getLocalBytesToDownload(), 0 + 2);

    // A ".download" that holds every byte while the file is missing is not complete.
    mFolder.write("root/d/c.bin", "cc");
    mFolder.write("root/d/a.bin.download", "aaaa");
    manifest.clearIncompleteFiles();
    EXPECT_EQ(manifest.getLocalBytesToDownload(), 0);
    EXPECT_FALSE(manifest.isLocalComplete());
}

TEST_F(DatasetManifestTest, OverrideCountsEveryLocalDatasetCompleteAndDeletesNothing)
{
    auto manifest = installed({{"a.bin", "aaaa"}});
    std::filesystem::remove(mFolder.path("root/d/a.bin"));
    mFolder.write("root/d/stray.bin", "x");
    cDownloadedDatasetManifest::setOverrideManifests(true);
    EXPECT_TRUE(manifest.isLocalComplete());
    EXPECT_FALSE(manifest.downloadManifest(0));
    EXPECT_EQ(manifest.getManifestStatus(), cDownloadedDatasetManifest::kNoFailure);
    EXPECT_FALSE(manifest.deleteUnusedFiles({}));
    EXPECT_TRUE(std::filesystem::exists(mFolder.path("root/d/stray.bin")));
}

TEST_F(DatasetManifestTest, CleanUpRemovesStraysAndEmptyFoldersOnly)
{
    auto manifest = installed({{"sub/a.bin", "aaaa"}});
    mFolder.write("root/d/quoravex-dataset.json", R"({"encryptionKeySalt": "salt.key"})");
    mFolder.write("root/d/salt.key", "k");
    mFolder.write("root/d/.hidden", "h");
    mFolder.write("root/d/x.jwt.temp", "t");
    mFolder.write("root/d/keep.me", "k");
    mFolder.write("root/d/deep/er/stray.bin", "s");
    mFolder.write("root/d/deep/er/.DS_Store", "");
    mFolder.write("root/other.bin", "outside");
    EXPECT_TRUE(manifest.deleteUnusedFiles({zopIO::cUNCPath("keep.me")}));
    for (char const* kept :
         {"sub/a.bin", "manifest.jwt", "quoravex-dataset.json", "salt.key", ".hidden", "keep.me"})
        EXPECT_TRUE(std::filesystem::exists(mFolder.path(std::string("root/d/") + kept))) << kept;
    EXPECT_FALSE(std::filesystem::exists(mFolder.path("root/d/x.jwt.temp")));
    EXPECT_FALSE(std::filesystem::exists(mFolder.path("root/d/deep")));
    EXPECT_TRUE(std::filesystem::exists(mFolder.path("root/other.bin")));
}

// Identifiers name one folder below the root; anything else is refused before
// a path is made of it.
TEST_F(DatasetManifestTest, IdentifiersAreCheckedBeforePathUse)
{
    for (char const* id : {"phantom-body", "a.3.6", "x_y"})
        EXPECT_TRUE(cDownloadedDatasetManifest::isSafeIdentifier(zopCore::cString(id))) << id;
    for (char const* id : {"", ".", "..", "a/b", "..x", "a\\b"})
        EXPECT_FALSE(cDownloadedDatasetManifest::isSafeIdentifier(zopCore::cString(id))) << id;
    cDownloadedDatasetManifest empty(reference(R"({"id": ""})"), zopIO::cUNCPath(mFolder.path("root/")));
    mFolder.write("root/manifest.jwt",
                  datasetTest::signManifest(mKey, datasetTest::manifestPayload("R", {})));
    mFolder.write("root/other/file.bin", "x");
    empty.loadLocalInfo();
    EXPECT_FALSE(empty.deleteUnusedFiles({}));
    EXPECT_TRUE(std::filesystem::exists(mFolder.path("root/other/file.bin")));
}
