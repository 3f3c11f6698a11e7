// A bookmark archive imported as a person does it: the bookmarks popup's More
// menu, Import, the archive's path typed into the open dialog; the archive is
// read while a window shows the progress and the program stays responsive.
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "core/cNativeLocalization.h"
#include "io/cBufferInputStream.h"
#include "io/cFileOutputStream.h"
#include "io/cZipEntryBufferOutput.h"
#include "io/cZipWriter.h"
#include "ui/cImageButton.h"

#include "json11.hpp"

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;

// Enough bookmarks that reading them takes a while.
constexpr int kBookmarks = 2000;
// The More menu's "Import..." item.
constexpr int kImportText = 532;

// An archive of that many bookmarks, "Imported 0" on, listed in its top folder.
void writeArchive(std::string const& path)
{
    json11::Json::array favorites;
    json11::Json::array identifiers;
    for (int i = 0; i < kBookmarks; ++i)
    {
        char identifier[40];
        std::snprintf(identifier, sizeof identifier, "%08X-0000-4000-8000-000000000000", i);
        favorites.push_back(json11::Json::object{
            {"version", "3.0"}, {"identifier", identifier}, {"name", "Imported " + std::to_string(i)}});
        identifiers.emplace_back(identifier);
    }
    std::string const text =
        json11::Json(json11::Json::object{{"version", "2.0"},
                                          {"favorites", favorites},
                                          {"directory", json11::Json::object{{"favorites", identifiers}}}})
            .dump();
    auto const bytes = std::make_shared<zopIO::ByteBuffer>(
        reinterpret_cast<unsigned char const*>(text.data()), static_cast<int>(text.size()));
    auto output = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(path.c_str()),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(output).write({std::make_shared<zopIO::cZipEntryBufferOutput>(
        zopCore::cString(cFavoritesManager::kStoreFileName), bytes, true)});
    output->close();
}

// The shown top-level window of that title, or null.
GtkWidget* windowTitled(std::string const& title)
{
    GListModel* const toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
    {
        auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        char const* const shown = gtk_window_get_title(GTK_WINDOW(window));
        if (gtk_widget_get_mapped(window) && shown && title == shown)
            return window;
    }
    return nullptr;
}

GtkWidget* progressBarOf(GtkWidget* window)
{
    return ui_test::findWidget(window, [](GtkWidget* widget) { return GTK_IS_PROGRESS_BAR(widget); });
}

class BookmarkImportScenarioTest : public scenario::cScenarioTest
{
protected:
    TempFolder mArchives;
};

// More ▸ Import ▸ the archive's path typed into the open dialog: the archive is
// read while a window shows its name and a bar that moves, then its bookmarks
// are in the store.
TEST_F(BookmarkImportScenarioTest, AnImportedArchiveIsReadWhileAWindowShowsTheProgress)
{
    std::string const archive = mArchives.path("many.qbm");
    writeArchive(archive);
    size_t before = 0;
    size_t after = 0;
    double seenFraction = 0;
    bool progressShown = false;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            auto const store = favoritesStore();
            ASSERT_TRUE(store);
            before = store->getFavorites().size();
            auto const button = toolbarButtonOf<cFavoritesPopup>();
            ASSERT_TRUE(button);
            scenario::click(toolbarItemWidget(*button));
            GtkWidget* const popover = scenario::shownPopover(*button->popupWindow());
            ASSERT_TRUE(popover);
            auto const popup = std::static_pointer_cast<cFavoritesPopup>(button->popupWindow());
            ui_test::XInput input;
            ui_test::WhenShown const answer(GTK_TYPE_FILE_CHOOSER_DIALOG,
                                            [&]
                                            {
                                                GtkWidget* const dialog =
                                                    ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
                                                ASSERT_TRUE(ui_test::waitUntilDrawn(dialog));
                                                ui_test::XInput keys;
                                                keys.moveTo(dialog, 40, 40);
                                                keys.key(XK_l, {XK_Control_L});
                                                keys.type(archive);
                                                keys.key(XK_Return);
                                            });
            ui_test::clickMiddle(input, scenario::widgetOf(*popup->mMoreButton));
            ui_test::clickLabel(input, popover,
                                zopCore::cNativeLocalization::getString(kImportText).toStdString());

            // While the archive is read its window is drawn and its bar moves:
            // the main loop runs on.
            GtkWidget* progress = nullptr;
            progressShown = ui_test::waitUntil(
                [&] { return (progress = windowTitled("Importing Bookmarks")) != nullptr; }, 60s);
            ASSERT_TRUE(progressShown) << "no progress window";
            ASSERT_TRUE(ui_test::waitUntilDrawn(progress));
            GtkWidget* const bar = progressBarOf(progress);
            ASSERT_TRUE(bar);
            ui_test::waitUntil(
                [&]
                {
                    seenFraction = gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar));
                    return seenFraction > 0 || !windowTitled("Importing Bookmarks");
                },
                60s);
            ui_test::saveScreenshot(progress, "bookmark-import-1-progress");

            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return store->getFavorites().size() >= before + kBookmarks; }, 120s));
            ASSERT_TRUE(ui_test::waitUntil([] { return !windowTitled("Importing Bookmarks"); }));
            after = store->getFavorites().size();
            scenario::shoot(window, "bookmark-import-2-after");
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(progressShown);
    EXPECT_GT(seenFraction, 0) << "the bar never moved while the archive was read";
    EXPECT_EQ(after, before + kBookmarks);
}

} // namespace
