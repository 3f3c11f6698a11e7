#include "crypto/cFileKeyStore.h"
#include "crypto/cMemoryKeyStore.h"

#include "core/cExceptionBase.h"

#include "ChildProcesses.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

using namespace zopCrypto;

namespace
{

class cKeyStoreFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "keystore-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::filesystem::path mFolder;
};

mode_t modeOf(std::filesystem::path const& path)
{
    struct stat info
    {
    };
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

void checkStore(cKeyStore& store)
{
    EXPECT_EQ(store.findItem("missing"), nullptr);
    store.setItem("app.secret", {'s', '3', 'c'});
    store.setItem("n\xc3\xa4me with spaces", {0, '\n', 0xff});
    store.setItem("app.secret", {'n', 'e', 'w'});
    auto item = store.findItem("app.secret");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getName(), "app.secret");
    EXPECT_EQ(item->getSecretText(), "new");
    auto other = store.findItem("n\xc3\xa4me with spaces");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getSecret(), (Bytes{0, '\n', 0xff}));
}

} // namespace

TEST(cMemoryKeyStore, StoresFindsAndReplacesItems)
{
    cMemoryKeyStore store;
    checkStore(store);
}

TEST(cKeyStore, ProcessWideStoreCanBeReplaced)
{
    auto memory = std::make_shared<cMemoryKeyStore>();
    cKeyStore::setInstance(memory);
    EXPECT_EQ(cKeyStore::getInstance(), memory);
    cKeyStore::setInstance(nullptr);
}

TEST_F(cKeyStoreFileTest, KeepsItemsInAnOwnerOnlyFile)
{
    std::filesystem::path file = mFolder / "config" / "keystore";
    {
        cFileKeyStore store(file);
        checkStore(store);
    }
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
    cFileKeyStore reopened(file);
    ASSERT_NE(reopened.findItem("app.secret"), nullptr);
    EXPECT_EQ(reopened.findItem("app.secret")->getSecretText(), "new");
    // Nothing but the store file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(cKeyStoreFileTest, DamagedFileIsReportedAndKept)
{
    std::filesystem::path file = mFolder / "keystore";
    std::ofstream(file) << "ZOPKeyStore 1\nnot-base64!\n";
    cFileKeyStore store(file);
    EXPECT_THROW(store.findItem("x"), zopCore::cExceptionBase);
    EXPECT_THROW(store.setItem("x", {1}), zopCore::cExceptionBase);
    EXPECT_EQ(std::filesystem::file_size(file), 26u);
}

TEST_F(cKeyStoreFileTest, UnreadableFileIsReportedAndKept)
{
    // A link that points at itself exists but cannot be opened (even by root).
    std::filesystem::path file = mFolder / "keystore";
    std::filesystem::create_symlink(file, file);
    cFileKeyStore store(file);
    EXPECT_THROW(store.findItem("x"), zopCore::cExceptionBase);
    EXPECT_THROW(store.setItem("x", {1}), zopCore::cExceptionBase);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
}

TEST(cFileKeyStore, DefaultLocationFollowsXdgConfigHome)
{
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(cFileKeyStore::defaultLocation(), std::filesystem::path("/tmp/xdg-test/Quoravex/keystore"));
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(cKeyStoreFileTest, SeveralProcessesSavingAtOnceLoseNoItem)
{
    std::filesystem::path file = mFolder / "keystore";
    constexpr int kProcesses = 4;
    constexpr int kItems = 10;
    runInChildProcesses(kProcesses,
                        [&](int p)
                        {
                            cFileKeyStore store(file);
                            for (int i = 0; i < kItems; ++i)
                                store.setItem(zopCore::cString(std::to_string(p) + "-" + std::to_string(i)),
                                              {'s'});
                        });
    cFileKeyStore store(file);
    for (int p = 0; p < kProcesses; ++p)
        for (int i = 0; i < kItems; ++i)
            EXPECT_NE(store.findItem(zopCore::cString(std::to_string(p) + "-" + std::to_string(i))), nullptr)
                << p << "-" << i;
}

TEST_F(cKeyStoreFileTest, CopyLeftByAKilledSaveIsRemovedAtOpen)
{
    std::filesystem::path file = mFolder / "keystore";
    cFileKeyStore(file).setItem("kept", {'k'});
    std::ofstream(mFolder / ".keystore.saving-Ab12Cd") << "ZOPKeyStore 1\nc2VjcmV0 c2VjcmV0\n";
    std::ofstream(mFolder / ".other.saving-Ab12Cd") << "another store's";
    cFileKeyStore store(file);
    EXPECT_FALSE(std::filesystem::exists(mFolder / ".keystore.saving-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(mFolder / ".other.saving-Ab12Cd"));
    EXPECT_NE(store.findItem("kept"), nullptr);
}

TEST_F(cKeyStoreFileTest, OnlyARegularFileOfBoundedSizeIsRead)
{
    struct Case
    {
        char const* mName;
        void (*mMake)(std::filesystem::path const&);
        char const* mMessage;
    };
    Case const cases[] = {
        {"FIFO", [](std::filesystem::path const& f) { ::mkfifo(f.c_str(), 0600); },
         "The key store is not a regular file"},
        {"link to a device",
         [](std::filesystem::path const& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "The key store is not a regular file"},
        {"folder", [](std::filesystem::path const& f) { std::filesystem::create_directory(f); },
         "The key store is not a regular file"},
        {"too large",
         [](std::filesystem::path const& f)
         {
             std::ofstream out(f);
             out << "ZOPKeyStore 1\n" << std::string(cFileKeyStore::kMaximumFileSize, '\n');
         },
         "The key store file is too large"},
    };
    for (Case const& c : cases)
    {
        std::filesystem::path file = mFolder / "keystore";
        c.mMake(file);
        cFileKeyStore store(file);
        try
        {
            store.findItem("x");
            ADD_FAILURE() << c.mName << ": accepted";
        }
        catch (zopCore::cExceptionBase const& e)
        {
            EXPECT_STREQ(e.what(), c.mMessage) << c.mName;
        }
        EXPECT_THROW(store.setItem("x", {1}), zopCore::cExceptionBase) << c.mName;
        std::filesystem::remove(file);
    }
}
