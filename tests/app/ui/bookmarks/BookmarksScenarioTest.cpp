// The bookmarks in the running application: a bookmark of the current view is
// added through the toolbar's popup and renamed from its row's more button, a
// new folder is renamed from its row's context menu, the bookmark is moved into
// it, updated from a new view and applied after the view changed, a default
// bookmark is deleted and the apply undone. Started again in the same user
// folders, the program shows the new names. The questions a row's Delete asks
// come above the popup, on the screen as a person sees it, and take the keys;
// after the box that refuses a name the keys go into the name field again. A
// bookmark of a dataset that is not installed says so in a box, and one that
// cannot be shown says why in its row.
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cBookmarkTableCell.h"
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/bookmarkviews/cFavoritesTableListDataSource.h"
#include "app/bookmarkviews/cFavoritesTableListPane.h"
#include "app/bookmarkviews/cMoveBookmarksDataSource.h"
#include "core/cNativeLocalization.h"
#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "platform/toolkit/Snapshot.h"
#include "ui/cImageButton.h"
#include "ui/cTablePane.h"
#include "ui/native/cGtkPopupWindow.h"

// Last: the X11 headers it brings define names that other headers use.
#include "../support/BoxOnScreen.h"
#include "../support/InkOnScreen.h"
#include "../support/MessageBoxes.h"
#include "../support/PixelsOnScreen.h"
#include "../support/RunningApplication.h"
#include "MenuClicks.h"
#include "ScreenCapture.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;
using app_test::inkOnScreen;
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

// Answers the message box now shown with the button whose title is the text,
// as a user does: the box takes the keyboard, and Return presses its focused
// button, which must be that one.
void answerMessageBox(ui_test::XInput& input, std::string const& button)
{
    GtkWidget* const dialog = ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG);
    ASSERT_TRUE(dialog);
    GtkWidget* const label = ui_test::findLabel(dialog, button);
    ASSERT_TRUE(label) << button;
    GtkWidget* const pressed = gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(ui_test::waitUntilDrawn(dialog));
    ASSERT_TRUE(ui_test::waitUntil(
        [&] { return gtk_widget_has_focus(pressed) && gtk_window_is_active(GTK_WINDOW(dialog)); }))
        << "the box has the keyboard on " << button;
    ui_test::saveScreenshot(dialog, "bookmarks-scenario-question");
    input.key(XK_Return);
}

// Draws the widget's window again, with what changed, before a screenshot.
bool redrawn(GtkWidget* widget)
{
    gtk_widget_queue_draw(widget);
    return ui_test::waitUntilDrawn(widget);
}

// The items of the rows' menus: a bookmark's Rename, a folder's Edit, Move, Delete.
constexpr int kRenameBookmark = 825;
constexpr int kRenameFolder = 305;
constexpr int kMoveItem = 469;
constexpr int kDeleteItem = 304;
// The default bookmark the scenario deletes.
constexpr char kDeletedDefault[] = "Body from the left side";

std::string text(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

cFavoritesManager::StatePtr bookmarkNamed(cFavoritesManager const& store, std::string const& name)
{
    for (auto const& bookmark : store.getFavorites())
        if (bookmark->getName().toStdString() == name)
            return bookmark;
    return nullptr;
}

// Whether the widget is what its window shows at the widget's middle: the list
// keeps rows it no longer shows mapped, where others are drawn.
bool onTop(GtkWidget* widget)
{
    GtkWidget* const native = GTK_WIDGET(gtk_widget_get_native(widget));
    graphene_point_t const middle =
        GRAPHENE_POINT_INIT(gtk_widget_get_width(widget) / 2.0f, gtk_widget_get_height(widget) / 2.0f);
    graphene_point_t at;
    if (!gtk_widget_compute_point(widget, native, &middle, &at))
        return false;
    GtkWidget* const picked = gtk_widget_pick(native, at.x, at.y, GTK_PICK_DEFAULT);
    return picked && (picked == widget || gtk_widget_is_ancestor(picked, widget));
}

// The label under the root that shows the text where it is drawn; null when none.
GtkWidget* shownLabel(GtkWidget* root, std::string const& text)
{
    return ui_test::findWidget(root,
                               [&](GtkWidget* candidate)
                               {
                                   return GTK_IS_LABEL(candidate) && gtk_widget_get_mapped(candidate) &&
                                          text == gtk_label_get_text(GTK_LABEL(candidate)) &&
                                          onTop(candidate);
                               });
}

// The row of the bookmarks list that shows the name (the row around the
// label's column of texts); null while none shows it.
GtkWidget* rowShowing(GtkWidget* popover, std::string const& name)
{
    GtkWidget* const label = shownLabel(popover, name);
    GtkWidget* const texts = label ? gtk_widget_get_parent(label) : nullptr;
    return texts ? gtk_widget_get_parent(texts) : nullptr;
}

// Opens the menu of the row showing the name, with a click on its more button
// or, for the context menu, a right-click on the row, and clicks the item.
void chooseFromRowMenu(GtkWidget* popover, std::string const& name, std::string const& item, bool context,
                       std::string const& screenshot)
{
    ASSERT_TRUE(ui_test::waitUntil([&] { return rowShowing(popover, name) != nullptr; })) << name;
    ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
    // The list may still move rows it just made: the pointer follows the
    // control until it shows the pointer over it.
    bool pointed = false;
    ui_test::XInput input;
    GtkWidget* target = nullptr;
    for (int attempt = 0; attempt < 10 && !pointed; ++attempt)
    {
        GtkWidget* const row = rowShowing(popover, name);
        target = !row      ? nullptr
                 : context ? shownLabel(popover, name)
                           : ui_test::findIconButton(row, "view-more-symbolic");
        if (!target)
            continue;
        input.moveTo(target, 1, 1);
        input.moveTo(target);
        GtkWidget* const tracked = context ? row : target;
        pointed = ui_test::waitUntil(
            [&] { return (gtk_widget_get_state_flags(tracked) & GTK_STATE_FLAG_PRELIGHT) != 0; }, 500ms);
    }
    ASSERT_TRUE(pointed) << "the row of " << name
                         << (context ? " is under the pointer" : " shows its more button");
    unsigned const button = context ? 3 : 1;
    input.button(button, true);
    input.button(button, false);
    // The row's menu, not the popup's own bars, which may show the same words.
    GtkWidget* label = nullptr;
    bool const offered = ui_test::waitUntil(
        [&]
        {
            GtkWidget* const menu = ui_test::findWidget(
                popover, [](GtkWidget* candidate)
                { return GTK_IS_POPOVER_MENU(candidate) && gtk_widget_get_mapped(candidate); });
            return menu && (label = ui_test::findLabel(menu, item)) != nullptr;
        });
    if (!offered)
        ui_test::saveScreenshot(popover, screenshot + "-missing");
    ASSERT_TRUE(offered) << "the menu of " << name << " offers " << item;
    GtkWidget* const menu = GTK_WIDGET(gtk_widget_get_native(label));
    ASSERT_TRUE(ui_test::waitUntilDrawn(menu));
    ui_test::saveScreenshot(menu, screenshot);
    ui_test::clickMiddle(input, label);
}

// Types the name over the text of the entry that holds the keyboard and keeps
// it with Return.
void typeName(GtkWidget* popover, std::string const& name)
{
    ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(popover) != nullptr; }))
        << "an entry takes the keyboard";
    ui_test::XInput input;
    input.key(XK_a, {XK_Control_L});
    input.type(name);
    input.key(XK_Return);
}

std::string readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a person saw of a question a row's Delete asked, and whether it held
// the keyboard when a key was pressed.
struct sQuestionSeen
{
    bool mAsked = false;
    // The least share of the ink of its text and its buttons' titles that the
    // screen showed.
    double mShownOnScreen = 0;
    bool mHadKeyboard = false;
};

// Once the box asking the question is up, drawn and holds the keyboard, the
// screen is captured, what it shows of the box's text and buttons measured,
// and the key pressed, as a person answers what they see. Held for as long as
// the question may come (from the main loop: the box runs a loop of its own).
class cAnswerOnScreen
{
public:
    cAnswerOnScreen(std::string question, KeySym key, std::string screenshot, sQuestionSeen& seen)
        : mWatch(GTK_TYPE_MESSAGE_DIALOG,
                 [question = std::move(question), key, screenshot = std::move(screenshot), &seen]
                 {
                     // Another box is sent away, so that the scenario goes on.
                     GtkWidget* const box = app_test::messageBoxSaying(question);
                     if (box && ui_test::waitUntilDrawn(box))
                     {
                         seen.mAsked = true;
                         seen.mHadKeyboard = gtk_window_is_active(GTK_WINDOW(box));
                         ui_test::sScreen const screen = ui_test::captureScreen(screenshot);
                         std::vector<GtkWidget*> parts{ui_test::findLabel(box, question)};
                         for (int const button : {748, 302})
                             if (GtkWidget* const label = ui_test::findLabel(box, text(button)))
                                 parts.push_back(gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON));
                         seen.mShownOnScreen = parts.size() == 3 ? 1.0 : 0.0;
                         for (GtkWidget* const part : parts)
                             seen.mShownOnScreen =
                                 part ? std::min(seen.mShownOnScreen, inkOnScreen(screen, part)) : 0.0;
                     }
                     ui_test::XInput().key(seen.mAsked ? key : XK_Escape);
                 })
    {
    }

private:
    ui_test::WhenShown mWatch;
};

// What a person saw of the box that refused a name.
struct sRefusalSeen
{
    bool mShown = false;
    std::string mHeading;
    std::string mUnderHeading;
    // The share of the heading's ink that the screen showed.
    double mHeadingOnScreen = 0;
    // Whether the box showed an empty line of text.
    bool mEmptyLineShown = true;
};

// Once the box saying the text is up, drawn and holds the keyboard, its
// heading and the text under it are read, the screen captured and the box
// answered with Return, as a person answers what they see. Held for as long
// as the box may come (from the main loop: the box runs a loop of its own).
class cAnswerRefusal
{
public:
    cAnswerRefusal(std::string message, std::string screenshot, sRefusalSeen& seen)
        : mWatch(GTK_TYPE_MESSAGE_DIALOG,
                 [message = std::move(message), screenshot = std::move(screenshot), &seen]
                 {
                     GtkWidget* const box = app_test::messageBoxSaying(message);
                     if (box && ui_test::waitUntilDrawn(box) && gtk_window_is_active(GTK_WINDOW(box)))
                     {
                         seen.mShown = true;
                         gchar* heading = nullptr;
                         gchar* under = nullptr;
                         g_object_get(box, "text", &heading, "secondary-text", &under, nullptr);
                         seen.mHeading = heading ? heading : "";
                         seen.mUnderHeading = under ? under : "";
                         g_free(heading);
                         g_free(under);
                         ui_test::sScreen const screen = ui_test::captureScreen(screenshot);
                         GtkWidget* const label = ui_test::findLabel(box, seen.mHeading);
                         seen.mHeadingOnScreen = label ? inkOnScreen(screen, label) : 0.0;
                         seen.mEmptyLineShown = ui_test::findLabel(box, "") != nullptr;
                     }
                     ui_test::XInput().key(seen.mShown ? XK_Return : XK_Escape);
                 })
    {
    }

private:
    ui_test::WhenShown mWatch;
};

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
    // Opens the button's popup with a click and answers its popover once it is
    // on screen; null when it did not show.
    static GtkWidget* openPopover(ui_test::XInput& input, zopUI::cToolbarPopupWindowButton const& button)
    {
        input.click(toolbarItemWidget(button), 10, 10);
        auto const peer =
            std::dynamic_pointer_cast<zopUI::cGtkPopupWindow>(button.popupWindow()->getNativeComponent());
        bool const shown = ui_test::waitUntil(
            [&]
            { return peer && peer->getPopover() && gtk_widget_get_mapped(peer->getPopover()->widget()); });
        return shown ? peer->getPopover()->widget() : nullptr;
    }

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

        // Renamed from the row's more button: Rename, the name typed over, Return.
        ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, "Body from the front", text(kRenameBookmark),
                                                  false, "bookmarks-scenario-2-more-menu"));
        ASSERT_NO_FATAL_FAILURE(typeName(popover, "Front view"));
        ASSERT_TRUE(ui_test::waitUntil([&] { return shownLabel(popover, "Front view") != nullptr; }))
            << "the row shows the new name";
        EXPECT_EQ(bookmark->getName(), "Front view");
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-2-renamed");

        // A new folder named by typing, then renamed from its row's context menu.
        input.click(static_cast<GtkWidget*>(popup->mAddDirectoryButton->getNativeHandle()), 8, 8);
        ASSERT_TRUE(ui_test::waitUntil([&] { return bool(store->getPendingDirectory()); }));
        ASSERT_NO_FATAL_FAILURE(typeName(popover, "My views"));
        ASSERT_TRUE(ui_test::waitUntil([&] { return store->directoryExists("/My views/", false); }));
        ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, "My views", text(kRenameFolder), true,
                                                  "bookmarks-scenario-3-context-menu"));
        ASSERT_NO_FATAL_FAILURE(typeName(popover, "Saved views"));
        ASSERT_TRUE(ui_test::waitUntil([&] { return shownLabel(popover, "Saved views") != nullptr; }))
            << "the folder's row shows the new name";
        EXPECT_TRUE(store->directoryExists("/Saved views/", false));
        EXPECT_FALSE(store->directoryExists("/My views/", false));

        // Moved into the folder from the bookmark's more button.
        ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, "Front view", text(kMoveItem), false,
                                                  "bookmarks-scenario-3-move-menu"));
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return popup->getMode() == FavoritesPopupMode::MoveDestination; }));
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-3-move");
        GtkWidget* target = nullptr;
        // Indented below the top folder.
        ASSERT_TRUE(ui_test::waitUntil([&] { return (target = shownLabel(popover, "     Saved views")); }));
        input.click(target, 4, 4);
        ASSERT_TRUE(ui_test::waitUntil([&] { return popup->getMode() == FavoritesPopupMode::Browse; }));
        EXPECT_EQ(popup->getMode(), FavoritesPopupMode::Browse);
        EXPECT_EQ(store->directoryOf(bookmark).text(), "/Saved views/");

        // A default bookmark deleted from its row's more button once the
        // question is answered.
        {
            auto const deleted = bookmarkNamed(*store, kDeletedDefault);
            ASSERT_TRUE(deleted);
            std::string const confirm = text(748);
            ui_test::WhenShown const question(GTK_TYPE_MESSAGE_DIALOG,
                                              [&input, confirm] { answerMessageBox(input, confirm); });
            ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, kDeletedDefault, text(kDeleteItem), false,
                                                      "bookmarks-scenario-3-delete-menu"));
            ASSERT_TRUE(ui_test::waitUntil([&] { return store->indexOfFavorite(deleted) < 0; }));
            // The store is written on a worker after the change.
            ASSERT_TRUE(ui_test::waitUntil([&] { return !store->isWriting(); }));
            seen.mStoreAfterDelete = readFile(store->getDataFolder() + cFavoritesManager::kStoreFileName);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !shownLabel(popover, kDeletedDefault); }));
        }

        // Updated from a new view: in the folder, opened with a click, the
        // edited row's picture carries the veil, whose button asks first and
        // then stores the view into the bookmark.
        manager->setStandardView(3);
        sCamera const updated = camera(*manager);
        ASSERT_FALSE(sameView(updated, bookmarked));
        ASSERT_TRUE(ui_test::waitUntil([&] { return (target = shownLabel(popover, "Saved views")); }));
        input.click(target, 4, 4);
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return pane->getCurrentDirectory().text() == "/Saved views/"; }));
        ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, "Front view", text(kRenameBookmark), false,
                                                  "bookmarks-scenario-4-edit-menu"));
        cell = bookmarkCell(*pane, bookmark);
        ASSERT_TRUE(cell);
        GtkWidget* replace = nullptr;
        ASSERT_TRUE(ui_test::waitUntil(
            [&]
            { return (replace = ui_test::findIconButton(popover, "view-refresh-symbolic")) != nullptr; }));
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-4-update");
        {
            std::string const yes = zopCore::cNativeLocalization::getString(487).toStdString();
            ui_test::WhenShown const question(GTK_TYPE_MESSAGE_DIALOG,
                                              [&input, yes] { answerMessageBox(input, yes); });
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
        ASSERT_TRUE(ui_test::waitUntil([&] { return (target = shownLabel(popover, "Front view")); }));
        input.click(target, 4, 4);
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
        seen.mViewCameBack = sameView(camera(*manager), updated);
        ASSERT_TRUE(redrawn(window));
        ui_test::saveScreenshot(window, "bookmarks-scenario-5-applied");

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

    // The second start: the popup shows the renamed folder, the renamed bookmark
    // in it, and not the deleted default bookmark.
    static void secondStart(bool& seen)
    {
        auto const button = toolbarButtonOf<cFavoritesPopup>();
        ASSERT_TRUE(button);
        auto const popup = std::static_pointer_cast<cFavoritesPopup>(button->popupWindow());
        ui_test::XInput input;
        input.click(toolbarItemWidget(*button), 10, 10);
        auto const peer = std::dynamic_pointer_cast<zopUI::cGtkPopupWindow>(popup->getNativeComponent());
        ASSERT_TRUE(ui_test::waitUntil(
            [&]
            { return peer && peer->getPopover() && gtk_widget_get_mapped(peer->getPopover()->widget()); }));
        GtkWidget* const popover = peer->getPopover()->widget();
        GtkWidget* folder = nullptr;
        ASSERT_TRUE(ui_test::waitUntil([&] { return (folder = shownLabel(popover, "Saved views")); }))
            << "the renamed folder";
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-7-restarted");
        EXPECT_FALSE(shownLabel(popover, kDeletedDefault)) << "the deleted bookmark stays deleted";
        EXPECT_FALSE(shownLabel(popover, "My views"));
        input.click(folder, 4, 4);
        ASSERT_TRUE(ui_test::waitUntil([&] { return shownLabel(popover, "Front view") != nullptr; }))
            << "the renamed bookmark in the folder";
        ASSERT_TRUE(redrawn(popover));
        ui_test::saveScreenshot(popover, "bookmarks-scenario-8-restarted-folder");
        seen = true;
        input.moveTo(popover, 10, 10);
        input.key(XK_Escape);
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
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

// The variable that hands the second start the first run's user folders.
constexpr char kSecondStart[] = "QRX_BOOKMARKS_SECOND_START";

// Runs this program's SecondStart test in a new process on this test's user
// folders; answers its exit status.
int runSecondStart()
{
    setenv(kSecondStart, std::getenv("XDG_CONFIG_HOME"), 1);
    setenv("QRX_BOOKMARKS_SECOND_DATA", std::getenv("XDG_DATA_HOME"), 1);
    std::string const self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string const filter = "--gtest_filter=BookmarksScenarioTest.SecondStart";
    char* const arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    int status = -1;
    bool const ran = posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environ) == 0 &&
                     waitpid(child, &status, 0) == child;
    unsetenv(kSecondStart);
    unsetenv("QRX_BOOKMARKS_SECOND_DATA");
    return ran && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    EXPECT_EQ(seen.mStoreAfterDelete.find(kDeletedDefault), std::string::npos) << "deleted from the file";
    EXPECT_NE(seen.mStoreAfterDelete.find("Saved views"), std::string::npos) << "the folder stays";
    EXPECT_NE(seen.mStoreAfterDelete.find("Front view"), std::string::npos) << "the bookmark stays";
    EXPECT_EQ(code, 0);
    // The second start is a new process, as a person's would be, in the same
    // user folders.
    EXPECT_EQ(runSecondStart(), 0) << "the second start shows the new names";
}

// The questions of a row's Delete, a bookmark's and a folder's, open above the
// popup with the keyboard: the screen shows their text and buttons, Escape
// keeps the bookmark and Return deletes it, each answer reaching the question
// on the screen. The popup is back once the question has gone, in step with
// the answer.
TEST_F(BookmarksScenarioTest, TheQuestionsOfARowsDeleteComeAboveThePopupWithTheKeyboard)
{
    ui_test::WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    std::string const bookmarkName = kDeletedDefault;
    std::string const bookmarkQuestion = "Delete the bookmark \"" + bookmarkName + "\"?";
    std::string const folderQuestion = "Delete the folder \"Head\" and everything in it?";
    sQuestionSeen escaped, confirmed, folder;
    bool kept = false;
    bool deleted = false;
    bool folderDeleted = false;
    int const code = runScenarioThenQuit(
        {"-winW", "1000", "-winH", "700"},
        [&](GtkWidget*)
        {
            ui_test::XInput input;
            auto const store = favoritesStore();
            auto const button = toolbarButtonOf<cFavoritesPopup>();
            ASSERT_TRUE(store && button);
            auto const bookmark = bookmarkNamed(*store, bookmarkName);
            ASSERT_TRUE(bookmark);
            GtkWidget* const popover = openPopover(input, *button);
            ASSERT_TRUE(popover);
            ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
            {
                cAnswerOnScreen const answer(bookmarkQuestion, XK_Escape, "bookmarks-question-1-bookmark",
                                             escaped);
                ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, bookmarkName, text(kDeleteItem), false,
                                                          "bookmarks-question-1-menu"));
                ASSERT_TRUE(ui_test::waitUntil(
                    [&] { return escaped.mAsked && !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG); }));
            }
            kept = ui_test::waitUntil([&] { return rowShowing(popover, bookmarkName) != nullptr; }) &&
                   store->indexOfFavorite(bookmark) >= 0;
            ASSERT_TRUE(kept) << "Escape kept the bookmark, and the popup shows it";
            {
                cAnswerOnScreen const answer(bookmarkQuestion, XK_Return, "bookmarks-question-2-bookmark",
                                             confirmed);
                ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, bookmarkName, text(kDeleteItem), false,
                                                          "bookmarks-question-2-menu"));
                ASSERT_TRUE(ui_test::waitUntil(
                    [&] { return confirmed.mAsked && !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG); }));
            }
            deleted = ui_test::waitUntil(
                [&]
                {
                    return store->indexOfFavorite(bookmark) < 0 && gtk_widget_get_mapped(popover) &&
                           !shownLabel(popover, bookmarkName);
                });
            {
                cAnswerOnScreen const answer(folderQuestion, XK_Return, "bookmarks-question-3-folder",
                                             folder);
                ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, "Head", text(kDeleteItem), false,
                                                          "bookmarks-question-3-menu"));
                ASSERT_TRUE(ui_test::waitUntil(
                    [&] { return folder.mAsked && !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG); }));
            }
            folderDeleted = ui_test::waitUntil(
                [&]
                {
                    return !store->directoryExists("/Head/", false) && gtk_widget_get_mapped(popover) &&
                           !shownLabel(popover, "Head");
                });
            ASSERT_TRUE(redrawn(popover));
            ui_test::saveScreenshot(popover, "bookmarks-question-4-after");
            input.moveTo(popover, 10, 10);
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
        });
    EXPECT_EQ(code, 0);
    for (auto const* const seen : {&escaped, &confirmed, &folder})
    {
        EXPECT_TRUE(seen->mAsked);
        EXPECT_GT(seen->mShownOnScreen, 0.9) << "the screen shows the question's text and buttons";
        EXPECT_TRUE(seen->mHadKeyboard) << "the question holds the keyboard";
    }
    EXPECT_TRUE(kept) << "Escape reached the question and kept the bookmark";
    EXPECT_TRUE(deleted) << "Return reached the question and deleted the bookmark";
    EXPECT_TRUE(folderDeleted) << "Return reached the folder's question and deleted the folder";
}

// A name the store refuses is told in a box whose heading says why, with
// nothing under it; once Return has answered it, the keys go into the row's
// name field again, as before the box: for a folder's Edit with a name taken
// (the typed name shows in the field, Escape leaves the edit) and for a
// bookmark's Rename with an empty name (the typed name shows, Return keeps it).
TEST_F(BookmarksScenarioTest, AfterARefusedNameTheKeysGoIntoTheNameFieldAgain)
{
    ui_test::WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    std::string const taken = "An item named \"Head\" exists already.";
    std::string const empty = text(856);
    sRefusalSeen folderRefused, bookmarkRefused;
    bool folderLeft = false;
    bool bookmarkRenamed = false;
    int const code = runScenarioThenQuit(
        {"-winW", "1000", "-winH", "700"},
        [&](GtkWidget*)
        {
            ui_test::XInput input;
            auto const store = favoritesStore();
            auto const button = toolbarButtonOf<cFavoritesPopup>();
            ASSERT_TRUE(store && button);
            auto const bookmark = bookmarkNamed(*store, "Whole body from the front");
            ASSERT_TRUE(bookmark);
            GtkWidget* const popover = openPopover(input, *button);
            ASSERT_TRUE(popover);
            ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
            // The field the keys went into before the box, and its text once
            // the keys typed after the box have arrived (or the wait ended).
            // They are typed once the popup is back on the screen, as a person
            // types once they see the field again.
            GtkWidget* field = nullptr;
            auto const typedAfterBox = [&](std::string const& name, std::string const& screenshot)
            {
                EXPECT_TRUE(ui_test::waitUntil([&] { return gtk_widget_get_mapped(popover); }));
                EXPECT_TRUE(redrawn(popover));
                input.key(XK_a, {XK_Control_L});
                input.type(name);
                ui_test::waitUntil([&] { return name == gtk_editable_get_text(GTK_EDITABLE(field)); }, 5s);
                EXPECT_TRUE(redrawn(popover));
                ui_test::saveScreenshot(popover, screenshot);
                return std::string(gtk_editable_get_text(GTK_EDITABLE(field)));
            };

            {
                cAnswerRefusal const answer(taken, "bookmarks-refused-1-folder-box", folderRefused);
                ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, "Chest and abdomen", text(kRenameFolder),
                                                          false, "bookmarks-refused-1-menu"));
                ASSERT_TRUE(ui_test::waitUntil([&] { return (field = ui_test::findFocusedEntry(popover)); }));
                ASSERT_NO_FATAL_FAILURE(typeName(popover, "Head"));
                ASSERT_TRUE(ui_test::waitUntil(
                    [&]
                    { return folderRefused.mShown && !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG); }));
            }
            auto const keepField = platform::toolkit::ObjectRef<GtkWidget>::share(field);
            std::string const typedIntoFolder = typedAfterBox("Skull", "bookmarks-refused-2-folder-typed");
            ASSERT_EQ(typedIntoFolder, "Skull")
                << "the keys typed after the box reach the folder's name field";
            input.key(XK_Escape);
            folderLeft =
                ui_test::waitUntil([&] { return rowShowing(popover, "Chest and abdomen") != nullptr; }) &&
                store->directoryExists("/Chest and abdomen/", false) &&
                !store->directoryExists("/Skull/", false);

            {
                cAnswerRefusal const answer(empty, "bookmarks-refused-3-bookmark-box", bookmarkRefused);
                ASSERT_NO_FATAL_FAILURE(chooseFromRowMenu(popover, "Whole body from the front",
                                                          text(kRenameBookmark), false,
                                                          "bookmarks-refused-3-menu"));
                ASSERT_TRUE(ui_test::waitUntil([&] { return (field = ui_test::findFocusedEntry(popover)); }));
                input.key(XK_a, {XK_Control_L});
                input.key(XK_BackSpace);
                input.key(XK_Return);
                ASSERT_TRUE(ui_test::waitUntil(
                    [&]
                    { return bookmarkRefused.mShown && !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG); }));
            }
            auto const keepBookmarkField = platform::toolkit::ObjectRef<GtkWidget>::share(field);
            std::string const typedIntoBookmark =
                typedAfterBox("Front view", "bookmarks-refused-4-bookmark-typed");
            ASSERT_EQ(typedIntoBookmark, "Front view")
                << "the keys typed after the box reach the bookmark's name field";
            input.key(XK_Return);
            bookmarkRenamed =
                ui_test::waitUntil([&] { return bookmark->getName() == "Front view"; }) &&
                ui_test::waitUntil([&] { return rowShowing(popover, "Front view") != nullptr; });
            ASSERT_TRUE(redrawn(popover));
            ui_test::saveScreenshot(popover, "bookmarks-refused-5-after");
            input.moveTo(popover, 10, 10);
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
        });
    EXPECT_EQ(code, 0);
    for (auto const& [seen, message] : {std::pair{&folderRefused, taken}, std::pair{&bookmarkRefused, empty}})
    {
        EXPECT_TRUE(seen->mShown) << message;
        EXPECT_EQ(seen->mHeading, message) << "the heading says why";
        EXPECT_EQ(seen->mUnderHeading, "") << message;
        EXPECT_FALSE(seen->mEmptyLineShown) << "nothing under the heading takes a line";
        EXPECT_GT(seen->mHeadingOnScreen, 0.9) << "the screen shows the heading";
    }
    EXPECT_TRUE(folderLeft) << "Escape reached the field and left the edit";
    EXPECT_TRUE(bookmarkRenamed) << "Return reached the field and kept the name";
}

// A bookmark of a dataset that is not installed, clicked in the popup, is told
// in a box naming the dataset and the bookmark, answered with OK; the view is
// as it was and the bookmark is kept.
TEST_F(BookmarksScenarioTest, ABookmarkOfADatasetThatIsNotInstalledIsToldInABox)
{
    constexpr char kMissingDataset[] = "org.example.not-installed";
    std::string const bookmarkName = kDeletedDefault;
    std::shared_ptr<app_test::sBoxesAnswered> answered;
    bool viewKept = false;
    bool bookmarkKept = false;
    int const code = runScenarioThenQuit(
        {"-winW", "1000", "-winH", "700"},
        [&](GtkWidget*)
        {
            auto const manager = cUIManager::getPublished();
            auto const store = favoritesStore();
            auto const button = toolbarButtonOf<cFavoritesPopup>();
            ASSERT_TRUE(manager && store && button);
            auto const bookmark = bookmarkNamed(*store, bookmarkName);
            ASSERT_TRUE(bookmark);
            bookmark->setDatasetReference(
                zopImaging::cDatasetReference(kMissingDataset, zopCore::cVersion()));
            sCamera const before = camera(*manager);
            answered = app_test::answerBoxes({{kMissingDataset, text(301), "bookmarks-dataset-missing"}});
            ui_test::XInput input;
            GtkWidget* const popover = openPopover(input, *button);
            ASSERT_TRUE(popover);
            GtkWidget* row = nullptr;
            ASSERT_TRUE(ui_test::waitUntil([&] { return (row = shownLabel(popover, bookmarkName)); }));
            input.click(row, 4, 4);
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return !answered->mSeen.empty() && !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG); },
                60s));
            viewKept = sameView(camera(*manager), before);
            bookmarkKept = store->indexOfFavorite(bookmark) >= 0;
        });
    ASSERT_TRUE(answered) << "the program did not come up";
    answered->mOver = true;
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(answered->mUnexpected.empty()) << answered->mUnexpected.front();
    ASSERT_EQ(answered->mSeen.size(), 1u) << "no box named the dataset " << kMissingDataset;
    app_test::sBoxSeen const& seen = answered->mSeen.front();
    ASSERT_EQ(seen.mTexts.size(), 2u);
    EXPECT_NE(seen.mTexts[0].find(kMissingDataset), std::string::npos) << seen.mTexts[0];
    EXPECT_NE(seen.mTexts[1].find(bookmarkName), std::string::npos) << seen.mTexts[1];
    EXPECT_EQ(seen.mButtons, (std::vector<std::string>{text(301)}));
    EXPECT_TRUE(viewKept) << "the view is as it was";
    EXPECT_TRUE(bookmarkKept);
}

// A bookmark that cannot be shown (saved by a newer version, or damaged) says
// why in its row, in words drawn where the row stands (the greyed row takes no
// pointer, so its label is found by its text alone).
TEST_F(BookmarksScenarioTest, ABookmarkThatCannotBeShownSaysWhyInItsRow)
{
    constexpr char kWhy[] = "saved by a newer version of Quoravex, or it is damaged";
    std::string const bookmarkName = "Whole body from the front";
    std::string shown;
    int lines = 0;
    int redShown = 0;
    int const code = runScenarioThenQuit(
        {"-winW", "1000", "-winH", "700"},
        [&](GtkWidget*)
        {
            auto const store = favoritesStore();
            auto const button = toolbarButtonOf<cFavoritesPopup>();
            ASSERT_TRUE(store && button);
            auto const bookmark = bookmarkNamed(*store, bookmarkName);
            ASSERT_TRUE(bookmark);
            bookmark->setStatus(kStateUnusable);
            ui_test::XInput input;
            GtkWidget* const popover = openPopover(input, *button);
            ASSERT_TRUE(popover);
            GtkWidget* label = nullptr;
            ui_test::waitUntil(
                [&]
                {
                    label = ui_test::findWidget(
                        popover,
                        [&](GtkWidget* candidate)
                        {
                            return GTK_IS_LABEL(candidate) && gtk_widget_get_mapped(candidate) &&
                                   std::string(gtk_label_get_text(GTK_LABEL(candidate))).find(text(1024)) !=
                                       std::string::npos;
                        });
                    return label != nullptr;
                });
            ASSERT_TRUE(label) << "the row shows no error";
            ASSERT_TRUE(redrawn(popover));
            shown = gtk_label_get_text(GTK_LABEL(label));
            lines = pango_layout_get_line_count(gtk_label_get_layout(GTK_LABEL(label)));
            redShown = app_test::pixelsOnScreen(ui_test::captureScreen("bookmarks-cannot-be-shown"), label,
                                                app_test::isRed);
            input.moveTo(popover, 10, 10);
            input.key(XK_Escape);
            ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }));
        });
    EXPECT_EQ(code, 0);
    EXPECT_NE(shown.find(kWhy), std::string::npos) << shown;
    // Every line of the words is drawn, a few hundred red pixels a line.
    EXPECT_GE(lines, 2);
    EXPECT_GT(redShown, 150 * lines) << "the screen shows the row's words";
}

// The second start of the scenario above, in a process of its own; on its own
// it has nothing to do.
TEST_F(BookmarksScenarioTest, SecondStart)
{
    char const* const configuration = std::getenv(kSecondStart);
    if (!configuration)
        GTEST_SKIP() << "the second start of the bookmarks scenario runs from that test";
    setenv("XDG_CONFIG_HOME", configuration, 1);
    setenv("XDG_DATA_HOME", std::getenv("QRX_BOOKMARKS_SECOND_DATA"), 1);
    bool seen = false;
    int const code =
        runScenarioThenQuit({"-winW", "1000", "-winH", "700"}, [&](GtkWidget*) { secondStart(seen); });
    EXPECT_TRUE(wasShown());
    EXPECT_TRUE(seen);
    EXPECT_EQ(code, 0);
}

} // namespace
