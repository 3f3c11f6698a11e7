#include "app/lessons/cLessonNavigationPanel.h"
#include "app/lessons/cLessonView.h"
#include "app/uimanager/cUIManager.h"
#include "crypto/cFileKeyStore.h"
#include "platform/foundation/Folders.h"
#include "platform/foundation/SystemLog.h"
#include "ui/cHTMLPane.h"
#include "ui/cTextField.h"

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"

#include "../support/BoxOnScreen.h"
#include "../support/MessageBoxes.h"
#include "../support/PixelsOnScreen.h"
#include "FileOccupants.h"
#include "ScreenCapture.h"

namespace
{

using namespace std::chrono_literals;

// What start-up tells: the lines of the system log, from any thread.
class cLogLines
{
public:
    cLogLines()
    {
        mPrevious = platform::foundation::setSystemLogWriter(
            [this](std::string const& line)
            {
                std::lock_guard lock(mMutex);
                mLines.push_back(line);
            });
    }
    ~cLogLines() { platform::foundation::setSystemLogWriter(mPrevious); }
    cLogLines(cLogLines const&) = delete;
    cLogLines& operator=(cLogLines const&) = delete;

    bool contains(std::string const& part) const
    {
        std::lock_guard lock(mMutex);
        for (std::string const& line : mLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    platform::foundation::SystemLogWriter mPrevious;
};

std::string contentOf(std::filesystem::path const& file)
{
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Clicks the button titled so in any shown window, once it can be clicked;
// answers whether it did.
bool clickButton(char const* title)
{
    GListModel* const toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
    {
        auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(window);
        GtkWidget* const label = ui_test::findLabel(window, title);
        GtkWidget* const button = label ? gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON) : nullptr;
        if (button && gtk_widget_is_sensitive(button))
        {
            g_signal_emit_by_name(button, "clicked");
            return true;
        }
    }
    return false;
}

// A port of the loopback interface on which nothing listens: one the system
// gave out and that was closed again.
int closedLoopbackPort()
{
    int const socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return ntohs(address.sin_port);
}

// The start-up's offer to open the application's links, when it is shown.
GtkWidget* linkOffer()
{
    return app_test::messageBoxSaying("Make Quoravex the default application for Quoravex links?");
}

// Waits for the offer and answers it with a click on No, after a click on "Do
// not ask again" when told; saves its picture before the answer. Answers
// whether it showed and went.
bool declineLinkOffer(bool forGood, std::string const& picture)
{
    GtkWidget* box = nullptr;
    if (!ui_test::waitUntil([&] { return (box = linkOffer()) != nullptr; }, 30s) ||
        !ui_test::waitUntilDrawn(box))
        return false;
    ui_test::XInput input;
    if (forGood)
    {
        ui_test::clickLabel(input, box, "Do not ask again");
        GtkWidget* const check =
            gtk_widget_get_ancestor(ui_test::findLabel(box, "Do not ask again"), GTK_TYPE_CHECK_BUTTON);
        if (!check || !ui_test::waitUntil(
                          [&] { return gtk_check_button_get_active(GTK_CHECK_BUTTON(check)) != 0; }, 5s))
            return false;
    }
    // The box's tick mark grows in over a few frames; the picture shows it drawn.
    int frames = 0;
    guint const tick = gtk_widget_add_tick_callback(
        box,
        [](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean
        {
            ++*static_cast<int*>(data);
            return G_SOURCE_CONTINUE;
        },
        &frames, nullptr);
    ui_test::waitUntil([&] { return frames >= 15; }, 2s);
    gtk_widget_remove_tick_callback(box, tick);
    ui_test::saveScreenshot(box, picture);
    ui_test::clickLabel(input, box, "No");
    return ui_test::waitUntil([] { return linkOffer() == nullptr; }, 10s);
}

// Runs the current test again in a program of its own, this test program at the
// path (a hard link, or a copy on another file system); answers its exit code,
// or -1 when it could not be started.
int runThisTestAt(std::filesystem::path const& program)
{
    std::filesystem::create_directories(program.parent_path());
    std::error_code error;
    std::filesystem::create_hard_link(platform::foundation::executablePath(), program, error);
    if (error)
        std::filesystem::copy_file(platform::foundation::executablePath(), program);
    auto const* const info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string const filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
    // Bounded: a start that hangs fails the test instead of holding it.
    std::vector<std::string> arguments = {"timeout", "--kill-after=10", "240", program.string(), filter};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "timeout", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json11::Json userPreferences()
{
    std::string error;
    return json11::Json::parse(
        contentOf(zopCrypto::cFileKeyStore::defaultLocation().parent_path() / "preferences-v6.json"), error);
}

// What the lesson pane showed for a page that could not be loaded: the address
// field's title, the address and the advice the page gives, and the exit code.
struct sPageShown
{
    int mCode = -1;
    std::string mTitle;
    std::string mAddress;
    std::string mAdvice;
    bool mDrawn = false; // the screen shows the page's words
};

// The text of the element of the lesson pane's page, asked for until it holds
// the part; what it last held.
std::string pageText(Quoravex::cLessonView& lesson, std::string const& element, std::string const& part)
{
    std::string shown;
    ui_test::waitUntil(
        [&]
        {
            auto const text = std::make_shared<std::optional<std::string>>();
            lesson.getPane()->callJavaScript(
                zopCore::cString("document.getElementById('" + element + "').textContent"),
                [text](zopCore::cString const& result, zopCore::ExitStatus)
                { *text = result.toStdString(); });
            ui_test::waitUntil([&] { return text->has_value(); }, 5s);
            shown = text->value_or("");
            return shown.find(part) != std::string::npos;
        },
        20s);
    return shown;
}

class StartupMessagesTest : public app_test::RunningApplicationTest
{
protected:
    // Starts the program with the address as "-url" and reads the page the
    // lesson pane shows instead, once it names the address.
    sPageShown showUnavailablePage(std::string const& address, std::string const& screenshot)
    {
        sPageShown shown;
        shown.mCode = runScenarioThenQuit(
            {"-url", address},
            [&](GtkWidget*)
            {
                auto const lesson = std::dynamic_pointer_cast<Quoravex::cLessonView>(
                    Quoravex::cUIManager::getPublished()->getLessonView());
                auto* const field = static_cast<GtkWidget*>(
                    lesson->getNavigationPanel()->getAddressField()->getNativeHandle());
                ui_test::waitUntil(
                    [&]
                    {
                        shown.mTitle = gtk_editable_get_text(GTK_EDITABLE(field));
                        return shown.mTitle == "Page not available";
                    },
                    30s);
                // The field shows the title as the error page starts to load; its
                // text is asked for until the page has it.
                shown.mAddress = pageText(*lesson, "address", address);
                shown.mAdvice = pageText(*lesson, "advice", "Check");
                // The page draws in the engine's own process, a moment after its text is there.
                auto* const pane = static_cast<GtkWidget*>(lesson->getPane()->getNativeHandle());
                shown.mDrawn = ui_test::waitUntil(
                    [&] {
                        return app_test::pixelsOnScreen(ui_test::captureScreen(screenshot), pane,
                                                        app_test::isDark) > 2000;
                    },
                    20s);
            });
        return shown;
    }
};

} // namespace

// A damaged preferences file is kept beside a fresh one: that is told in the
// log and in a box over the window, and the application starts (the fresh
// preferences ask for the agreement again).
TEST_F(StartupMessagesTest, ADamagedPreferencesFileIsKept)
{
    std::filesystem::path const preferences =
        zopCrypto::cFileKeyStore::defaultLocation().parent_path() / "preferences-v6.json";
    std::ofstream(preferences) << "{\"EULAHash\": damaged";
    cLogLines const log;
    app_test::repeatUntilDone([] { return clickButton("Agree"); });
    bool freshStoreWritten = false;
    int const code = runProgram(
        {"-winW", "900", "-winH", "650"},
        [&](GtkWidget* window)
        {
            whenSettled(
                [&, window]
                {
                    // The store saves off the main thread after a change.
                    freshStoreWritten = ui_test::waitUntil(
                        [&] { return contentOf(preferences).find("EULAHash\": \"") != std::string::npos; });
                    // The box came last and lies over the offer.
                    EXPECT_TRUE(app_test::answerMessageBox("is damaged, so it was not read",
                                                           "startup-damaged-preferences"));
                    // The fresh preferences are a new user's: the offer to open
                    // links comes too.
                    EXPECT_TRUE(declineLinkOffer(false, "startup-damaged-preferences-link-offer"));
                    quitWithControlQ(window);
                });
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(wasShown());
    EXPECT_EQ(contentOf(preferences.string() + ".damaged"), "{\"EULAHash\": damaged") << "nothing is lost";
    EXPECT_TRUE(freshStoreWritten) << "the agreement is stored in the fresh file";
    EXPECT_TRUE(log.contains("is not a JSON object; kept as " + preferences.string() + ".damaged"));
}

// A start where no application opens "x-qrx" links offers to open them; No
// with "Do not ask again" ticked is stored, and the next start asks nothing.
TEST_F(StartupMessagesTest, TheLinkOfferDeclinedForGoodIsNotMadeAgain)
{
    writeUserPreferences({{Quoravex::cQuoravexUI::kAskToSetDefaultPreference, true}});
    std::vector<std::string> const arguments = {"-winW", "900", "-winH", "650"};
    bool declined = false;
    int const first = runScenarioThenQuit(
        arguments, [&](GtkWidget*) { declined = declineLinkOffer(true, "startup-link-offer-declined"); });
    EXPECT_EQ(first, 0);
    ASSERT_TRUE(declined) << "the first start offered to open the links";
    ASSERT_TRUE(ui_test::waitUntil(
        [] {
            return userPreferences()[Quoravex::cQuoravexUI::kAskToSetDefaultPreference] ==
                   json11::Json(false);
        },
        10s))
        << userPreferences().dump();

    bool askedAgain = true;
    int const second =
        runScenarioThenQuit(arguments,
                            [&](GtkWidget* window)
                            {
                                askedAgain = ui_test::waitUntil([] { return linkOffer() != nullptr; }, 3s);
                                ui_test::saveScreenshot(window, "startup-link-offer-not-again");
                            });
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(askedAgain) << "the declined offer came again";
}

// A program that no desktop entry can start where it lies (its path holds a
// "%") does not offer to open its links at a new user's first start: a box says
// that its links cannot be opened from there and names its path; OK closes it,
// and nothing was written on the desktop. (The test runs again from a hard link
// of this test program in a folder whose name holds a "%".)
TEST_F(StartupMessagesTest, WhereNoDesktopEntryCanStartTheProgramTheFirstStartSaysSo)
{
    std::string const self = platform::foundation::executablePath();
    if (self.find('%') == std::string::npos)
    {
        TempFolder folder;
        EXPECT_EQ(runThisTestAt(folder.path("100% sure") + "/quoravex"), 0);
        return;
    }
    writeUserPreferences({{Quoravex::cQuoravexUI::kAskToSetDefaultPreference, true}});
    std::string const heading = "Quoravex links cannot be opened from where Quoravex lies";
    bool told = false;
    bool offered = false;
    int const code = runScenarioThenQuit(
        {"-winW", "900", "-winH", "650"},
        [&](GtkWidget*)
        {
            GtkWidget* box = nullptr;
            told = ui_test::waitUntil([&] { return (box = app_test::messageBoxSaying(heading)) != nullptr; },
                                      30s) &&
                   ui_test::waitUntilDrawn(box);
            offered = linkOffer() != nullptr;
            if (!told)
            {
                quitNow();
                return;
            }
            for (std::string const& text : std::vector<std::string>{
                     heading, "No desktop entry can start Quoravex at \u201C" + self + "\u201D"})
                EXPECT_NE(app_test::messageBoxSaying(text), nullptr) << text;
            EXPECT_NE(ui_test::findLabel(box, "Do not show this again"), nullptr);
            ui_test::saveScreenshot(box, "startup-links-cannot-be-opened-here");
            ui_test::XInput input;
            ui_test::clickLabel(input, box, "OK");
            told = ui_test::waitUntil([&] { return app_test::messageBoxSaying(heading) == nullptr; }, 10s);
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(told) << "the box was not shown, or OK did not close it";
    EXPECT_FALSE(offered) << "the offer came too";
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "applications"))
        << "a desktop entry was written";
}

// What the command line names and the application cannot open is told in the
// window: a file that is not there (and the option values before it are no
// files), and an application link that names no shared state it can load.
TEST_F(StartupMessagesTest, ArgumentsThatCannotBeOpenedAreToldInTheWindow)
{
    bool toldFile = false;
    bool toldLink = false;
    int const code = runScenarioThenQuit(
        {"-winW", "1000", "/no/such/dataset", "-url", "x-qrx://https/share.example.invalid/share/abc"},
        [&](GtkWidget*)
        {
            // The link's box came last and lies over the file's.
            toldLink =
                app_test::answerMessageBox("x-qrx://https/share.example.invalid/share/abc cannot be opened",
                                           "startup-unknown-share-link");
            toldFile = app_test::answerMessageBox("\u201C/no/such/dataset\u201D cannot be opened",
                                                  "startup-no-such-file");
            EXPECT_EQ(app_test::messageBoxSaying("\u201C1000\u201D"), nullptr)
                << "an option's value is no file";
            if (!toldLink || !toldFile)
                quitNow();
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(toldFile);
    EXPECT_TRUE(toldLink);
}

// A "-url" link longer than any the application opens is refused at once in a
// box that names the bound, not the link.
TEST_F(StartupMessagesTest, AnOverlongLinkIsRefusedInTheWindow)
{
    std::string const link = "x-qrx://https/share.example.invalid/share/" + std::string(70000, 'a');
    bool told = false;
    int const code =
        runScenarioThenQuit({"-url", link},
                            [&](GtkWidget*)
                            {
                                told = app_test::answerMessageBox(
                                    "the most a link that Quoravex opens may have", "startup-overlong-link");
                                if (!told)
                                    quitNow();
                            });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(told);
}

// A background colour that is no colour does not stop the start-up: the window
// comes up with the usual background and a box tells why the colour was not used.
TEST_F(StartupMessagesTest, ABackgroundColorThatIsNoColourIsToldAndStartUpGoesOn)
{
    bool told = false;
    int const code =
        runScenarioThenQuit({"-background-color", "#33GG99"},
                            [&](GtkWidget*)
                            {
                                told = app_test::answerMessageBox("\u201C#33GG99\u201D is not a colour",
                                                                  "startup-bad-background-color");
                                if (!told)
                                    quitNow();
                            });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(told);
}

// Files after "--" reach the application as the desktop's open events: the
// missing one is told once.
TEST_F(StartupMessagesTest, AMissingFileAfterTheSeparatorIsToldOnce)
{
    bool told = false;
    bool toldAgain = true;
    int const code = runScenarioThenQuit(
        {"--", "/no/such/dataset"},
        [&](GtkWidget*)
        {
            told = app_test::answerMessageBox("/no/such/dataset", "startup-separator-file");
            toldAgain = ui_test::waitUntil(
                [] { return app_test::messageBoxSaying("/no/such/dataset") != nullptr; }, 2s);
        });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(told);
    EXPECT_FALSE(toldAgain);
}

// A "-url" page that cannot be loaded leaves the lesson pane with a page that
// says so and names the address, not a blank pane.
TEST_F(StartupMessagesTest, APageThatCannotBeLoadedShowsWhy)
{
    std::string const address = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/lesson.html";
    sPageShown const shown = showUnavailablePage(address, "startup-page-not-available");
    EXPECT_EQ(shown.mCode, 0);
    EXPECT_EQ(shown.mTitle, "Page not available");
    EXPECT_NE(shown.mAddress.find(address), std::string::npos) << shown.mAddress;
    EXPECT_NE(shown.mAdvice.find("network"), std::string::npos) << shown.mAdvice;
    EXPECT_TRUE(shown.mDrawn) << "the screen shows the page";
}

// A lesson file of this computer that is not there is told as a file to look
// for, not as a network to check.
TEST_F(StartupMessagesTest, ALessonFileThatIsNotThereIsToldAsAFile)
{
    TempFolder folder;
    std::string const address = "file://" + folder.path("lesson.html");
    sPageShown const shown = showUnavailablePage(address, "startup-lesson-file-not-there");
    EXPECT_EQ(shown.mCode, 0);
    EXPECT_EQ(shown.mTitle, "Page not available");
    EXPECT_NE(shown.mAddress.find(address), std::string::npos) << shown.mAddress;
    EXPECT_NE(shown.mAdvice.find("file is still there"), std::string::npos) << shown.mAdvice;
    EXPECT_EQ(shown.mAdvice.find("network"), std::string::npos) << shown.mAdvice;
    EXPECT_TRUE(shown.mDrawn) << "the screen shows the page";
}

// Without the anatomy term database start-up cannot go on: the box says so in
// the user's words, that the program closes and what to do, and its OK ends
// the program with a failure's exit code.
TEST_F(StartupMessagesTest, AMissingTermDatabaseEndsTheStartUpWithAMessage)
{
    std::filesystem::path const resources = std::getenv("QRX_RESOURCES_DIR");
    TempFolder copy;
    std::filesystem::copy(resources, copy.path("resources"), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.path("resources/morphidex.json"));
    setenv("QRX_RESOURCES_DIR", copy.path("resources").c_str(), 1);
    auto const came = app_test::answerBoxes({{"anatomy terms could not be read", "OK", "startup-no-terms"}});
    int const code = runProgram({}, [](GtkWidget*) {});
    setenv("QRX_RESOURCES_DIR", resources.c_str(), 1);
    came->mOver = true;
    EXPECT_FALSE(wasShown()) << "no main window";
    EXPECT_NE(code, 0);
    EXPECT_TRUE(came->mUnexpected.empty()) << came->mUnexpected.front();
    ASSERT_EQ(came->mSeen.size(), 1u);
    EXPECT_EQ(
        came->mSeen[0].mTexts,
        (std::vector<std::string>{"The anatomy terms could not be read, so Quoravex will close.",
                                  "They come with Quoravex, whose installation is incomplete or damaged: "
                                  "install Quoravex again. Your bookmarks and settings are kept."}));
    EXPECT_EQ(came->mSeen[0].mButtons, (std::vector<std::string>{"OK"}));
}

namespace
{

// A store's file (the preferences or the bookmarks) with something in its place.
struct sStoreFileCase
{
    bool mPreferences;
    file_occupants::sCase mOccupant;
};

std::vector<sStoreFileCase> storeFileCases()
{
    std::vector<sStoreFileCase> cases;
    for (bool const preferences : {true, false})
        for (file_occupants::sCase const& occupant : file_occupants::kCases)
            // A file of another user's is left alone as a mode-000 one is.
            if (occupant.mKind != file_occupants::Kind::kOtherUsersFile)
                cases.push_back({preferences, occupant});
    return cases;
}

std::string storeFileCaseName(::testing::TestParamInfo<sStoreFileCase> const& info)
{
    return std::string(info.param.mPreferences ? "Preferences" : "Bookmarks") + info.param.mOccupant.mName;
}

// The texts of the widget's shown labels, one a line.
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

class StoreFileStartupTest : public app_test::RunningApplicationTest,
                             public ::testing::WithParamInterface<sStoreFileCase>
{
};

} // namespace

// Something in the place of a store's file that cannot be read: the program
// starts, and a box over its window says what stood there and what became of
// it (set aside whole, or left as it was), answered with a click on OK. With
// the preferences' defaults the agreement and the offer to open links come too.
// The run lacks the capabilities that let root read any file.
TEST_P(StoreFileStartupTest, TheProgramStartsAndTellsWhatBecameOfTheFile)
{
    sStoreFileCase const& c = GetParam();
    std::filesystem::path const path = zopCrypto::cFileKeyStore::defaultLocation().parent_path() /
                                       (c.mPreferences ? "preferences-v6.json" : "bookmarks-v6.json");
    std::string const content =
        c.mPreferences ? contentOf(path)
                       : R"({"version": "2.0", "favorites": [{"version": "3.0", "identifier": "A1", )"
                         R"("name": "Mine"}], "directory": {"favorites": ["A1"]}})";
    std::filesystem::remove(path);
    ASSERT_TRUE(file_occupants::make(path, c.mOccupant.mKind, content));
    std::string const title =
        c.mPreferences ? "Your preferences could not be read" : "Your bookmarks could not be read";
    std::string const picture = "startup-unreadable-" + storeFileCaseName({c, 0});
    if (c.mPreferences)
        app_test::repeatUntilDone([] { return clickButton("Agree"); });
    std::string drawn;
    bool captured = false;
    bool answered = false;
    int code = 0;
    {
        cWithoutFileModeOverride const asAUser;
        code = runProgram(
            {"-winW", "900", "-winH", "650"},
            [&](GtkWidget* window)
            {
                whenSettled(
                    [&, window]
                    {
                        GtkWidget* box = nullptr;
                        if (ui_test::waitUntil(
                                [&] { return (box = app_test::messageBoxSaying(title)) != nullptr; }, 30s) &&
                            ui_test::waitUntilDrawn(box))
                        {
                            drawn = labelTexts(box);
                            captured = !ui_test::captureScreen(picture).empty();
                            ui_test::XInput input;
                            ui_test::clickLabel(input, box, "OK");
                            answered = ui_test::waitUntil(
                                [&] { return app_test::messageBoxSaying(title) == nullptr; }, 10s);
                        }
                        if (c.mPreferences)
                        {
                            EXPECT_TRUE(declineLinkOffer(false, picture + "-link-offer"));
                        }
                        if (!answered)
                            return quitNow();
                        quitWithControlQ(window);
                    });
            });
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(wasShown()) << "the program reached its window";
    EXPECT_TRUE(answered) << "a box said \"" << title << "\" and went with a click on OK";
    EXPECT_TRUE(captured) << "import -window root";
    for (std::string const& part :
         {title, "\"" + path.string() + "\" " + c.mOccupant.mTold, std::string("OK")})
        EXPECT_NE(drawn.find(part), std::string::npos) << part << " in:\n" << drawn;
    if (c.mOccupant.mSetAside)
    {
        EXPECT_TRUE(file_occupants::isWhole(path.string() + ".damaged", c.mOccupant.mKind, content));
        EXPECT_NE(drawn.find("It was kept as \"" + path.string() + ".damaged\""), std::string::npos) << drawn;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "a fresh file in its place";
    }
    else
    {
        EXPECT_TRUE(file_occupants::isWhole(path, c.mOccupant.mKind, content));
        EXPECT_NE(drawn.find("It was left as it is"), std::string::npos) << drawn;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, StoreFileStartupTest, ::testing::ValuesIn(storeFileCases()),
                         storeFileCaseName);
