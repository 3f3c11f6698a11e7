#include "TempFolder.h"
#include "app/base/QRXProperty.h"
#include "app/sharingviews/cSharedStateDialog.h"
#include "app/sharingviews/cSharedStateManagerDesktop.h"
#include "app/state/cState.h"
#include "cLoopbackServer.h"
#include "core/cApplication.h"
#include "core/cNativeLocalization.h"
#include "morphidex/cMorphidex.h"
#include "platform/toolkit/MainLoopSource.h"
#include "ui/cDialogButton.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/native/cGtkComponentFactory.h"
#include "utilities/cPreferencesJSON.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "UiTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace Quoravex;

constexpr char kLink[] = "https://share.example.org/share/Ph4nt0";
constexpr char kState[] = R"({"identifier": "5C1E", "version": "3.0", "name": "Phantom body, front",)"
                          R"( "state": {"dataset": {"identifier": "phantom-body", "version": "1.0"}}})";

// The desktop's shared-state dialog on screen, the sharing service on the
// loopback interface.
class ShareDialogWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui_test::initToolkit();
        if (HasFatalFailure())
            return;
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        zopCore::cApplication::getApplication();
        mLoopSource.emplace();
        QRXPropertyStore::setProperty(QRXProperty::kMorphidex, std::make_shared<zopMorphidex::cMorphidex>());
        mServer.getServer().Post(
            "/bookmarks", [](httplib::Request const&, httplib::Response& response)
            { response.set_content(std::string(R"({"url": ")") + kLink + R"("})", "application/json"); });
        mServer.start();
        sShareLinkSettings settings;
        settings.mSiteBase = zopIO::cURI("https://share.example.org/", true);
        settings.mAPIBase = zopIO::cURI(zopCore::cString(mServer.getBaseURL()), true);
        mManager = std::make_unique<cSharedStateManagerDesktop>(settings, mPreferences,
                                                                [] { return cSharedStateDialog::create(); });
    }
    void TearDown() override
    {
        mManager.reset();
        mServer.stop();
        QRXPropertyStore::removeProperty(QRXProperty::kMorphidex);
        mLoopSource.reset();
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
        zopUI::cNativeComponentFactory::set(nullptr);
    }

    std::optional<platform::toolkit::MainLoopSource> mLoopSource;
    qrxTest::cLoopbackServer mServer;
    TempFolder mFolder;
    std::shared_ptr<zopUtilities::cPreferencesJSON> mPreferences =
        std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path("prefs.json")));
    std::unique_ptr<cSharedStateManagerDesktop> mManager;
};

} // namespace

TEST_F(ShareDialogWindow, SharingAStateShowsItsLinkInTheDialog)
{
    std::string parseError;
    auto const state = std::make_shared<cState>(json11::Json::parse(kState, parseError));
    auto const dialog = std::dynamic_pointer_cast<cSharedStateDialog>(mManager->dialog());
    ASSERT_TRUE(dialog);
    std::string const message =
        (zopCore::cNativeLocalization::getString(538) + "\n" + zopCore::cString(kLink)).toStdString();
    bool linkShown = false;
    // Runs inside the dialog's modal loop once its window is on screen.
    ui_test::WhenShown const user(
        GTK_TYPE_WINDOW,
        [&]
        {
            GtkWidget* const window = ui_test::shownToplevel(GTK_TYPE_WINDOW);
            EXPECT_TRUE(ui_test::waitUntil([&]
                                           { return dialog->getStatus() == cSharedStateDialogBase::kShared; },
                                           std::chrono::seconds(20)));
            linkShown = ui_test::findLabel(window, message) != nullptr;
            EXPECT_TRUE(ui_test::waitUntilDrawn(window));
            ui_test::saveScreenshot(window, "sharing-share-dialog");
            dialog->getOKButton()->click();
        });

    EXPECT_TRUE(mManager->share(state));
    EXPECT_TRUE(linkShown) << "the dialog shows the link under its message";
    EXPECT_EQ(state->getURI().toString(), kLink);
    EXPECT_EQ(mPreferences->getJSON("sharedStates").dump(), std::string("[\"") + kLink + "\"]");
}
