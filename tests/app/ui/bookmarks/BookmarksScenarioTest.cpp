// The bookmarks in the running application: a bookmark of the current view is
// added through the toolbar's popup, renamed, moved into a new folder, updated
// from a new view, applied after the view changed, deleted, and the apply undone.
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cBookmarkTableCell.h"
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/bookmarkviews/cFavoritesTableListDataSource.h"
#include "app/bookmarkviews/cFavoritesTableListPane.h"
#include "app/bookmarkviews/cMoveBookmarksDataSource.h"
#include "core/cNativeLocalization.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "ui/cImageButton.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkPopupWindow.h"

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace Quoravex;
using Vec2 = cUIManager::Vec2;
using Vec3 = cUIManager::Vec3;

struct sCamera
{
    Vec3 mPosition, mFocalPoint, mUp;
    Vec2 mExtent;
};

sCamera camera(cUIManager const& manager)
{
    sCamera c;
    manager.getCameraState(c.mPosition, c.mFocalPoint, c.mUp, c.mExtent);
    return c;
}

float distance(Vec3 const& a, Vec3 const& b)
{
    return (a - b).length();
}

// The same view: the same focal point, looked at from the same direction with
// the same up (the camera's distance follows the extent it frames).
bool sameView(sCamera const& a, sCamera const& b)
{
    Vec3 da = a.mPosition - a.mFocalPoint;
    Vec3 db = b.mPosition - b.mFocalPoint;
    da.normalize();
    db.normalize();
    return distance(a.mFocalPoint, b.mFocalPoint) < 0.1f && distance(da, db) < 1e-3f &&
           distance(a.mUp, b.mUp) < 1e-3f;
}

// Presses the button of the message box now shown whose title is the text. The
// button is activated rather than clicked: the popover open beneath holds the
// pointer until it closes.
void answerMessageBox(std::string const& button)
{
    GtkWidget* const dialog = ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG);
    ASSERT_TRUE(dialog);
    GtkWidget* const label = ui_test::findLabel(dialog, button);
    ASSERT_TRUE(label) << button;
    GtkWidget* const pressed = gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(ui_test::waitUntilDrawn(dialog));
    ui_test::saveScreenshot(dialog, "bookmarks-scenario-question");
    gtk_widget_activate(pressed);
}

// Draws the widget's window again, with what changed, before a screenshot.
bool redrawn(GtkWidget* widget)
{
    gtk_widget_queue_draw(widget);
    return ui_test::waitUntilDrawn(widget);
}

std::string readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the scenario saw, checked once the program has ended.
struct sSeen
{
    bool mThumbnail = false;
    bool mUpdated = false;
    bool mViewCameBack = false;
    bool mUndoneToChangedView = false;
    std::string mStoreAfterDelete;
};

class BookmarksScenarioTest : public app_test::RunningApplicationTest
{
protected:
    // The steps, from the main loop once the start-up is over; a failed step
    // ends them.
    void runScenario(GtkWidget* window, sSeen& seen)
    {
        auto const manager = cUIManager::getPublished();
        auto const store = favoritesStore();
        auto const button = toolbarButtonOf<cFavoritesPopup>();
        ASSERT_TRUE(manager && store && button);
        auto const popup = std::static_pointer_cast<cFavoritesPopup>(button->popupWindow());
        auto const& pane = popup->getFavoritesPane();
        ui_test::XInput input;

        // The toolbar's button opens the popup over the default bookmarks.
        GtkWidget* const buttonWidget = toolbarItemWidget(*button);
        ASSERT_TRUE(buttonWidget);
        input.click(buttonWidget, 10, 10);
        auto const peer = std::dynamic_pointer_cast<zopUI::cGtkPopupWindow>(popup->getNativeComponent());
        ASSERT_TRUE(ui_test::waitUntil(
            [&]
            { return peer && peer->getPopover() && gtk_widget_get_mapped(peer->getPopover()->widget()); }));
        GtkWidget* const popover = peer->getPopover()->widget();
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-1-defaults");

        // Add: a new row of the current view, whose name entry takes the
        // keyboard; the name is typed over the proposed one and Return keeps it.
        sCamera const bookmarked = camera(*manager);
        input.click(static_cast<GtkWidget*>(popup->mAddFavoriteButton->getNativeHandle()), 8, 8);
        ASSERT_TRUE(ui_test::waitUntil([&] { return bool(store->getPendingFavorite()); }));
        auto const bookmark = store->getPendingFavorite();
        auto cell = bookmarkCell(*pane, bookmark);
        ASSERT_TRUE(cell);
        GtkWidget* entry = nullptr;
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return (entry = ui_test::findFocusedEntry(popover)) != nullptr; }));
        EXPECT_EQ(gtk_editable_get_text(GTK_EDITABLE(entry)), cell->nameFieldText().toStdString());
        input.key(XK_a, {XK_Control_L});
        input.type("Body from the front");
        ASSERT_TRUE(ui_test::waitUntil([&] { return cell->nameFieldText() == "Body from the front"; }));
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-2-naming");
        input.key(XK_Return);
        ASSERT_TRUE(ui_test::waitUntil([&] { return bookmark->getName() == "Body from the front"; }));
        EXPECT_EQ(popup->getMode(), FavoritesPopupMode::Browse);
        EXPECT_EQ(store->directoryOf(bookmark).text(), "/");
        std::string const thumbnail = store->getThumbnailFile(bookmark).getPath().toString().toStdString();
        seen.mThumbnail =
            store->hasThumbnailFile(bookmark) && zopImaging::readImage(zopIO::cFile(thumbnail), 0);
        if (seen.mThumbnail)
            std::filesystem::copy_file(thumbnail,
                                       std::string(QRX_SCREENSHOT_DIR) + "/bookmarks-scenario-thumbnail.png",
                                       std::filesystem::copy_options::overwrite_existing);

        // Renamed (the rows offer no control of their own for it yet).
        cell->onEditButton();
        cell->setNameFieldText("Front view");
        cell->onEditAccept();
        EXPECT_EQ(bookmark->getName(), "Front view");

        // A new folder named by typing, and the bookmark moved into it.
        input.click(static_cast<GtkWidget*>(popup->mAddDirectoryButton->getNativeHandle()), 8, 8);
        ASSERT_TRUE(ui_test::waitUntil([&] { return bool(store->getPendingDirectory()); }));
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return (entry = ui_test::findFocusedEntry(popover)) != nullptr; }));
        input.key(XK_a, {XK_Control_L});
        input.type("My views");
        input.key(XK_Return);
        ASSERT_TRUE(ui_test::waitUntil([&] { return store->directoryExists("/My views/", false); }));
        ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findLabel(popover, "My views") != nullptr; }));
        cell = bookmarkCell(*pane, bookmark);
        ASSERT_TRUE(cell);
        cell->onMoveButton();
        ASSERT_EQ(popup->getMode(), FavoritesPopupMode::MoveDestination);
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-3-move");
        GtkWidget* const target =
            ui_test::findLabel(popover, "     My views"); // indented below the top folder
        ASSERT_TRUE(target);
        input.click(target, 4, 4);
        ASSERT_TRUE(ui_test::waitUntil([&] { return popup->getMode() == FavoritesPopupMode::Browse; }));
        EXPECT_EQ(popup->getMode(), FavoritesPopupMode::Browse);
        EXPECT_EQ(store->directoryOf(bookmark).text(), "/My views/");

        // Updated from a new view: the edited row's picture carries the veil,
        // whose button asks first and then stores the view into the bookmark.
        manager->setStandardView(3);
        sCamera const updated = camera(*manager);
        ASSERT_FALSE(sameView(updated, bookmarked));
        pane->setCurrentDirectory("/My views/");
        cell = bookmarkCell(*pane, bookmark);
        ASSERT_TRUE(cell);
        cell->onEditButton();
        GtkWidget* replace = nullptr;
        ASSERT_TRUE(ui_test::waitUntil(
            [&]
            { return (replace = ui_test::findIconButton(popover, "view-refresh-symbolic")) != nullptr; }));
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-4-update");
        {
            std::string const yes = zopCore::cNativeLocalization::getString(487).toStdString();
            ui_test::WhenShown const question(GTK_TYPE_MESSAGE_DIALOG, [yes] { answerMessageBox(yes); });
            input.click(replace, gtk_widget_get_width(replace) / 2.0, gtk_widget_get_height(replace) / 2.0);
            ASSERT_TRUE(ui_test::waitUntil(
                [&] {
                    return cell->getUIState() == cBookmarkCellBase::kNormalState &&
                           !gtk_widget_get_mapped(replace);
                }));
        }
        seen.mUpdated = true;

        // The view changes; applying the bookmark brings the updated view back and closes the popup.
        manager->setStandardView(1);
        sCamera const changed = camera(*manager);
        ASSERT_FALSE(sameView(changed, updated));
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-4-folder");
        ASSERT_EQ(pane->getDataSource()->getNumberOfRows(), 1u);
        pane->rowClicked(0);
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
        seen.mViewCameBack = sameView(camera(*manager), updated);
        ASSERT_TRUE(redrawn(window));
        ui_test::saveScreenshot(window, "bookmarks-scenario-5-applied");

        // Deleted from its row once the question is answered.
        input.click(buttonWidget, 10, 10);
        ASSERT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover); }));
        std::string const confirm = zopCore::cNativeLocalization::getString(748).toStdString();
        ui_test::WhenShown const question(GTK_TYPE_MESSAGE_DIALOG, [confirm] { answerMessageBox(confirm); });
        cell = bookmarkCell(*pane, bookmark);
        ASSERT_TRUE(cell);
        cell->onDeleteButton();
        ASSERT_TRUE(ui_test::waitUntil([&] { return store->indexOfFavorite(bookmark) < 0; }));
        seen.mStoreAfterDelete = readFile(store->getDataFolder() + cFavoritesManager::kStoreFileName);
        popup->setVisible(false);
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));

        auto const undo =
            QRXPropertyStore::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager);
        ASSERT_TRUE(undo);
        EXPECT_EQ(undo->getUndoTitle().toStdString(), "Undo Apply Bookmark \"Front view\"");
        // Undo takes the apply back: the changed view returns.
        // A click on the lesson page's empty foot brings the keyboard back to the
        // window, which the closed question took it from.
        input.click(window, 820, 660);
        input.key(XK_z, {XK_Control_L});
        ASSERT_TRUE(ui_test::waitUntil([&] { return sameView(camera(*manager), changed); }));
        seen.mUndoneToChangedView = true;
        ASSERT_TRUE(redrawn(window));
        ui_test::saveScreenshot(window, "bookmarks-scenario-6-undone");
    }

    static std::shared_ptr<cBookmarkTableCell> bookmarkCell(cFavoritesTableListPane& pane,
                                                            cFavoritesManager::StatePtr const& bookmark)
    {
        for (size_t row = 0; row < pane.getDataSource()->getNumberOfRows(); ++row)
            if (auto const cell = std::dynamic_pointer_cast<cBookmarkTableCell>(pane.cellAt(row));
                cell && cell->getBookmark() == bookmark)
                return cell;
        return nullptr;
    }
};

TEST_F(BookmarksScenarioTest, ABookmarkOfTheViewIsNamedFiledAppliedAndDeleted)
{
    sSeen seen;
    int const code = runProgram({"-winW", "1000", "-winH", "700"},
                                [&](GtkWidget* window)
                                {
                                    whenSettled(
                                        [&, window]
                                        {
                                            runScenario(window, seen);
                                            if (HasFailure())
                                                quitNow();
                                            else
                                                quitWithControlQ(window);
                                        });
                                });
    EXPECT_TRUE(wasShown());
    EXPECT_TRUE(seen.mThumbnail) << "the bookmark carries a picture of the views";
    EXPECT_TRUE(seen.mUpdated) << "updated from the current view through the veil";
    EXPECT_TRUE(seen.mViewCameBack);
    EXPECT_TRUE(seen.mUndoneToChangedView);
    EXPECT_EQ(seen.mStoreAfterDelete.find("Front view"), std::string::npos) << "deleted from the file";
    EXPECT_NE(seen.mStoreAfterDelete.find("My views"), std::string::npos) << "the folder stays";
    EXPECT_EQ(code, 0);
}

} // namespace
