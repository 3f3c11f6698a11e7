#pragma once

#include "../../../support/TempFolder.h"
#include "app/base/QRXProperty.h"
#include "app/lessons/cEULADialog.h"
#include "app/lessons/cLessonView.h"
#include "app/shell/cQuoravexDesktop.h"
#include "app/shell/cToolbarManager.h"
#include "app/state/cUndoManager.h"
#include "app/uimanager/cUIManager.h"
#include "core/ApplicationRunner.h"
#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "crypto/cFileKeyStore.h"
#include "platform/toolkit/Window.h"
#include "ui/cHTMLPane.h"
#include "ui/cToolbar.h"
#include "ui/cToolbarButton.h"
#include "ui/native/cGtkComponentFactory.h"
#include "ui/native/cGtkToolbar.h"
#include "ui/native/cGtkWindow.h"
#include "ui/native/cNativeUIApplication.h"
#include "utilities/cPreferencesJSON.h"

#include "json11.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Last: the X11 headers it brings define names that other headers use.
#include "../../../support/UiTest.h"

namespace app_test
{

using ui_test::repeatUntilDone;

// The desktop application as the program starts it, on the phantom datasets, its
// user folders in a temporary folder. The whole program runs once per test: a
// test drives it from the main loop and ends it (Ctrl+Q or `quit`).
class RunningApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        for (char const* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            setenv(name, mFolder.path(name).c_str(), 1);
        // The phantom's catalogue as the installation's configuration, its datasets
        // installed in the user's folder.
        char const* phantom = std::getenv("QRX_PHANTOM_DIR");
        ASSERT_TRUE(phantom) << "QRX_PHANTOM_DIR is not set";
        std::filesystem::path const datasets = mFolder.path("XDG_DATA_HOME/Nolvane/Quoravex");
        std::filesystem::create_directories(datasets);
        for (char const* dataset : {"phantom-body", "phantom-head", "phantom-prosections"})
            std::filesystem::create_directory_symlink(std::filesystem::path(phantom) / "datasets" / dataset,
                                                      datasets / dataset);
        // The user's preferences live beside the key store.
        std::filesystem::path const configuration = zopCrypto::cFileKeyStore::defaultLocation().parent_path();
        std::filesystem::create_directories(configuration);
        acceptAgreement(configuration / "preferences-v6.json");
        zopUtilities::cPreferences::registerPreferences(
            zopUtilities::cPreferences::kConfigurationLocation, "preferences-v6.json",
            std::make_shared<zopUtilities::cPreferencesJSON>(
                zopIO::cFile(
                    (std::filesystem::path(phantom) / "config/deployment-preferences.json").string()),
                true));
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        zopCore::cNativeApplicationBase::setFactory(
            []
            { return std::make_shared<zopUI::cNativeUIApplication>("org.quoravex.RunningApplicationTest"); });
        zopCore::cApplication::setFactory(&Quoravex::cQuoravexDesktop::createApplication);
    }
    void TearDown() override
    {
        zopCore::cApplication::setFactory({});
        zopCore::cNativeApplicationBase::setFactory({});
        zopUI::cNativeComponentFactory::set(nullptr);
    }

    // The user's preferences record the agreement as accepted, so that the start-up
    // does not stop at it.
    static void acceptAgreement(std::filesystem::path const& preferences)
    {
        auto const agreement = std::filesystem::path(std::getenv("QRX_RESOURCES_DIR")) / "agreement" /
                               Quoravex::cEULADialog::kContentFileName;
        zopCore::cString const hash =
            Quoravex::cHashedContentDialog::computeContentHash(zopIO::cUNCPath(agreement.string()));
        ASSERT_FALSE(hash.isEmpty());
        std::ofstream(preferences) << json11::Json(withoutLinkOffer({{Quoravex::cEULADialog::kPreferenceKey,
                                                                      hash.trim().toStdString()}}))
                                          .dump();
    }

    // The entries with the start-up's offer to open "x-qrx" links turned off
    // unless they say otherwise: the test's desktop has no opener of those links,
    // and a question a test does not expect would hold its input.
    static json11::Json::object withoutLinkOffer(json11::Json::object entries)
    {
        entries.emplace(Quoravex::cQuoravexUI::kAskToSetDefaultPreference, false);
        return entries;
    }

    // Runs the program with the arguments and answers its exit code; the action runs
    // once the main window drew (given the main window's GTK widget).
    int runProgram(std::vector<std::string> const& arguments, std::function<void(GtkWidget*)> whenShown)
    {
        // The program runs once per process, as a user's does: a start after another
        // test's in this process finds that start's window and menus still up.
        auto const* const info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string const test = std::string(info->test_suite_name()) + "." + info->name();
        if (sStartedBy.empty())
            sStartedBy = test;
        EXPECT_EQ(sStartedBy, test) << "the program already ran in this process; list the suite in "
                                       "QRX_PROGRAM_SUITES (tests/CMakeLists.txt)";
        mWhenShown = std::move(whenShown);
        guint const source = g_timeout_add(50, &RunningApplicationTest::poll, this);
        zopCore::cArray<zopCore::cString> list;
        list.append(zopCore::cString("quoravex"));
        for (auto const& argument : arguments)
            list.append(zopCore::cString(argument));
        int const code = zopCore::exitCodeForStatus(zopCore::runApplicationSequence(list));
        if (!mShown)
            g_source_remove(source);
        if (sQuitGuard)
            g_source_remove(std::exchange(sQuitGuard, 0));
        return code;
    }

    // Runs the program with the arguments, the scenario once the start-up is
    // over (given the main window's GTK widget), then quits with Control+Q;
    // answers the exit code.
    int runScenarioThenQuit(std::vector<std::string> const& arguments,
                            std::function<void(GtkWidget*)> scenario)
    {
        return runProgram(arguments,
                          [scenario = std::move(scenario)](GtkWidget* window)
                          {
                              whenSettled(
                                  [scenario, window]
                                  {
                                      scenario(window);
                                      quitWithControlQ(window);
                                  });
                          });
    }

    // Runs the step on the main loop once the start-up is over (the undo history
    // records and the lesson home page has loaded), at most after 30 s.
    static void whenSettled(std::function<void()> step)
    {
        int waited = 0;
        repeatUntilDone(
            [step = std::move(step), waited]() mutable
            {
                auto const undo =
                    Quoravex::QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cUndoManager>>(
                        Quoravex::QRXProperty::kUndoManager);
                auto const manager = Quoravex::cUIManager::getPublished();
                auto const lesson =
                    manager ? std::dynamic_pointer_cast<Quoravex::cLessonView>(manager->getLessonView())
                            : nullptr;
                bool const settled = undo && undo->isRecording() && lesson && lesson->getPane()->isLoaded();
                if (!settled && ++waited < 300)
                    return false;
                step();
                return true;
            });
    }

    // Ends the program as a person would: Ctrl+Q with the pointer over the window,
    // once the window has the keyboard (under a window manager a window gets it
    // back a moment after the dialog over it closed; keys pressed before that
    // reach no window). A program still running a minute later fails the test
    // and is ended, so that a lost Ctrl+Q does not hang it.
    static void quitWithControlQ(GtkWidget* window)
    {
        ui_test::waitUntil([window] { return gtk_window_is_active(GTK_WINDOW(window)) != 0; },
                           std::chrono::seconds(10));
        ui_test::XInput input;
        input.moveTo(window, 40, 40);
        input.key(XK_q, {XK_Control_L});
        if (!sQuitGuard)
            sQuitGuard = g_timeout_add_seconds(
                60,
                [](gpointer) -> gboolean
                {
                    sQuitGuard = 0;
                    ADD_FAILURE() << "Ctrl+Q did not end the program";
                    quitNow();
                    return G_SOURCE_REMOVE;
                },
                nullptr);
    }

    bool wasShown() const { return mShown; }

    // Rewrites the user's preferences before runProgram: the entries, with the
    // agreement recorded as accepted unless told otherwise and the offer to open
    // links turned off unless they name it.
    static void writeUserPreferences(json11::Json::object entries, bool agreementAccepted = true)
    {
        if (agreementAccepted)
        {
            auto const agreement = std::filesystem::path(std::getenv("QRX_RESOURCES_DIR")) / "agreement" /
                                   Quoravex::cEULADialog::kContentFileName;
            entries[Quoravex::cEULADialog::kPreferenceKey] =
                Quoravex::cHashedContentDialog::computeContentHash(zopIO::cUNCPath(agreement.string()))
                    .trim()
                    .toStdString();
        }
        std::ofstream(zopCrypto::cFileKeyStore::defaultLocation().parent_path() / "preferences-v6.json")
            << json11::Json(withoutLinkOffer(std::move(entries))).dump();
    }

    // Ends the program without input, closing the dialogs left open: for a test
    // whose steps failed half-way, when a popup or dialog may hold the keyboard.
    static void quitNow()
    {
        while (GtkWidget* const dialog = ui_test::shownToplevel(GTK_TYPE_DIALOG))
            gtk_window_destroy(GTK_WINDOW(dialog));
        if (auto const application = std::dynamic_pointer_cast<Quoravex::cQuoravexDesktop>(
                zopCore::cApplication::existingApplication()))
            application->quit(zopCore::kExitStatusOK);
    }

    // Adds the members to the user's preferences file (before runProgram).
    void addUserPreferences(json11::Json::object const& members)
    {
        std::filesystem::path const file =
            zopCrypto::cFileKeyStore::defaultLocation().parent_path() / "preferences-v6.json";
        std::ifstream in(file);
        std::string error;
        json11::Json::object merged =
            json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error).object_items();
        for (auto const& [key, value] : members)
            merged[key] = value;
        std::ofstream(file) << json11::Json(merged).dump();
    }

    // The installation's configuration: the phantom's with the members added
    // (before runProgram).
    void addDeploymentPreferences(json11::Json::object const& members)
    {
        auto const source =
            std::filesystem::path(std::getenv("QRX_PHANTOM_DIR")) / "config/deployment-preferences.json";
        std::ifstream in(source);
        std::string error;
        json11::Json::object merged =
            json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error).object_items();
        for (auto const& [key, value] : members)
            merged[key] = value;
        std::string const file = mFolder.path("deployment-preferences.json");
        std::ofstream(file) << json11::Json(merged).dump();
        zopUtilities::cPreferences::registerPreferences(
            zopUtilities::cPreferences::kConfigurationLocation, "preferences-v6.json",
            std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(file), true));
    }

    // The running application's toolbar button whose popup is of the class;
    // null when there is none.
    template <class Popup>
    static std::shared_ptr<zopUI::cToolbarPopupWindowButton> toolbarButtonOf()
    {
        auto const toolbars =
            Quoravex::QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cToolbarManager>>(
                Quoravex::QRXProperty::kToolbarManager);
        if (!toolbars)
            return nullptr;
        for (auto const& item : toolbars->getToolbar()->toolbarItems())
            if (auto const button = std::dynamic_pointer_cast<zopUI::cToolbarPopupWindowButton>(item);
                button && std::dynamic_pointer_cast<Popup>(button->popupWindow()))
                return button;
        return nullptr;
    }

    // The GTK widget of a toolbar item of the running application.
    static GtkWidget* toolbarItemWidget(zopUI::cToolbarItem const& item)
    {
        auto const toolbars =
            Quoravex::QRXPropertyStore::getProperty<std::shared_ptr<Quoravex::cToolbarManager>>(
                Quoravex::QRXProperty::kToolbarManager);
        auto const peer =
            std::dynamic_pointer_cast<zopUI::cGtkToolbar>(toolbars->getToolbar()->nativeToolbar());
        return peer ? peer->itemWidget(item) : nullptr;
    }

private:
    static gboolean poll(gpointer data)
    {
        auto* const self = static_cast<RunningApplicationTest*>(data);
        auto const application = std::dynamic_pointer_cast<Quoravex::cQuoravexDesktop>(
            zopCore::cApplication::existingApplication());
        auto const window = application ? application->getMainWindow() : nullptr;
        auto const peer =
            window ? std::dynamic_pointer_cast<zopUI::cGtkWindow>(window->getNativeComponent()) : nullptr;
        if (!peer || !peer->getToolkitWindow() || !window->isVisible())
            return G_SOURCE_CONTINUE;
        auto* const widget = GTK_WIDGET(peer->getToolkitWindow()->gtkWindow());
        if (!ui_test::waitUntilDrawn(widget))
            return G_SOURCE_CONTINUE;
        self->mShown = true;
        self->mWhenShown(widget);
        return G_SOURCE_REMOVE;
    }

    // The bound on the end after Ctrl+Q (0 when none runs).
    static inline guint sQuitGuard = 0;
    // The test that started the program in this process (empty until one did).
    static inline std::string sStartedBy;
    TempFolder mFolder;
    std::function<void(GtkWidget*)> mWhenShown;
    bool mShown = false;
};

} // namespace app_test
