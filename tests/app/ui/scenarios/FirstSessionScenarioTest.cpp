// A student's first session, through the user's own hands: the program is
// started as a new user and the agreement accepted with Return; the body is
// turned, highlighted and dissected, the dissection undone with Control+Z, the
// body cut with a plane, a pin placed and named by typing, a lesson's link
// followed, a bookmark added, named, applied and exported through the save
// dialog, the background changed in the View menu, and the program quit with
// Control+Q. Started again as a new process in the same user folders, it shows
// the background and the bookmark, and the exported file is there. Every step
// is X input; what is checked is what the window shows and what the user's
// files hold. No Gtk warning or critical may be printed.
#include "app/bookmarkviews/cFavoritesPopup.h"
#include "app/popups/cPinEditorPopup.h"
#include "app/state/cPlaneManager.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"
#include "app/views/cQRXPinManager.h"
#include "core/cNativeLocalization.h"
#include "crypto/cFileKeyStore.h"
#include "ui/cButton.h"
#include "ui/cImageButton.h"
#include "ui/cTextField.h"
#include "volumeapp/cPin.h"
#include "volumeapp/cPinSet.h"

#include "TempFolder.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Last: the X11 headers they bring define names that other headers use.
#include "GtkWarnings.h"
#include "ScenarioSupport.h"
// After the running application's helpers it builds on.
#include "../support/SaveDialogs.h"
#include "../views/RunningViews.h"

namespace
{

using namespace std::chrono_literals;
using namespace scenario;
using Vec3 = zopMath::Vector3<float>;

constexpr int kSternum = 31;

std::string text(int id)
{
    return zopCore::cNativeLocalization::getString(id).toStdString();
}

// The colour of the 3D view's pixel, as a person sees it.
std::array<int, 3> pixelAt(app_test::sPixels const& pixels, int x, int y)
{
    uint8_t const* const p = pixels.at(x, y);
    return {p[0], p[1], p[2]};
}

bool near(std::array<int, 3> const& a, std::array<int, 3> const& b, int tolerance = 12)
{
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

std::string userPreferencesText()
{
    std::ifstream in(zopCrypto::cFileKeyStore::defaultLocation().parent_path() / "preferences-v6.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long peakMemoryKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// A point of the 3D view where a structure shows, searched from the middle out.
std::optional<Vec3> structurePoint(GtkWidget* view, float fromY)
{
    float const width = float(gtk_widget_get_width(view));
    float const height = float(gtk_widget_get_height(view));
    for (float dx : {0.0f, -0.05f, 0.05f, -0.1f, 0.1f})
    {
        Vec3 const at{width * (0.5f + dx), height * fromY, 0};
        if (structureAt(at) != 0)
            return at;
    }
    return std::nullopt;
}

std::vector<zopVolumeApp::PinPtr> userPins()
{
    auto const set = published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager)
                         ->getPinSet(zopVolumeApp::kPinSetTypeUser3D);
    return set ? set->getPins() : std::vector<zopVolumeApp::PinPtr>{};
}

constexpr char kBookmarkName[] = "My first view";

struct sFirstSession
{
    std::string mArchive;
    std::array<int, 3> mBackgroundBefore{};
    std::array<int, 3> mBackgroundChosen{};
    bool mBackgroundChanged = false;
};

class FirstSessionScenarioTest : public app_test::RunningApplicationTest
{
protected:
    // Opens the bookmarks popup with a click on its toolbar button (unless it
    // shows already); answers the popup, null when it did not show.
    static std::shared_ptr<Quoravex::cFavoritesPopup> openBookmarksPopup()
    {
        auto const button = toolbarButtonOf<Quoravex::cFavoritesPopup>();
        if (!button)
            return nullptr;
        auto const popup = std::static_pointer_cast<Quoravex::cFavoritesPopup>(button->popupWindow());
        if (!popup->isVisible())
            click(toolbarItemWidget(*button));
        return shownPopover(*popup) ? popup : nullptr;
    }

    // The first start: the agreement is shown and accepted with Return, then the
    // session's steps run.
    void firstSession(GtkWidget* window, sFirstSession& seen)
    {
        auto const view = modelView();
        ASSERT_TRUE(view);
        GtkWidget* const widget = modelGLView()->widget();
        ui_test::XInput input;
        ASSERT_TRUE(waitForModelFrame());
        shoot(window, "first-session-1-shown");

        // A drag turns the body.
        app_test::sPixels const front = app_test::pixelsOf(widget);
        double const width = gtk_widget_get_width(widget);
        double const height = gtk_widget_get_height(widget);
        app_test::drag(widget, width * 0.35, height * 0.5, width * 0.6, height * 0.5);
        ASSERT_TRUE(waitForModelFrame());
        EXPECT_GT(app_test::differingShare(front, app_test::pixelsOf(widget)), 0.02) << "the body turned";

        // H, then a click highlights the structure under the pointer.
        auto const highlightAt = structurePoint(widget, 0.4f);
        ASSERT_TRUE(highlightAt) << "a structure in the 3D view";
        input.moveTo(widget, highlightAt->x, highlightAt->y);
        input.key(XK_h);
        app_test::settle();
        ASSERT_TRUE(waitForModelFrame());
        app_test::sPixels const plain = app_test::pixelsOf(widget);
        input.click(widget, highlightAt->x, highlightAt->y);
        input.moveTo(widget, 2, 2);
        EXPECT_TRUE(app_test::drawsDifferently(*view, plain, 0.001)) << "the highlight shows";
        // The colour around the click changes plainly (the structure takes the
        // highlight's yellow).
        auto const around = [&](app_test::sPixels const& pixels)
        {
            std::array<int, 3> sum{};
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                {
                    auto const colour = pixelAt(pixels, int(highlightAt->x) + dx, int(highlightAt->y) + dy);
                    for (int channel = 0; channel < 3; ++channel)
                        sum[channel] += colour[channel];
                }
            return std::array<int, 3>{sum[0] / 81, sum[1] / 81, sum[2] / 81};
        };
        EXPECT_FALSE(near(around(app_test::pixelsOf(widget)), around(plain), 20))
            << "the highlight is plain to see";
        shoot(window, "first-session-2-highlighted");

        // D, then a click on another structure hides it; Control+Z brings it back.
        // The structure is the one under the pointer, which the view names as
        // it hovers: the pixel the pointer lands on may lie one off the point aimed
        // at, on the next structure.
        auto const dissectAt = structurePoint(widget, 0.6f);
        ASSERT_TRUE(dissectAt);
        input.moveTo(widget, dissectAt->x, dissectAt->y);
        input.key(XK_d);
        int dissected = 0;
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return (dissected = modelView()->getHoveredStructure()) != 0; }, 10s));
        app_test::settle();
        ASSERT_TRUE(waitForModelFrame());
        app_test::sPixels const beforeDissect = app_test::pixelsOf(widget);
        input.click(widget, dissectAt->x, dissectAt->y);
        EXPECT_TRUE(ui_test::waitUntil([&] { return !objectVisible(dissected); }, 10s)) << "dissected";
        ASSERT_TRUE(waitForModelFrame());
        EXPECT_GT(app_test::differingShare(beforeDissect, app_test::pixelsOf(widget)), 0.001);
        shoot(window, "first-session-3-dissected");
        input.moveTo(widget, width / 2, height / 2);
        input.key(XK_z, {XK_Control_L});
        EXPECT_TRUE(ui_test::waitUntil([&] { return objectVisible(dissected); }, 10s)) << "undone";

        // A drag in the axial view moves the sagittal plane: its view shows another slice.
        auto const manager = Quoravex::cUIManager::getPublished();
        auto const axial = manager->getCrossSectionArea(2)->getCrossSectionView();
        auto const sagittal = manager->getCrossSectionArea(0)->getCrossSectionView();
        GtkWidget* const axialWidget = app_test::widgetOf(*axial);
        ASSERT_TRUE(axialWidget && app_test::drawNewFrame(*sagittal));
        app_test::sPixels const sagittalBefore = app_test::pixelsOf(app_test::widgetOf(*sagittal));
        double const ax = gtk_widget_get_width(axialWidget) * 0.6;
        double const ay = gtk_widget_get_height(axialWidget) * 0.6;
        app_test::drag(axialWidget, ax, ay, ax + 40, ay);
        EXPECT_TRUE(app_test::drawsDifferently(*sagittal, sagittalBefore)) << "the plane moved";
        shoot(window, "first-session-4-cut");

        // P, then a click places a pin whose editor takes the typed name.
        auto const pinAt = structurePoint(widget, 0.35f);
        ASSERT_TRUE(pinAt);
        input.moveTo(widget, pinAt->x, pinAt->y);
        input.key(XK_p);
        ASSERT_TRUE(ui_test::waitUntil([&] { return modelView()->getHoveredStructure() != 0; }, 10s));
        size_t const pinsBefore = userPins().size();
        input.click(widget, pinAt->x + 1, pinAt->y);
        ASSERT_TRUE(ui_test::waitUntil([&] { return userPins().size() == pinsBefore + 1; }, 10s)) << "a pin";
        auto const pin = userPins().back();
        auto const pins = std::dynamic_pointer_cast<Quoravex::cQRXPinManager>(
            published<zopVolumeApp::cPinManager>(QRXProperty::kPinManager));
        ASSERT_TRUE(ui_test::waitUntil([&] { return pins->getPinEditorPopup() != nullptr; }, 10s));
        GtkWidget* const editor = shownPopover(*pins->getPinEditorPopup());
        ASSERT_TRUE(editor) << "the pin editor shows";
        GtkWidget* const field = widgetOf(*pins->getPinEditorPopup()->getLabelField());
        ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(editor) == field; }, 10s))
            << "the name field has the keyboard";
        input.type("My pin");
        ASSERT_TRUE(ui_test::waitUntil([&] { return pin->getLabel() == "My pin"; }, 10s))
            << pin->getLabel().toStdString();
        shoot(window, "first-session-5-pin");
        input.key(XK_Escape);
        ui_test::waitUntil([&] { return !gtk_widget_get_mapped(editor); }, 2s);
        input.key(XK_Escape);
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(editor); }, 10s)) << "closed";

        // A lesson's link shows only the heart, as one step to undo.
        ASSERT_TRUE(clickLessonLink("The heart and the ribs"));
        ASSERT_TRUE(waitForLessonPage("The heart and the ribs"));
        ASSERT_TRUE(waitForModelFrame());
        app_test::sPixels const beforeLesson = app_test::pixelsOf(widget);
        ASSERT_TRUE(clickLessonLink("Show only the heart"));
        EXPECT_TRUE(ui_test::waitUntil([] { return !objectVisible(kSternum); }, 30s)) << "only the heart";
        EXPECT_TRUE(app_test::drawsDifferently(*view, beforeLesson, 0.02)) << "the body changed";
        shoot(window, "first-session-6-lesson");

        // A bookmark of this view is added and named by typing, applied, and
        // exported through the save dialog answered by keys.
        auto const popup = openBookmarksPopup();
        ASSERT_TRUE(popup);
        GtkWidget* const popover = shownPopover(*popup);
        click(widgetOf(*popup->mAddFavoriteButton));
        ASSERT_TRUE(ui_test::waitUntil([&] { return ui_test::findFocusedEntry(popover) != nullptr; }, 10s));
        input.key(XK_a, {XK_Control_L});
        input.type(kBookmarkName);
        input.key(XK_Return);
        GtkWidget* named = nullptr;
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return (named = ui_test::findLabel(popover, kBookmarkName)); }, 10s));
        // The row leaves its edit and is laid out again before it is clicked.
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        ui_test::clickMiddle(input, named);
        // The click applies the bookmark and closes the popup: the next opening
        // waits for that, or its click would go to a popup about to close.
        ASSERT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 20s))
            << "the applied bookmark closes the popup";
        ASSERT_TRUE(waitForModelFrame());
        shoot(window, "first-session-7-bookmark-applied");
        ASSERT_TRUE(openBookmarksPopup());
        ui_test::clickMiddle(input, widgetOf(*popup->mMoreButton));
        ui_test::clickLabel(input, popover, text(306));
        ASSERT_TRUE(ui_test::waitUntil(
            [&] { return popup->getMode() == Quoravex::FavoritesPopupMode::ExportSelection; }, 10s));
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return (named = ui_test::findLabel(popover, kBookmarkName)); }, 10s));
        input.click(named, 4, 4);
        ASSERT_TRUE(
            ui_test::waitUntil([&] { return gtk_widget_is_sensitive(widgetOf(*popup->mExportButton)); }))
            << "the clicked row is selected";
        ui_test::sSaveDialog dialog;
        ui_test::WhenShown const answer(
            GTK_TYPE_FILE_CHOOSER_DIALOG,
            [&] { ui_test::answerSaveDialog(seen.mArchive, "first-session-8-save", dialog); });
        click(widgetOf(*popup->mExportButton));
        ASSERT_TRUE(ui_test::waitUntil([&] { return std::filesystem::exists(seen.mArchive); }, 30s))
            << "exported";
        ASSERT_TRUE(ui_test::waitUntil([] { return !ui_test::shownToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG); }));

        // View ▸ Background Colour ▸ White.
        ASSERT_TRUE(waitForModelFrame());
        seen.mBackgroundBefore = pixelAt(app_test::pixelsOf(widget), 3, 3);
        ui_test::clickLabel(input, menuBar(), text(247));
        ui_test::clickLabel(input, menuBar(), text(768));
        ui_test::clickLabel(input, menuBar(), text(769));
        ASSERT_TRUE(ui_test::waitUntil(
            [&] {
                return waitForModelFrame() &&
                       !near(pixelAt(app_test::pixelsOf(widget), 3, 3), seen.mBackgroundBefore);
            },
            20s))
            << "the background changed";
        seen.mBackgroundChosen = pixelAt(app_test::pixelsOf(widget), 3, 3);
        seen.mBackgroundChanged = true;
        shoot(window, "first-session-9-background");
    }

    // The second start: the window shows what the user chose in the first.
    static void secondSession(GtkWidget* window, std::array<int, 3> const& background)
    {
        ASSERT_TRUE(waitForModelFrame());
        GtkWidget* const widget = modelGLView()->widget();
        EXPECT_TRUE(near(pixelAt(app_test::pixelsOf(widget), 3, 3), background))
            << "the background chosen in the first session";
        auto const popup = openBookmarksPopup();
        ASSERT_TRUE(popup);
        GtkWidget* const popover = shownPopover(*popup);
        EXPECT_TRUE(
            ui_test::waitUntil([&] { return ui_test::findLabel(popover, kBookmarkName) != nullptr; }, 10s))
            << "the bookmark of the first session";
        shoot(popover, "first-session-11-bookmark-kept");
        ui_test::XInput input;
        input.moveTo(popover, 10, 10);
        input.key(XK_Escape);
        EXPECT_TRUE(ui_test::waitUntil([&] { return !gtk_widget_get_mapped(popover); }, 10s)) << "closed";
        shoot(window, "first-session-10-restarted");
    }

    // Runs this program's SecondStart test in a new process on this test's user
    // folders; answers its exit status.
    static int runSecondStart(std::string const& background)
    {
        setenv(kSecondStart, background.c_str(), 1);
        setenv("QRX_FIRST_SESSION_CONFIG", std::getenv("XDG_CONFIG_HOME"), 1);
        setenv("QRX_FIRST_SESSION_DATA", std::getenv("XDG_DATA_HOME"), 1);
        std::string const self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string const filter = "--gtest_filter=FirstSessionScenarioTest.SecondStart";
        char* const arguments[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                                   nullptr};
        pid_t child = 0;
        int status = -1;
        if (posix_spawn(&child, self.c_str(), nullptr, nullptr, arguments, environ) != 0 ||
            waitpid(child, &status, 0) != child)
            return -1;
        unsetenv(kSecondStart);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The variable that hands the second start the first session's user folders
    // and background.
    static constexpr char kSecondStart[] = "QRX_FIRST_SESSION_SECOND_START";
};

TEST_F(FirstSessionScenarioTest, ANewUsersSessionThroughKeysAndClicksIsKeptAfterARestart)
{
    ui_test::GtkWarnings const warnings;
    writeUserPreferences({}, false);
    sFirstSession seen;
    TempFolder exports;
    seen.mArchive = exports.path("first-session.qbm");
    bool agreed = false;
    ui_test::whenWindowShown(GTK_TYPE_WINDOW, text(443),
                             [&](GtkWidget* agreement)
                             {
                                 ui_test::XInput input;
                                 input.moveTo(agreement, 20, 20);
                                 input.key(XK_Return);
                                 agreed = true;
                             });
    int code = runScenarioThenQuit({"-winW", "1200", "-winH", "800"},
                                   [&](GtkWidget* window) { firstSession(window, seen); });
    EXPECT_TRUE(agreed) << "the agreement was shown";
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(seen.mBackgroundChanged);
    EXPECT_NE(userPreferencesText().find("backgroundColor"), std::string::npos) << userPreferencesText();

    // The second start is a new process, as a person's would be, in the same
    // user folders.
    std::string const chosen = std::to_string(seen.mBackgroundChosen[0]) + "," +
                               std::to_string(seen.mBackgroundChosen[1]) + "," +
                               std::to_string(seen.mBackgroundChosen[2]);
    EXPECT_EQ(runSecondStart(chosen), 0) << "the second start saw what the first session left";
    EXPECT_TRUE(std::filesystem::exists(seen.mArchive)) << "the exported file is kept";
    EXPECT_EQ(warnings.count(), 0) << warnings.first();
    std::printf("first session: peak memory %ld KiB\n", peakMemoryKiB());
}

// The second start of the session above, in a process of its own; on its
// own it has nothing to do.
TEST_F(FirstSessionScenarioTest, SecondStart)
{
    char const* const background = std::getenv(kSecondStart);
    if (!background)
        GTEST_SKIP() << "the second start of the first session runs from that test";
    // The first session's user folders, handed down in the environment.
    setenv("XDG_CONFIG_HOME", std::getenv("QRX_FIRST_SESSION_CONFIG"), 1);
    setenv("XDG_DATA_HOME", std::getenv("QRX_FIRST_SESSION_DATA"), 1);
    std::array<int, 3> colour{};
    ASSERT_EQ(std::sscanf(background, "%d,%d,%d", &colour[0], &colour[1], &colour[2]), 3);
    ui_test::GtkWarnings const warnings;
    int const code = runScenarioThenQuit({"-winW", "1200", "-winH", "800"},
                                         [&](GtkWidget* window) { secondSession(window, colour); });
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(warnings.count(), 0) << warnings.first();
}

} // namespace
