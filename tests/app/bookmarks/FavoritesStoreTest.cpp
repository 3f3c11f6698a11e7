// The store's files: start-up, migrations, the save protocol and its recovery.
#include "FavoritesFixture.h"
#include "FileOccupants.h"

#include "app/bookmarks/cChangeBatch.h"
#include "io/JSON.h"

#include <gtest/gtest.h>

namespace
{

using Quoravex::cFavoritesManager;

constexpr char kStore[] = "bookmarks-v6.json";

// A store document holding bookmarks of those names (identifiers A1, A2 ...) in the root.
std::string document(std::vector<std::string> const& names, std::string const& version = "2.0")
{
    json11::Json::array favorites;
    json11::Json::array identifiers;
    for (size_t i = 0; i < names.size(); ++i)
    {
        std::string identifier = "A" + std::to_string(i + 1);
        favorites.push_back(
            json11::Json::object{{"version", "3.0"}, {"identifier", identifier}, {"name", names[i]}});
        identifiers.emplace_back(identifier);
    }
    return json11::Json(json11::Json::object{{"version", version},
                                             {"favorites", favorites},
                                             {"directory", json11::Json::object{{"favorites", identifiers}}}})
        .dump();
}

std::vector<std::string> names(cFavoritesManager const& store)
{
    std::vector<std::string> result;
    for (auto const& state : store.getFavorites())
        result.push_back(state->getName().toStdString());
    return result;
}

using FavoritesStore = FavoritesFixture;

TEST_F(FavoritesStore, EmptyFolderTakesTheDefaultArchiveAndWritesOnce)
{
    // The default archive is an export of another store.
    TempFolder other;
    {
        cFavoritesManager source(std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile(other.path("Preferences.json").c_str())));
        source.addFavorite(bookmark("Heart", "D1"), "/", -1);
        ASSERT_EQ(source.addDirectory("/", "Limbs"), 0);
        source.addFavorite(bookmark("Knee", "D2"), "/Limbs/", -1);
        zopImaging::cImage image({2, 2}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
        ASSERT_TRUE(source.saveThumbnail(source.getFavorites()[0], image));
        source.exportFavoritesToZip(zopIO::cFile(other.path("defaults.qbm").c_str()),
                                    {source.getFavorites()[0], zopIO::cPath("/Limbs/")});
    }
    mDefaults = zopIO::cFile(other.path("defaults.qbm").c_str());

    auto store = makeStore();
    int loadedEvents = 0;
    store->mLoadedEvent.connect(this, [&] { ++loadedEvents; });
    store->loadFavorites();
    EXPECT_TRUE(store->isLoaded());
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(names(*store), (std::vector<std::string>{"Heart", "Knee"}));
    EXPECT_EQ(store->favoritesInDirectory("/Limbs/", false).size(), 1u);
    EXPECT_TRUE(exists("thumbnails-v6/D1.png"));
    EXPECT_FALSE(exists("thumbnails-v6/D2.png"));
    // One batch: one write, whose store the backup holds too.
    EXPECT_TRUE(exists(kStore));
    EXPECT_EQ(mFolder.read("bookmarks-v6.json.bak"), storeText());
    EXPECT_EQ(store->getChangeDepth(), 0);
}

// The application's own default archive: bookmarks of the phantom body, filed in
// the root and two folders, every one a usable state of that dataset.
TEST_F(FavoritesStore, ShippedDefaultArchiveFillsAnEmptyStore)
{
    mDefaults = zopIO::cFile::findResource(zopCore::cString("bookmarks/DefaultBookmarks.qbm"));
    ASSERT_TRUE(mDefaults.exists());
    auto store = makeStore();
    store->loadFavorites();
    EXPECT_TRUE(mErrors.empty());
    ASSERT_EQ(store->getFavorites().size(), 5u);
    EXPECT_EQ(store->favoritesInDirectory("/", false).size(), 2u);
    EXPECT_EQ(store->favoritesInDirectory("/Chest and abdomen/", false).size(), 2u);
    EXPECT_EQ(store->favoritesInDirectory("/Head/", false).size(), 1u);
    for (auto const& state : store->getFavorites())
    {
        SCOPED_TRACE(state->getName().toStdString());
        EXPECT_EQ(state->getStatus(), Quoravex::kStateReady);
        EXPECT_EQ(state->getDatasetReference().getIdentifier().toStdString(), "phantom-body");
        EXPECT_FALSE(state->getDescription().isEmpty());
    }
    EXPECT_TRUE(exists(kStore));
    // A second start-up stage over the same store changes nothing.
    store->loadFavorites();
    EXPECT_EQ(store->getFavorites().size(), 5u);
}

// The backup holds the last good store: every save copies the new file to it
// before it takes the main file's place.
TEST_F(FavoritesStore, EverySaveLeavesTheNewStoreInTheBackup)
{
    mFolder.write(kStore, document({"One"}));
    mFolder.write("bookmarks-v6.json.bak", document({"Old"}));
    auto store = makeStore();
    store->loadFavorites();
    store->addFavorite(bookmark("Two", "B2"), "/", -1);
    EXPECT_NE(storeText().find("\"Two\""), std::string::npos);
    EXPECT_EQ(mFolder.read("bookmarks-v6.json.bak"), storeText());
    EXPECT_FALSE(exists("bookmarks-v6.json.new"));
    EXPECT_TRUE(mErrors.empty());
    EXPECT_TRUE(store->loadProblemText().isEmpty());

    auto again = makeStore();
    again->loadFavorites();
    EXPECT_EQ(names(*again), (std::vector<std::string>{"One", "Two"}));
}

// What a load finds when a save was interrupted or a file was damaged.
TEST_F(FavoritesStore, LoadRecoversFromDamagedAndMissingFiles)
{
    struct sCase
    {
        char const* mName;
        char const* mMain; // nullptr: no main file
        char const* mNew;
        char const* mBackup;
        std::vector<std::string> mExpected;
    };
    std::string good = document({"Good"});
    std::string newer = document({"Good", "Newer"});
    std::vector<sCase> cases = {
        {"DamagedMainLoadsBackup", "[", nullptr, good.c_str(), {"Good"}},
        {"KilledBetweenRenamesLoadsNew", nullptr, newer.c_str(), good.c_str(), {"Good", "Newer"}},
        {"HalfWrittenNewLoadsBackup", nullptr, "{\"favorites\": [", good.c_str(), {"Good"}},
        {"GoodMainIgnoresLeftovers", good.c_str(), "{", "[", {"Good"}},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        TempFolder folder;
        auto write = [&](char const* name, char const* text)
        {
            if (text)
                folder.write(name, text);
        };
        write(kStore, c.mMain);
        write("bookmarks-v6.json.new", c.mNew);
        write("bookmarks-v6.json.bak", c.mBackup);
        auto preferences = std::make_shared<zopUtilities::cPreferencesJSON>(
            zopIO::cFile(folder.path("Preferences.json").c_str()));
        // A save killed in this version leaves a temporary of its own.
        folder.write(".bookmarks-v6.json.saving-Ab12Cd", "{\"half");
        cFavoritesManager store(preferences);
        store.loadFavorites();
        EXPECT_EQ(names(store), c.mExpected);
        // The interrupted save's leftovers are gone once the store is read.
        EXPECT_FALSE(std::filesystem::exists(folder.path("bookmarks-v6.json.new")));
        EXPECT_FALSE(std::filesystem::exists(folder.path(".bookmarks-v6.json.saving-Ab12Cd")));
    }
}

// A damaged main file is kept under a name of its own, never overwritten, and
// the user is told which file it was, where it is kept and what is shown.
TEST_F(FavoritesStore, DamagedMainFileIsKeptAndReported)
{
    mFolder.write(kStore, "[");
    mFolder.write("bookmarks-v6.json.bak", document({"Good"}));
    auto store = makeStore();
    store->loadFavorites();
    EXPECT_EQ(names(*store), (std::vector<std::string>{"Good"}));
    EXPECT_EQ(mFolder.read("bookmarks-v6.json.damaged"), "[");
    EXPECT_NE(storeText().find("\"Good\""), std::string::npos)
        << "the restored store takes the main file's place";
    std::string const told = store->loadProblemText().toStdString();
    EXPECT_NE(told.find(mFolder.path(kStore)), std::string::npos) << told;
    EXPECT_NE(told.find(mFolder.path("bookmarks-v6.json.damaged")), std::string::npos) << told;
    EXPECT_NE(told.find(mFolder.path("bookmarks-v6.json.bak")), std::string::npos) << told;

    // Damaged again, with no readable backup: the defaults, and the first kept file stays.
    mFolder.write(kStore, "{");
    mFolder.write("bookmarks-v6.json.bak", "{");
    auto again = makeStore();
    again->loadFavorites();
    EXPECT_EQ(mFolder.read("bookmarks-v6.json.damaged"), "[");
    EXPECT_EQ(mFolder.read("bookmarks-v6.json.damaged-2"), "{");
    EXPECT_NE(again->loadProblemText().toStdString().find("default bookmarks"), std::string::npos);
}

// What is no file, where the store file should be, is set aside whole and told
// as what it is; the backup's bookmarks are shown and saved in its place. A
// store file the user may not read is no damage: it is left as it is, the
// reason is told, the backup's bookmarks are shown, and nothing is written over
// it, nor told again as a failed save.
TEST_F(FavoritesStore, WhatIsNoFileIsSetAsideAndAnUnreadableFileIsLeftAlone)
{
    std::string const stored = document({"Mine"});
    std::string const backup = document({"Good"});
    for (file_occupants::sCase const& c : file_occupants::kCases)
    {
        SCOPED_TRACE(c.mName);
        TempFolder folder;
        folder.write("bookmarks-v6.json.bak", backup);
        std::string const main = folder.path(kStore);
        if (!file_occupants::make(main, c.mKind, stored))
        {
            ASSERT_NE(::geteuid(), 0u) << "could not make it";
            continue; // another user's file needs root
        }
        std::string told;
        int boxes = 0;
        {
            cWithoutFileModeOverride const asAUser;
            cFavoritesManager store(std::make_shared<zopUtilities::cPreferencesJSON>(
                zopIO::cFile(folder.path("Preferences.json").c_str())));
            store.getErrorEvent().connect(
                this, [&](std::shared_ptr<zopCore::cError> const& error)
                { boxes += std::dynamic_pointer_cast<Quoravex::cQuoravexError>(error) != nullptr; });
            store.loadFavorites();
            EXPECT_EQ(names(store), (std::vector<std::string>{"Good"}));
            told = store.loadProblemText().toStdString();
            store.addFavorite(bookmark("New", "B1"), "/", -1);
            store.finishWrites();
        }
        EXPECT_EQ(told.rfind("The bookmarks file \"" + main + "\" " + c.mTold, 0), 0u) << told;
        EXPECT_NE(told.find(folder.path("bookmarks-v6.json.bak")), std::string::npos)
            << "what is shown: " << told;
        EXPECT_EQ(boxes, 0);
        if (c.mSetAside)
        {
            EXPECT_TRUE(file_occupants::isWhole(main + ".damaged", c.mKind, stored));
            EXPECT_NE(told.find("It was kept as \"" + main + ".damaged\""), std::string::npos) << told;
            EXPECT_NE(folder.read(kStore).find("\"New\""), std::string::npos) << "saved in its place";
        }
        else
        {
            EXPECT_TRUE(file_occupants::isWhole(main, c.mKind, stored));
            EXPECT_NE(told.find("It was left as it is and nothing is saved over it"), std::string::npos)
                << told;
            EXPECT_EQ(folder.read("bookmarks-v6.json.bak"), backup) << "nothing is written";
        }
    }
}

TEST_F(FavoritesStore, FailedWriteReportsAndKeepsTheFiles)
{
    mFolder.write(kStore, document({"One"}));
    auto store = makeStore();
    store->loadFavorites();
    // The backup cannot be written: a folder of its name, with a file of the
    // user's in it, is in the way. It is never removed to make room.
    mFolder.write("bookmarks-v6.json.bak/x", "mine");
    store->addFavorite(bookmark("Two", "B2"), "/", -1);
    finishWrites();
    EXPECT_EQ(mErrors, (std::vector<std::string>{"The bookmarks could not be saved."}));
    EXPECT_EQ(storeText(), document({"One"}));
    EXPECT_EQ(mFolder.read("bookmarks-v6.json.bak/x"), "mine");
    std::filesystem::remove_all(mFolder.path("bookmarks-v6.json.bak"));
    store->addFavorite(bookmark("Three", "B3"), "/", -1);
    EXPECT_NE(storeText().find("\"Two\""), std::string::npos);
}

TEST_F(FavoritesStore, Version1FileIsCopiedOnce)
{
    mFolder.write(kStore, document({"Old"}, "1.0"));
    makeStore()->loadFavorites();
    EXPECT_EQ(mFolder.read("bookmarks-v1.json"), document({"Old"}, "1.0"));
    mFolder.write(kStore, document({"Other"}, "1.2"));
    makeStore()->loadFavorites();
    EXPECT_EQ(mFolder.read("bookmarks-v1.json"), document({"Old"}, "1.0"));
}

TEST_F(FavoritesStore, OldFilesOfTheDataFolderAreMigratedInPlace)
{
    mFolder.write("favorites.json", document({"Legacy"}));
    mFolder.write("favorites.json.bak", "old");
    mFolder.write("thumbnails/A1.png", "png");
    auto store = makeStore();
    store->loadFavorites();
    EXPECT_EQ(names(*store), (std::vector<std::string>{"Legacy"}));
    EXPECT_FALSE(exists("favorites.json"));
    EXPECT_FALSE(exists("favorites.json.bak"));
    EXPECT_EQ(mFolder.read("thumbnails-v6/A1.png"), "png");
    store->addFavorite(bookmark("New", "B2"), "/", -1);
    auto again = makeStore();
    again->loadFavorites();
    EXPECT_EQ(names(*again), (std::vector<std::string>{"Legacy", "New"}));
}

TEST_F(FavoritesStore, OlderInstallationIsMigratedOnceByPreference)
{
    TempFolder old;
    old.write("favorites.json", document({"Elsewhere"}));
    old.write("thumbnails/A1.png", "png");
    mPreferences->setPreference(zopCore::cString("migrated"), zopCore::cString(old.path("Preferences.json")));
    auto store = makeStore();
    store->loadFavorites();
    EXPECT_EQ(names(*store), (std::vector<std::string>{"Elsewhere"}));
    EXPECT_EQ(mFolder.read("thumbnails-v6/A1.png"), "png");
    EXPECT_TRUE(mPreferences->getBool(zopCore::cString("migratedBookmarks"), false));
}

TEST_F(FavoritesStore, ChangeBatchesDeferTheWriteAndSurviveExceptions)
{
    auto store = makeStore();
    store->loadFavorites();
    store->beginChanges();
    store->addFavorite(bookmark("One", "B1"), "/", -1);
    EXPECT_FALSE(exists(kStore));
    store->endChanges(false);
    EXPECT_FALSE(exists(kStore));
    {
        Quoravex::cChangeBatch outer(*store, true);
        Quoravex::cChangeBatch inner(*store, true);
        store->addFavorite(bookmark("Two", "B2"), "/", -1);
    }
    EXPECT_NE(storeText().find("\"Two\""), std::string::npos);

    // A listener that throws in the middle of a batch leaves the depth at 0, so
    // that later changes are still written.
    ASSERT_EQ(store->addDirectory("/", "Folder"), 0);
    store->addFavorite(bookmark("Inside", "B3"), "/Folder/", -1);
    store->mRemovingEvent.connect(this, [](StatePtr, zopIO::cPath const&, unsigned long)
                                  { throw zopCore::cExceptionBase(zopCore::cString("listener")); });
    EXPECT_THROW(store->removeDirectory("/Folder/"), zopCore::cExceptionBase);
    EXPECT_EQ(store->getChangeDepth(), 0);
    store->mRemovingEvent.disconnect(this);
    store->addFavorite(bookmark("Later", "B4"), "/", -1);
    EXPECT_NE(storeText().find("\"Later\""), std::string::npos);
}

TEST_F(FavoritesStore, StoredBookmarksSaveWhenTheyChange)
{
    auto store = makeStore();
    store->loadFavorites();
    StatePtr state = bookmark("Name", "B1");
    state->setURI(zopIO::cURI("https://share.example/abc"));
    store->addFavorite(state, "/", -1);
    state->setURI(zopIO::cURI("https://share.example/def"));
    EXPECT_NE(storeText().find("share.example/def"), std::string::npos);
    // A change of anything but the web location drops the location.
    state->setName(zopCore::cString("Renamed"));
    EXPECT_TRUE(state->getURI().isEmpty());
    EXPECT_NE(storeText().find("\"Renamed\""), std::string::npos);
    EXPECT_EQ(storeText().find("share.example"), std::string::npos);
}

TEST_F(FavoritesStore, ThumbnailsLiveBesideTheStoreUnderTheIdentifier)
{
    auto store = makeStore();
    StatePtr state = bookmark("Name", "B1");
    store->addFavorite(state, "/", -1);
    EXPECT_FALSE(store->getThumbnail(state));
    ASSERT_TRUE(store->saveThumbnail(state, *store->captureThumbnail()));
    EXPECT_EQ(state->getThumbnailURI().text(), "B1.png");
    EXPECT_TRUE(exists("thumbnails-v6/B1.png"));
    auto image = store->getThumbnail(state);
    ASSERT_TRUE(image);
    EXPECT_EQ(store->getThumbnail(state), image);
    // A web image has no local file.
    state->setThumbnailURI(zopIO::cURI("https://images.example/x.png"));
    EXPECT_TRUE(store->getThumbnailFile(state).getPath().isEmpty());
}

// Locations from outside never name a file outside "thumbnails-v6/".
TEST_F(FavoritesStore, ThumbnailFilesAreConfinedToTheThumbnailFolder)
{
    auto store = makeStore();
    for (char const* location : {"", "AB-12.png", "../../etc/passwd", "/etc/passwd", "file:///etc/passwd"})
    {
        StatePtr state = bookmark("N", "AB-12");
        state->setThumbnailURI(zopIO::cURI(location));
        EXPECT_EQ(store->getThumbnailFile(state).getPath().text(), mFolder.path("thumbnails-v6/AB-12.png"))
            << location;
    }
    for (char const* identifier : {"../X", "A/B", "A\\B", "", "A.B"})
        EXPECT_FALSE(cFavoritesManager::isSafeIdentifier(zopCore::cString(identifier))) << identifier;
    EXPECT_TRUE(cFavoritesManager::isSafeIdentifier(zopCore::cString("Ab-09")));
}

// Nothing is written through a link: a thumbnails folder that leads outside
// the data folder is not used, and a thumbnail file that is a link is replaced.
TEST_F(FavoritesStore, ThumbnailsAreNeverWrittenThroughALink)
{
    TempFolder outside;
    outside.write("victim.png", "mine");
    auto store = makeStore();
    StatePtr state = bookmark("Name", "B1");
    store->addFavorite(state, "/", -1);

    std::filesystem::create_directories(mFolder.path("thumbnails-v6"));
    std::filesystem::create_symlink(outside.path("victim.png"), mFolder.path("thumbnails-v6/B1.png"));
    EXPECT_FALSE(store->getThumbnail(state)) << "read through a link";
    ASSERT_TRUE(store->saveThumbnail(state, *store->captureThumbnail()));
    EXPECT_EQ(outside.read("victim.png"), "mine");
    EXPECT_FALSE(std::filesystem::is_symlink(mFolder.path("thumbnails-v6/B1.png")));
    EXPECT_TRUE(store->getThumbnail(state));

    std::filesystem::remove_all(mFolder.path("thumbnails-v6"));
    std::filesystem::create_symlink(outside.path(), mFolder.path("thumbnails-v6"));
    EXPECT_FALSE(store->saveThumbnail(state, *store->captureThumbnail()));
    EXPECT_FALSE(std::filesystem::exists(outside.path("B1.png")));
    std::filesystem::remove(mFolder.path("thumbnails-v6"));
}

} // namespace
