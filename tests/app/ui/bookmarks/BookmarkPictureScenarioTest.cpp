// A bookmark whose picture cannot be saved, as a person meets it: where the
// thumbnails folder should be lies a file, a bookmark of the view is added
// through the toolbar's popup, and its row marks the missing picture; the
// pointer over the mark shows why. Started again in the same user folders,
// the row still marks it, now because the picture's file is not there.
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "ui/cImageButton.h"
#include "ui/native/cGtkPopupWindow.h"

// Last: the X11 headers they bring define names that other headers use.
#include "../scenarios/ScenarioSupport.h"
#include "ScreenCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;

constexpr char kName[] = "Unsaved picture";
constexpr char kUnsavedMark[] = "Its picture could not be saved.";
constexpr char kMissingMark[] = "Its picture is missing.";
// The variables that hand the second start the first run's user folders.
constexpr char kSecondConfig[] = "QRX_PICTURE_SECOND_CONFIG";
constexpr char kSecondData[] = "QRX_PICTURE_SECOND_DATA";

// The text of the tooltip shown over the widget; empty while none shows. GTK
// places a tooltip's window under the native that holds the widget.
std::string shownTooltip(GtkWidget* widget)
{
    GtkWidget* const tip =
        ui_test::findWidget(GTK_WIDGET(gtk_widget_get_native(widget)),
                            [](GtkWidget* candidate)
                            {
                                return gtk_widget_get_mapped(candidate) &&
                                       std::string(G_OBJECT_TYPE_NAME(candidate)) == "GtkTooltipWindow";
                            });
    GtkWidget* const label =
        tip ? ui_test::findWidget(tip, [](GtkWidget* candidate) { return GTK_IS_LABEL(candidate); })
            : nullptr;
    return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

// Rests the pointer on the mark until its tooltip shows; answers its text
// (empty when none came) and captures the screen with it.
std::string hoverMark(GtkWidget* mark, std::string const& screenshot)
{
    ui_test::XInput input;
    std::string tip;
    // A tooltip comes once the pointer has moved over the widget and rested.
    for (int attempt = 0; attempt < 5 && tip.empty(); ++attempt)
    {
        input.moveTo(mark, 2, 2);
        input.moveTo(mark);
        ui_test::waitUntil([&] { return !(tip = shownTooltip(mark)).empty(); }, 3s);
    }
    if (!tip.empty())
    {
        GtkWidget* const native = GTK_WIDGET(gtk_widget_get_native(mark));
        ui_test::waitUntilDrawn(native);
        ui_test::captureScreen(screenshot);
    }
    return tip;
}

class BookmarkPictureScenarioTest : public app_test::RunningApplicationTest
{
protected:
    // Runs the program, the steps once the start-up is over, then closes the
    // popup with Escape and quits with Control+Q, as a person would, so that
    // nothing of this start stays on the screen; answers the exit code.
    int runSteps(std::function<void(GtkWidget*)> const& steps)
    {
        return runScenarioThenQuit({"-winW", "1000", "-winH", "700"},
                                   [&](GtkWidget* window)
                                   {
                                       steps(window);
                                       if (GtkWidget* const popover = shownBookmarksPopover())
                                       {
                                           ui_test::XInput input;
                                           input.moveTo(popover, 10, 10);
                                           input.key(XK_Escape);
                                           ui_test::waitUntil([&]
                                                              { return !gtk_widget_get_mapped(popover); });
                                       }
                                   });
    }
    // The bookmarks popup's popover while it is shown; null otherwise.
    static GtkWidget* shownBookmarksPopover()
    {
        auto const button = toolbarButtonOf<cFavoritesPopup>();
        auto const peer = button ? std::dynamic_pointer_cast<zopUI::cGtkPopupWindow>(
                                       button->popupWindow()->getNativeComponent())
                                 : nullptr;
        GtkWidget* const popover = peer && peer->getPopover() ? peer->getPopover()->widget() : nullptr;
        return popover && gtk_widget_get_mapped(popover) ? popover : nullptr;
    }
    // The bookmarks popup, opened with a click on its toolbar button; null when
    // it did not show.
    static GtkWidget* openPopup(std::shared_ptr<cFavoritesPopup>& popup)
    {
        auto const button = toolbarButtonOf<cFavoritesPopup>();
        if (!button)
            return nullptr;
        popup = std::static_pointer_cast<cFavoritesPopup>(button->popupWindow());
        scenario::click(toolbarItemWidget(*button));
        return scenario::shownPopover(*popup);
    }
};

// Runs this program's SecondStart test in a new process on this test's user
// folders; answers its exit status.
int runSecondStart()
{
    setenv(kSecondConfig, std::getenv("XDG_CONFIG_HOME"), 1);
    setenv(kSecondData, std::getenv("XDG_DATA_HOME"), 1);
    std::string const self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string const filter = "--gtest_filter=BookmarkPictureScenarioTest.SecondStart";
    char* const arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t child = 0;
    int status = -1;
    bool const ran = posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environ) == 0 &&
                     waitpid(child, &status, 0) == child;
    unsetenv(kSecondConfig);
    unsetenv(kSecondData);
    return ran && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(BookmarkPictureScenarioTest, APictureThatCannotBeSavedIsMarkedWithItsReasonAlsoAfterARestart)
{
    std::string picture;
    std::string tip;
    bool stored = false;
    int const code = runSteps(
        [&](GtkWidget*)
        {
            auto const store = favoritesStore();
            ASSERT_TRUE(store);
            // The user's file where the thumbnails folder goes: no picture can be written.
            std::filesystem::path const folder =
                std::filesystem::path(store->getDataFolder() + cFavoritesManager::kThumbnailFolder)
                    .parent_path();
            std::filesystem::remove_all(folder);
            std::ofstream(folder) << "mine";

            std::shared_ptr<cFavoritesPopup> popup;
            GtkWidget* const popover = openPopup(popup);
            ASSERT_TRUE(popover);
            ui_test::XInput input;
            input.click(scenario::widgetOf(*popup->mAddFavoriteButton), 8, 8);
            ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(popover) != nullptr; }));
            input.key(XK_a, {XK_Control_L});
            input.type(kName);
            input.key(XK_Return);
            GtkWidget* mark = nullptr;
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return (mark = ui_test::findLabel(popover, kUnsavedMark)); }))
                << "the new row marks its picture";
            scenario::shoot(popover, "bookmark-picture-1-marked");
            auto const bookmark = store->findFavoriteByName(kName);
            ASSERT_TRUE(bookmark);
            picture = store->getThumbnailFile(bookmark).localPath();
            tip = hoverMark(mark, "bookmark-picture-2-reason");
            ASSERT_TRUE(ui_test::waitUntil([&] { return !store->isWriting(); }));
            stored = true;
            // The user's file is left as it was.
            std::ifstream in(folder);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(stored);
    EXPECT_NE(tip, "") << "no tooltip over the mark";
    ASSERT_FALSE(picture.empty());
    EXPECT_NE(tip.find(picture), std::string::npos) << "the reason names the picture's file: " << tip;
    // Started again, the row marks the picture as missing and says why.
    EXPECT_EQ(runSecondStart(), 0) << "the second start marks the missing picture";
}

// The second start of the scenario above, in a process of its own; on its own
// it has nothing to do.
TEST_F(BookmarkPictureScenarioTest, SecondStart)
{
    char const* const configuration = std::getenv(kSecondConfig);
    if (!configuration)
        GTEST_SKIP() << "the second start of the picture scenario runs from that test";
    setenv("XDG_CONFIG_HOME", configuration, 1);
    setenv("XDG_DATA_HOME", std::getenv(kSecondData), 1);
    std::string tip;
    std::string picture;
    int const code = runSteps(
        [&](GtkWidget*)
        {
            auto const store = favoritesStore();
            ASSERT_TRUE(store);
            auto const bookmark = store->findFavoriteByName(kName);
            ASSERT_TRUE(bookmark) << "the bookmark was kept";
            picture = store->getThumbnailFile(bookmark).localPath();
            std::shared_ptr<cFavoritesPopup> popup;
            GtkWidget* const popover = openPopup(popup);
            ASSERT_TRUE(popover);
            GtkWidget* mark = nullptr;
            ASSERT_TRUE(
                ui_test::waitUntil([&] { return (mark = ui_test::findLabel(popover, kMissingMark)); }))
                << "the row marks the missing picture";
            scenario::shoot(popover, "bookmark-picture-3-restarted");
            tip = hoverMark(mark, "bookmark-picture-4-restarted-reason");
        });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(tip, "Its file \"" + picture + "\" is not there.");
}

} // namespace
