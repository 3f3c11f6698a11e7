// The store's saves run on a worker: what was saved is on disk after quit, a
// burst of changes ends with the newest store on disk, a save killed at any
// moment loses nothing already saved, and two processes (or two stores) on one
// file keep each other's bookmarks.
#include "FavoritesFixture.h"
#include "WaitFor.h"

#include "core/cNativeLocalization.h"
#include "platform/foundation/MainLoop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using Quoravex::cFavoritesManager;
using FavoritesSaves = FavoritesFixture;

void runOneTurn()
{
    platform::foundation::MainLoop::main().runOnce(platform::foundation::kDefaultMode,
                                                   std::chrono::milliseconds(5));
}

// Turns the main loop until the store has written all it was asked to.
bool settle(cFavoritesManager const& store)
{
    return waitFor([&] { return !store.isWriting(); }, std::chrono::seconds(60), runOneTurn);
}

std::set<std::string> namesOf(cFavoritesManager const& store)
{
    std::set<std::string> names;
    for (auto const& state : store.getFavorites())
        names.insert(state->getName().toStdString());
    return names;
}

// The names of the bookmarks in the store file, as a fresh start reads them.
std::set<std::string> namesOnDisk(std::shared_ptr<zopUtilities::cPreferences> const& preferences)
{
    cFavoritesManager store(preferences);
    store.setDefaultArchive(zopIO::cFile());
    store.loadFavorites();
    return namesOf(store);
}

std::string hex(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", n);
    return text;
}

// A change returns before the store is written; quitting (which finishes the
// writes) puts it on disk.
TEST_F(FavoritesSaves, ASaveIsOnDiskAfterQuit)
{
    sHeadlessApplication const application;
    auto const store = makeStore();
    store->loadFavorites();
    store->addFavorite(bookmark("Heart", "A1"), "/", -1);
    EXPECT_TRUE(store->isWriting()) << "the change waited for its write";
    store->finishWrites();
    EXPECT_FALSE(store->isWriting());
    EXPECT_EQ(namesOnDisk(mPreferences), std::set<std::string>{"Heart"});
    EXPECT_TRUE(mErrors.empty());
}

// Saves that fail (a folder in the backup's way, holding a file of the user's)
// are each logged as an error of text 712; the user is told in a box, with the
// reason, once while they fail, and again when they fail after one succeeded.
TEST_F(FavoritesSaves, FailingSavesAreToldOnceUntilOneSucceeds)
{
    sHeadlessApplication const application;
    auto const store = makeStore();
    store->loadFavorites();
    int added = 0;
    auto const add = [&](std::string const& name)
    {
        store->addFavorite(bookmark(name, "A" + std::to_string(++added)), "/", -1);
        return settle(*store);
    };
    std::string const backup = std::string(cFavoritesManager::kStoreFileName) + ".bak";
    ASSERT_TRUE(add("One"));
    auto const block = [&]
    {
        std::filesystem::remove(mFolder.path(backup));
        mFolder.write(backup + "/x", "mine");
    };
    block();
    ASSERT_TRUE(add("Two"));
    ASSERT_TRUE(add("Three"));
    std::string const failed = zopCore::cNativeLocalization::getString(712).toStdString();
    EXPECT_EQ(mErrors, (std::vector<std::string>{failed, failed}));
    ASSERT_EQ(mTold.size(), 1u) << "told once while the saves fail";
    EXPECT_EQ(mTold[0]->getLevel(), zopCore::kErrorLevelError);
    EXPECT_EQ(mTold[0]->getMessage().toStdString(), failed);
    std::string const detail = mTold[0]->getDetail().toStdString();
    EXPECT_NE(detail.find(backup), std::string::npos) << "the reason: " << detail;
    EXPECT_NE(detail.find("written again at the next change"), std::string::npos) << detail;
    EXPECT_EQ(namesOnDisk(mPreferences), std::set<std::string>{"One"});

    std::filesystem::remove_all(mFolder.path(backup));
    ASSERT_TRUE(add("Four"));
    EXPECT_EQ(mErrors.size(), 2u);
    EXPECT_EQ(namesOnDisk(mPreferences), (std::set<std::string>{"One", "Two", "Three", "Four"}));
    block();
    ASSERT_TRUE(add("Five"));
    EXPECT_EQ(mTold.size(), 2u) << "told again after a save succeeded";
    std::filesystem::remove_all(mFolder.path(backup));
}

// The store writes no document its reader would refuse: one a byte past the
// bound is not written (both files stay whole, the store keeps the change)
// and the user is told the sizes; one of just the bound is written, and read
// at the next start with that bound, and refused with a bound a byte smaller.
TEST_F(FavoritesSaves, AStoreItsReaderWouldRefuseIsNotWritten)
{
    sHeadlessApplication const application;
    std::string const main = cFavoritesManager::kStoreFileName;
    auto const store = makeStore();
    store->loadFavorites();
    // The same bookmark twice: the same text in both documents.
    auto const two = bookmark("Two", "A2");
    store->addFavorite(bookmark("One", "A1"), "/", -1);
    store->addFavorite(two, "/", -1);
    ASSERT_TRUE(settle(*store));
    int64_t const bytes = static_cast<int64_t>(std::filesystem::file_size(mFolder.path(main)));
    store->removeFavorite(two, "/");
    ASSERT_TRUE(settle(*store));
    std::string const before = mFolder.read(main);

    store->setDocumentLimit(bytes - 1);
    store->addFavorite(two, "/", -1);
    ASSERT_TRUE(settle(*store));
    EXPECT_EQ(mFolder.read(main), before);
    EXPECT_EQ(mFolder.read(main + ".bak"), before);
    EXPECT_EQ(namesOf(*store), (std::set<std::string>{"One", "Two"}));
    ASSERT_EQ(mTold.size(), 1u);
    std::string const detail = mTold[0]->getDetail().toStdString();
    EXPECT_NE(detail.find("The bookmarks take " + std::to_string(bytes) + " bytes, more than the " +
                          std::to_string(bytes - 1) + " bytes a bookmarks file may hold."),
              std::string::npos)
        << detail;

    store->setDocumentLimit(bytes);
    store->save();
    ASSERT_TRUE(settle(*store));
    EXPECT_EQ(std::filesystem::file_size(mFolder.path(main)), static_cast<uintmax_t>(bytes));
    EXPECT_EQ(mTold.size(), 1u);
    for (int64_t const limit : {bytes, bytes - 1})
    {
        cFavoritesManager next(mPreferences);
        next.setDefaultArchive(zopIO::cFile());
        next.setDocumentLimit(limit);
        next.loadStoredFavorites();
        EXPECT_EQ(namesOf(next).size(), limit == bytes ? 2u : 0u) << "read with a bound of " << limit;
    }
}

// Many changes while writes run, with the main loop turning now and then: the
// writes follow one another and the last one holds the newest store.
TEST_F(FavoritesSaves, ABurstOfChangesEndsWithTheNewestStoreOnDisk)
{
    sHeadlessApplication const application;
    auto const store = makeStore();
    store->loadFavorites();
    std::set<std::string> expected;
    for (int n = 0; n < 200; ++n)
    {
        store->addFavorite(bookmark("b" + std::to_string(n), "B" + hex(n)), "/", -1);
        expected.insert("b" + std::to_string(n));
        if (n % 7 == 0)
            runOneTurn();
    }
    store->updateFavorite(store->findFavoriteByName("b199"), zopCore::cString("last"));
    expected.erase("b199");
    expected.insert("last");
    ASSERT_TRUE(settle(*store));
    EXPECT_EQ(namesOnDisk(mPreferences), expected);
    EXPECT_TRUE(mErrors.empty());
}

// A child adds bookmarks, and after each write it has seen finished tells the
// parent how many are saved; the parent kills it at a random moment. A load
// then finds at least every bookmark the child reported saved, and no
// temporary file of the killed save.
TEST_F(FavoritesSaves, KilledDuringSavesLosesNothingReportedSaved)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "forks a child that is killed; a file-system test, not a thread test";
#endif
    std::mt19937 random(11);
    for (int run = 0; run < 6; ++run)
    {
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        pid_t const child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(saved[0]);
            sHeadlessApplication const application;
            auto const store = std::make_shared<cFavoritesManager>(mPreferences);
            store->setDefaultArchive(zopIO::cFile());
            store->loadFavorites();
            int const first = static_cast<int>(store->getFavorites().size());
            for (int n = first;; ++n)
            {
                store->addFavorite(bookmark("b" + std::to_string(n), "K" + hex(n)), "/", -1);
                if (n % 5 != 0)
                    continue;
                while (store->isWriting())
                    runOneTurn();
                int const count = n + 1;
                if (::write(saved[1], &count, sizeof count) != sizeof count)
                    ::_exit(1);
            }
        }
        ::close(saved[1]);
        int reported = 0;
        ASSERT_EQ(::read(saved[0], &reported, sizeof reported), static_cast<ssize_t>(sizeof reported));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 50000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int count; ::read(saved[0], &count, sizeof count) == sizeof count;)
            reported = count;
        ::close(saved[0]);

        std::set<std::string> const names = namesOnDisk(mPreferences);
        for (int n = 0; n < reported; ++n)
            ASSERT_EQ(names.count("b" + std::to_string(n)), 1u) << "run " << run << " lost b" << n;
        for (auto const& entry : std::filesystem::directory_iterator(mFolder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos)
                << "run " << run << " left " << entry.path();
    }
}

// Two stores on one file, each adding and removing while the other writes:
// neither loses what the other added, and what one removed stays removed.
TEST_F(FavoritesSaves, TwoStoresOnOneFileKeepEachOthersBookmarks)
{
    sHeadlessApplication const application;
    auto const first = makeStore();
    first->loadFavorites();
    first->addFavorite(bookmark("shared", "C0"), "/", -1);
    first->addDirectory("/", "Arm");
    first->finishWrites();
    auto const second = makeStore();
    second->loadFavorites();
    ASSERT_EQ(namesOf(*second), std::set<std::string>{"shared"});

    std::set<std::string> expected;
    for (int n = 0; n < 30; ++n)
    {
        first->addFavorite(bookmark("one" + std::to_string(n), "D" + hex(n)), "/", -1);
        second->addFavorite(bookmark("two" + std::to_string(n), "E" + hex(n)), "/Arm/", -1);
        expected.insert({"one" + std::to_string(n), "two" + std::to_string(n)});
        runOneTurn();
    }
    second->addDirectory("/Arm/", "Hand");
    second->addFavorite(bookmark("finger", "E1000"), "/Arm/Hand/", -1);
    expected.insert("finger");
    second->removeFavorite(second->findFavoriteByName("shared"), "/");
    ASSERT_TRUE(settle(*first) && settle(*second));
    // Each store takes the other's changes in at its next save.
    first->addFavorite(bookmark("late", "D1000"), "/", -1);
    expected.insert("late");
    ASSERT_TRUE(settle(*first));

    EXPECT_EQ(namesOnDisk(mPreferences), expected);
    EXPECT_EQ(namesOf(*first), expected);
    EXPECT_TRUE(first->directoryOf(first->findFavoriteByName("finger")) == zopIO::cPath("/Arm/Hand/"));
    EXPECT_TRUE(mErrors.empty());
}

// Two processes of the application adding bookmarks at once, each its own
// store on the same files, lose none of each other's.
TEST_F(FavoritesSaves, TwoProcessesAddingAtOnceLoseNone)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "forks children; a file-system test, not a thread test";
#endif
    {
        cFavoritesManager store(mPreferences);
        store.setDefaultArchive(zopIO::cFile());
        store.loadFavorites();
        store.addFavorite(bookmark("first", "F0"), "/", -1);
    }
    int const perProcess = 40;
    std::vector<pid_t> children;
    for (char const* prefix : {"P", "Q"})
    {
        pid_t const child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            sHeadlessApplication const application;
            auto const store = std::make_shared<cFavoritesManager>(mPreferences);
            store->setDefaultArchive(zopIO::cFile());
            store->loadFavorites();
            for (int n = 0; n < perProcess; ++n)
            {
                store->addFavorite(bookmark(prefix + std::to_string(n), prefix + hex(n)), "/", -1);
                runOneTurn();
            }
            store->finishWrites();
            ::_exit(store->getFavorites().size() >= size_t(perProcess) ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t const child : children)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> expected{"first"};
    for (int n = 0; n < perProcess; ++n)
        expected.insert({"P" + std::to_string(n), "Q" + std::to_string(n)});
    EXPECT_EQ(namesOnDisk(mPreferences), expected);
}

} // namespace
