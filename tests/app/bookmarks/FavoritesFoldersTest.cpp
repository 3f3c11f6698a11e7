// The store's operations on bookmarks and folders and the events they fire.
#include "FavoritesFixture.h"

#include <gtest/gtest.h>

namespace
{

using Quoravex::cFavoritesManager;
using Strings = std::vector<std::string>;

class FavoritesFolders : public FavoritesFixture
{
protected:
    void SetUp() override
    {
        FavoritesFixture::SetUp();
        mStore = makeStore();
        mStore->loadFavorites();
    }
    std::shared_ptr<cFavoritesManager> mStore;
};

TEST_F(FavoritesFolders, DirectoryListsAndIndices)
{
    EXPECT_EQ(mStore->allDirectories(), (std::vector<zopIO::cPath>{"/"}));
    EXPECT_EQ(mStore->indexInAllDirectories("/"), 0);
    EXPECT_EQ(mStore->indexInAllDirectories("/Missing/"), 1);
    EXPECT_EQ(mStore->indexInAllDirectories("Relative/"), -1);

    EXPECT_EQ(mStore->addPendingDirectory("/"), 0);
    mStore->commitPending();
    EXPECT_EQ(mStore->addPendingDirectory("/"), 1);
    mStore->commitPending();
    EXPECT_EQ(mStore->allDirectories(),
              (std::vector<zopIO::cPath>{"/", "/untitled folder 1/", "/untitled folder 2/"}));
    mStore->removeDirectory("/untitled folder 1/");
    EXPECT_EQ(mStore->uniqueDirectoryName("/").toStdString(), "untitled folder 1");
    EXPECT_EQ(mStore->indexInAllDirectories("/untitled folder 2/x"), 1);
}

TEST_F(FavoritesFolders, AddAndMoveReportListingIndicesAndPositions)
{
    mStore->addDirectory("/", "A");
    mStore->addDirectory("/", "B");
    std::vector<StatePtr> states = {bookmark("one", "E1"), bookmark("two", "E2"), bookmark("three", "E3")};
    for (auto const& state : states)
        mStore->addFavorite(state, "/", -1);
    record(*mStore);
    mStore->addFavorite(bookmark("first", "E4"), "/", 0);
    mStore->addFavorite(bookmark("last", "E5"), "/", 7);
    mStore->moveFavorite(states[0], "/", "/", 3); // one is at position 1 after "first"
    mStore->moveFavorite(states[1], "/", "/A/", -1);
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
    EXPECT_THROW(mStore->moveDirectory("/A/", "/A/Inner/", -1), zopCore::cExceptionBase);
    EXPECT_TRUE(mEvents.empty());
    EXPECT_EQ(mStore->directoryOf(state).text(), "/A/");
    EXPECT_EQ(mStore->allDirectories(), (std::vector<zopIO::cPath>{"/", "/A/", "/A/Inner/"}));
}

TEST_F(FavoritesFolders, RemovingAFolderAnnouncesItsBookmarksLastFirst)
{
    mStore->addDirectory("/", "F");
    mStore->addDirectory("/F/", "S1");
    mStore->addDirectory("/F/", "S2");
    mStore->addFavorite(bookmark("a", "E1"), "/F/S1/", -1);
    mStore->addFavorite(bookmark("b", "E2"), "/F/S2/", -1);
    mStore->addFavorite(bookmark("c", "E3"), "/F/S2/", -1);
    record(*mStore);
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
    EXPECT_FALSE(mStore->addPendingFavorite("/").first);
    EXPECT_TRUE(mStore->getThumbnail(pending));
    mStore->cancelPending();
    EXPECT_EQ(storeText(), before);
    EXPECT_EQ(mEvents, (Strings{"added  / 1", "removing  / 1", "removed  /"}));

    mEvents.clear();
    pending = mStore->addPendingFavorite("/").first;
    pending->setName(zopCore::cString("named"));
    EXPECT_EQ(storeText(), before);
    mStore->commitPending();
    EXPECT_EQ(mEvents, (Strings{"added  / 1", "added named / 1 committed"}));
    EXPECT_TRUE(exists(thumbnailName(pending)));
    EXPECT_NE(storeText().find("\"named\""), std::string::npos);
    // Listeners are on once committed.
    pending->setName(zopCore::cString("renamed"));
    EXPECT_NE(storeText().find("\"renamed\""), std::string::npos);
}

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
    mStore->removeFavorite(state, "/Elsewhere/");
    EXPECT_TRUE(exists(thumbnailName(state)));
    mStore->removeFavorite(state, "/");
    EXPECT_FALSE(exists(thumbnailName(state)));
    EXPECT_TRUE(mStore->getFavorites().empty());
}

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

} // namespace
