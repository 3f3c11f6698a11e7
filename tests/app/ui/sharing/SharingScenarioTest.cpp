// Sharing and the classroom in the running application, against a sharing
// service and a classroom registry on the loopback interface: a share link
// given with "-url" opens at start-up, a link opened from the lesson view is
// applied within the fast path's 2000 ms, and the classroom button lists the
// registry's servers.
#include "app/base/StoredSecret.h"
#include "app/lessons/cLessonView.h"
#include "app/popups/cClassroomPopup.h"
#include "app/sharing/cClassroomManager.h"
#include "app/sharing/cClassroomServer.h"
#include "app/state/StateTypes.h"
#include "app/state/cState.h"
#include "core/cNativeLocalization.h"
#include "ui/native/cGtkPopupWindow.h"

#include "cLoopbackServer.h"

// Last: the X11 headers it brings define names that other headers use.
#include "../support/RunningApplication.h"

#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <string>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;
using Vec2 = cUIManager::Vec2;
using Vec3 = cUIManager::Vec3;

// Sent with each stored state the server returns. Its version agrees with the one inside
// kLeftSide, so that state is not taken for one of another version.
std::string const kStateType = "application/vnd.nolvane.quoravex-state+json; version=3.0";
// The body seen from its left side, as the sharing service keeps it.
std::string const kLeftSide = R"({"version": "3.0", "identifier": "5A0E0000-0000-4000-8000-000000000001",
  "name": "Left side", "state": {"dataset": {"identifier": "phantom-body", "version": "1.0"},
  "3D": {"camera": {"position": {"x": -3200, "y": 224, "z": 896}, "target": {"x": 336, "y": 224, "z": 896},
  "up": {"x": 0, "y": 0, "z": -1}, "viewPlaneDimensions": {"x": 900, "y": 1900},
  "centerOfRotation": {"x": 336, "y": 224, "z": 896}}, "skinOpacity": 1.0}}})";

// The direction the 3D view looks from, seen from its focal point, and its up.
std::pair<Vec3, Vec3> viewDirection(cUIManager const& manager)
{
    Vec3 position, focalPoint, up;
    Vec2 extent;
    manager.getCameraState(position, focalPoint, up, extent);
    // Points from the focal point towards the camera. For kLeftSide that is (-3200 - 336, 0, 0),
    // which normalises to (-1, 0, 0), the direction the scenario expects after start-up.
    Vec3 direction = position - focalPoint;
    direction.normalize();
    return {direction, up};
}

// Compares direction and up vector only; distance and extent are left out, so a different zoom
// still matches. For unit vectors a difference of 0.001 is about 0.06 degrees, enough to absorb
// rounding.
bool looksFrom(cUIManager const& manager, std::pair<Vec3, Vec3> const& view)
{
    auto const [direction, up] = viewDirection(manager);
    return (direction - view.first).length() < 1e-3f && (up - view.second).length() < 1e-3f;
}

// What the scenario saw, checked once the program has ended.
struct sSeen
{
    bool mStartLinkApplied = false;
    // Starts at -1 so that a scenario which stops early cannot pass for a very fast one.
    long mLinkMilliseconds = -1;
    std::vector<std::string> mServers;
    bool mServerRowShown = false;
    bool mConnectButtonWhole = false;
};

// Whether the button around the label lies wholly inside its list, unclipped.
bool wholeInItsList(GtkWidget* label)
{
    GtkWidget* const button = label ? gtk_widget_get_ancestor(label, GTK_TYPE_BUTTON) : nullptr;
    GtkWidget* const list = button ? gtk_widget_get_ancestor(button, GTK_TYPE_COLUMN_VIEW) : nullptr;
    graphene_rect_t bounds;
    if (!list || !gtk_widget_compute_bounds(button, list, &bounds))
        return false;
    // Only the horizontal extent counts. In a list 400 wide, a button at 340 with width 70 ends at
    // 410 and is cut off. The last condition catches a button squeezed narrower than its own
    // label.
    return bounds.origin.x >= 0 && bounds.origin.x + bounds.size.width <= gtk_widget_get_width(list) &&
           bounds.size.width >= gtk_widget_get_width(label);
}

// Plays service and registry for the whole program. The handlers run on the server's threads while
// the scenario runs in the program's main loop, so the states and the recorded header are shared
// through mMutex.
class SharingScenarioTest : public app_test::RunningApplicationTest
{
protected:
    void SetUp() override
    {
        RunningApplicationTest::SetUp();
        auto& server = mServer.getServer();
        server.Get(R"(/bookmarks/(.+))",
                   [this](httplib::Request const& request, httplib::Response& response)
                   {
                       std::lock_guard lock(mMutex);
                       // The part of the path after /bookmarks/ is the key. An unknown key gives
                       // 404, so a link that was never stored cannot open.
                       auto const found = mStates.find(request.matches[1]);
                       if (found == mStates.end())
                           response.status = 404;
                       else
                           response.set_content(found->second, kStateType);
                   });
        server.Get(R"(/classrooms/(.+))",
                   [this](httplib::Request const& request, httplib::Response& response)
                   {
                       std::lock_guard lock(mMutex);
                       // Keeps the header of the latest request, so the test can check afterwards
                       // how the registry was asked.
                       mRegistryAuthorization = request.get_header_value("Authorization");
                       response.set_content(
                           R"({"servers": [{"name": "Anatomy lab 1", "hostname": "lab1.example",
                           "port": 4464}, {"name": "Anatomy lab 2", "hostname": "lab2.example", "port": 4464}]})",
                           "application/json");
                   });
        mServer.start();
        mStates["Start1"] = kLeftSide;
        // The registry's key pair, kept protected as an installation keeps it.
        zopCore::cString const accessKey = protectStoredSecret(R"({"id": "AKIDLAB", "secret": "LABSECRET"})");
        // An empty result would leave the program without a key pair, and the later check of the
        // Authorization header would fail for a reason hard to see.
        ASSERT_FALSE(accessKey.isEmpty());
        // Written before the test calls runProgram(). The addresses come from the running server,
        // which is why it is started further up.
        addDeploymentPreferences(
            {{"classrooms", json11::Json::object{{"accessKey", accessKey.toStdString()}}},
             {"classroomRegistryAddress", mServer.getBaseURL()},
             {"classroomRegistryIdentifier", "lab"}});
        addUserPreferences({{"sharingSiteAddress", "https://share.example.org/"},
                            {"sharingServiceAddress", mServer.getBaseURL()}});
    }
    void TearDown() override
    {
        // The server stops first, so no handler is still using the members while the base class
        // takes down the rest.
        mServer.stop();
        RunningApplicationTest::TearDown();
    }

    // Returns void because the ASSERT macros leave the function with a plain return. The caller
    // then finds the failure with HasFailure() and ends the program.
    void runScenario(GtkWidget* window, sSeen& seen)
    {
        auto const manager = cUIManager::getPublished();
        auto const undo =
            QRXPropertyStore::getProperty<std::shared_ptr<cUndoManager>>(QRXProperty::kUndoManager);
        ASSERT_TRUE(manager && undo);

        // The link of the command line, applied at the end of the start-up.
        std::pair<Vec3, Vec3> const leftSide{{-1, 0, 0}, {0, 0, -1}};
        // Recorded instead of asserted: if the link was not applied, the remaining steps still run
        // and the test reports it at the end.
        seen.mStartLinkApplied = ui_test::waitUntil([&] { return looksFrom(*manager, leftSide); });
        ASSERT_TRUE(ui_test::waitUntilDrawn(window));
        ui_test::saveScreenshot(window, "sharing-scenario-1-start-link");

        // A link opened from the lesson view, timed from the request to the
        // state applied: the view the link was made of comes back.
        auto const lesson = std::dynamic_pointer_cast<cLessonView>(manager->getLessonView());
        ASSERT_TRUE(lesson);
        manager->setStandardView(0);
        cState shared;
        // Saves the state while the view is still standard view 0. The expected direction is read
        // below at the same position, so the two belong together.
        shared.saveState();
        shared.setName("Front");
        auto const sharedView = viewDirection(*manager);
        {
            // The block releases the mutex before the link is opened. The server's handler takes
            // the same mutex, so holding it through the wait would keep the answer from ever being
            // sent.
            std::lock_guard lock(mMutex);
            mStates["Timed2"] = shared.outputJSON(OutputAll).dump();
        }
        manager->setStandardView(3);
        // Makes sure that the view has really moved away. Otherwise the wait below would succeed
        // at once and the measured time would mean nothing.
        ASSERT_FALSE(looksFrom(*manager, sharedView));
        // A steady clock is not moved by changes to the system time. The span covers the request,
        // the answer and the applying, and also the delay until waitUntil() notices.
        auto const start = std::chrono::steady_clock::now();
        lesson->setPage(zopIO::cURI("https://share.example.org/share/Timed2"));
        ASSERT_TRUE(ui_test::waitUntil([&] { return looksFrom(*manager, sharedView); }));
        seen.mLinkMilliseconds =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count();
        EXPECT_EQ(undo->getUndoTitle(), zopCore::cNativeLocalization::getString(141)) << "one step to undo";
        ASSERT_TRUE(ui_test::waitUntilDrawn(window));
        ui_test::saveScreenshot(window, "sharing-scenario-2-timed-link");

        // The classroom button lists the registry's servers.
        auto const button = toolbarButtonOf<cClassroomPopup>();
        ASSERT_TRUE(button);
        // The server list is read right after this wait without a wait of its own, so the enabled
        // button serves as the sign that the registry's answer has arrived.
        ASSERT_TRUE(ui_test::waitUntil([&] { return button->enabled(); }));
        auto const classrooms =
            QRXPropertyStore::getProperty<std::shared_ptr<cClassroomManager>>(QRXProperty::kClassroomManager);
        for (auto const& server : classrooms->getServers())
            seen.mServers.push_back(server->getName().toStdString());
        ui_test::XInput().click(toolbarItemWidget(*button), 10, 10);
        auto const peer =
            std::dynamic_pointer_cast<zopUI::cGtkPopupWindow>(button->popupWindow()->getNativeComponent());
        // Also guards the lines below: without a native popup or its popover the predicate stays
        // false, and the assertion returns before either is used.
        ASSERT_TRUE(ui_test::waitUntil(
            [&]
            { return peer && peer->getPopover() && gtk_widget_get_mapped(peer->getPopover()->widget()); }));
        GtkWidget* const popover = peer->getPopover()->widget();
        ASSERT_TRUE(ui_test::waitUntilDrawn(popover));
        // Looks for the second server, so a list that shows just its first row does not pass. The
        // row may come later than the popover itself, hence another wait.
        seen.mServerRowShown =
            ui_test::waitUntil([&] { return ui_test::findLabel(popover, "Anatomy lab 2"); });
        seen.mConnectButtonWhole = wholeInItsList(ui_test::findLabel(popover, "Connect"));
        ui_test::saveScreenshot(popover, "sharing-scenario-3-classrooms");
        // Closes the popup before the caller sends Control-Q to the main window.
        button->popupWindow()->setVisible(false);
    }

    // The copy is made while the lock is held, so the caller can use the string without it.
    std::string registryAuthorization()
    {
        std::lock_guard lock(mMutex);
        return mRegistryAuthorization;
    }

    qrxTest::cLoopbackServer mServer;
    std::mutex mMutex;
    // Maps the last segment of a share link to the JSON served for it: "Start1" from SetUp() and
    // "Timed2" added in the middle of the scenario.
    std::map<std::string, std::string> mStates;
    std::string mRegistryAuthorization;
};

TEST_F(SharingScenarioTest, ALinkOpensQuicklyAndTheClassroomsAreListed)
{
    sSeen seen;
    int const code = runProgram(
        {"-winW", "1000", "-winH", "700", "-develop", "-url", "https://share.example.org/share/Start1"},
        [&](GtkWidget* window)
        {
            // The window is captured by value because this inner function can run after the outer
            // one, and its parameter, are gone. References to the test's locals hold, as
            // runProgram() returns only once the program has ended.
            whenSettled(
                [&, window]
                {
                    runScenario(window, seen);
                    // After a failure the scenario may have stopped halfway, with a popup still
                    // open, so the program is ended directly instead of through the keyboard.
                    if (HasFailure())
                        quitNow();
                    else
                        quitWithControlQ(window);
                });
        });
    EXPECT_TRUE(wasShown());
    EXPECT_TRUE(seen.mStartLinkApplied);
    // Needed beside the upper limit: the initial -1 would satisfy "less than 2000" by itself.
    EXPECT_GE(seen.mLinkMilliseconds, 0);
    EXPECT_LT(seen.mLinkMilliseconds, 2000) << "the fast path applies without the dialog";
    std::cout << "share link applied after " << seen.mLinkMilliseconds << " ms\n";
    // A search that may match only at position 0, so it tests the beginning of the header. The id
    // AKIDLAB in it shows that the protected key pair was read back and used to sign the request.
    EXPECT_EQ(registryAuthorization().rfind("AWS4-HMAC-SHA256 Credential=AKIDLAB/", 0), 0u)
        << registryAuthorization();
    EXPECT_EQ(seen.mServers, (std::vector<std::string>{"Anatomy lab 1", "Anatomy lab 2"}));
    EXPECT_TRUE(seen.mServerRowShown);
    EXPECT_TRUE(seen.mConnectButtonWhole) << "the Connect button fits in its column";
    EXPECT_EQ(code, 0);
}

} // namespace
