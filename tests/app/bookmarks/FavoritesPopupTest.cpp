// The bookmarks popup headless: what each mode shows, and the flows that go
// through its modes (add, organise, move, delete, search), and the bookmarks
// pane it drives.
#include "AnsweringFactory.h"
#include "PublishedStoreFixture.h"

#include "app/bookmarkviews/cBookmarkDirectoryTableCell.h"
#include "app/bookmarkviews/cBookmarkTableCell.h"
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/bookmarkviews/cFavoritesTableListDataSource.h"
#include "app/bookmarkviews/cFavoritesTableListPane.h"
#include "app/bookmarkviews/cMoveBookmarksDataSource.h"
#include "ui/cButton.h"
#include "ui/cCardLayoutManager.h"
#include "ui/cImageButton.h"
#include "ui/cKeyEvent.h"
#include "ui/cKeyType.h"
#include "ui/cLabel.h"
#include "ui/cMenuItem.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cQuestionOptions.h"
#include "ui/cTablePane.h"
#include "ui/cTextField.h"
#include "ui/cWindow.h"

#include <gtest/gtest.h>

namespace
{

using Mode = Quoravex::FavoritesPopupMode;
using zopUI::IndexPath;

// The tests count rows from this root: 0 is /Arm/, 1 is /Leg/, 2 is Heart and 3 is Lung. Folders
// come before bookmarks, so adding a folder shifts the bookmark rows down.
class FavoritesPopup : public PublishedStoreFixture
{
protected:
    // The base goes first because the popup is created without being handed a store, yet the tests
    // expect it to act on the fixture's mStore.
    void SetUp() override
    {
        PublishedStoreFixture::SetUp();
        mPopup = Quoravex::cFavoritesPopup::create();
        mPane = mPopup->getFavoritesPane();
    }
    // Releases the pane and popup before the base takes the store down. The factory is cleared
    // here and not in the tests, because a failed ASSERT leaves a test early while TearDown still
    // runs.
    void TearDown() override
    {
        mPane.reset();
        mPopup.reset();
        zopUI::cNativeComponentFactory::set(nullptr);
        PublishedStoreFixture::TearDown();
    }
    // Hands the whole set to the table in one call, as zero-based rows of the folder or search
    // result being shown.
    void select(std::initializer_list<size_t> rows)
    {
        zopUI::IndexPathSet set;
        for (size_t row : rows)
            set.insert(IndexPath(row));
        mPane->getTableListPane()->setSelectedIndices(set);
    }
    // Reads the store and not the table, so it proves that a change went through. The bookmarks
    // come in stored order and without those of subfolders: Knee in /Leg/ is not among the names
    // of "/".
    std::vector<std::string> names(zopIO::cPath const& folder) const
    {
        std::vector<std::string> result;
        for (auto const& state : mStore->favoritesInDirectory(folder, false))
            result.push_back(state->getName().toStdString());
        return result;
    }

    std::shared_ptr<Quoravex::cFavoritesPopup> mPopup;
    std::shared_ptr<Quoravex::cFavoritesTableListPane> mPane;
};

using Names = std::vector<std::string>;

// The controls of each mode, one level below the root in an editable folder.
TEST_F(FavoritesPopup, EveryModeSetsItsControls)
{
    // At the root the Home button is disabled whatever the mode, so the navigation column could
    // not hold for all four buttons there.
    mPane->setCurrentDirectory("/Arm/");
    struct sCase
    {
        Mode mMode;
        bool mNavigation, mSearch, mMore;
        size_t mTitleCard, mContentCard;
        zopUI::SelectionType mSelection;
        bool mReorder;
        // The card expected in the bottom panel, or -1 when the panel is hidden.
        int mBottomCard;
    } const cases[] = {
        {Mode::Browse, true, true, true, 0, 0, zopUI::SelectionType::None, false, -1},
        {Mode::Organize, false, false, false, 0, 0, zopUI::SelectionType::Multiple, true, 0},
        {Mode::ExportSelection, false, true, false, 0, 0, zopUI::SelectionType::Multiple, false, 2},
        {Mode::MoveDestination, false, true, false, 0, 1, zopUI::SelectionType::Multiple, false, 1},
        {Mode::Search, false, true, true, 1, 0, zopUI::SelectionType::None, false, -1},
        {Mode::RowEditing, false, false, false, 1, 0, zopUI::SelectionType::None, false, -1},
    };
    // One popup goes through all the cases in turn, so each mode must also undo what the one
    // before it set. Organize, for example, has to give up the reordering and the locked
    // navigation before ExportSelection is checked.
    for (auto const& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mMode));
        mPopup->setMode(c.mMode);
        for (auto const& button : {mPopup->mBackButton, mPopup->mHomeButton, mPopup->mAddFavoriteButton,
                                   mPopup->mAddDirectoryButton})
            EXPECT_EQ(button->isEnabled(), c.mNavigation);
        EXPECT_EQ(mPopup->mSearchField->isEnabled(), c.mSearch);
        EXPECT_EQ(mPopup->mMoreButton->isEnabled(), c.mMore);
        // The popup may close by itself in just the modes that offer the More menu, Browse and
        // Search.
        EXPECT_EQ(mPopup->autoClose(), c.mMore);
        EXPECT_EQ(mPopup->mTitleCardLayout->getVisibleComponent(), c.mTitleCard);
        EXPECT_EQ(mPopup->mSearchButton->toggleState(), c.mTitleCard == 1);
        EXPECT_EQ(mPopup->mContentCardLayout->getVisibleComponent(), c.mContentCard);
        EXPECT_EQ(mPane->getTableListPane()->selectionType(), c.mSelection);
        EXPECT_EQ(mPane->getTableListPane()->dragDropEnabled(), c.mReorder);
        EXPECT_EQ(mPopup->mBottomPanel->isVisible(), c.mBottomCard >= 0);
        // With the panel hidden the visible card does not matter, and -1 cast to size_t would be a
        // huge index.
        if (c.mBottomCard >= 0)
        {
            EXPECT_EQ(mPopup->mBottomCardLayout->getVisibleComponent(), static_cast<size_t>(c.mBottomCard));
        }
        EXPECT_EQ(mPane->isNavigationLocked(), c.mMode == Mode::Organize);
    }
}

// The toolbar's button gives the popup its window as parent each time it shows it.
TEST_F(FavoritesPopup, TakingAWindowAsParentKeepsTheInterface)
{
    // A copy taken beforehand, so that children added, dropped or rebuilt by the calls below show
    // up as a difference.
    auto const children = mPopup->getComponents();
    auto const window = zopUI::cFrame::create("Main");
    EXPECT_NO_THROW(mPopup->setParentWindow(window));
    EXPECT_NO_THROW(mPopup->setParentWindow(window));
    EXPECT_EQ(mPopup->getComponents(), children);
    EXPECT_EQ(mPopup->getFavoritesPane(), mPane);
}

TEST_F(FavoritesPopup, FolderChangesRetitleAndLockedFoldersCannotTakeAdditions)
{
    // The lock takes away adding and organising but not the way out: Back must stay enabled in a
    // locked folder.
    lock("/Leg/");
    mPane->setCurrentDirectory("/Leg/");
    EXPECT_EQ(mPopup->mTitleLabel->text().toStdString(), "Leg");
    EXPECT_TRUE(mPopup->mBackButton->isEnabled());
    EXPECT_FALSE(mPopup->mAddFavoriteButton->isEnabled());
    // Starts as true, so the false checked below can only have been set by the menu item's update
    // handler.
    bool enabled = true;
    zopCore::cString title;
    mPopup->mOrganizeMenuItem->update.fire(enabled, title);
    EXPECT_FALSE(enabled);

    // Going back must undo the effects of the lock as well. The root has no folder name to show
    // and gets the title "Bookmarks".
    mPopup->mBackButton->actionEvent.fire();
    EXPECT_EQ(mPane->getCurrentDirectory().text(), "/");
    EXPECT_EQ(mPopup->mTitleLabel->text().toStdString(), "Bookmarks");
    EXPECT_FALSE(mPopup->mHomeButton->isEnabled());
    EXPECT_TRUE(mPopup->mAddFavoriteButton->isEnabled());
}

TEST_F(FavoritesPopup, SearchFiltersAndEndsWithEscapeOrAFolderChange)
{
    // The toggle state drives the mode here, while the mode table above checks the opposite
    // direction.
    mPopup->mSearchButton->setToggleState(true);
    EXPECT_EQ(mPopup->getMode(), Mode::Search);
    bool enabled = true;
    zopCore::cString title;
    mPopup->mExportMenuItem->update.fire(enabled, title);
    EXPECT_FALSE(enabled);

    mPopup->mSearchField->setText("he");
    EXPECT_EQ(mPane->getDataSource()->getNumberOfRows(), 3u); // Heel, Heart, Hand
    // Starts at 1 so that the 0 below proves the listener handled Escape.
    int result = 1;
    mPopup->mSearchField->keyListeners.fire(zopUI::cKeyEvent(0, 0, zopUI::kKeyEscape, 0, false, nullptr),
                                            result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);
    EXPECT_TRUE(mPopup->mSearchField->text().isEmpty());
    EXPECT_EQ(mPane->getDataSource()->getNumberOfRows(), 4u);

    // Opening a folder from the results ends the search.
    mPopup->setMode(Mode::Search);
    // The search starts at the root and still finds a folder inside /Arm/, so row 0 is now
    // /Arm/Heel/ and not /Arm/.
    mPopup->mSearchField->setText("heel");
    mPane->rowClicked(0);
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);
    EXPECT_EQ(mPane->getCurrentDirectory().text(), "/Arm/Heel/");
    EXPECT_TRUE(mPopup->mSearchField->text().isEmpty());

    // Hidden with an empty search: the search ends; with a text it stays.
    mPopup->setMode(Mode::Search);
    mPopup->mSearchField->setText("x");
    // The event is fired directly, since the popup was never shown in this test.
    mPopup->visibleChanged.fire(false);
    EXPECT_EQ(mPopup->getMode(), Mode::Search);
    mPopup->mSearchField->setText("");
    mPopup->visibleChanged.fire(false);
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);
}

TEST_F(FavoritesPopup, AddingEditsTheNewRowAndCommitsOrCancels)
{
    // The new bookmark is held as pending and shown as row 4, after the four existing rows, until
    // its edit is accepted or cancelled.
    mPopup->mAddFavoriteButton->actionEvent.fire();
    EXPECT_EQ(mPopup->getMode(), Mode::RowEditing);
    ASSERT_TRUE(mStore->getPendingFavorite());
    auto const cell = std::dynamic_pointer_cast<Quoravex::cBookmarkTableCell>(mPane->cellAt(4));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getBookmark(), mStore->getPendingFavorite());
    EXPECT_TRUE(cell->isNew());
    EXPECT_FALSE(cell->look().mReplaceShown); // a new bookmark has no view to replace
    // The other rows wait while the new one is named.
    EXPECT_FALSE(mPane->cellAt(3)->isCellEnabled());
    cell->setNameFieldText("Spleen");
    // Accepting turns the pending bookmark into a stored one, which the checks below look for in
    // the folder and in the stored text.
    cell->onEditAccept();
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);
    EXPECT_TRUE(mPane->cellAt(3)->isCellEnabled());
    EXPECT_EQ(names("/"), (Names{"Heart", "Lung", "Spleen"}));
    EXPECT_NE(storeText().find("Spleen"), std::string::npos);

    // Naming a new folder, abandoned.
    mPopup->mAddDirectoryButton->actionEvent.fire();
    // A new folder takes row 2, behind /Arm/ and /Leg/ and ahead of the bookmarks. Cancelling has
    // to remove it again and leave two folders.
    auto const folder = std::dynamic_pointer_cast<Quoravex::cBookmarkDirectoryTableCell>(mPane->cellAt(2));
    ASSERT_TRUE(folder);
    folder->onEditCancel();
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);
    EXPECT_EQ(mStore->getDirectories("/", false).size(), 2u);

    // A later edit of the kept bookmark returns to the mode before it.
    mPopup->setMode(Mode::Search);
    // Row 0 is now the search result Spleen. Its edit starts in Search, so accepting it must lead
    // back there and not to Browse.
    mPopup->mSearchField->setText("spl");
    auto const found = std::dynamic_pointer_cast<Quoravex::cBookmarkTableCell>(mPane->cellAt(0));
    found->onEditButton();
    EXPECT_EQ(mPopup->getMode(), Mode::RowEditing);
    found->onEditAccept();
    EXPECT_EQ(mPopup->getMode(), Mode::Search);
}

TEST_F(FavoritesPopup, ARowsMoveAndShareButtonsDriveThePopup)
{
    // Shown first, so that the popup being hidden at the end can be put down to the share button.
    mPopup->setVisible(true);
    auto const lung = std::dynamic_pointer_cast<Quoravex::cBookmarkTableCell>(mPane->cellAt(3));
    lung->onMoveButton();
    EXPECT_EQ(mPopup->getMode(), Mode::MoveDestination);
    // Choosing a destination row carries out the move at once, with no further confirmation. The
    // picker's rows differ from the pane's: /Leg/ is row 3 here but row 1 there.
    mPopup->getMoveTablePane()->setSelectedIndices({IndexPath(size_t{3})}); // /Leg/
    EXPECT_EQ(names("/Leg/"), (Names{"Knee", "Lung"}));

    auto const arm = std::dynamic_pointer_cast<Quoravex::cBookmarkDirectoryTableCell>(mPane->cellAt(0));
    arm->onMoveButton();
    EXPECT_EQ(mPopup->getMode(), Mode::MoveDestination);
    EXPECT_EQ(mPopup->getMoveDataSource()->getItems().size(), 1u);
    // The move was started from a row in Browse, so cancelling returns to Browse. In the
    // organising test below the same button returns to Organize.
    mPopup->mCancelMoveButton->actionEvent.fire();
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);

    // Lung has left the root, but Heart above it is still row 2.
    std::dynamic_pointer_cast<Quoravex::cBookmarkTableCell>(mPane->cellAt(2))->onShareButton();
    EXPECT_FALSE(mPopup->isVisible());
}

// A row of a moved bookmark knows its new folder, so that deleting it from there works.
TEST_F(FavoritesPopup, ARowOfAMovedBookmarkActsInItsNewFolder)
{
    auto const lung = std::dynamic_pointer_cast<Quoravex::cBookmarkTableCell>(mPane->cellAt(3));
    ASSERT_TRUE(lung);
    auto const bookmark = lung->getBookmark();
    // The move is made in the store, not through the popup, so the pane has to learn of it by
    // itself. The index -1 appends, which puts Lung after Knee in row 1.
    mStore->moveFavorite(bookmark, "/", "/Leg/", -1);
    mPane->setCurrentDirectory("/Leg/");
    auto const moved = std::dynamic_pointer_cast<Quoravex::cBookmarkTableCell>(mPane->cellAt(1));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->getBookmark(), bookmark);
    EXPECT_EQ(moved->getPath().text(), "/Leg/");
    auto const factory = std::make_shared<cAnsweringFactory>();
    // Must be installed before the delete button is used, because the confirming question is
    // answered through this factory.
    zopUI::cNativeComponentFactory::set(factory);
    factory->mAnswer = 10; // Delete
    moved->onDeleteButton();
    // A negative index means the store no longer holds the bookmark.
    EXPECT_LT(mStore->indexOfFavorite(bookmark), 0);
}

TEST_F(FavoritesPopup, OrganizeMovesTheSelectionToAChosenFolder)
{
    mPopup->mOrganizeMenuItem->selected.fire(*mPopup->mOrganizeMenuItem);
    // Organize starts with nothing selected, so there is nothing to move yet.
    EXPECT_FALSE(mPopup->mMoveButton->isEnabled());
    select({2, 3});
    EXPECT_TRUE(mPopup->mMoveButton->isEnabled());
    // Reordering by drag is on in Organize while nothing is selected, as the mode table shows, and
    // goes off once rows are.
    EXPECT_FALSE(mPane->getTableListPane()->dragDropEnabled());

    // A folder row cannot be opened while organising.
    mPane->rowClicked(0);
    EXPECT_EQ(mPane->getCurrentDirectory().text(), "/");

    mPopup->mMoveButton->actionEvent.fire();
    EXPECT_EQ(mPopup->getMode(), Mode::MoveDestination);
    mPopup->mCancelMoveButton->actionEvent.fire();
    EXPECT_EQ(mPopup->getMode(), Mode::Organize);

    // Selects again instead of counting on the selection to outlive the cancelled move.
    select({2, 3});
    mPopup->mMoveButton->actionEvent.fire();
    auto const& picker = mPopup->getMoveTablePane();
    // Stops the test here if the picker's order changes, before the bookmarks go to some other
    // folder.
    ASSERT_EQ(mPopup->getMoveDataSource()->getDirectoryAt(3).text(), "/Leg/");
    picker->setSelectedIndices({IndexPath(size_t{3})});
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);
    // Moved bookmarks are appended and keep their order among themselves: Knee was there, then
    // come Heart and Lung. Unlike the cancel above, a finished move leaves Organize for Browse.
    EXPECT_EQ(names("/Leg/"), (Names{"Knee", "Heart", "Lung"}));
}

TEST_F(FavoritesPopup, DeletingAsksFirst)
{
    auto factory = std::make_shared<cAnsweringFactory>();
    zopUI::cNativeComponentFactory::set(factory);
    mPopup->setMode(Mode::Organize);
    select({3});
    // Cancelling must keep the mode, the bookmarks and the selection, since the second press below
    // deletes row 3 without selecting it again.
    factory->mAnswer = 3; // Cancel
    mPopup->mDeleteButton->actionEvent.fire();
    EXPECT_EQ(mPopup->getMode(), Mode::Organize);
    EXPECT_EQ(names("/"), (Names{"Heart", "Lung"}));
    factory->mAnswer = 10;
    mPopup->mDeleteButton->actionEvent.fire();
    EXPECT_EQ(mPopup->getMode(), Mode::Browse);
    EXPECT_EQ(names("/"), (Names{"Heart"}));
    // One question for each press, including the cancelled one.
    EXPECT_EQ(factory->mTitles.size(), 2u);
}

TEST_F(FavoritesPopup, ClickingABookmarkAppliesItAndClosesThePopup)
{
    std::vector<std::string> applied;
    // The store also announces the end of an apply, without a bookmark.
    mStore->mApplyEvent.connect(this,
                                [&](Quoravex::cFavoritesManager::StatePtr state)
                                {
                                    if (state)
                                        applied.push_back(state->getName().toStdString());
                                });
    mPopup->setVisible(true);
    // In Browse a click on a bookmark row applies it, while a click on a folder row opens the
    // folder.
    mPane->rowClicked(3);
    EXPECT_EQ(applied, (Names{"Lung"}));
    EXPECT_FALSE(mPopup->isVisible());

    mPopup->setMode(Mode::Organize);
    // Picked as 3 then 0, but the items come back in row order, with the folder first.
    select({3, 0});
    auto const items = mPane->getSelectedItems();
    ASSERT_EQ(items.size(), 2u);
    // A folder is held in the selection as its path. The cast throws if the item has another type,
    // which also fails the test.
    EXPECT_EQ(boost::any_cast<zopIO::cPath>(items[0]).text(), "/Arm/");
}

} // namespace
