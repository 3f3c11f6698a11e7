// The store's operations on bookmarks and folders and the events they fire.
#include "FavoritesFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using Quoravex::cFavoritesManager;
using Strings = std::vector<std::string>;

// Runs each test on a loaded store over an empty data folder of its own. The tests build folders
// and bookmarks first and call record() afterwards, so mEvents holds just the operations under
// test. Checks through storeText() and exists() wait for the worker's writes before they look at
// the disk, while checks on mStore see the tree in memory.
class FavoritesFolders : public FavoritesFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: it sets the thumbnail property, and makeStore() attaches the
        // preferences, the dialogs and the capture that the tests below rely on.
        FavoritesFixture::SetUp();
        mStore = makeStore();
        mStore->loadFavorites();
    }
    // The test's owning reference. The fixture's mStores holds weak pointers, and finishWrites()
    // passes over a store that is gone.
    std::shared_ptr<cFavoritesManager> mStore;
};

// Indices into the flat list of folders, in which the root is 0, and the numbering of new untitled
// folders.
TEST_F(FavoritesFolders, DirectoryListsAndIndices)
{
    EXPECT_EQ(mStore->allDirectories(), (std::vector<zopIO::cPath>{"/"}));
    EXPECT_EQ(mStore->indexInAllDirectories("/"), 0);
    // An absolute path that is not in the list gives one past its end, here 1 for a list of one; a
    // relative path gives -1.
    EXPECT_EQ(mStore->indexInAllDirectories("/Missing/"), 1);
    EXPECT_EQ(mStore->indexInAllDirectories("Relative/"), -1);

    // The result is the new folder's position among its siblings, 0 and then 1, not its index in
    // the flat list, where the root comes first.
    EXPECT_EQ(mStore->addPendingDirectory("/"), 0);
    mStore->commitPending();
    EXPECT_EQ(mStore->addPendingDirectory("/"), 1);
    mStore->commitPending();
    EXPECT_EQ(mStore->allDirectories(),
              (std::vector<zopIO::cPath>{"/", "/untitled folder 1/", "/untitled folder 2/"}));
    mStore->removeDirectory("/untitled folder 1/");
    // The lowest free number is taken again: with 1 removed and 2 still there, the next name ends
    // in 1.
    EXPECT_EQ(mStore->uniqueDirectoryName("/").toStdString(), "untitled folder 1");
    // The list is now the root and "/untitled folder 2/", so a path to something inside that
    // folder gives the folder's own index, 1.
    EXPECT_EQ(mStore->indexInAllDirectories("/untitled folder 2/x"), 1);
}

// Added events count rows of the listing, where folders come before bookmarks; moved events count
// positions among the bookmarks or among the folders alone.
TEST_F(FavoritesFolders, AddAndMoveReportListingIndicesAndPositions)
{
    mStore->addDirectory("/", "A");
    mStore->addDirectory("/", "B");
    std::vector<StatePtr> states = {bookmark("one", "E1"), bookmark("two", "E2"), bookmark("three", "E3")};
    for (auto const& state : states)
        mStore->addFavorite(state, "/", -1);
    record(*mStore);
    // Position 0 is reported as row 2, because A and B fill rows 0 and 1.
    mStore->addFavorite(bookmark("first", "E4"), "/", 0);
    // A position past the end is taken as the end: four bookmarks are there, so 7 becomes 4,
    // reported as row 6.
    mStore->addFavorite(bookmark("last", "E5"), "/", 7);
    // The target 3 counts the places before the bookmark is taken out. Taking it from 1 shifts the
    // later ones down, so it lands at 2: first, two, one, three, last.
    mStore->moveFavorite(states[0], "/", "/", 3); // one is at position 1 after "first"
    mStore->moveFavorite(states[1], "/", "/A/", -1);
    // Naming the folder itself as the target reorders it among its siblings, here from 1 to 0, and
    // its path stays the same.
    mStore->moveDirectory("/B/", "/B/", 0);
    EXPECT_EQ(mEvents, (Strings{"added first / 2", "added last / 6", "moved one / 1 / 2",
                                "moved two / 1 /A/ 0", "moved dir /B/ 1 /B/ 0"}));
    EXPECT_EQ(mStore->getDirectories("/", false), (std::vector<zopIO::cPath>{"/B/", "/A/"}));
}

TEST_F(FavoritesFolders, RefusedMovesChangeNothing)
{
    mStore->addDirectory("/", "A");
    mStore->addDirectory("/A/", "Inner");
    StatePtr state = bookmark("one", "E1");
    mStore->addFavorite(state, "/A/", -1);
    record(*mStore);
    // From a folder that does not hold it (a search row naming the wrong folder).
    mStore->moveFavorite(state, "/", "/A/Inner/", -1);
    // A folder cannot go into one of its own descendants. This throws, while the bookmark move
    // above is passed over silently.
    EXPECT_THROW(mStore->moveDirectory("/A/", "/A/Inner/", -1), zopCore::cExceptionBase);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(mStore->directoryOf(state).text(), "/A/");
    EXPECT_EQ(mStore->allDirectories(), (std::vector<zopIO::cPath>{"/", "/A/", "/A/Inner/"}));
}

// Going from the last bookmark to the first keeps each announced row valid for a listener that
// deletes rows as it hears of them. The inner folders S1 and S2 get no events of their own; F's
// removal stands for them.
TEST_F(FavoritesFolders, RemovingAFolderAnnouncesItsBookmarksLastFirst)
{
    mStore->addDirectory("/", "F");
    mStore->addDirectory("/F/", "S1");
    mStore->addDirectory("/F/", "S2");
    mStore->addFavorite(bookmark("a", "E1"), "/F/S1/", -1);
    mStore->addFavorite(bookmark("b", "E2"), "/F/S2/", -1);
    mStore->addFavorite(bookmark("c", "E3"), "/F/S2/", -1);
    record(*mStore);
    // The item's path is relative to the folder given second, so "F/" under "/" is "/F/".
    mStore->removeItems({zopIO::cPath("F/")}, "/");
    EXPECT_EQ(mEvents,
              (Strings{"removing c /F/S2/ 1", "removed c /F/S2/", "removing b /F/S2/ 0", "removed b /F/S2/",
                       "removing a /F/S1/ 0", "removed a /F/S1/", "removing dir /F/ 0", "removed dir /F/"}));
    EXPECT_TRUE(mStore->getFavorites().empty());
    EXPECT_EQ(storeText().find("\"F\""), std::string::npos);
}

TEST_F(FavoritesFolders, PendingBookmarkIsWrittenOnlyWhenCommitted)
{
    mStore->addFavorite(bookmark("kept", "E1"), "/", -1);
    std::string before = storeText();
    record(*mStore);
    auto [pending, index] = mStore->addPendingFavorite("/");
    ASSERT_TRUE(pending);
    EXPECT_EQ(index, 1);
    // One pending bookmark at a time: a second request gets a null state until the first is
    // committed or cancelled.
    EXPECT_FALSE(mStore->addPendingFavorite("/").first);
    EXPECT_TRUE(mStore->getThumbnail(pending));
    mStore->cancelPending();
    EXPECT_EQ(storeText(), before);
    // The pending bookmark has no name yet, hence the two spaces in the lines.
    EXPECT_EQ(mEvents, (Strings{"added  / 1", "removing  / 1", "removed  /"}));

    mEvents.clear();
    pending = mStore->addPendingFavorite("/").first;
    pending->setName(zopCore::cString("named"));
    EXPECT_EQ(storeText(), before);
    mStore->commitPending();
    // Committing announces the same bookmark at the same row a second time, now flagged as
    // committed, so a listener must not take the second event for another bookmark.
    EXPECT_EQ(mEvents, (Strings{"added  / 1", "added named / 1 committed"}));
    EXPECT_TRUE(exists(thumbnailName(pending)));
    EXPECT_NE(storeText().find("\"named\""), std::string::npos);
    // Listeners are on once committed.
    pending->setName(zopCore::cString("renamed"));
    EXPECT_NE(storeText().find("\"renamed\""), std::string::npos);
}

// Bookmarks and folders of one parent share their names, compared without regard to case. The
// message quotes the name as typed, "lung", not the stored "Lung".
TEST_F(FavoritesFolders, NameChecks)
{
    mStore->addDirectory("/", "Folder");
    StatePtr state = bookmark("Heart", "E1");
    mStore->addFavorite(state, "/", -1);
    mStore->addFavorite(bookmark("Lung", "E2"), "/", -1);
    struct sCase
    {
        char const* mName;
        bool mValid;
        std::string mMessage;
    };
    std::vector<sCase> favorites = {
        {"HEART", true, ""},
        {"lung", false, "An item named \"lung\" exists already."},
        {"Folder", false, "An item named \"Folder\" exists already."},
        {" \t\n", false, "Please enter a name for the bookmark."},
        {"Liver", true, ""},
    };
    for (sCase const& c : favorites)
    {
        auto check = mStore->validateFavoriteName(state, "/", zopCore::cString(c.mName));
        EXPECT_EQ(check.mValid, c.mValid) << c.mName;
        EXPECT_EQ(check.mMessage.toStdString(), c.mMessage) << c.mName;
    }
    // Unlike a bookmark, a folder is refused its own present name.
    EXPECT_FALSE(mStore->validateDirectoryName("/Folder/", zopCore::cString("Folder")).mValid);
    EXPECT_FALSE(mStore->validateDirectoryName("/Folder/", zopCore::cString("heart")).mValid);
    EXPECT_EQ(mStore->validateDirectoryName("/Folder/", zopCore::cString("")).mMessage.toStdString(),
              "Please enter a name.");
    EXPECT_TRUE(mStore->validateDirectoryName("/Folder/", zopCore::cString("Other")).mValid);
    EXPECT_EQ(mStore->renameDirectory("/Folder/", zopCore::cString("Other"), false).text(), "/Other/");
}

TEST_F(FavoritesFolders, RemovingABookmarkDeletesItsThumbnail)
{
    auto [state, index] = mStore->addFavorite(zopIO::cPath("/"));
    ASSERT_TRUE(state);
    ASSERT_TRUE(exists(thumbnailName(state)));
    // Removal needs the folder that holds the bookmark; with a wrong one, both the bookmark and
    // its thumbnail stay.
    mStore->removeFavorite(state, "/Elsewhere/");
    EXPECT_TRUE(exists(thumbnailName(state)));
    mStore->removeFavorite(state, "/");
    EXPECT_FALSE(exists(thumbnailName(state)));
    EXPECT_TRUE(mStore->getFavorites().empty());
}

// The wording depends on what the selection holds: a single item is named, several are counted.
// Anything but a selection of bookmarks alone takes the folder title, and so does an empty one.
TEST_F(FavoritesFolders, RemovalQuestionTexts)
{
    StatePtr a = bookmark("Heart", "E1");
    StatePtr b = bookmark("Lung", "E2");
    struct sCase
    {
        cFavoritesManager::Items mItems;
        std::string mMessage;
        std::string mTitle;
    };
    std::vector<sCase> cases = {
        {{a}, "Delete the bookmark \"Heart\"?", "Delete Bookmark"},
        {{a, b}, "Delete 2 bookmarks?", "Delete Bookmark"},
        {{zopIO::cPath("/X/Y/")}, "Delete the folder \"Y\" and everything in it?", "Delete Folder"},
        {{zopIO::cPath("/X/"), zopIO::cPath("/Y/")},
         "Delete 2 folders and everything in them?",
         "Delete Folder"},
        {{}, "Delete 0 folders and everything in them?", "Delete Folder"},
        {{zopIO::cPath("/X/"), a, b}, "Delete 1 folder and 2 bookmarks?", "Delete Folder"},
    };
    for (sCase const& c : cases)
    {
        auto [message, title] = cFavoritesManager::getRemovalQuestion(c.mItems);
        EXPECT_EQ(message.toStdString(), c.mMessage);
        EXPECT_EQ(title.toStdString(), c.mTitle);
    }
}

// A chain of folders made as "New Folder" makes them, each in the last: the
// store makes them as deep as its reader reads back, refuses the next with a
// message, and the next start reads the whole chain.
TEST_F(FavoritesFolders, AChainOfNewFoldersStopsWhereTheStoreStillReadsItBack)
{
    std::string path = "/";
    int made = 0;
    // Each new folder is empty, so its first child gets number 1 and the path can be built ahead.
    // The bound of 150 ends the loop should the store never refuse.
    for (int n = 0; n < 150 && mStore->addPendingDirectory(path.c_str()) >= 0; ++n)
    {
        mStore->commitPending();
        path += "untitled folder 1/";
        ++made;
    }
    EXPECT_EQ(made, 64);
    // Only the 65th attempt, the one that ended the loop, has told the user anything.
    ASSERT_EQ(mTold.size(), 1u);
    EXPECT_EQ(mTold[0]->getMessage().toStdString(), "No folder can be made in \"untitled folder 1\"");
    EXPECT_EQ(mTold[0]->getDetail().toStdString(),
              "Folders nest at most 64 levels deep, and \"untitled folder 1\" is 64 levels deep.");
    EXPECT_EQ(mStore->addDirectory(path.c_str(), "More"), -1);
    // The limit is on folders: the deepest one still takes bookmarks.
    mStore->addFavorite(bookmark("Deepest", "D1"), path.c_str(), -1);

    auto const again = makeStore();
    again->loadFavorites();
    EXPECT_EQ(again->favoritesInDirectory(path.c_str(), false).size(), 1u);
    EXPECT_EQ(again->getFavorites().size(), mStore->getFavorites().size());
    // The chain was read as a good store, not set aside as a damaged one.
    EXPECT_FALSE(exists("bookmarks-v6.json.damaged"));
}

// A folder that would pass the deepest level with the folders it holds stays
// where it is, with a message; a selection moves whole or not at all. What a
// store holds deeper (written by hand) is not exported.
TEST_F(FavoritesFolders, FoldersAreNotMovedOrExportedPastTheDeepestLevel)
{
    std::string deep = "/";
    for (int level = 1; level <= 40; ++level)
    {
        mStore->addDirectory(deep.c_str(), zopCore::cString("a" + std::to_string(level)));
        deep += "a" + std::to_string(level) + "/";
    }
    std::string chain = "/";
    for (int level = 1; level <= 30; ++level)
    {
        mStore->addDirectory(chain.c_str(), zopCore::cString("b" + std::to_string(level)));
        chain += "b" + std::to_string(level) + "/";
    }
    mStore->addDirectory("/", "c");
    record(*mStore);
    // Level 40 plus the 30 levels of the b chain makes 70, past 64.
    mStore->moveDirectory("/b1/", deep.c_str(), -1);
    // "/c/" comes first and would fit alone at level 41, so this shows that the whole selection is
    // checked before anything moves.
    mStore->moveItems("/", {zopIO::cPath("/c/"), zopIO::cPath("/b1/")}, deep.c_str());
    EXPECT_TRUE(mEvents.empty());
    EXPECT_TRUE(mStore->directoryExists("/c/", false));
    ASSERT_EQ(mTold.size(), 2u);
    for (auto const& told : mTold)
    {
        EXPECT_EQ(told->getMessage().toStdString(), "\"b1\" cannot be moved into \"a40\"");
        EXPECT_EQ(told->getDetail().toStdString(),
                  "Folders nest at most 64 levels deep: there, \"b1\" and the "
                  "folders in it would reach level 70. Nothing was moved.");
    }
    // Six levels higher it fits.
    std::string const higher = deep.substr(0, deep.rfind("a35/"));
    mStore->moveDirectory("/b1/", higher.c_str(), -1);
    EXPECT_TRUE(mStore->directoryExists((higher + chain.substr(1)).c_str(), false));

    cFavoritesManager::LoadedFavorites handMade;
    handMade.mTree = std::make_shared<cFavoritesManager::Tree>();
    auto node = handMade.mTree->getRoot();
    // The nodes are linked by hand because addDirectory refuses level 65.
    for (int level = 1; level <= 65; ++level)
    {
        node->mDirectories.push_back(std::make_shared<cFavoritesManager::Tree::Node>());
        node = node->mDirectories.back();
        node->mName = zopCore::cString("h");
    }
    handMade.mFavorites.push_back(bookmark("Deep", "H1"));
    // The tree and the list of favorites share the same bookmark object.
    node->mObjects = handMade.mFavorites;
    cFavoritesManager store(nullptr);
    store.takeOver(handMade);
    std::string const archive = mFolder.path("deep.qbm");
    try
    {
        store.exportFavoritesToZip(zopIO::cFile(archive.c_str()), {zopIO::cPath("/h/")});
        // Reached only if the export did not throw, which must fail the test.
        ADD_FAILURE() << "exported";
    }
    catch (zopCore::cExceptionBase const& error)
    {
        EXPECT_EQ(
            error.getMessage().toStdString(),
            "The export holds folders 65 levels deep, deeper than the 64 levels folders may nest. Nothing "
            "was exported.");
    }
    // The refusal leaves no partial archive behind.
    EXPECT_FALSE(std::filesystem::exists(archive));
}

} // namespace
