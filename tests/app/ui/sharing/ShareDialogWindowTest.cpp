/*
 * Drives the shared-state dialog in a real window while a small HTTP server answers in place of
 * the sharing service. The fixture builds toolkit, application, main loop source, server and
 * manager in that order and takes them down from the manager outwards. The tests register a
 * WhenShown callback before they make the manager call that opens the dialog, because the callback
 * has to work the window while that dialog is up. Its last click ends the dialog. Most of what it
 * sees goes into locals, which are checked once the manager has finished.
 */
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
#include "platform/toolkit/Snapshot.h"
#include "ui/cDialogButton.h"
#include "ui/cImageViewer.h"
#include "ui/cLabel.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/native/cGtkComponentFactory.h"
#include "utilities/cPreferencesJSON.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names above.
#include "../support/BoxOnScreen.h"
#include "UiTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace Quoravex;

// Both directions use this link: the POST route hands it out as the address of a newly shared
// state, and the newer-version test opens it. Its last segment, Ph4nt0, must match the GET route
// registered in SetUp().
constexpr char kLink[] = "https://share.example.org/share/Ph4nt0";
// The two raw literals are joined into one JSON text, so the first must end with the comma and the
// second go on inside the same object.
constexpr char kState[] = R"({"identifier": "5C1E", "version": "3.0", "name": "Phantom body, front",)"
                          R"( "state": {"dataset": {"identifier": "phantom-body", "version": "1.0"}}})";

// The desktop's shared-state dialog on screen, the sharing service on the
// loopback interface.
class ShareDialogWindow : public ::testing::Test
{
protected:
    // The order matters: the toolkit comes before the component factory, the application before
    // its loop source, and the server before the manager that is given its address.
    void SetUp() override
    {
        ui_test::initToolkit();
        // A fatal assertion inside initToolkit() only leaves that function, so SetUp() has to ask
        // for the failure itself and stop.
        if (HasFatalFailure())
            return;
        zopUI::cNativeComponentFactory::set(std::make_shared<zopUI::cGtkComponentFactory>());
        // The desktop's name for the program, as the program gives it once started.
        [[maybe_unused]] static bool const named = (g_set_application_name("Quoravex"), true);
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        zopCore::cApplication::getApplication();
        // The optional delays the loop source until the application exists; as a plain member it
        // would be built with the fixture, before SetUp() runs.
        mLoopSource.emplace();
        QRXPropertyStore::setProperty(QRXProperty::kMorphidex, std::make_shared<zopMorphidex::cMorphidex>());
        // The posted body is ignored: whatever state is shared, the answer is kLink. That lets the
        // tests compare with a fixed address.
        mServer.getServer().Post(
            "/bookmarks", [](httplib::Request const&, httplib::Response& response)
            { response.set_content(std::string(R"({"url": ")") + kLink + R"("})", "application/json"); });
        // A state written by a newer version of the application.
        mServer.getServer().Get("/bookmarks/Ph4nt0",
                                [](httplib::Request const&, httplib::Response& response)
                                {
                                    // The version stands both in the body and in the content type,
                                    // and both say 9.0, against the 3.0 of kState. The state
                                    // itself is empty, as the test refuses it before anything is
                                    // applied.
                                    response.set_content(
                                        R"({"version": "9.0", "state": {}})",
                                        "application/vnd.nolvane.quoravex-state+json; version=9.0");
                                });
        // The routes are in place before the server starts, and its base URL is read only
        // afterwards for the settings.
        mServer.start();
        sShareLinkSettings settings;
        settings.mSiteBase = zopIO::cURI("https://share.example.org/", true);
        settings.mAPIBase = zopIO::cURI(zopCore::cString(mServer.getBaseURL()), true);
        // The manager gets a function that creates the dialog, not a dialog. The tests rely on it
        // making a cSharedStateDialog when they cast what dialog() returns.
        mManager = std::make_unique<cSharedStateManagerDesktop>(settings, mPreferences,
                                                                [] { return cSharedStateDialog::create(); });
    }
    void TearDown() override
    {
        // Undoes SetUp() backwards. The manager goes first, while the server, the property store
        // entry and the application it was built on still exist; the loop source goes before the
        // application.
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
    // Must stay declared after mFolder: members are initialised in order of declaration, and this
    // initialiser already asks the folder for a path. On destruction the fixture's reference is
    // likewise dropped before the folder.
    std::shared_ptr<zopUtilities::cPreferencesJSON> mPreferences =
        std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path("prefs.json")));
    std::unique_ptr<cSharedStateManagerDesktop> mManager;
};

// What the icon's widget shows: its size, and whether the share icon's blue
// ground and white arrow are among its pixels.
struct sIconColours
{
    std::string mSize;
    bool mBlue = false;
    bool mWhite = false;
};

// Without a widget or a texture the result keeps its defaults, an empty size and no colours, so
// the caller's expectations fail instead of the code reading a null pointer.
sIconColours iconColours(GtkWidget* widget)
{
    sIconColours seen;
    if (!widget)
        return seen;
    auto const texture = platform::toolkit::snapshotWidget(widget);
    if (!texture)
        return seen;
    int const width = gdk_texture_get_width(texture.get());
    int const height = gdk_texture_get_height(texture.get());
    seen.mSize = std::to_string(width) + "x" + std::to_string(height);
    // Four bytes a pixel, in rows without padding: a 64x64 icon takes 16384 bytes with a stride of
    // 256. The cast comes first so that the product is computed as size_t and not as int.
    std::vector<uint8_t> bytes(size_t(width) * height * 4);
    gdk_texture_download(texture.get(), bytes.data(), size_t(width) * 4);
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    {
        // Downloaded as B, G, R, A.
        int const blue = bytes[i], green = bytes[i + 1], red = bytes[i + 2];
        // One matching pixel is enough, and a flag once set stays set. Blue 200, green 120, red 40
        // counts as the ground; 255 in all three counts as the arrow. The bytes are premultiplied
        // by alpha, so a half-transparent white pixel reads about 128 and is not taken for white.
        seen.mBlue = seen.mBlue || (blue > 170 && red < 90 && green > 80 && green < 150);
        seen.mWhite = seen.mWhite || (blue > 240 && green > 240 && red > 240);
    }
    return seen;
}

} // namespace

TEST_F(ShareDialogWindow, SharingAStateShowsItsLinkInTheDialog)
{
    std::string parseError;
    auto const state = std::make_shared<cState>(json11::Json::parse(kState, parseError));
    // The callback reads the status from this object, so share() has to show this same dialog and
    // not create another.
    auto const dialog = std::dynamic_pointer_cast<cSharedStateDialog>(mManager->dialog());
    ASSERT_TRUE(dialog);
    std::string const message =
        (zopCore::cNativeLocalization::getString(538) + "\n" + zopCore::cString(kLink)).toStdString();
    bool linkShown = false;
    sIconColours iconPicture;
    // Runs inside the dialog's modal loop once its window is on screen.
    ui_test::WhenShown const user(
        GTK_TYPE_WINDOW,
        [&]
        {
            GtkWidget* const window = ui_test::shownToplevel(GTK_TYPE_WINDOW);
            // The window appears before the service has answered. Only at kShared is there a link
            // to look for, so the wait comes before the label is searched.
            EXPECT_TRUE(ui_test::waitUntil([&]
                                           { return dialog->getStatus() == cSharedStateDialogBase::kShared; },
                                           std::chrono::seconds(20)));
            linkShown = ui_test::findLabel(window, message) != nullptr;
            EXPECT_TRUE(ui_test::waitUntilDrawn(window));
            ui_test::saveScreenshot(window, "sharing-share-dialog");
            GtkWidget* const title =
                ui_test::findLabel(window, zopCore::cNativeLocalization::getString(1036).toStdString());
            ASSERT_TRUE(title);
            PangoFontDescription const* const font =
                pango_context_get_font_description(gtk_widget_get_pango_context(title));
            // Compares with at least bold, so a heavier face passes as well.
            EXPECT_GE(pango_font_description_get_weight(font), PANGO_WEIGHT_BOLD) << "the title is bold";
            iconPicture = iconColours(static_cast<GtkWidget*>(dialog->getIcon()->getNativeHandle()));
            // Comes last because it ends the modal loop: share() returns after it, and everything
            // above needs the window still open.
            dialog->getOKButton()->click();
        });

    EXPECT_TRUE(mManager->share(state));
    EXPECT_TRUE(linkShown) << "the dialog shows the link under its message";
    EXPECT_EQ(iconPicture.mSize, "64x64");
    EXPECT_TRUE(iconPicture.mBlue) << "the share icon's blue ground";
    EXPECT_TRUE(iconPicture.mWhite) << "and its white arrow";
    EXPECT_EQ(state->getURI().toString(), kLink);
    // Sharing also records the link in the preferences, as a JSON array. With a fresh folder for
    // the test, the array holds this one link and nothing else.
    EXPECT_EQ(mPreferences->getJSON("sharedStates").dump(), std::string("[\"") + kLink + "\"]");
}

namespace
{
std::string text(int number)
{
    return zopCore::cNativeLocalization::getString(number).toStdString();
}
} // namespace

// After Copy Link the dialog stays up; the button that copied the link is
// disabled and says that the link was copied.
TEST_F(ShareDialogWindow, CopyLinkLeavesAButtonThatSaysTheLinkWasCopied)
{
    std::string parseError;
    auto const state = std::make_shared<cState>(json11::Json::parse(kState, parseError));
    auto const dialog = std::dynamic_pointer_cast<cSharedStateDialog>(mManager->dialog());
    ASSERT_TRUE(dialog);
    std::string shownTitle;
    bool disabled = false;
    // These start at values that fail the expectations, so a label that never appears is reported
    // rather than passed over.
    double shownOnScreen = 0;
    ui_test::WhenShown const user(
        GTK_TYPE_WINDOW,
        [&]
        {
            GtkWidget* const window = ui_test::shownToplevel(GTK_TYPE_WINDOW);
            EXPECT_TRUE(ui_test::waitUntil([&]
                                           { return dialog->getStatus() == cSharedStateDialogBase::kShared; },
                                           std::chrono::seconds(20)));
            ui_test::XInput input;
            // Clicks through the pointer, unlike the first test's direct click() on the button, so
            // the button has to be reachable on the screen.
            ui_test::clickLabel(input, window, text(544));
            GtkWidget* label = nullptr;
            // The predicate stores the label it finds, so the pointer is set once the wait
            // succeeds. The drawing is waited for only then; measuring earlier could catch the old
            // title.
            if (ui_test::waitUntil([&] { return (label = ui_test::findLabel(window, text(537))) != nullptr; },
                                   std::chrono::seconds(10)) &&
                ui_test::waitUntilDrawn(window))
            {
                // The label may turn out not to stand in a button. Then the disabled flag stays
                // false and the label itself is measured.
                GtkWidget* const button = gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON);
                shownTitle = gtk_label_get_text(GTK_LABEL(label));
                disabled = button && !gtk_widget_is_sensitive(button);
                shownOnScreen = app_test::inkShownOnScreen(ui_test::captureScreen("sharing-link-copied"),
                                                           button ? button : label);
            }
            // Stands outside the condition so that the dialog is closed, and share() returns, even
            // when the new title never came up.
            ui_test::clickLabel(input, window, text(301));
        });

    EXPECT_TRUE(mManager->share(state));
    EXPECT_TRUE(disabled) << "the copying button is disabled";
    EXPECT_GE(shownOnScreen, 0.9) << "the button's new title is on the screen";
    EXPECT_NE(shownTitle.find("Copied"), std::string::npos)
        << "a disabled button that reads \"" << shownTitle << "\" names no action it can take";
}

namespace
{
// Where a button stands in its window: the top, left edge and height of the
// button that holds the label.
struct sRow
{
    int mTop = 0;
    int mLeft = 0;
    int mHeight = 0;
};

// Empty when the label is missing, is not inside a button, or has no bounds relative to the
// window. The caller must test the optional before reading it.
std::optional<sRow> rowOf(GtkWidget* window, std::string const& title)
{
    GtkWidget* const label = ui_test::findLabel(window, title);
    GtkWidget* const button = label ? gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON) : nullptr;
    graphene_rect_t bounds;
    if (!button || !gtk_widget_compute_bounds(button, window, &bounds))
        return std::nullopt;
    // Positions are relative to the window and cut to whole pixels: a top of 412.6 becomes 412.
    // Buttons in one row can therefore be compared for equality.
    return sRow{int(bounds.origin.y), int(bounds.origin.x), int(bounds.size.height)};
}
} // namespace

// A link to a state that a newer version wrote: the dialog asks whether to open
// it, with Yes and No, and offers the update check at the start of their row;
// No opens nothing.
TEST_F(ShareDialogWindow, AStateOfANewerVersionAsksWhetherToOpenIt)
{
    std::vector<std::string> shownTexts;
    std::vector<std::string> buttons;
    double shownOnScreen = 0;
    std::optional<sRow> updateRow, answerRow;
    std::string windowTitle;
    ui_test::WhenShown const user(
        GTK_TYPE_WINDOW,
        [&]
        {
            auto const dialog = mManager->dialog();
            GtkWidget* const window = ui_test::shownToplevel(GTK_TYPE_WINDOW);
            EXPECT_TRUE(ui_test::waitUntil(
                [&] { return dialog->getStatus() == cSharedStateDialogBase::kNewerVersion; },
                std::chrono::seconds(20)));
            GtkWidget* const message = ui_test::findLabel(window, text(1035));
            if (message && ui_test::waitUntilDrawn(window))
            {
                // One picture serves the message and both answers, so they are known to be visible
                // at the same moment.
                ui_test::sScreen const screen = ui_test::captureScreen("sharing-newer-version");
                shownOnScreen = app_test::inkShownOnScreen(screen, message);
                shownTexts.push_back(gtk_label_get_text(GTK_LABEL(message)));
                for (int const title : {487, 488})
                    if (GtkWidget* const label = ui_test::findLabel(window, text(title));
                        label && app_test::inkShownOnScreen(screen, label) >= 0.9)
                        buttons.push_back(text(title));
                updateRow = rowOf(window, text(369));
                answerRow = rowOf(window, text(488));
                windowTitle = ui_test::titleOnScreen(window);
            }
            ui_test::XInput input;
            ui_test::clickLabel(input, window, text(488));
        });

    // The optional tells "not called back yet" from a call that brought false and a null state,
    // which is what answering No must produce.
    std::optional<std::pair<bool, std::shared_ptr<cState>>> result;
    mManager->loadSharedState(zopIO::cURI(zopCore::cString(kLink), true), ApplyAllButSwitch | SwitchDataset,
                              [&](bool applied, std::shared_ptr<cState> state)
                              { result.emplace(applied, state); });
    // The result comes through the callback, so the test waits for it instead of relying on
    // loadSharedState() having finished when it returns.
    ASSERT_TRUE(ui_test::waitUntil([&] { return result.has_value(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(result->first);
    EXPECT_FALSE(result->second) << "No opens nothing";
    // An assertion, not an expectation, because the lines below index the first element.
    ASSERT_EQ(shownTexts.size(), 1u) << "the dialog showed text 1035";
    EXPECT_GE(shownOnScreen, 0.9);
    EXPECT_EQ(shownTexts[0].back(), '?') << "Yes and No answer a question: " << shownTexts[0];
    EXPECT_EQ(buttons, (std::vector<std::string>{text(487), text(488)}));
    ASSERT_TRUE(updateRow && answerRow) << "the update button and No are shown";
    EXPECT_EQ(updateRow->mTop, answerRow->mTop) << "the update button stands in the row of Yes and No";
    EXPECT_EQ(updateRow->mHeight, answerRow->mHeight);
    // A smaller left edge in the same row means that the update button stands before No.
    EXPECT_LT(updateRow->mLeft, answerRow->mLeft);
    EXPECT_EQ(windowTitle, "Quoravex") << "the dialog's title bar names the program";
}
