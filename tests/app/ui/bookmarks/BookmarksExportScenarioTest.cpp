// Exporting bookmarks in the running application as a person does it: the
// popup's More menu, rows selected with clicks and keys, the file dialog
// answered by typing, as an archive and as an HTML page of share links from a
// sharing service on the loopback interface; and a damaged store file at
// start-up.
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/bookmarkviews/cFavoritesTableListDataSource.h"
#include "app/bookmarkviews/cFavoritesTableListPane.h"
#include "core/cNativeLocalization.h"
#include "ui/cButton.h"
#include "ui/cImageButton.h"

#include "ScreenCapture.h"
#include "cLoopbackServer.h"

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/GtkWarnings.h"
#include "../scenarios/ScenarioSupport.h"
#include "../support/MessageBoxes.h"
#include "../support/SaveDialogs.h"
#include "WindowManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;

std::string text(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

std::string readFile(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The folder of the user's preferences, where the bookmark store lives.
std::filesystem::path storeFolder()
{
    return zopCrypto::cFileKeyStore::defaultLocation().parent_path();
}

// Whether the button shows as one that can be pressed.
bool pressable(zopUI::cComponent const& button)
{
    GtkWidget* const widget = scenario::widgetOf(button);
    return widget && gtk_widget_is_sensitive(widget);
}

// The names of the rows the popup's bookmarks list has selected.
std::vector<std::string> selectedNames(cFavoritesPopup const& popup)
{
    std::vector<std::string> names;
    for (boost::any const& item : popup.getFavoritesPane()->getSelectedItems())
        if (auto const* state = boost::any_cast<cFavoritesManager::StatePtr>(&item))
            names.push_back((*state)->getName().toStdString());
        else
            names.push_back(
                cFavoritesManager::directoryName(boost::any_cast<zopIO::cPath>(item)).toStdString());
    return names;
}

// A click with Control held, in the widget's top-left corner.
void controlClick(GtkWidget* widget)
{
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    KeyCode const control = XKeysymToKeycode(display, XK_Control_L);
    ui_test::XInput input;
    input.moveTo(widget, 4, 4);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    input.button(1, true);
    input.button(1, false);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
}

// Draws the widget's window again, with what changed.
bool redrawn(GtkWidget* widget)
{
    gtk_widget_queue_draw(widget);
    return ui_test::waitUntilDrawn(widget);
}

// Whether one of the menu bar's menus is open.
bool menuBarMenuOpen()
{
    return ui_test::findWidget(scenario::menuBar(), [](GtkWidget* widget)
                               { return GTK_IS_POPOVER(widget) && gtk_widget_get_mapped(widget); }) !=
           nullptr;
}

class BookmarksExportScenarioTest : public scenario::cScenarioTest
{
protected:
    static std::shared_ptr<cFavoritesPopup> bookmarksPopup()
    {
        auto const button = toolbarButtonOf<cFavoritesPopup>();
        return button ? std::static_pointer_cast<cFavoritesPopup>(button->popupWindow()) : nullptr;
    }

    // Opens the bookmarks popup with a click on its toolbar button; its popover
    // once drawn, null when it did not show.
    static GtkWidget* openBookmarksPopup()
    {
        auto const button = toolbarButtonOf<cFavoritesPopup>();
        if (!button)
            return nullptr;
        scenario::click(toolbarItemWidget(*button));
        return scenario::shownPopover(*button->popupWindow());
    }

    // Presses the bar's button and answers the save dialog with the path, then
    // waits for the file.
    static void exportThroughDialog(zopUI::cButton const& button, std::string const& path,
                                    std::string const& screenshot, ui_test::sSaveDialog& seen,
                                    bool overWholeName = true)
    {
        ui_test::WhenShown const answer(
            GTK_TYPE_FILE_CHOOSER_DIALOG,
            [&] { ui_test::answerSaveDialog(path, screenshot, seen, overWholeName); });
        scenario::click(scenario::widgetOf(button));
        std::filesystem::path const folder = std::filesystem::path(path).parent_path();
        ASSERT_TRUE(ui_test::waitUntil([&] { return !std::filesystem::is_empty(folder); }, 30s)) << path;
        ASSERT_TRUE(ui_test::waitUntil([] { return !ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG); }));
    }

    // Opens the popup and its More ▸ Export; the popover, null when it did not show.
    static GtkWidget* openExportSelection(cFavoritesPopup& popup)
    {
        GtkWidget* const popover = openBookmarksPopup();
        if (!popover)
            return nullptr;
        ui_test::XInput input;
        ui_test::clickMiddle(input, scenario::widgetOf(*popup.mMoreButton));
        ui_test::clickLabel(input, popover, text(306));
        return ui_test::waitUntil([&] { return popup.getMode() == FavoritesPopupMode::ExportSelection; })
                   ? popover
                   : nullptr;
    }

    // The names of the files the exports folder holds.
    std::vector<std::string> exportedFiles() const
    {
        std::vector<std::string> names;
        for (auto const& entry : std::filesystem::directory_iterator(mExports.path("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder mExports;
};

// Export ▸ rows chosen with a click, Control+click, Space and Control+A ▸
// Export ▸ the dialog, titled so, answered with a typed name: the archive holds
// the bookmark.
TEST_F(BookmarksExportScenarioTest, RowsChosenByHandAreExportedThroughTheDialog)
{
    std::string const archive = mExports.path("front.qbm");
    ui_test::sSaveDialog dialog;
    bool menuOpenedByItself = false;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* popover = openBookmarksPopup();
            ASSERT_TRUE(popover);
            ui_test::XInput input;

            // More ▸ Export: the rows take check boxes and the bar shows Export.
            ui_test::clickMiddle(input, scenario::widgetOf(*popup->mMoreButton));
            ui_test::clickLabel(input, popover, text(306));
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return popup->getMode() == FavoritesPopupMode::ExportSelection; }));
            auto const source = popup->getFavoritesPane()->getDataSource();
            size_t const folders = source->getFolderRowCount();
            ASSERT_EQ(source->getNumberOfRows(), folders + 2);
            std::string const first = "Whole body from the front";
            std::string const second = "Body from the left side";
            GtkWidget* firstLabel = nullptr;
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return (firstLabel = ui_test::findLabel(popover, first)); }));
            EXPECT_FALSE(pressable(*popup->mExportButton));

            // A click selects a row, a Control+click another one.
            input.click(firstLabel, 4, 4);
            ASSERT_TRUE(ui_test::waitUntil([&] { return pressable(*popup->mExportButton); }))
                << "a clicked row is selected";
            GtkWidget* const secondLabel = ui_test::findLabel(popover, second);
            ASSERT_TRUE(secondLabel);
            controlClick(secondLabel);
            bool const both = ui_test::waitUntil(
                [&] {
                    return selectedNames(*popup) == std::vector<std::string>{first, second};
                });
            scenario::shoot(popover, "bookmarks-export-1-two-rows");
            ASSERT_TRUE(both) << "Control+click adds a row";

            // Control+A selects every row; Space takes the focused row out again.
            input.key(XK_a, {XK_Control_L});
            ASSERT_TRUE(ui_test::waitUntil(
                [&] {
                    return popup->getFavoritesPane()->getSelectedItems().size() == source->getNumberOfRows();
                }))
                << "Control+A selects every row";
            input.key(XK_space);
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return selectedNames(*popup).size() == source->getNumberOfRows() - 1; }))
                << "Space toggles the focused row";
            // The folders are clicked out of the selection: the first bookmark stays.
            for (size_t row = 0; row < folders; ++row)
            {
                std::string const name =
                    cFavoritesManager::directoryName(boost::any_cast<zopIO::cPath>(source->getRows()[row]))
                        .toStdString();
                GtkWidget* const label = ui_test::findLabel(popover, name);
                ASSERT_TRUE(label) << name;
                input.click(label, 4, 4);
                ASSERT_TRUE(ui_test::waitUntil(
                    [&]
                    {
                        auto const names = selectedNames(*popup);
                        return std::find(names.begin(), names.end(), name) == names.end();
                    }));
            }
            ASSERT_EQ(selectedNames(*popup), std::vector<std::string>{first});
            scenario::shoot(popover, "bookmarks-export-2-one-row");

            // Export: the dialog is answered with the typed path and Return.
            exportThroughDialog(*popup->mExportButton, archive, "bookmarks-export-3-dialog", dialog);
            if (HasFatalFailure())
                return;
            // The window drew again after the dialog: no menu opened by itself.
            ASSERT_TRUE(redrawn(window));
            ASSERT_TRUE(scenario::waitForModelFrame());
            menuOpenedByItself = menuBarMenuOpen() || (gtk_widget_get_state_flags(scenario::menuBar()) &
                                                       GTK_STATE_FLAG_FOCUS_WITHIN);
            scenario::shoot(window, "bookmarks-export-4-after-dialog");
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialog.mTitle, "Export");
    EXPECT_EQ(dialog.mProposedName, "Whole body from the front.qbm");
    EXPECT_EQ(dialog.mFilters, (std::vector<std::string>{"Quoravex Bookmarks (*.qbm)"}));
    EXPECT_FALSE(menuOpenedByItself) << "the Return that closed the dialog opened a menu";
    ASSERT_TRUE(std::filesystem::exists(archive));
    cFavoritesManager reader(nullptr);
    auto const loaded = reader.readFavoritesArchive(zopIO::cFile(archive.c_str()));
    ASSERT_EQ(loaded.mFavorites.size(), 1u);
    EXPECT_EQ(loaded.mFavorites.front()->getName().toStdString(), "Whole body from the front");
}

// Export ▸ two rows chosen with a click and a Control+click ▸ Export as HTML ▸
// the dialog answered with a typed name: every bookmark is shared first, and
// the page holds the names and the share links the sharing service gave.
// The program runs once per process: one test per suite.
class BookmarksHTMLExportScenarioTest : public BookmarksExportScenarioTest
{
protected:
    void SetUp() override
    {
        BookmarksExportScenarioTest::SetUp();
        mServer.getServer().Post(
            "/bookmarks",
            [this](httplib::Request const& request, httplib::Response& response)
            {
                std::lock_guard lock(mMutex);
                mUploads.push_back(request.get_file_value("bookmark").content);
                std::string const link =
                    "https://share.example.org/share/Page" + std::to_string(mUploads.size());
                response.set_content(json11::Json(json11::Json::object{{"url", link}}).dump(),
                                     "application/json");
            });
        mServer.start();
        addUserPreferences({{"sharingSiteAddress", "https://share.example.org/"},
                            {"sharingServiceAddress", mServer.getBaseURL()}});
    }
    void TearDown() override
    {
        mServer.stop();
        BookmarksExportScenarioTest::TearDown();
    }

    std::vector<std::string> uploads()
    {
        std::lock_guard lock(mMutex);
        return mUploads;
    }

    qrxTest::cLoopbackServer mServer;
    std::mutex mMutex;
    std::vector<std::string> mUploads;
};

TEST_F(BookmarksHTMLExportScenarioTest, TheSelectedBookmarksAreSharedAndWrittenAsAPage)
{
    std::string const page = mExports.path("views.html");
    std::string const first = "Whole body from the front";
    std::string const second = "Body from the left side";
    ui_test::sSaveDialog dialog;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openBookmarksPopup();
            ASSERT_TRUE(popover);
            ui_test::XInput input;
            ui_test::clickMiddle(input, scenario::widgetOf(*popup->mMoreButton));
            ui_test::clickLabel(input, popover, text(306));
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return popup->getMode() == FavoritesPopupMode::ExportSelection; }));
            GtkWidget* firstLabel = nullptr;
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return (firstLabel = ui_test::findLabel(popover, first)); }));
            EXPECT_FALSE(pressable(*popup->mExportHTMLButton));
            input.click(firstLabel, 4, 4);
            ASSERT_TRUE(ui_test::waitUntil([&] { return pressable(*popup->mExportHTMLButton); }))
                << "a clicked row is selected";
            GtkWidget* const secondLabel = ui_test::findLabel(popover, second);
            ASSERT_TRUE(secondLabel);
            controlClick(secondLabel);
            ASSERT_TRUE(ui_test::waitUntil(
                [&] {
                    return selectedNames(*popup) == std::vector<std::string>{first, second};
                }));
            scenario::shoot(popover, "bookmarks-html-1-two-rows");
            exportThroughDialog(*popup->mExportHTMLButton, page, "bookmarks-html-2-dialog", dialog);
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialog.mTitle, "Export as HTML");
    EXPECT_EQ(dialog.mFilters.size(), 1u);
    ASSERT_EQ(uploads().size(), 2u) << "each selected bookmark is shared first";
    EXPECT_NE(uploads()[0].find(first), std::string::npos);
    EXPECT_NE(uploads()[1].find(second), std::string::npos);
    std::string const written = readFile(page);
    for (std::string const& expected : {first, second, std::string("https://share.example.org/share/Page1"),
                                        std::string("https://share.example.org/share/Page2")})
        EXPECT_NE(written.find(expected), std::string::npos) << expected << " in\n" << written;
}

// The check box at the start of the row that shows the label.
GtkWidget* rowCheckOf(GtkWidget* label)
{
    for (GtkWidget* row = label; row; row = gtk_widget_get_parent(row))
        if (GtkWidget* const first = gtk_widget_get_first_child(row); first && GTK_IS_CHECK_BUTTON(first))
            return first;
    return nullptr;
}

// Whether the row showing the name shows its check box ticked. Looked for
// anew each time: a tick binds the rows again, and the list keeps rows it
// recycles.
bool ticked(GtkWidget* popover, std::string const& name)
{
    return ui_test::findWidget(popover,
                               [&](GtkWidget* candidate)
                               {
                                   if (!GTK_IS_LABEL(candidate) || !gtk_widget_get_mapped(candidate) ||
                                       name != gtk_label_get_text(GTK_LABEL(candidate)))
                                       return false;
                                   GtkWidget* const check = rowCheckOf(candidate);
                                   return check && gtk_widget_get_mapped(check) &&
                                          gtk_check_button_get_active(GTK_CHECK_BUTTON(check));
                               }) != nullptr;
}

// A click as a hand gives it: the button held down a moment before it is let go.
void handClick(GtkWidget* widget)
{
    ui_test::XInput input;
    input.moveTo(widget);
    input.button(1, true);
    ui_test::waitUntil([] { return false; }, 200ms);
    input.button(1, false);
}

// Ten bookmarks at the top of the store, more than the popup shows at once.
void writeTenBookmarks()
{
    std::string favorites;
    std::string order;
    for (int i = 1; i <= 10; ++i)
    {
        std::string const id = "V" + std::to_string(i);
        favorites += std::string(i > 1 ? ", " : "") + R"({"version": "3.0", "identifier": ")" + id +
                     R"(", "name": "View )" + std::to_string(i) + "\"}";
        order += std::string(i > 1 ? ", " : "") + "\"" + id + "\"";
    }
    std::filesystem::create_directories(storeFolder());
    std::ofstream(storeFolder() / "bookmarks-v6.json") << R"({"version": "2.0", "favorites": [)" + favorites +
                                                              R"(], "directory": {"favorites": [)" + order +
                                                              "]}}";
}

// Export ▸ a click on a row's name ticks it, Space on the focused row takes the
// tick off and gives it again, and one click on the check box of a row the
// list shows only in part ticks that row; under a window manager, as on a
// desktop. The program runs once per process: one test per suite.
class BookmarkRowTickingScenarioTest : public BookmarksExportScenarioTest
{
};

TEST_F(BookmarkRowTickingScenarioTest, AClickAnywhereOnARowOrSpaceTicksIt)
{
    ui_test::WindowManager manager;
    ASSERT_TRUE(manager.waitUntilRunning()) << "openbox (scripts/install-deps) does not run";
    writeTenBookmarks();
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openExportSelection(*popup);
            ASSERT_TRUE(popover);
            GtkWidget* first = nullptr;
            ASSERT_TRUE(ui_test::waitUntil([&] { return (first = ui_test::findLabel(popover, "View 1")); }));
            ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
            ui_test::XInput input;
            handClick(first);
            EXPECT_TRUE(ui_test::waitUntil([&] { return pressable(*popup->mExportButton); }, 10s))
                << "a click on the name ticks the row";
            EXPECT_EQ(selectedNames(*popup), std::vector<std::string>{"View 1"});
            EXPECT_TRUE(ui_test::waitUntil([&] { return ticked(popover, "View 1"); }, 10s));
            scenario::shoot(popover, "bookmarks-ticking-1-name-clicked");

            input.key(XK_space);
            EXPECT_TRUE(ui_test::waitUntil(
                [&] { return selectedNames(*popup).empty() && !ticked(popover, "View 1"); }, 10s))
                << "Space takes the tick off the focused row";
            input.key(XK_space);
            EXPECT_TRUE(ui_test::waitUntil([&] { return ticked(popover, "View 1"); }, 10s))
                << "Space ticks the focused row";

            // The lowest row the list shows only in part: one click on its check box ticks it.
            auto const table = scenario::widgetOf(*popup->getFavoritesPane());
            GtkWidget* const list =
                ui_test::findWidget(table, [](GtkWidget* widget) { return GTK_IS_SCROLLED_WINDOW(widget); });
            ASSERT_TRUE(list);
            GtkWidget* cut = nullptr;
            std::string cutName;
            for (int i = 2; i <= 10 && !cut; ++i)
            {
                std::string const name = "View " + std::to_string(i);
                GtkWidget* const label = ui_test::findLabel(popover, name);
                GtkWidget* const check = label ? rowCheckOf(label) : nullptr;
                graphene_rect_t row, box;
                if (!check || !gtk_widget_compute_bounds(gtk_widget_get_parent(check), list, &row) ||
                    !gtk_widget_compute_bounds(check, list, &box))
                    continue;
                double const shown = gtk_widget_get_height(list);
                if (row.origin.y + row.size.height > shown && box.origin.y + box.size.height < shown)
                {
                    cut = check;
                    cutName = name;
                }
            }
            ASSERT_TRUE(cut) << "a row shown only in part, its check box in sight";
            handClick(cut);
            EXPECT_TRUE(ui_test::waitUntil(
                [&]
                {
                    auto const names = selectedNames(*popup);
                    return std::find(names.begin(), names.end(), cutName) != names.end() &&
                           ticked(popover, cutName);
                },
                10s))
                << "one click on the check box of " << cutName << " ticks it";
            scenario::shoot(popover, "bookmarks-ticking-2-cut-row");
        });
    EXPECT_EQ(code, 0);
}

// Export ▸ a row ▸ Export ▸ "notes.qbm" typed over what the dialog selected of
// its proposed name (the name before ".qbm"): the file is "notes.qbm".
// The program runs once per process: one test per suite.
class BookmarkExportNameScenarioTest : public BookmarksExportScenarioTest
{
};

TEST_F(BookmarkExportNameScenarioTest, ANameTypedWithTheExtensionGetsItOnce)
{
    ui_test::sSaveDialog dialog;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openExportSelection(*popup);
            ASSERT_TRUE(popover);
            ASSERT_TRUE(scenario::clickText(popover, "Whole body from the front"));
            ASSERT_TRUE(ui_test::waitUntil([&] { return pressable(*popup->mExportButton); }));
            exportThroughDialog(*popup->mExportButton, mExports.path("notes.qbm"),
                                "bookmarks-export-name-dialog", dialog, false);
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialog.mProposedName, "Whole body from the front.qbm");
    EXPECT_EQ(exportedFiles(), std::vector<std::string>{"notes.qbm"});
}

// A bookmark whose name its import would refuse: Export ▸ the row ▸ Export ▸
// the dialog answered: a box tells that nothing was exported, and no file is
// written. The program runs once per process: one test per suite.
class BookmarkExportRefusedScenarioTest : public BookmarksExportScenarioTest
{
};

TEST_F(BookmarkExportRefusedScenarioTest, AnExportItsImportWouldRefuseIsToldAndNotWritten)
{
    std::string const name = "Heart " + std::string(1000, 'x');
    std::filesystem::create_directories(storeFolder());
    std::ofstream(storeFolder() / "bookmarks-v6.json")
        << json11::Json(json11::Json::object{
                            {"version", "2.0"},
                            {"favorites", json11::Json::array{json11::Json::object{
                                              {"version", "3.0"}, {"identifier", "A1"}, {"name", name}}}},
                            {"directory", json11::Json::object{{"favorites", json11::Json::array{"A1"}}}}})
               .dump();
    std::string const archive = mExports.path("heart.qbm");
    ui_test::sSaveDialog dialog;
    std::string told;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openExportSelection(*popup);
            ASSERT_TRUE(popover);
            ASSERT_TRUE(scenario::clickText(popover, name));
            ASSERT_TRUE(ui_test::waitUntil([&] { return pressable(*popup->mExportButton); }));
            ui_test::WhenShown const answer(
                GTK_TYPE_FILE_CHOOSER_DIALOG,
                [&] { ui_test::answerSaveDialog(archive, "bookmarks-export-refused-1-dialog", dialog); });
            // The box is modal: it is answered from its own loop. The watch
            // outlives this test's steps when the box never shows.
            auto const shown = std::make_shared<std::string>();
            auto const watching = std::make_shared<bool>(true);
            ui_test::repeatUntilDone(
                [shown, watching]
                {
                    if (!*watching)
                        return true;
                    GtkWidget* const box = app_test::messageBoxSaying("Nothing was exported.");
                    if (!box || !ui_test::waitUntilDrawn(box))
                        return false;
                    gchar* title = nullptr;
                    g_object_get(box, "text", &title, nullptr);
                    *shown = title ? title : "";
                    g_free(title);
                    ui_test::saveScreenshot(box, "bookmarks-export-refused-2-message");
                    ui_test::XInput input;
                    ui_test::clickLabel(input, box, "OK");
                    return true;
                });
            scenario::click(scenario::widgetOf(*popup->mExportButton));
            EXPECT_TRUE(ui_test::waitUntil(
                [&] { return !shown->empty() && !app_test::messageBoxSaying("Nothing was exported."); }, 30s))
                << "no box told that nothing was exported";
            *watching = false;
            told = *shown;
        });
    EXPECT_EQ(code, 0);
    EXPECT_NE(told.find("holds a name of 1006 characters"), std::string::npos) << told;
    EXPECT_TRUE(exportedFiles().empty());
}

// The texts of the labels under the widget, one after the other.
std::string labelTexts(GtkWidget* widget)
{
    std::string texts;
    ui_test::findWidget(widget,
                        [&](GtkWidget* candidate)
                        {
                            if (GTK_IS_LABEL(candidate) && gtk_widget_get_mapped(candidate))
                                texts += std::string(gtk_label_get_text(GTK_LABEL(candidate))) + "\n";
                            return false;
                        });
    return texts;
}

// The shipped configuration names no sharing service: More ▸ Share Current
// View tells the user that sharing is not set up, instead of a failed upload.
// The program runs once per process: one test per suite.
class SharingNotSetUpScenarioTest : public BookmarksExportScenarioTest
{
};

// More ▸ Share Current View without a sharing service: the box that says so is
// given to the answer from its own loop (it is modal). Answers whether the box
// showed and went.
bool shareWithoutService(cFavoritesPopup& popup, GtkWidget* popover, std::function<void(GtkWidget*)> answer)
{
    // The watch outlives this call when the box never shows: it holds its own state.
    auto const shown = std::make_shared<bool>(false);
    auto const watching = std::make_shared<bool>(true);
    ui_test::repeatUntilDone(
        [shown, watching, answer = std::move(answer)]
        {
            if (!*watching)
                return true;
            GtkWidget* const box = app_test::messageBoxSaying("names no sharing service");
            if (!box || !ui_test::waitUntilDrawn(box))
                return false;
            *shown = true;
            answer(box);
            return true;
        });
    ui_test::XInput input;
    ui_test::clickMiddle(input, scenario::widgetOf(*popup.mMoreButton));
    ui_test::clickLabel(input, popover, text(832));
    bool const went = ui_test::waitUntil(
        [&] { return *shown && !app_test::messageBoxSaying("names no sharing service"); }, 30s);
    *watching = false;
    return went;
}

TEST_F(SharingNotSetUpScenarioTest, SharingTellsThatNoServiceIsSetUp)
{
    std::string told;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openBookmarksPopup();
            ASSERT_TRUE(popover);
            // Before it was set up the transfer failed and the shared-state
            // dialog said only that sharing failed.
            EXPECT_TRUE(shareWithoutService(*popup, popover,
                                            [&](GtkWidget* box)
                                            {
                                                gchar* title = nullptr;
                                                g_object_get(box, "text", &title, nullptr);
                                                told = title ? title : "";
                                                g_free(title);
                                                ui_test::saveScreenshot(box, "sharing-not-set-up");
                                                ui_test::XInput input;
                                                ui_test::clickLabel(input, box, "OK");
                                            }));
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(told, "Sharing is not set up");
}

// The same box closed with Escape goes without a warning or critical: the box
// is destroyed once, by whoever closes it.
// The program runs once per process: one test per suite.
class SharingBoxEscapeScenarioTest : public BookmarksExportScenarioTest
{
};

TEST_F(SharingBoxEscapeScenarioTest, EscapeClosesTheBoxWithoutAWarning)
{
    ui_test::GtkWarnings const warnings;
    std::string drawn;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openBookmarksPopup();
            ASSERT_TRUE(popover);
            EXPECT_TRUE(shareWithoutService(*popup, popover,
                                            [&](GtkWidget* box)
                                            {
                                                drawn = labelTexts(box);
                                                ui_test::captureScreen("sharing-box-before-escape");
                                                ui_test::XInput input;
                                                // The keyboard follows the pointer on a display
                                                // without a window manager.
                                                input.moveTo(box, 20, 20);
                                                input.key(XK_Escape);
                                            }))
                << "Escape closed the box";
            // The closing's leftovers run from the main loop.
            ASSERT_TRUE(scenario::waitForModelFrame());
        });
    EXPECT_EQ(code, 0);
    EXPECT_NE(drawn.find("Sharing is not set up"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("OK"), std::string::npos) << drawn;
    EXPECT_EQ(warnings.count(), 0) << warnings.first();
}

// A bookmark added and named by typing is in the backup as soon as it is saved:
// the backup holds the last good store, not the one before it.
// The program runs once per process: one test per suite.
class BookmarksBackupScenarioTest : public BookmarksExportScenarioTest
{
};

TEST_F(BookmarksBackupScenarioTest, TheBackupHoldsTheBookmarkJustNamed)
{
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openBookmarksPopup();
            ASSERT_TRUE(popover);
            ui_test::XInput input;
            scenario::click(scenario::widgetOf(*popup->mAddFavoriteButton));
            GtkWidget* entry = nullptr;
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return (entry = ui_test::findFocusedEntry(popover)) != nullptr; }));
            input.key(XK_a, {XK_Control_L});
            input.type("My own view");
            input.key(XK_Return);
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return ui_test::findLabel(popover, "My own view") != nullptr; }));
            scenario::shoot(popover, "bookmarks-backup-1-named");
        });
    EXPECT_EQ(code, 0);
    EXPECT_NE(readFile(storeFolder() / "bookmarks-v6.json").find("My own view"), std::string::npos);
    EXPECT_NE(readFile(storeFolder() / "bookmarks-v6.json.bak").find("My own view"), std::string::npos)
        << "the backup holds the last good store";
}

// A bookmark added and named by typing while the store cannot be saved (a
// folder of the user's stands where the backup goes): a box tells that the
// bookmarks could not be saved, why, and that they are written again at the
// next change; the store file stays as it was.
// The program runs once per process: one test per suite.
class BookmarksSaveFailureScenarioTest : public BookmarksExportScenarioTest
{
};

TEST_F(BookmarksSaveFailureScenarioTest, AFailedSaveIsToldInABox)
{
    std::string const stored =
        R"({"version": "2.0", "favorites": [{"version": "3.0", "identifier": "A1", "name": "Heart"}],)"
        R"( "directory": {"favorites": ["A1"]}})";
    std::filesystem::create_directories(storeFolder() / "bookmarks-v6.json.bak");
    std::ofstream(storeFolder() / "bookmarks-v6.json") << stored;
    std::ofstream(storeFolder() / "bookmarks-v6.json.bak" / "mine") << "mine";
    std::string const failed = text(712);
    std::string told;
    bool captured = false;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const popup = bookmarksPopup();
            ASSERT_TRUE(popup);
            GtkWidget* const popover = openBookmarksPopup();
            ASSERT_TRUE(popover);
            // The box is modal: it is read and answered from its own loop. The
            // watch outlives this test's steps when the box never shows.
            auto const shown = std::make_shared<std::string>();
            auto const screen = std::make_shared<bool>(false);
            auto const watching = std::make_shared<bool>(true);
            ui_test::repeatUntilDone(
                [shown, screen, watching, failed]
                {
                    if (!*watching)
                        return true;
                    GtkWidget* const box = app_test::messageBoxSaying(failed);
                    if (!box || !ui_test::waitUntilDrawn(box))
                        return false;
                    *shown = labelTexts(box);
                    *screen = !ui_test::captureScreen("bookmarks-save-failed-message").empty();
                    ui_test::XInput input;
                    ui_test::clickLabel(input, box, "OK");
                    return true;
                });
            ui_test::XInput input;
            scenario::click(scenario::widgetOf(*popup->mAddFavoriteButton));
            ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(popover) != nullptr; }));
            input.key(XK_a, {XK_Control_L});
            input.type("My own view");
            input.key(XK_Return);
            EXPECT_TRUE(ui_test::waitUntil(
                [&] { return !shown->empty() && !app_test::messageBoxSaying(failed); }, 30s))
                << "no box told that the bookmarks could not be saved";
            *watching = false;
            told = *shown;
            captured = *screen;
        });
    EXPECT_EQ(code, 0);
    EXPECT_NE(told.find(failed), std::string::npos) << told;
    EXPECT_NE(told.find("bookmarks-v6.json.bak"), std::string::npos) << "the reason: " << told;
    EXPECT_NE(told.find("They will be written again at the next change."), std::string::npos) << told;
    EXPECT_NE(told.find("OK"), std::string::npos) << told;
    EXPECT_TRUE(captured) << "import -window root";
    EXPECT_EQ(readFile(storeFolder() / "bookmarks-v6.json"), stored);
}

// A damaged store file at start-up: the window says so and where the file was
// kept, and shows the bookmarks of the backup; the damaged file is kept as it was.
class DamagedBookmarksScenarioTest : public BookmarksExportScenarioTest
{
};

TEST_F(DamagedBookmarksScenarioTest, ADamagedStoreIsReportedInTheWindow)
{
    std::string const damaged = "{\"version\": \"2.0\", \"favorites\": [{\"name\": \"My own";
    std::filesystem::create_directories(storeFolder());
    std::ofstream(storeFolder() / "bookmarks-v6.json") << damaged;
    std::ofstream(storeFolder() / "bookmarks-v6.json.bak")
        << R"({"version": "2.0", "favorites": [{"version": "3.0", "identifier": "A1", "name": "My own view"}],)"
           R"( "directory": {"favorites": ["A1"]}})";
    std::string message;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            GtkWidget* box = nullptr;
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return (box = ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG)); }, 20s))
                << "the window tells of the damaged file";
            ASSERT_TRUE(ui_test::waitUntilDrawn(box));
            message = labelTexts(box);
            EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(box)), GTK_WINDOW(window));
            scenario::shoot(box, "bookmarks-damaged-1-message");
            ui_test::XInput input;
            input.moveTo(box, 20, 20);
            input.key(XK_Return);
            ASSERT_TRUE(ui_test::waitUntil([] { return !ui_test::shownToplevel(GTK_TYPE_MESSAGE_DIALOG); }));
            GtkWidget* const popover = openBookmarksPopup();
            ASSERT_TRUE(popover);
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return ui_test::findLabel(popover, "My own view") != nullptr; }))
                << "the backup's bookmarks are shown";
            scenario::shoot(popover, "bookmarks-damaged-2-restored");
        });
    EXPECT_EQ(code, 0);
    std::filesystem::path const kept = storeFolder() / "bookmarks-v6.json.damaged";
    EXPECT_NE(message.find("damaged"), std::string::npos) << message;
    EXPECT_NE(message.find((storeFolder() / "bookmarks-v6.json").string()), std::string::npos) << message;
    EXPECT_NE(message.find(kept.string()), std::string::npos) << message;
    EXPECT_EQ(readFile(kept), damaged) << "the damaged file is kept as it was";
    EXPECT_NE(readFile(storeFolder() / "bookmarks-v6.json").find("My own view"), std::string::npos);
}

} // namespace
