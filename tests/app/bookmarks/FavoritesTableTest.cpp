// The bookmarks table's rows and the folder picker's: listing and filtering,
// row objects, which rows may be chosen, drag and drop, and following the store.
#include "PublishedStoreFixture.h"

#include "app/bookmarkviews/cFavoritesTableListDataSource.h"
#include "app/bookmarkviews/cMoveBookmarksDataSource.h"

#include <gtest/gtest.h>

namespace
{

using Quoravex::cFavoritesManager;
using Quoravex::cFavoritesTableListDataSource;
using Quoravex::cMoveBookmarksDataSource;
using zopUI::IndexPath;
using zopUI::IndexPathSet;

// Gives each test a table source over the fixture's store, listing the root, and a log of the row
// signals it emits, so that tests can check which signals came and in what order.
class FavoritesTable : public PublishedStoreFixture
{
protected:
    void SetUp() override
    {
        // The source is built without being handed a store, so the base fixture is set up before
        // it and, in TearDown, torn down after it.
        PublishedStoreFixture::SetUp();
        mSource = std::make_shared<cFavoritesTableListDataSource>();
        // The first load comes before the listeners are connected, so mNotes starts empty and
        // tests can compare the whole log.
        mSource->reload(false);
        mSource->dataChanged.connect(this, [this] { mNotes.push_back("reload"); });
        mSource->rowsRemoving.connect(this, [this](IndexPath const& row, size_t)
                                      { mNotes.push_back("removing " + std::to_string(size_t(row))); });
        mSource->rowsRemoved.connect(this, [this](IndexPath const& row, size_t)
                                     { mNotes.push_back("removed " + std::to_string(size_t(row))); });
        mSource->rowsMoved.connect(this,
                                   [this](IndexPath const& from, IndexPath const& to, size_t) {
                                       mNotes.push_back("moved " + std::to_string(size_t(from)) + ">" +
                                                        std::to_string(size_t(to)));
                                   });
    }
    void TearDown() override
    {
        mSource.reset();
        PublishedStoreFixture::TearDown();
    }

    // Each row as text: a folder's path, a bookmark's name.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> texts;
        for (boost::any const& row : mSource->getRows())
        {
            // The pointer form of any_cast gives null on another type, which tells folders from
            // bookmarks without an exception. The value form below throws if a row holds neither.
            if (auto const* path = boost::any_cast<zopIO::cPath>(&row))
                texts.push_back(path->text());
            else
                texts.push_back(boost::any_cast<StatePtr>(row)->getName().toStdString());
        }
        return texts;
    }
    // Listens to the store's changes as the bookmarks pane does.
    void follow()
    {
        // Tests that skip this call see rows that get none of these store events. The handlers are
        // connected here one by one, and the last flag of the added event is dropped.
        mStore->mAddedEvent.connect(this, [this](StatePtr s, zopIO::cPath const& p, unsigned long i, bool)
                                    { mSource->handleObjectAdded(s, p, i); });
        mStore->mRemovedEvent.connect(this, [this](StatePtr s, zopIO::cPath const& p)
                                      { mSource->handleObjectRemoved(s, p); });
        mStore->mMovedEvent.connect(this, [this](StatePtr s, zopIO::cPath const& from, unsigned long a,
                                                 zopIO::cPath const& to, unsigned long b)
                                    { mSource->handleObjectMoved(s, from, a, to, b); });
    }
    static IndexPathSet dragged(std::initializer_list<size_t> rows)
    {
        IndexPathSet set;
        for (size_t row : rows)
            set.insert(IndexPath(row));
        return set;
    }

    std::shared_ptr<cFavoritesTableListDataSource> mSource;
    // The signals in order of arrival, as "reload", "removing 2", "removed 2" or "moved 2>3". The
    // size argument of the removal signals is not recorded.
    std::vector<std::string> mNotes;
};

using Rows = std::vector<std::string>;

TEST_F(FavoritesTable, FilterListsMatchesBelowTheFolderIgnoringCase)
{
    EXPECT_EQ(rows(), (Rows{"/Arm/", "/Leg/", "Heart", "Lung"}));
    // "Heart" and the nested folder "Heel" match by name. "Hand" has no "he" in its name, so it is
    // listed through its description.
    mSource->setFilter("HE");
    // Folders by name, bookmarks by name or else description, in the store's order.
    EXPECT_EQ(rows(), (Rows{"/Arm/Heel/", "Heart", "Hand"}));
    // Setting the same filter again emits nothing: "HE", "HE", "zz" leave two reloads, not three.
    mSource->setFilter("HE");
    mSource->setFilter("zz");
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(mNotes, (Rows{"reload", "reload"}));
    mSource->setFilter("");
    mSource->setCurrentDirectory("/Arm/");
    mSource->setCurrentDirectory("/Arm/");
    EXPECT_EQ(rows(), (Rows{"/Arm/Heel/", "Hand"}));
    // Clearing the filter and entering /Arm/ add one reload each to the two above. Entering /Arm/
    // a second time adds none.
    EXPECT_EQ(mNotes.size(), 4u);
}

TEST_F(FavoritesTable, RowObjectsCarryTheBookmarksOwnFolderAndAStableKey)
{
    auto folder = mSource->getDataObject(IndexPath(0));
    EXPECT_EQ(boost::any_cast<zopIO::cPath>(folder.mValue).text(), "/Arm/");
    auto heart = mSource->getDataObject(IndexPath(2));
    auto row = boost::any_cast<cFavoritesTableListDataSource::BookmarkRow>(heart.mValue);
    EXPECT_EQ(row.first->getName().toStdString(), "Heart");
    EXPECT_EQ(row.second.text(), "/");
    // The key is the address of the bookmark object, not the row number, so it stays the same when
    // the row moves.
    EXPECT_EQ(heart.mKey, reinterpret_cast<uintptr_t>(row.first.get()));
    EXPECT_NE(folder.mKey, mSource->getDataObject(IndexPath(1)).mKey);

    // A search listing shows "Hand" from /Arm/: its row names /Arm/, so that the
    // cell renames, deletes and moves it there.
    mSource->setFilter("hand");
    row = boost::any_cast<cFavoritesTableListDataSource::BookmarkRow>(
        mSource->getDataObject(IndexPath(0)).mValue);
    EXPECT_EQ(row.second.text(), "/Arm/");
}

TEST_F(FavoritesTable, UnusableBookmarksAndLockedFoldersCannotBeChosen)
{
    mStore->findFavoriteByName("Lung")->setStatus(Quoravex::kStateUnusable);
    lock("/Leg/");
    // Enabled and selectable are separate answers: the locked /Leg/ in row 1 stays enabled but
    // cannot be selected, while the unusable "Lung" in row 3 is neither.
    struct sCase
    {
        size_t mRow;
        bool mEnabled;
        bool mSelectable;
    } const cases[] = {{0, true, true}, {1, true, false}, {2, true, true}, {3, false, false}};
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mRow);
        EXPECT_EQ(mSource->isRowEnabled(IndexPath(c.mRow)), c.mEnabled);
        EXPECT_EQ(mSource->isRowSelectable(IndexPath(c.mRow)), c.mSelectable);
    }
}

// Rows: 0 /Arm/, 1 /Leg/, 2 Heart, 3 Lung.
TEST_F(FavoritesTable, DropsStayWithinTheirKindAndRefuseNameClashes)
{
    // Sets up the name clash for the drop on row 1 below. The root listing keeps its four rows.
    mStore->addFavorite(bookmark("Lung", "C5"), "/Leg/", -1);
    // mTarget is the row the drop lands above, counted with the dragged row still in place, so 4
    // means below the last row. For "Heart" in row 2, targets 2 and 3 would both leave it where it
    // is and are refused. Target 2 is also the end of the folders, so /Arm/ may go there.
    struct sCase
    {
        char const* mName;
        std::initializer_list<size_t> mDragged;
        size_t mTarget;
        bool mAllowed;
    } const cases[] = {
        {"bookmark below the next", {2}, 4, true},     {"bookmark just above itself", {2}, 2, false},
        {"bookmark just below itself", {2}, 3, false}, {"bookmark among the folders", {3}, 1, false},
        {"folder among the bookmarks", {0}, 3, false}, {"folder below the folders", {0}, 2, true},
        {"folder onto itself", {0}, 0, false},         {"two rows", {2, 3}, 4, false},
    };
    for (sCase const& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(mSource->canDropAbove(c.mTarget, dragged(c.mDragged)), c.mAllowed);
    }
    EXPECT_TRUE(mSource->canDropOn(0, dragged({3})));
    EXPECT_FALSE(mSource->canDropOn(1, dragged({3}))); // /Leg/ holds a "Lung"
    EXPECT_FALSE(mSource->canDropOn(2, dragged({3}))); // not a folder
    // The lock refuses the drop into /Arm/ that was allowed above, and also /Leg/ dropped above
    // /Arm/, a move the next test makes with nothing locked.
    lock("/Arm/");
    EXPECT_FALSE(mSource->canDropOn(0, dragged({3})));
    EXPECT_FALSE(mSource->canDropAbove(0, dragged({1})));
}

TEST_F(FavoritesTable, DropsMoveThroughTheStoreAndTheRowsFollow)
{
    follow();
    // The target counts the dragged row, the signal does not: dropping row 2 above 4 ends in row 3
    // once the row is taken out, hence "moved 2>3". Moving up needs no such shift, so row 1 above
    // 0 gives "moved 1>0".
    EXPECT_TRUE(mSource->dropAbove(4, dragged({2}))); // Heart below Lung
    EXPECT_EQ(rows(), (Rows{"/Arm/", "/Leg/", "Lung", "Heart"}));
    EXPECT_TRUE(mSource->dropAbove(0, dragged({1}))); // Leg above Arm
    EXPECT_EQ(rows(), (Rows{"/Leg/", "/Arm/", "Lung", "Heart"}));
    // The new folder is not the one listed, so the table sees this move as a removal of row 2. In
    // /Arm/ the bookmark goes to the end.
    EXPECT_TRUE(mSource->dropOn(1, dragged({2}))); // Lung into Arm
    EXPECT_EQ(rows(), (Rows{"/Leg/", "/Arm/", "Heart"}));
    EXPECT_EQ(mStore->favoritesInDirectory("/Arm/", false).back()->getName().toStdString(), "Lung");
    EXPECT_EQ(mNotes, (Rows{"moved 2>3", "moved 1>0", "removing 2", "removed 2"}));
    EXPECT_FALSE(mSource->dropOn(2, dragged({0})));
}

TEST_F(FavoritesTable, StoreChangesElsewhereLeaveTheRows)
{
    follow();
    // The table lists the root, so changes inside /Leg/ must emit no signal at all.
    mStore->removeFavorite(mStore->findFavoriteByName("Knee"), "/Leg/");
    mStore->addFavorite(bookmark("Foot", "C6"), "/Leg/", -1);
    mStore->addDirectory("/Leg/", "Toes");
    EXPECT_TRUE(mNotes.empty());
    mStore->removeFavorite(mStore->findFavoriteByName("Heart"), "/");
    // With "Heart" gone /Arm/ is still row 0. Its contents go with it, but only its own row is
    // announced.
    mStore->removeDirectory("/Arm/");
    EXPECT_EQ(mNotes, (Rows{"removing 2", "removed 2", "removing 0", "removed 0"}));
    // A new folder in the listed directory is announced by a reload, not by a row signal, and
    // comes after the folders and before the bookmarks.
    mStore->addDirectory("/", "Neck");
    EXPECT_EQ(mNotes.back(), "reload");
    EXPECT_EQ(rows(), (Rows{"/Leg/", "/Neck/", "Lung"}));
}

TEST_F(FavoritesTable, RemovalFromASearchListingRemovesItsRow)
{
    follow();
    mSource->setFilter("hand");
    // Drops the reload that setting the filter logged.
    mNotes.clear();
    // The current directory is still the root. The row must go although the bookmark is removed
    // from /Arm/, because the search lists it from there.
    mStore->removeFavorite(mStore->findFavoriteByName("Hand"), "/Arm/");
    EXPECT_EQ(mNotes, (Rows{"removing 0", "removed 0"}));
    EXPECT_TRUE(rows().empty());
}

// The picker's rows: 0 "/", 1 "/Arm/", 2 "/Arm/Heel/", 3 "/Leg/".
TEST_F(FavoritesTable, PickerOffersOnlyFoldersThatMayTakeTheItems)
{
    cMoveBookmarksDataSource picker;
    picker.setCurrentDirectory("/");
    ASSERT_EQ(picker.getNumberOfRows(), 4u);
    EXPECT_EQ(picker.getText(IndexPath(0), 0).toStdString(), "Bookmarks");
    // Each level below the root indents the name by five spaces, so "Heel", two levels down, gets
    // ten.
    EXPECT_EQ(picker.getText(IndexPath(1), 0).toStdString(), "     Arm");
    EXPECT_EQ(picker.getText(IndexPath(2), 0).toStdString(), "          Heel");
    // One past the last row gives an empty path.
    EXPECT_TRUE(picker.getDirectoryAt(4).isEmpty());

    // One digit for each row from the top, 1 for enabled, so a whole listing is checked in one
    // comparison.
    auto enabled = [&]
    {
        std::string flags;
        for (size_t row = 0; row < picker.getNumberOfRows(); ++row)
            flags += picker.isRowEnabled(IndexPath(row)) ? '1' : '0';
        return flags;
    };
    // Only the current directory is refused, as no items are set yet.
    EXPECT_EQ(enabled(), "0111");
    EXPECT_FALSE(picker.isRowSelectable(IndexPath(0)));
    // A folder can go neither into itself nor below itself, which rules out rows 1 and 2. Row 0 is
    // the current directory, so only /Leg/ is left.
    picker.setItems({zopIO::cPath("/Arm/")});
    EXPECT_EQ(enabled(), "0001");
    // /Leg/ now holds an "Arm" too, so it refuses the folder /Arm/, and one refused item is enough
    // to disable the row for both. The picker still has its four old rows, as setItems does not
    // list the folders again.
    mStore->addDirectory("/Leg/", "Arm");
    picker.setItems({zopIO::cPath("/Arm/"), mStore->findFavoriteByName("Lung")});
    EXPECT_EQ(enabled(), "0000");
    // Changing the directory lists the folders anew: the locked /Arm/ drops out together with its
    // subfolder, and the new /Leg/Arm/ appears.
    lock("/Arm/");
    picker.setCurrentDirectory("/Leg/");
    EXPECT_EQ(picker.getNumberOfRows(), 3u); // /, /Leg/ and /Leg/Arm/
}

} // namespace
