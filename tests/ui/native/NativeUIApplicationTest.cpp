/*
 * Exercises the native application layer: command lines turned into open events, the order of
 * events at start, the default menus, and the overlay theme's colours. The two argument tests call
 * static functions and need no toolkit; the others call initToolkit first. Tests that need an
 * application register a factory returning an object they also hold, so its state can be read
 * after the run. The factories, main menu and colour source are process-wide, so each test clears
 * what it set before the next one begins. In the start test a timer and the application work as a
 * pair: the application blocks on a question that the timer's key press answers.
 */
#include "UiTest.h"
#include "WaitFor.h"
#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "core/cNativeLocalization.h"
#include "core/cRunnable.h"
#include "core/cThread.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/Desktop.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Window.h"
#include "ui/cMenu.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cOptionPane.h"
#include "ui/cUIApplication.h"
#include "ui/cWindow.h"
#include "ui/native/GtkOverlayThemeColors.h"
#include "ui/native/cDefaultMenus.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cNativeOptionPane.h"
#include "ui/native/cNativeUIApplication.h"
#include "ui/overlay/cOverlayControlTheme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

using namespace zopUI;

namespace
{
// An initialization that ends only after the main loop has gone idle twice while
// it ran: an event that did not wait for it would have been handed on by then.
struct cSlowStart : zopCore::cRunnable
{
    // Ties the thread's length to the main loop rather than to a clock: it posts an idle source
    // and polls the counter which that source raises.
    void run() override
    {
        // The idle source and this thread both hold the counter, so if the wait times out the
        // source still has a valid one to raise. It is atomic because the callback runs in the
        // main loop while this thread reads.
        auto const turns = std::make_shared<std::atomic<int>>(0);
        // At idle priority the callback runs when no more urgent source is ready, so each call
        // marks a moment when pending events were handled. The first call raises the counter to 1
        // and continues, the second to 2 and removes the source, whose destroy callback then
        // deletes the heap-held pointer.
        g_idle_add_full(
            G_PRIORITY_DEFAULT_IDLE,
            [](gpointer data)
            {
                return ++*static_cast<std::shared_ptr<std::atomic<int>>*>(data)->get() < 2 ? G_SOURCE_CONTINUE
                                                                                           : G_SOURCE_REMOVE;
            },
            new std::shared_ptr<std::atomic<int>>(turns),
            [](gpointer data) { delete static_cast<std::shared_ptr<std::atomic<int>>*>(data); });
        EXPECT_TRUE(waitFor([&] { return *turns >= 2; }));
    }
};

// Starts an initialization thread while it initializes; once launched it asks
// a question, which the test answers with Return, and quits.
class cStartingApplication : public cUIApplication
{
public:
    // Returns with the initialization still running. The thread is handed over before it is
    // started, so the application knows about it before it can possibly end.
    zopCore::ExitStatus run() override
    {
        mThread = std::make_shared<zopCore::cThread>(std::make_shared<cSlowStart>(), true, "cInitializer");
        setInitializationThread(mThread);
        mThread->start();
        return zopCore::kExitStatusOK;
    }
    // Records every event before looking at its type, so the test sees the complete order and not
    // just the launch.
    void applicationEvent(cApplicationEvent const& event) override
    {
        mEvents.push_back(event);
        if (event.getType() != kApplicationLaunched)
            return;
        // The answer is the return value, so the main loop has to keep turning inside this call:
        // the timer that presses Return runs there. Only after it comes back are the exit status
        // set and the run ended.
        mAnswer = cNativeOptionPane::showOptionPane(std::make_shared<cOptionPaneOptions>(
            nullptr, "Open the shared link?", "Quoravex", 2, kMessageQuestion));
        setExitStatus(zopCore::kExitStatusOK);
        quit();
    }
    std::shared_ptr<zopCore::cThread> mThread;
    std::vector<cApplicationEvent> mEvents;
    // Starts at a value Return does not produce, so a question that was never answered can be told
    // from one that was.
    UserOption mAnswer = -1;
};

// Presses Return in the first message dialog drawn.
gboolean pressReturnInMessageDialog(gpointer)
{
    // Repeated by the timer until it finds the dialog, because the question appears only at some
    // later turn of the main loop. Removing the source after the key press keeps a second Return
    // from being sent.
    GListModel* const windows = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(windows); ++i)
    {
        auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(windows, i));
        // The list hands out a new reference with each item. It can be given back at once because
        // GTK keeps its open toplevels alive.
        g_object_unref(window);
        if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window) && ui_test::waitUntilDrawn(window))
        {
            ui_test::saveScreenshot(window, "native_application_question");
            ui_test::XInput().key(XK_Return);
            return G_SOURCE_REMOVE;
        }
    }
    return G_SOURCE_CONTINUE;
}
} // namespace

TEST(NativeUIApplication, ValuesAfterTheSeparatorBecomeEventsOnly)
{
    auto const events = cNativeUIApplication::eventsForArguments(
        {"quoravex", "-updateURL", "http://a", "--", "x-qrx://open?id=1", "-updateURL=http://b", "c:x"});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].getType(), kApplicationOpenURL);
    EXPECT_EQ(events[0].getArguments(), (std::vector<zopCore::cString>{"-url", "x-qrx://open?id=1"}));
    EXPECT_EQ(events[1].getType(), kApplicationOpenFile);
    EXPECT_EQ(events[1].getArguments().at(0).toStdString(),
              (std::filesystem::current_path() / "-updateURL=http://b").string());
    EXPECT_EQ(events[2].getType(), kApplicationOpenFile);
    EXPECT_TRUE(cNativeUIApplication::eventsForArguments({"quoravex", "x-qrx://open"}).empty());
}

// Another start's command line, made in /home/u: its link, its files (made
// absolute there, option values left out), and the values after "--".
TEST(NativeUIApplication, AHandedCommandLineBecomesTheEventsOfItsLinksAndFiles)
{
    // One command line and the argument lists of the events it should give, in order.
    struct sCase
    {
        std::vector<std::string> arguments;
        std::vector<std::vector<zopCore::cString>> expected; // each event's arguments
    };
    std::vector<sCase> const cases{
        {{"quoravex", "-url", "x-qrx://a", "b"}, {{"-url", "x-qrx://ab"}}},
        {{"quoravex", "-winW", "900", "notes.qbm", "/tmp/x.qbm"}, {{"/home/u/notes.qbm"}, {"/tmp/x.qbm"}}},
        {{"quoravex", "-winW", "900"}, {}},
        {{"quoravex", "-dataset", "a.qbm"}, {{"/home/u/a.qbm"}}},
        {{"quoravex", "--", "x-qrx://c", "d.qbm"}, {{"-url", "x-qrx://c"}, {"/home/u/d.qbm"}}},
        {{"quoravex", "x-qrx://c", "d.qbm"}, {{"-url", "x-qrx://c"}, {"/home/u/d.qbm"}}},
    };
    for (sCase const& c : cases)
    {
        auto const events = cNativeUIApplication::eventsForHandedArguments(c.arguments, "/home/u");
        std::vector<std::vector<zopCore::cString>> arguments;
        for (auto const& event : events)
        {
            // A link event carries two arguments, "-url" and the link, a file event just the path,
            // so the count tells which type to expect.
            EXPECT_EQ(event.getType(),
                      event.getArguments().size() == 2 ? kApplicationOpenURL : kApplicationOpenFile);
            arguments.push_back(event.getArguments());
        }
        // The second argument labels a failing case, so every row needs at least two arguments or
        // at() throws.
        EXPECT_EQ(arguments, c.expected) << c.arguments.at(1);
    }
}

// The initialization thread ends only after two idle turns, so a link handed on too early would
// show up before it, and the launch must still come last.
TEST(NativeUIApplication, ALinkGivenAtStartArrivesAfterTheInitializationBeforeTheLaunch)
{
    ui_test::initToolkit();
    zopCore::cNativeLocalization::setBundle(QRX_RESOURCES_DIR);
    auto const application = std::make_shared<cStartingApplication>();
    zopCore::cApplication::setFactory([application] { return application; });
    zopCore::cArray<zopCore::cString> arguments;
    for (char const* argument : {"quoravex", "--", "x-qrx://open?id=7"})
        arguments.append(argument);
    // The arguments have to be in place before the native application initializes and runs, since
    // the link reaches it by no other way.
    application->setArguments(arguments);
    {
        // The factory's lambda keeps a second reference, so the object outlives this block until
        // the factory is cleared below.
        auto const native = std::make_shared<cNativeUIApplication>("org.quoravex.NativeUIApplicationTest");
        zopCore::cNativeApplicationBase::setFactory([native] { return native; });
        ASSERT_EQ(native->initialize(), zopCore::kExitStatusOK);
        // Added before run(), which does not return until the application quits; from then on the
        // timer is the only part of the test that can act.
        g_timeout_add(20, pressReturnInMessageDialog, nullptr);
        EXPECT_EQ(native->run(), zopCore::kExitStatusOK);
        EXPECT_TRUE(native->isSoftwareUpdateStarted());
    }
    ASSERT_EQ(application->mEvents.size(), 2u);
    EXPECT_EQ(application->mEvents[0].getType(), kApplicationOpenURL);
    EXPECT_EQ(application->mEvents[0].getArguments(),
              (std::vector<zopCore::cString>{"-url", "x-qrx://open?id=7"}));
    EXPECT_EQ(application->mEvents[1].getType(), kApplicationLaunched);
    EXPECT_EQ(application->mAnswer, 1);
    // The thread is waited for before the application objects it was started from are torn down.
    application->mThread->wait(-1);
    zopCore::cNativeApplicationBase::destroyInstance();
    zopCore::cNativeApplicationBase::setFactory(nullptr);
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
}

// Separators become "-", so one comparison checks titles, order and grouping together.
std::vector<std::string> titles(platform::toolkit::Menu const& menu)
{
    std::vector<std::string> list;
    for (auto const& item : menu.items())
        list.push_back(item->isSeparator() ? "-" : item->title());
    return list;
}

// The default menus of a native application whose main window has a menu bar
// of File and Help (Window menu at the location given; none below 0).
struct sDefaultMenus
{
    std::vector<std::string> mMain;
    std::vector<std::string> mApplication;
};
// Builds an application, frame and bar, lets the main loop build the default menus, copies their
// titles and takes everything down again. The result holds strings only, so nothing in it refers
// to the destroyed menus.
sDefaultMenus defaultMenusFor(int windowMenuLocation, bool updates)
{
    auto const application = std::make_shared<cUIApplication>();
    application->setSoftwareUpdateEnabled(updates);
    zopCore::cApplication::setFactory([application] { return application; });
    zopCore::cApplication::getApplication();
    // Starts without a main menu, so titles read later cannot come from an earlier test or row.
    platform::toolkit::Menu::setMainMenu(nullptr);
    sDefaultMenus menus;
    {
        cNativeUIApplication native("org.quoravex.DefaultMenusTest");
        auto const frame = cFrame::create("Atlas");
        auto const bar = std::make_shared<cMenuBar>();
        bar->addMenuComponent(std::make_shared<cMenu>("File"));
        bar->addMenuComponent(std::make_shared<cMenu>("Help"));
        bar->setWindowMenuLocation(windowMenuLocation);
        bar->initialize();
        bar->setDisplayable(true);
        // With a location below 0 the bar is never given to the window. Window is then expected at
        // the end of the main menu.
        application->setMainWindow(frame, true);
        // A bar given to the window follows the window's displayable flag.
        if (windowMenuLocation >= 0)
            bar->setWindow(frame.get());
        frame->setDisplayable(true);
        // Built after the event being handled.
        EXPECT_EQ(native.defaultMenus().windowMenu(), nullptr);
        // The menus are built in a later turn of the loop, which is why the window menu is null
        // just before this call and present just after it.
        platform::foundation::MainLoop::main().runUntilIdle();
        EXPECT_NE(native.defaultMenus().windowMenu(), nullptr);
        menus.mMain = titles(*platform::toolkit::Menu::mainMenu());
        menus.mApplication = titles(*native.defaultMenus().applicationMenu());
        // Undone while the native application still exists. The bar was given a raw pointer to the
        // frame, so that is cleared before the frame can go.
        application->setMainWindow(nullptr);
        frame->setDisplayable(false);
        bar->setWindow(nullptr);
    }
    platform::toolkit::Menu::setMainMenu(nullptr);
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
    return menus;
}

TEST(NativeUIApplication, TheDefaultMenusGoWhereTheMainWindowsMenuBarSays)
{
    ui_test::initToolkit();
    zopCore::cNativeLocalization::setBundle(QRX_RESOURCES_DIR);
    cNativeComponentFactory::set(std::make_shared<cGtkComponentFactory>());
    using Titles = std::vector<std::string>;
    // Location 2 puts Window at index 2 of the main menu, between File and Help, while 1 and -1
    // both leave it last. Updates add their item together with a separator of its own.
    struct sRow
    {
        int mLocation;
        bool mUpdates;
        Titles mMain;
        Titles mApplication;
    } const rows[] = {
        {1,
         true,
         {"Quoravex", "File", "Help", "Window"},
         {"About Quoravex", "-", "Check for Updates…", "-", "Quit Quoravex"}},
        {2, false, {"Quoravex", "File", "Window", "Help"}, {"About Quoravex", "-", "Quit Quoravex"}},
        {-1,
         true,
         {"Quoravex", "File", "Help", "Window"},
         {"About Quoravex", "-", "Check for Updates…", "-", "Quit Quoravex"}},
    };
    for (sRow const& row : rows)
    {
        sDefaultMenus const menus = defaultMenusFor(row.mLocation, row.mUpdates);
        EXPECT_EQ(menus.mMain, row.mMain) << "location " << row.mLocation;
        EXPECT_EQ(menus.mApplication, row.mApplication) << "location " << row.mLocation;
    }
    cNativeComponentFactory::set(nullptr);
}

TEST(NativeUIApplication, QuitWaitsForAModalWindowAndMinimizeNeedsAMainWindow)
{
    ui_test::initToolkit();
    zopCore::cNativeLocalization::setBundle(QRX_RESOURCES_DIR);
    auto const application = std::make_shared<cUIApplication>();
    zopCore::cApplication::setFactory([application] { return application; });
    zopCore::cApplication::getApplication();
    int quits = 0;
    application->willQuit.connect(nullptr, [&] { ++quits; });
    {
        // Built directly, without a native application, so the test builds the items itself
        // instead of waiting for the main loop.
        cDefaultMenus menus({});
        auto const frame = std::make_shared<cFrame>("Atlas");
        application->setMainWindow(frame);
        menus.buildItemsAndWindowMenu();
        application->setMainWindow(nullptr);
        // The application menu ends with Quit and the Window menu begins with Minimize. The main
        // window was taken away after building, so Minimize has to look for it when performed, not
        // when created.
        auto const& quit = menus.applicationMenu()->items().back();
        auto const& minimize = menus.windowMenu()->items().front();
        EXPECT_TRUE(minimize->perform()) << "does nothing without a main window";
        EXPECT_EQ(frame->getWindowState(), kWindowNormal);

        platform::toolkit::Window modal;
        gtk_window_set_modal(modal.gtkWindow(), TRUE);
        modal.show();
        // The enabled state is worked out by validate(), so it is called again after each change
        // to the modal window.
        quit->validate();
        EXPECT_FALSE(quit->isEnabled());
        modal.hide();
        quit->validate();
        ASSERT_TRUE(quit->isEnabled());
        EXPECT_TRUE(quit->perform());
        EXPECT_EQ(quits, 1);
        platform::toolkit::Menu::setMainMenu(nullptr);
    }
    zopCore::cApplication::destroyApplication();
    zopCore::cApplication::setFactory(nullptr);
}

TEST(NativeUIApplication, TheOverlayThemeTakesTheDesktopsColours)
{
    ui_test::initToolkit();
    // A copy of the colours under the current preference, which is why the dark ones are read anew
    // further down.
    sOverlaySystemColors const colours = gtkOverlaySystemColors();
    auto const accent = platform::toolkit::themeColor("theme_selected_bg_color");
    ASSERT_TRUE(accent && colours.controlAccent);
    EXPECT_FLOAT_EQ(colours.controlAccent->red, static_cast<float>(accent->mRed));
    EXPECT_TRUE(colours.selectedText && colours.disabledControlText && colours.lightGray);
    ASSERT_TRUE(colours.darkAppearance.has_value());

    installGtkOverlayThemeColors();
    // The preference is shared by the whole process; it is put back at the end, along with
    // clearing the installed source.
    bool const before = platform::toolkit::prefersDarkTheme();
    platform::toolkit::setPrefersDarkTheme(false);
    cOverlayControlMacTheme const light;
    // Colour 21 is the accent itself and colour 22 the accent passed through lighten, with factor
    // 0.5 in the light variant and 2.0 in the dark one. Each theme object is made after the
    // preference is set.
    EXPECT_EQ(light.getColor(21), *colours.controlAccent);
    EXPECT_EQ(light.getColor(22), cOverlayControlMacTheme::lighten(*colours.controlAccent, 0.5f));
    // The dark variant has colours of its own.
    platform::toolkit::setPrefersDarkTheme(true);
    sOverlaySystemColors const darkColours = gtkOverlaySystemColors();
    ASSERT_TRUE(darkColours.controlAccent && darkColours.darkAppearance);
    EXPECT_TRUE(*darkColours.darkAppearance);
    cOverlayControlMacTheme const dark;
    EXPECT_EQ(dark.getColor(21), *darkColours.controlAccent);
    EXPECT_EQ(dark.getColor(22), cOverlayControlMacTheme::lighten(*darkColours.controlAccent, 2.0f));
    platform::toolkit::setPrefersDarkTheme(before);
    cOverlayControlMacTheme::setSystemColorSource(nullptr);
}
