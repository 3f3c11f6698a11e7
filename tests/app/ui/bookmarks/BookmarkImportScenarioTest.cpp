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
#include "../support/InkOnScreen.h"
#include "../support/MessageBoxes.h"
#include "ScreenCapture.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;

// Enough bookmarks that reading them takes a while.
constexpr int kBookmarks = 2000;
// The More menu's "Import..." item.
constexpr int kImportText = 532;

std::shared_ptr<zopIO::cZipEntryOutput> entry(std::string const& name, std::string const& bytes)
{
    auto const buffer = std::make_shared<zopIO::ByteBuffer>(
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<int>(bytes.size()));
    return std::make_shared<zopIO::cZipEntryBufferOutput>(zopCore::cString(name), buffer, true);
}

// An archive of that many bookmarks, "Imported 0" on, listed in its top folder,
// each with a picture when asked.
void writeArchive(std::string const& path, int count = kBookmarks, bool pictures = false)
{
    json11::Json::array favorites;
    json11::Json::array identifiers;
    std::vector<std::shared_ptr<zopIO::cZipEntryOutput>> entries;
    for (int i = 0; i < count; ++i)
    {
        char identifier[40];
        std::snprintf(identifier, sizeof identifier, "%08X-0000-4000-8000-000000000000", i);
        json11::Json::object favorite{
            {"version", "3.0"}, {"identifier", identifier}, {"name", "Imported " + std::to_string(i)}};
        if (pictures)
        {
            favorite["thumbnail"] = std::string(identifier) + ".png";
            entries.push_back(entry(std::string(identifier) + ".png", "picture " + std::to_string(i)));
        }
        favorites.push_back(favorite);
        identifiers.emplace_back(identifier);
    }
    std::string const text =
        json11::Json(json11::Json::object{{"version", "2.0"},
                                          {"favorites", favorites},
                                          {"directory", json11::Json::object{{"favorites", identifiers}}}})
            .dump();
    entries.insert(entries.begin(), entry(cFavoritesManager::kStoreFileName, text));
    auto output = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(path.c_str()),
                                                             zopIO::cFileOutputStream::kTruncate);
    zopIO::cZipWriter(output).write(entries);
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

// The file names in the folder, sorted; none when it is missing.
std::vector<std::string> filesIn(std::filesystem::path const& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto const& file : std::filesystem::directory_iterator(folder, error))
        names.push_back(file.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string fileText(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BookmarkImportScenarioTest : public scenario::cScenarioTest
{
protected:
    // More ▸ Import ▸ the archive's path typed into the open dialog, which
    // shows after the click has returned: the answer stays until the steps end.
    void startImport(std::string const& archive)
    {
        auto const button = toolbarButtonOf<cFavoritesPopup>();
        ASSERT_TRUE(button);
        scenario::click(toolbarItemWidget(*button));
        GtkWidget* const popover = scenario::shownPopover(*button->popupWindow());
        ASSERT_TRUE(popover);
        auto const popup = std::static_pointer_cast<cFavoritesPopup>(button->popupWindow());
        mAnswer = std::make_unique<ui_test::WhenShown>(GTK_TYPE_FILE_CHOOSER_DIALOG,
                                                       [archive]
                                                       {
                                                           GtkWidget* const dialog = ui_test::shownToplevel(
                                                               GTK_TYPE_FILE_CHOOSER_DIALOG);
                                                           ASSERT_TRUE(ui_test::waitUntilDrawn(dialog));
                                                           ui_test::XInput keys;
                                                           keys.moveTo(dialog, 40, 40);
                                                           keys.key(XK_l, {XK_Control_L});
                                                           keys.type(archive);
                                                           keys.key(XK_Return);
                                                       });
        ui_test::XInput input;
        ui_test::clickMiddle(input, scenario::widgetOf(*popup->mMoreButton));
        ui_test::clickLabel(input, popover,
                            zopCore::cNativeLocalization::getString(kImportText).toStdString());
    }

    TempFolder mArchives;
    std::unique_ptr<ui_test::WhenShown> mAnswer;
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
    bool savingShown = false;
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

            // The store is written on a worker while the window says so.
            savingShown = ui_test::waitUntil(
                [&]
                {
                    GtkWidget* const shown = windowTitled("Importing Bookmarks");
                    if (!shown || !ui_test::findLabel(shown, "Saving the bookmarks…"))
                        return false;
                    ui_test::saveScreenshot(shown, "bookmark-import-1b-saving");
                    return true;
                },
                120s);
            ASSERT_TRUE(ui_test::waitUntil(
                [&] { return store->getFavorites().size() >= before + kBookmarks; }, 120s));
            ASSERT_TRUE(ui_test::waitUntil([] { return !windowTitled("Importing Bookmarks"); }));
            after = store->getFavorites().size();
            scenario::shoot(window, "bookmark-import-2-after");
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(progressShown);
    EXPECT_GT(seenFraction, 0) << "the bar never moved while the archive was read";
    EXPECT_TRUE(savingShown) << "the window never said it saved";
    EXPECT_EQ(after, before + kBookmarks);
}

// A program of its own for the cancelled import.
class BookmarkImportCancelScenarioTest : public BookmarkImportScenarioTest
{
};

// Cancel pressed while the bookmarks are being merged: the window says the
// merge is taken back, then goes, and the bookmarks, their file and their
// pictures are exactly as before the import.
TEST_F(BookmarkImportCancelScenarioTest, CancelWhileMergingLeavesTheBookmarksAsTheyWere)
{
    constexpr int kMany = 5000;
    std::string const archive = mArchives.path("pictures.qbm");
    writeArchive(archive, kMany, true);
    std::string const merging = "Importing \"pictures.qbm\" ...";
    size_t before = 0;
    size_t after = kMany;
    bool mergingShown = false;
    bool takingBackShown = false;
    bool closed = false;
    std::string storeBefore;
    std::string storeAfter;
    std::vector<std::string> picturesBefore;
    std::vector<std::string> picturesAfter;
    int const code = runScenario(
        [&](GtkWidget* window)
        {
            auto const store = favoritesStore();
            ASSERT_TRUE(store);
            std::filesystem::path const data(store->getDataFolder());
            before = store->getFavorites().size();
            storeBefore = fileText(data / cFavoritesManager::kStoreFileName);
            picturesBefore = filesIn(data / "thumbnails-v6");
            startImport(archive);

            // Cancel is pressed once the window is up and bookmarks are going in.
            GtkWidget* progress = nullptr;
            mergingShown = ui_test::waitUntil(
                [&]
                {
                    progress = windowTitled("Importing Bookmarks");
                    return progress && ui_test::findLabel(progress, merging) &&
                           store->getFavorites().size() > before + kMany / 2;
                },
                120s);
            mAnswer.reset();
            ASSERT_TRUE(mergingShown) << "the window never showed the merge";
            ui_test::saveScreenshot(progress, "bookmark-import-3-merging");
            // The whole screen: the window over the main window, nothing over its Cancel.
            ui_test::captureScreen("bookmark-import-3-merging-screen");
            ui_test::XInput input;
            // The window stays while the merge is taken back, and says so: a
            // check at every turn of the main loop, whoever runs it, sees it.
            std::function<void()> watch = [&]
            {
                GtkWidget* const shown = windowTitled("Importing Bookmarks");
                if (takingBackShown || !shown || !ui_test::findLabel(shown, "Taking back the import…"))
                    return;
                takingBackShown = true;
                ui_test::saveScreenshot(shown, "bookmark-import-3b-taking-back");
            };
            guint const watching = g_timeout_add(
                1,
                [](gpointer check) -> gboolean
                {
                    (*static_cast<std::function<void()>*>(check))();
                    return G_SOURCE_CONTINUE;
                },
                &watch);
            ui_test::clickLabel(input, progress, "Cancel");
            closed = ui_test::waitUntil(
                [&] { return !windowTitled("Importing Bookmarks") && store->getChangeDepth() == 0; }, 120s);
            g_source_remove(watching);
            ASSERT_TRUE(ui_test::waitUntil([&] { return store->getChangeDepth() == 0; }, 120s));
            after = store->getFavorites().size();
            storeAfter = fileText(data / cFavoritesManager::kStoreFileName);
            picturesAfter = filesIn(data / "thumbnails-v6");
            scenario::shoot(window, "bookmark-import-4-cancelled");
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(mergingShown);
    EXPECT_TRUE(takingBackShown) << "the window did not show the merge taken back";
    EXPECT_TRUE(closed);
    EXPECT_EQ(after, before);
    EXPECT_EQ(storeAfter, storeBefore);
    EXPECT_EQ(picturesAfter, picturesBefore);
}

// What a person saw of a box: its heading and its secondary text, and the
// least share of the ink of those and of its button that the screen showed.
struct sBoxSeen
{
    bool mShown = false;
    std::string mHeading;
    std::string mDetail;
    double mOnScreen = 0;
};

// Once the box whose texts hold the part is up, drawn and holds the keyboard,
// the screen is captured, what it shows of the box measured and the button
// clicked, from the box's own loop (it is modal). The watch ends with the
// object, or once it answered.
class cBoxAnswer
{
public:
    cBoxAnswer(std::string part, std::string button, std::string screenshot)
        : mPart(part), mSeen(std::make_shared<sBoxSeen>()), mWatching(std::make_shared<bool>(true))
    {
        ui_test::repeatUntilDone(
            [part = std::move(part), button = std::move(button), screenshot = std::move(screenshot),
             seen = mSeen, watching = mWatching]
            {
                if (!*watching)
                    return true;
                GtkWidget* const box = app_test::messageBoxSaying(part);
                if (!box || !ui_test::waitUntilDrawn(box) || !ui_test::waitUntilFocused(box))
                    return false;
                gchar* heading = nullptr;
                gchar* detail = nullptr;
                g_object_get(box, "text", &heading, "secondary-text", &detail, nullptr);
                seen->mHeading = heading ? heading : "";
                seen->mDetail = detail ? detail : "";
                g_free(heading);
                g_free(detail);
                ui_test::sScreen const screen = ui_test::captureScreen(screenshot);
                GtkWidget* const label = ui_test::findLabel(box, button);
                std::vector<GtkWidget*> const parts{
                    ui_test::findLabel(box, seen->mHeading), ui_test::findLabel(box, seen->mDetail),
                    label ? gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON) : nullptr};
                seen->mOnScreen = 1;
                for (GtkWidget* const shown : parts)
                    seen->mOnScreen =
                        shown ? std::min(seen->mOnScreen, app_test::inkOnScreen(screen, shown)) : 0;
                seen->mShown = true;
                ui_test::XInput input;
                ui_test::clickLabel(input, box, button);
                return true;
            });
    }
    ~cBoxAnswer() { *mWatching = false; }
    cBoxAnswer(cBoxAnswer const&) = delete;
    cBoxAnswer& operator=(cBoxAnswer const&) = delete;

    // Whether the box showed and went.
    bool answered() const
    {
        return ui_test::waitUntil([this] { return mSeen->mShown && !app_test::messageBoxSaying(mPart); },
                                  60s);
    }
    sBoxSeen const& seen() const { return *mSeen; }

private:
    std::string mPart;
    std::shared_ptr<sBoxSeen> mSeen;
    std::shared_ptr<bool> mWatching;
};

// The variable that hands the later start its archive.
constexpr char kLaterStart[] = "QRX_BOOKMARK_IMPORT_LATER_START";

// A later start of the program with the archive on its command line, in a
// process of its own (this program's LaterStart test), as a file manager or a
// terminal starts it: it hands the file to the running program. Answers its
// exit status once it ended (-1 when it could not start or still ran after a
// minute); the main loop runs meanwhile.
int startAgainWith(std::string const& archive)
{
    std::string const self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string const filter = "--gtest_filter=BookmarkImportRefusedScenarioTest.LaterStart";
    gchar* argv[] = {const_cast<gchar*>(self.c_str()), const_cast<gchar*>(filter.c_str()), nullptr};
    gchar** const environment = g_environ_setenv(g_get_environ(), kLaterStart, archive.c_str(), TRUE);
    GPid pid = 0;
    bool const started =
        g_spawn_async(nullptr, argv, environment, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, nullptr);
    g_strfreev(environment);
    if (!started)
        return -1;
    // Held until the child is reaped, which may come after this call gave up.
    auto* const status = new std::pair<int, bool>{-1, false};
    g_child_watch_add(
        pid,
        +[](GPid child, gint result, gpointer data)
        {
            auto* const seen = static_cast<std::pair<int, bool>*>(data);
            seen->first = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
            seen->second = true;
            g_spawn_close_pid(child);
        },
        status);
    if (!ui_test::waitUntil([status] { return status->second; }, 60s))
    {
        kill(pid, SIGKILL);
        return -1;
    }
    int const code = status->first;
    delete status;
    return code;
}

// A program of its own for the archives that are not imported.
class BookmarkImportRefusedScenarioTest : public BookmarkImportScenarioTest
{
};

// Archives that hold no bookmarks, or are damaged, chosen in More ▸ Import or
// handed to a later start of the program: each time a box names the file,
// says why and that nothing was imported and the bookmarks are as they were,
// on the screen as a person sees it; OK sends it away. The bookmarks and their
// file are as they were.
TEST_F(BookmarkImportRefusedScenarioTest, AnArchiveThatIsNotImportedIsToldByItsName)
{
    std::string const kept = "Your bookmarks are as they were.";
    std::string const notes = mArchives.path("notes.qbm");
    std::string const hello = mArchives.path("hello.qbm");
    std::string const cut = mArchives.path("cut.qbm");
    std::string const bytes = mArchives.path("bytes.qbm");
    auto const write = [](std::string const& path, std::string const& name, std::string const& text)
    {
        auto output = std::make_shared<zopIO::cFileOutputStream>(zopIO::cFile(path.c_str()),
                                                                 zopIO::cFileOutputStream::kTruncate);
        zopIO::cZipWriter(output).write({entry(name, text)});
        output->close();
    };
    write(notes, "notes.txt", "The heart has four chambers.");
    write(hello, cFavoritesManager::kStoreFileName, R"({"hello": 1})");
    // A list cut off in a name, as a copy broken off leaves it.
    write(cut, cFavoritesManager::kStoreFileName,
          R"({"version": "2.0", "favorites": [{"version": "3.0", "identifier": "A1", "name": "Hea)");
    std::ofstream(bytes, std::ios::binary) << "These bytes are no archive.";
    struct sCase
    {
        std::string mArchive;
        bool mStartedAgain; // handed to a later start, else chosen in More ▸ Import
        std::string mHeading;
        std::string mReadersWords;
    } const cases[] = {
        {hello, true, "The file \"hello.qbm\" holds no bookmarks, so nothing was imported.", ""},
        {notes, true, "The file \"notes.qbm\" holds no bookmarks, so nothing was imported.", ""},
        {bytes, true,
         "The file \"bytes.qbm\" is damaged or is not a bookmark archive, so nothing was imported.",
         "Not a ZIP archive"},
        {cut, false, "The list of the bookmark archive \"cut.qbm\" is damaged, so nothing was imported.",
         "JSON parse error"},
    };
    std::vector<sBoxSeen> seen;
    std::vector<int> laterStarts;
    std::string storeBefore;
    std::string storeAfter;
    size_t before = 0;
    size_t after = 0;
    int const code = runScenario(
        [&](GtkWidget*)
        {
            auto const store = favoritesStore();
            ASSERT_TRUE(store);
            std::filesystem::path const data(store->getDataFolder());
            before = store->getFavorites().size();
            storeBefore = fileText(data / cFavoritesManager::kStoreFileName);
            int shot = 0;
            for (sCase const& c : cases)
            {
                std::string const name = std::filesystem::path(c.mArchive).filename().string();
                SCOPED_TRACE(name);
                std::string const picture = "bookmark-import-refused-" + std::to_string(++shot) + "-" + name;
                cBoxAnswer const told(c.mHeading, "OK", picture);
                if (c.mStartedAgain)
                {
                    // The running program asks first; Yes imports.
                    cBoxAnswer const asked("Import the bookmarks in \"" + name + "\"?", "Yes",
                                           picture + "-asked");
                    laterStarts.push_back(startAgainWith(c.mArchive));
                    ASSERT_TRUE(asked.answered()) << "the running program did not ask";
                }
                else
                {
                    ASSERT_NO_FATAL_FAILURE(startImport(c.mArchive));
                }
                ASSERT_TRUE(told.answered()) << "no box told that nothing was imported";
                mAnswer.reset();
                seen.push_back(told.seen());
            }
            after = store->getFavorites().size();
            storeAfter = fileText(data / cFavoritesManager::kStoreFileName);
        });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i)
    {
        SCOPED_TRACE(cases[i].mHeading);
        EXPECT_EQ(seen[i].mHeading, cases[i].mHeading);
        if (cases[i].mReadersWords.empty())
        {
            EXPECT_EQ(seen[i].mDetail, kept);
        }
        else
        {
            EXPECT_EQ(seen[i].mDetail.rfind(kept + "\n(", 0), 0u) << seen[i].mDetail;
            EXPECT_NE(seen[i].mDetail.find(cases[i].mReadersWords), std::string::npos) << seen[i].mDetail;
        }
        EXPECT_GT(seen[i].mOnScreen, 0.9) << "the screen shows the box's texts and its button";
    }
    EXPECT_EQ(laterStarts, (std::vector<int>{0, 0, 0}))
        << "the later starts handed their files over and ended";
    EXPECT_EQ(after, before);
    EXPECT_EQ(storeAfter, storeBefore);
}

// The later start of the test above, in a process of its own; on its own it
// has nothing to do.
TEST_F(BookmarkImportRefusedScenarioTest, LaterStart)
{
    char const* const archive = std::getenv(kLaterStart);
    if (!archive)
        GTEST_SKIP() << "the later start runs from AnArchiveThatIsNotImportedIsToldByItsName";
    EXPECT_EQ(runProgram({archive}, [](GtkWidget*) {}), 0);
    EXPECT_FALSE(wasShown()) << "the later start ran on its own instead of handing its file over";
}

} // namespace
