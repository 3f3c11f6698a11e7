// The bookmark and folder rows of the bookmarks table: what each state shows,
// clicks, editing with its questions, updating, deleting, and folder names.
#include "AnsweringFactory.h"
#include "PublishedStoreFixture.h"

#include "app/bookmarkviews/cBookmarkDirectoryTableCell.h"
#include "app/bookmarkviews/cBookmarkTableCell.h"
#include "app/state/StateTypes.h"
#include "core/cSystem.h"
#include "imaging/cImage.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using Quoravex::BookmarkDirectoryEditAction;
using Quoravex::BookmarkEditAction;
using Quoravex::BookmarkEditReason;
using Quoravex::cBookmarkDirectoryTableCell;
using Quoravex::cBookmarkTableCell;
using Quoravex::sBookmarkCellLook;

// Questions are answered by the factory; every handler call is recorded.
class BookmarkCells : public PublishedStoreFixture
{
protected:
    // The base set-up runs first and the factory goes in after it, so mAnswers is the factory in
    // force when the test body starts.
    void SetUp() override
    {
        PublishedStoreFixture::SetUp();
        zopUI::cNativeComponentFactory::set(mAnswers);
    }
    void TearDown() override
    {
        // The factory is installed through a static call, so it would outlast this test and could
        // answer the questions of a later one if it were not taken out here.
        zopUI::cNativeComponentFactory::set(nullptr);
        PublishedStoreFixture::TearDown();
    }

    // The row gets its bookmark and is updated before the handlers are attached, so mCalls starts
    // with what the test itself causes. The handlers capture the fixture and must not run after it
    // is gone. The folder is taken as given: nothing here checks that the named bookmark lies in
    // it.
    std::shared_ptr<cBookmarkTableCell> bookmarkCell(std::string const& name, zopIO::cPath const& folder)
    {
        auto cell = std::make_shared<cBookmarkTableCell>();
        cell->setDataObject(cBookmarkTableCell::Payload(mStore->findFavoriteByName(name), folder));
        cell->updateUI();
        // Reasons and actions are recorded as their enum numbers. In the tests below "started 0"
        // comes from the menu's edit item and "started 1" from its move item.
        cell->setEditStartedHandler([this](cBookmarkTableCell*, BookmarkEditReason reason)
                                    { mCalls.push_back("started " + std::to_string(int(reason))); });
        // "finished 0" is an edit that stored nothing, whether accepted unchanged or cancelled; 1
        // is stored texts, 2 an update from the view and 3 a deletion.
        cell->setEditFinishedHandler(
            [this](cBookmarkTableCell*, BookmarkEditAction action)
            {
                mCalls.push_back("finished " + std::to_string(int(action)));
                return true;
            });
        cell->setFocusHandler([this](Quoravex::cBookmarkCellBase&, bool on)
                              { mCalls.push_back(on ? "focus" : "unfocus"); });
        return cell;
    }
    // A folder row's data object is the path alone. As with the bookmark rows, the handlers come
    // after updateUI, so building the row leaves mCalls as it was.
    std::shared_ptr<cBookmarkDirectoryTableCell> folderCell(zopIO::cPath const& folder)
    {
        auto cell = std::make_shared<cBookmarkDirectoryTableCell>();
        cell->setDataObject(folder);
        cell->updateUI();
        cell->setFolderClickedHandler([this](cBookmarkDirectoryTableCell* clicked)
                                      { mCalls.push_back("clicked " + clicked->getDirectory().text()); });
        // The numbers differ from those of bookmark rows: 0 is a cancelled edit, 1 an accepted one
        // and 2 a deletion.
        cell->setEditFinishedHandler([this](cBookmarkDirectoryTableCell*, BookmarkDirectoryEditAction action)
                                     { mCalls.push_back("finished " + std::to_string(int(action))); });
        return cell;
    }
    // Chooses the more menu's item at the position.
    static void choose(Quoravex::cBookmarkCellBase& cell, size_t position)
    {
        // Positions count from 0 over the menu's components: 1, 2 and 3 are a bookmark's edit,
        // move and delete, 0 is a folder's rename. The component there must be a menu item,
        // because the cast gives null for another kind and the result is dereferenced below.
        auto const item =
            std::dynamic_pointer_cast<zopUI::cMenuItem>(cell.getMoreMenu()->menuComponents()[position]);
        item->selected.fire(*item);
    }

    // The factory calls the completion handler inside showOptionPane, so a question is settled
    // before the cell's method returns and the next line of a test can check the outcome. mAnswer
    // has to be set before the call that asks.
    std::shared_ptr<cAnsweringFactory> mAnswers = std::make_shared<cAnsweringFactory>();
    // One list for all handlers, so that their order relative to each other can be checked and not
    // just that they ran.
    std::vector<std::string> mCalls;
};

// The shown parts: texts, name field, description field, buttons, edit
// buttons, veil, check box, checked, drag handle, error.
std::string shown(sBookmarkCellLook const& look)
{
    // One character per flag in the order listed above: "1001000000" is a row with its texts and
    // its buttons, and nothing else.
    std::string flags;
    for (bool flag : {look.mTextsShown, look.mNameFieldShown, look.mDescriptionFieldShown, look.mButtonsShown,
                      look.mEditButtonsShown, look.mReplaceShown, look.mCheckBoxShown, look.mCheckBoxChecked,
                      look.mDragHandleShown, look.mErrorShown})
        flags += flag ? '1' : '0';
    return flags;
}

TEST_F(BookmarkCells, EachStateShowsItsParts)
{
    auto const heart = bookmarkCell("Heart", "/");
    EXPECT_EQ(heart->text().toStdString(), "Heart");
    EXPECT_EQ(heart->description().toStdString(), "Chest organ");
    EXPECT_TRUE(heart->image()); // the default thumbnail stands in for a missing file
    // The row stays selected through all five states, so the eighth flag shows that the tick
    // depends on the check box: it is 0 in states 0 to 2 and 1 in states 3 and 4.
    heart->setCellSelected(true);
    // State 0 is the plain row, 1 the edit with both fields, edit buttons and veil, 2 has the drag
    // handle, 3 the check box, and 4 both of these.
    struct
    {
        int mState;
        char const* mShown;
    } const rows[] = {
        {0, "1001000000"}, {1, "0110110000"}, {2, "1000000010"}, {3, "1000001100"}, {4, "1000001110"},
    };
    for (auto const& row : rows)
    {
        heart->setUIState(row.mState);
        EXPECT_EQ(shown(heart->look()), row.mShown) << "state " << row.mState;
    }
    // A bookmark in a folder that may not be changed has no buttons.
    lock("/Arm/");
    // The row is made after the lock, so that its first update already meets the locked folder.
    // The row in the top folder keeps its menu, as the lock concerns "/Arm/".
    auto const hand = bookmarkCell("Hand", "/Arm/");
    EXPECT_EQ(shown(hand->look()), "1000000000");
    EXPECT_FALSE(hand->menuForEvent());
    EXPECT_TRUE(heart->menuForEvent());

    // An unusable state shows the error until it is usable again.
    auto const lung = bookmarkCell("Lung", "/");
    // The status is set on the store's bookmark and not on the row, so updateUI has to follow for
    // the row to take it up, here and when the status goes back.
    mStore->findFavoriteByName("Lung")->setStatus(Quoravex::kStateUnusable);
    lung->updateUI();
    EXPECT_EQ(lung->getUIState(), cBookmarkTableCell::kErrorState);
    EXPECT_EQ(shown(lung->look()), "1000000001");
    EXPECT_TRUE(lung->mouseClick()); // left to the row, nothing applied
    mStore->findFavoriteByName("Lung")->setStatus(Quoravex::kStateReady);
    lung->updateUI();
    EXPECT_EQ(lung->getUIState(), 0);
}

TEST_F(BookmarkCells, DraggableAndSelectableSetTheStateOfEachClass)
{
    auto const bookmark = bookmarkCell("Heart", "/");
    auto const folder = folderCell("/Arm/");
    bookmark->setCellDraggable(true);
    folder->setCellDraggable(true);
    // The same number means different things in the two classes: 2 is draggable for a bookmark but
    // selectable for a folder, and 3 is the reverse.
    EXPECT_EQ(bookmark->getUIState(), 2);
    EXPECT_EQ(folder->getUIState(), 3);
    // Both abilities together give a bookmark state 4. Taking dragging away again must leave 3,
    // selectable, and not fall back to 0.
    bookmark->setCellSelectable(true);
    EXPECT_EQ(bookmark->getUIState(), 4);
    bookmark->setCellDraggable(false);
    folder->setCellDraggable(false);
    folder->setCellSelectable(true);
    EXPECT_EQ(bookmark->getUIState(), 3);
    EXPECT_EQ(folder->getUIState(), 2);
    EXPECT_TRUE(folder->isCellSelectable());
    EXPECT_FALSE(folder->isCellDraggable());
}

TEST_F(BookmarkCells, AClickAppliesTogglesOrDoesNothing)
{
    std::vector<std::string> applied;
    // Records the names of applied bookmarks; a null state is skipped before its name is read.
    mStore->mApplyEvent.connect(this,
                                [&](StatePtr state)
                                {
                                    if (state)
                                        applied.push_back(state->getName().toStdString());
                                });
    auto const cell = bookmarkCell("Lung", "/");
    EXPECT_TRUE(cell->mouseClick());
    EXPECT_EQ(applied, std::vector<std::string>{"Lung"});

    // While the row is selectable a click toggles its selection and returns false instead of
    // applying the bookmark, so two clicks end where they began.
    cell->setCellSelectable(true);
    EXPECT_FALSE(cell->mouseClick());
    EXPECT_TRUE(cell->isCellSelected());
    EXPECT_TRUE(cell->look().mCheckBoxChecked);
    EXPECT_FALSE(cell->mouseClick());
    EXPECT_FALSE(cell->isCellSelected());

    cell->setCellSelectable(false);
    cell->setCellEnabled(false);
    EXPECT_FALSE(cell->mouseClick());
    // Still the one entry from the first click: neither the two toggling clicks nor the click on
    // the disabled row applied anything.
    EXPECT_EQ(applied.size(), 1u);

    auto const folder = folderCell("/Leg/");
    EXPECT_TRUE(folder->mouseClick());
    // Comparing the whole list also shows that the clicks on the bookmark row reached none of the
    // recorded handlers.
    EXPECT_EQ(mCalls, std::vector<std::string>{"clicked /Leg/"});
}

TEST_F(BookmarkCells, AcceptingAnEditStoresValidTextsOnly)
{
    auto const cell = bookmarkCell("Heart", "/");
    choose(*cell, 1); // edit
    EXPECT_EQ(cell->getUIState(), 1);
    EXPECT_EQ(cell->nameFieldText().toStdString(), "Heart");
    EXPECT_EQ(cell->descriptionFieldText().toStdString(), "Chest organ");
    EXPECT_TRUE(cell->isNameFieldFocused());
    // Accepting with nothing changed ends as action 0 and asks nothing. The focus is given before
    // the start is reported and given up before the end is.
    cell->onEditAccept();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"focus", "started 0", "unfocus", "finished 0"}));
    EXPECT_TRUE(mAnswers->mMessages.empty());

    // A name taken in the folder is refused, the reason in the box's heading:
    // the edit stays, the name field gets the focus back.
    mCalls.clear();
    cell->startEditFavorite(false);
    // The other bookmark is named "Lung", so the refusal shows that names are compared without
    // regard to case.
    cell->setNameFieldText("lung");
    mAnswers->mAnswer = 4;
    cell->onEditAccept();
    ASSERT_EQ(mAnswers->mTitles.size(), 1u);
    EXPECT_NE(mAnswers->mTitles[0].find("\"lung\""), std::string::npos);
    EXPECT_EQ(mAnswers->mMessages[0], "");
    EXPECT_EQ(cell->getUIState(), 1);
    EXPECT_TRUE(cell->isNameFieldFocused());
    EXPECT_EQ(mStore->getFavorites()[0]->getName().toStdString(), "Heart");

    // A bookmark's name may hold a slash, which a folder's name may not, as folder names make up
    // paths.
    cell->setNameFieldText("Heart / left");
    cell->setDescriptionFieldText("Pumps");
    cell->onEditAccept();
    EXPECT_EQ(mCalls.back(), "finished 1");
    EXPECT_EQ(cell->getUIState(), 0);
    EXPECT_EQ(cell->text().toStdString(), "Heart / left");
    // The description is looked for in the store's document, so the accepted edit was saved and
    // not just shown.
    EXPECT_NE(storeText().find("Pumps"), std::string::npos);
}

TEST_F(BookmarkCells, CancellingAChangedEditAsksFirst)
{
    auto const cell = bookmarkCell("Heart", "/");
    cell->startEditFavorite(false);
    cell->onEditCancel();
    EXPECT_EQ(mCalls.back(), "finished 0");
    EXPECT_TRUE(mAnswers->mMessages.empty());

    cell->startEditFavorite(false);
    cell->setNameFieldText("Typed");
    mAnswers->mAnswer = 2; // No: keep editing
    // With a changed name each cancel asks once: the No leaves state 1 and the typed text, the Yes
    // ends the edit. That makes the two messages counted at the end.
    cell->onEditCancel();
    EXPECT_EQ(cell->getUIState(), 1);
    EXPECT_EQ(cell->nameFieldText().toStdString(), "Typed");
    mAnswers->mAnswer = 1; // Yes: drop the typed texts
    cell->onEditCancel();
    EXPECT_EQ(cell->getUIState(), 0);
    EXPECT_EQ(mCalls.back(), "finished 0");
    EXPECT_EQ(mStore->getFavorites()[0]->getName().toStdString(), "Heart");
    EXPECT_EQ(mAnswers->mMessages.size(), 2u);
}

TEST_F(BookmarkCells, UpdatingFromTheViewAndDeletingAskFirst)
{
    auto const cell = bookmarkCell("Lung", "/");
    cell->startEditFavorite(false);
    EXPECT_TRUE(cell->look().mReplaceShown);
    mAnswers->mAnswer = 2;
    // Declining leaves the row in the edit; just the confirmed update ends it, with action 2.
    cell->onReplace();
    EXPECT_EQ(cell->getUIState(), 1);
    mAnswers->mAnswer = 1;
    cell->onReplace();
    EXPECT_EQ(mCalls.back(), "finished 2");
    EXPECT_TRUE(exists(thumbnailName(cell->getBookmark()))); // the capture's new image
    EXPECT_TRUE(cell->image());

    mAnswers->mAnswer = 3; // Cancel
    choose(*cell, 3);
    // The top folder holds two bookmarks, and they are still there after Cancel; the second try,
    // answered with Delete, leaves one.
    EXPECT_EQ(mStore->favoritesInDirectory("/", false).size(), 2u);
    mAnswers->mAnswer = 10; // Delete
    choose(*cell, 3);
    EXPECT_EQ(mStore->favoritesInDirectory("/", false).size(), 1u);
    EXPECT_EQ(mCalls.back(), "finished 3");

    // Moving only tells the owner.
    choose(*cell, 2);
    EXPECT_EQ(mCalls.back(), "started 1");
}

// The list may drop a row's cell while its question is open; the answer still counts.
TEST_F(BookmarkCells, ADeletionConfirmedAfterTheRowWasMadeAgainIsCarriedOut)
{
    class cLaterAnswers : public zopUI::cNativeComponentFactory
    {
    public:
        int showOptionPane(std::shared_ptr<zopUI::cOptionPaneOptions> const& options) override
        {
            // The callback is kept instead of called, so the question stays open after
            // showOptionPane has returned.
            mPending = options->completionHandler();
            return 0;
        }
        zopUI::cOptionPaneOptions::Callback mPending;
    };
    auto const later = std::make_shared<cLaterAnswers>();
    zopUI::cNativeComponentFactory::set(later);
    auto cell = bookmarkCell("Lung", "/");
    cell->onDeleteButton();
    // The test gives up its reference while the question is open, so the pending callback has to
    // bring along what the deletion and the report to the finish handler need.
    cell.reset();
    ASSERT_TRUE(later->mPending);
    later->mPending(10); // Delete
    EXPECT_FALSE(mStore->findFavoriteByName("Lung"));
    EXPECT_EQ(mCalls.back(), "finished 3");
}

// A picture that cannot be written leaves the bookmark in its place: the log
// says why, and the bookmark's row marks it, with the reason over the mark,
// until a picture of it is saved. The bookmark names its picture's file all
// the same, so that at the next start the row marks the file as not there.
TEST_F(BookmarkCells, APictureThatCannotBeSavedIsMarkedWithItsReasonUntilOneIs)
{
    // A file of the user's where the thumbnails folder goes.
    std::filesystem::remove_all(mFolder.path("thumbnails-v6"));
    // A plain file of that name keeps the folder from being made, so no picture can be written.
    // Its text is read back below to show that the store left it alone.
    mFolder.write("thumbnails-v6", "mine");
    zopImaging::cImage const image(zopImaging::cImage::Size{4, 3}, zopImaging::kColorSpaceRGB,
                                   zopImaging::kComponentUInt8);
    auto const heart = mStore->findFavoriteByName("Heart");
    long const place = mStore->indexInDirectory(heart, "/");
    // Clears what was logged so far, so that the count of one belongs to the failed save.
    mErrors.clear();
    EXPECT_FALSE(mStore->saveThumbnail(heart, image));
    EXPECT_EQ(mStore->indexInDirectory(heart, "/"), place);
    ASSERT_EQ(mErrors.size(), 1u);
    std::string const told = "The picture of the bookmark \"Heart\" could not be saved: ";
    EXPECT_EQ(mErrors[0].substr(0, told.size()), told);
    EXPECT_EQ(mFolder.read("thumbnails-v6"), "mine");
    auto fields = bookmarkCell("Heart", "/")->editFields();
    EXPECT_EQ(fields.mAlert.toStdString(), "Its picture could not be saved.");
    EXPECT_FALSE(fields.mAlertDetail.isEmpty()) << "no reason given";
    // The row's detail is exactly the part of the log line after the fixed beginning, so both give
    // the same reason.
    EXPECT_EQ(told + fields.mAlertDetail.toStdString(), mErrors[0]) << "the logged reason";
    // A bookmark that never had a picture misses none.
    fields = bookmarkCell("Lung", "/")->editFields();
    EXPECT_EQ(fields.mAlert.toStdString() + fields.mAlertDetail.toStdString(), "");

    // The next start: the mark stays, the missing file its reason.
    mStore = makeStore();
    // The new store is loaded first and then takes the old one's place in the property store and
    // the services, so that a lookup there finds this one.
    mStore->loadFavorites();
    Quoravex::QRXPropertyStore::setProperty(Quoravex::QRXProperty::kFavoritesManager, mStore);
    mServices->mFavoritesManager = mStore;
    // Looked up again, because heart is the old store's object.
    auto const restarted = mStore->findFavoriteByName("Heart");
    auto const row = bookmarkCell("Heart", "/");
    fields = row->editFields();
    EXPECT_EQ(fields.mAlert.toStdString(), "Its picture is missing.");
    EXPECT_EQ(fields.mAlertDetail.toStdString(),
              "Its file \"" + mFolder.path(thumbnailName(restarted)) + "\" is not there.");
    EXPECT_EQ(bookmarkCell("Lung", "/")->editFields().mAlert.toStdString(), "");

    // A save that fails again says so; one that works takes the mark away.
    EXPECT_FALSE(mStore->saveThumbnail(restarted, image));
    // The row made before the failed save is asked again without an update in between, so
    // editFields has to give the present state of the picture.
    EXPECT_EQ(row->editFields().mAlert.toStdString(), "Its picture could not be saved.");
    // The file has to go first: a folder cannot be made where a file of that name stands.
    std::filesystem::remove(mFolder.path("thumbnails-v6"));
    std::filesystem::create_directories(mFolder.path("thumbnails-v6"));
    EXPECT_TRUE(mStore->saveThumbnail(restarted, image));
    fields = row->editFields();
    EXPECT_EQ(fields.mAlert.toStdString() + fields.mAlertDetail.toStdString(), "");
    // One error from before the restart and one from the second failed save; the save that worked
    // logged nothing.
    EXPECT_EQ(mErrors.size(), 2u);
}

TEST_F(BookmarkCells, FolderNamesLoseSlashesWhileTyped)
{
    int beeps = 0;
    // Counts just the sounds of kind -1. The player is set through a static call and refers to the
    // local counter, so it is taken out again before the test returns.
    zopCore::cSystem::setSoundPlayer([&](int kind) { beeps += kind == -1; });
    auto const cell = folderCell("/Arm/");
    // The last row loses three characters, a backslash and two slashes, yet beeps once: the beep
    // goes with the change of text, not with each character.
    struct
    {
        char const* mTyped;
        char const* mKept;
        int mBeeps;
    } const rows[] = {{"Arm 2", "Arm 2", 0}, {"a/b", "ab", 1}, {"a\\b//c", "abc", 1}};
    for (auto const& row : rows)
    {
        beeps = 0;
        cell->setNameFieldText(row.mTyped);
        EXPECT_EQ(cell->nameFieldText().toStdString(), row.mKept) << row.mTyped;
        EXPECT_EQ(beeps, row.mBeeps) << row.mTyped;
    }
    zopCore::cSystem::setSoundPlayer({});
}

TEST_F(BookmarkCells, FolderRenamesNewFoldersAndDeletes)
{
    auto const cell = folderCell("/Arm/");
    choose(*cell, 0); // rename
    EXPECT_TRUE(cell->look().mNameFieldShown);
    cell->setNameFieldText("");
    mAnswers->mAnswer = 4;
    cell->onEditAccept();
    EXPECT_EQ(cell->getUIState(), 1); // an empty name is refused
    cell->setNameFieldText("Upper limb");
    cell->onEditAccept();
    EXPECT_EQ(cell->getDirectory().text(), "/Upper limb/");
    EXPECT_EQ(cell->text().toStdString(), "Upper limb");
    // The subfolder is found under the new path, so a rename carries along what the folder holds.
    EXPECT_TRUE(mStore->directoryExists("/Upper limb/Heel/", false));
    EXPECT_EQ(mCalls.back(), "finished 1");

    // Cancelling never asks.
    cell->startEditFolder(false);
    cell->setNameFieldText("Other");
    cell->onEditCancel();
    EXPECT_EQ(mCalls.back(), "finished 0");

    // A new folder kept under its proposed name is accepted without a rename.
    long const row = mStore->addPendingDirectory("/");
    auto const fresh = folderCell(mStore->getDirectories("/", false)[static_cast<size_t>(row)]);
    fresh->startEditFolder(true);
    fresh->onEditAccept();
    EXPECT_EQ(mCalls.back(), "finished 1");
    mStore->cancelPending();

    mAnswers->mAnswer = 10;
    cell->deleteFolder();
    EXPECT_FALSE(mStore->directoryExists("/Upper limb/", false));
    EXPECT_EQ(mCalls.back(), "finished 2");
    // One message for the refused empty name and one for the deletion; cancelling and keeping the
    // proposed name asked nothing.
    EXPECT_EQ(mAnswers->mMessages.size(), 2u);
}

TEST_F(BookmarkCells, AFolderThatMayNotChangeShowsTheBuildingAtTheTopOnly)
{
    lock("/Arm/");
    // Both folders are locked, so the missing icon on the inner one comes from its depth and not
    // from being open.
    lock("/Arm/Heel/");
    auto const top = folderCell("/Arm/");
    auto const deeper = folderCell("/Arm/Heel/");
    auto const open = folderCell("/Leg/");
    EXPECT_TRUE(top->showsLockedIcon());
    EXPECT_FALSE(deeper->showsLockedIcon());
    EXPECT_FALSE(open->showsLockedIcon());
    EXPECT_TRUE(top->image());
    EXPECT_TRUE(open->image());
    EXPECT_FALSE(top->look().mButtonsShown);
    EXPECT_TRUE(open->look().mButtonsShown);
}

} // namespace
