/*
 * Tests loading and sharing of states through the manager against a real HTTP server on the
 * loopback interface. Results come back through the main loop, so a test either pumps the loop
 * itself or lets the recording dialog's runModal do it. That dialog calls a script on each pass,
 * and the script presses buttons in place of a user. Server handlers run on other threads and
 * record the requests under a mutex, from which the tests check what was sent. Applying a state is
 * replaced by a record, and the fixture sets up the application and its properties and removes
 * them again.
 */
#include "../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/sharingviews/cSharedStateManagerDesktop.h"
#include "app/state/cState.h"
#include "core/cApplication.h"
#include "core/cError.h"
#include "core/cNativeLocalization.h"
#include "core/cThreadCompletion.h"
#include "imaging/cImage.h"
#include "morphidex/cMorphidex.h"
#include "networking/cTransferSettings.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cPreferencesJSON.h"

#include "TempFolder.h"
#include "cLoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;
using platform::foundation::MainLoop;
using Dialog = cSharedStateDialogBase;

// The content type decides whether a download is taken as a state at all, so the handlers send
// this one unless a refusal is wanted.
std::string const kStateType = "application/vnd.nolvane.quoravex-state+json; version=3.0";
std::string const kState = R"({"identifier": "0A1B", "version": "3.0", "name": "Heart",)"
                           R"( "state": {"dataset": {"identifier": "qrm-body", "version": "2.1"}}})";

std::string gParseError;

zopCore::cString text(int id)
{
    return zopCore::cNativeLocalization::getString(id);
}

// Runs the main loop until the condition holds or five seconds have passed.
bool pumpUntil(std::function<bool()> const& condition,
               platform::foundation::RunMode mode = platform::foundation::kDefaultMode)
{
    // The steady clock keeps the limit right when the system time changes. Each turn waits at most
    // 10 ms, so the condition is asked again soon even when nothing arrives.
    auto const deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        MainLoop::main().runOnce(mode, 10ms);
    // The condition is asked once more, so one that came true in the last turn still counts. A
    // condition with side effects must therefore bear an extra call, as runModal's does by
    // checking mClosedWith.
    return condition();
}

// A dialog without a window: records the statuses shown and runs the main loop
// while "modal", letting the test's script press buttons.
class cRecordingDialog : public Dialog
{
public:
    // Status and text of each setStatus call in order, including the one that follows from
    // pressing OK to retry.
    std::vector<std::pair<int, std::string>> mShown;
    // Called on every pass of the modal loop, not once for each status, so a script has to check
    // the status and bear repeated calls.
    std::function<void(cRecordingDialog&)> mOnStatus;
    bool mDisplayable = false;
    int mRuns = 0;
    std::optional<bool> mClosedWith;
    std::vector<std::string> mCancelTitles;

    void setStatus(int status, zopCore::cString const& statusText) override
    {
        Dialog::setStatus(status, statusText);
        mShown.emplace_back(status, statusText.toStdString());
    }
    bool isDisplayable() const override { return mDisplayable; }
    void display() override { mDisplayable = true; }
    void close(bool ok) override
    {
        mClosedWith = ok;
        mDisplayable = false;
    }
    int runModal() override
    {
        ++mRuns;
        // One dialog serves several runs, and an answer left from the last one would end this run
        // at once.
        mClosedWith.reset();
        bool const closed = pumpUntil(
            [this]
            {
                // Once a button has closed the dialog the script is not called again, or it would
                // press buttons in a finished run.
                if (mOnStatus && !mClosedWith)
                    mOnStatus(*this);
                return mClosedWith.has_value();
            },
            platform::foundation::kModalMode);
        // After five seconds without an answer the run counts as cancelled. This keeps a failing
        // test from hanging and gives mClosedWith the value that is read below.
        if (!closed)
            close(false);
        return *mClosedWith ? zopCore::kExitStatusOK : zopCore::kExitStatusCancel;
    }
    void setText(SharedStateDialogComponent component, zopCore::cString const& title) override
    {
        if (component == kCancelButton)
            mCancelTitles.push_back(title.toStdString());
    }
    void setEnabled(SharedStateDialogComponent, bool) override {}
    void setVisible(SharedStateDialogComponent component, bool visible) override
    {
        if (component == kUpdateButton)
            mUpdateVisible = visible;
    }
    bool mUpdateVisible = false;

    std::vector<int> statuses() const
    {
        std::vector<int> result;
        for (auto const& [status, shownText] : mShown)
            result.push_back(status);
        return result;
    }
};

// The manager with the applying recorded instead of touching the application.
class cTestManager : public cSharedStateManagerDesktop
{
public:
    using cSharedStateManagerDesktop::cSharedStateManagerDesktop;
    std::vector<std::shared_ptr<cState>> mApplied;

protected:
    // The state is noted and done is told Applied straight away, so the manager carries on as
    // after a real success.
    void applyLoadedState(std::shared_ptr<cState> const& state, int, std::function<void(int)> done) override
    {
        mApplied.push_back(state);
        done(Applied);
    }
};

// The sharing service on the loopback interface: uploads get links
// "https://share.example.org/share/L<n>"; downloads answer by identifier.
class SharedStateManagerTest : public ::testing::Test
{
protected:
    SharedStateManagerTest()
    {
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        mApplication = zopCore::cApplication::getApplication();
        QRXPropertyStore::setProperty(QRXProperty::kPinFeatures, true);
        QRXPropertyStore::setProperty(QRXProperty::kMorphidex, std::make_shared<zopMorphidex::cMorphidex>());
        QRXPropertyStore::setProperty(QRXProperty::kThumbnails, true);
        serve();
        mServer.start();
        mSettings.mSiteBase = zopIO::cURI("https://share.example.org/", true);
        // Only the API address points at the test server. The site address is the one that links
        // are compared with, and nothing is fetched from it here.
        mSettings.mAPIBase = zopIO::cURI(zopCore::cString(mServer.getBaseURL()), true);
        mSettings.mSearchHost = "www.search.example";
        mPreferences =
            std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path("prefs.json")));
        mManager = std::make_unique<cTestManager>(mSettings, mPreferences, [this] { return mDialog; });
    }
    ~SharedStateManagerTest() override
    {
        // The manager goes first, then the server, and only then is the loop emptied, so that what
        // was still queued runs while the application and the properties exist.
        mManager.reset();
        mServer.stop();
        MainLoop::main().runUntilIdle();
        QRXPropertyStore::removeProperty(QRXProperty::kPinFeatures);
        QRXPropertyStore::removeProperty(QRXProperty::kMorphidex);
        QRXPropertyStore::removeProperty(QRXProperty::kThumbnails);
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
    }

    void serve()
    {
        mServer.getServer().Post(
            "/bookmarks",
            [this](httplib::Request const& request, httplib::Response& response)
            {
                std::lock_guard lock(mMutex);
                mUploads.push_back(request);
                // Compared after the request was added, so ordinals start at 1 and 0 fails none. A
                // failed upload uses up its number: when the second fails, its retry is the third
                // request and gets L3.
                if (mFailingUpload == mUploads.size())
                {
                    response.status = 500;
                    return;
                }
                std::string const link = mUploadLink.empty() ? "https://share.example.org/share/L" +
                                                                   std::to_string(mUploads.size())
                                                             : mUploadLink;
                response.set_content(json11::Json(json11::Json::object{{"url", link}}).dump(),
                                     "application/json");
            });
        mServer.getServer().Get(
            R"(/bookmarks/(.+))",
            [this](httplib::Request const& request, httplib::Response& response)
            {
                std::string const id = request.matches[1];
                {
                    // The lock ends with this block, since the slow answer below would otherwise
                    // hold up the other handlers for up to five seconds.
                    std::lock_guard lock(mMutex);
                    mDownloads.push_back(request);
                }
                if (id == "slow")
                    mServer.waitUntilStopped(5s);
                // The identifier chooses the answer: a 404, a wrong content type, a type that
                // names the state's subtype only in a parameter, or version 9.0. Others, such as
                // abc123, get the ordinary state.
                if (id == "missing")
                    response.status = 404;
                else if (id == "wrongtype")
                    response.set_content(kState, "application/json");
                else if (id == "disguised")
                    response.set_content(kState, "text/html; x=vnd.nolvane.quoravex-state+json");
                else if (id == "newer")
                    response.set_content(R"({"version": "9.0", "state": {}})", kStateType);
                else
                    response.set_content(kState, kStateType);
            });
    }

    // Loads the link and runs the main loop until done is called.
    std::optional<std::pair<bool, std::shared_ptr<cState>>> load(std::string const& link)
    {
        std::optional<std::pair<bool, std::shared_ptr<cState>>> result;
        mManager->loadSharedState(
            zopIO::cURI(zopCore::cString(link), true), ApplyAllButSwitch | SwitchDataset,
            [&](bool applied, std::shared_ptr<cState> state) { result.emplace(applied, state); });
        // Without an answer within five seconds the result stays empty, which a caller can tell
        // from a failed load, where the pair holds false.
        pumpUntil([&] { return result.has_value(); });
        return result;
    }

    size_t uploads()
    {
        std::lock_guard lock(mMutex);
        return mUploads.size();
    }

    std::shared_ptr<zopCore::cApplication> mApplication;
    qrxTest::cLoopbackServer mServer;
    TempFolder mFolder;
    sShareLinkSettings mSettings;
    std::shared_ptr<zopUtilities::cPreferencesJSON> mPreferences;
    std::shared_ptr<cRecordingDialog> mDialog = std::make_shared<cRecordingDialog>();
    std::unique_ptr<cTestManager> mManager;
    // Guards the two request lists, which the server's threads fill while the test's thread may
    // read them.
    std::mutex mMutex;
    std::vector<httplib::Request> mUploads;
    std::vector<httplib::Request> mDownloads;
    size_t mFailingUpload = 0; // the ordinal of the upload that fails, 0 for none
    std::string mUploadLink;   // the link the upload answers, when not the usual one
};

TEST_F(SharedStateManagerTest, sharingOneStateShowsItsLinkAndRemembersIt)
{
    // Four bytes are enough, as only the presence and the content type of the thumbnail part are
    // checked.
    auto const png = std::make_shared<zopCore::cBuffer<unsigned char, int>>(
        reinterpret_cast<unsigned char const*>("\x89PNG"), 4);
    mManager->setThumbnailSource([png](auto const&) { return png; });
    auto const state = std::make_shared<cState>(json11::Json::parse(kState, gParseError));
    // Stays the id of no thread when the event never fires, so the comparison below fails in that
    // case too.
    std::thread::id linkThread;
    state->mURIEvent.connect(this, [&](zopIO::cURI const&) { linkThread = std::this_thread::get_id(); });
    mDialog->mOnStatus = [](cRecordingDialog& dialog)
    {
        // The script lets the sharing status pass and confirms only when the link is shown.
        if (dialog.getStatus() == Dialog::kShared)
            dialog.buttonPressed(Dialog::kOKButton);
    };

    EXPECT_TRUE(mManager->share(state));

    EXPECT_EQ(mDialog->statuses(), (std::vector<int>{Dialog::kSharing, Dialog::kShared}));
    EXPECT_EQ(mDialog->mShown.back().second,
              (text(538) + "\nhttps://share.example.org/share/L1").toStdString());
    EXPECT_EQ(state->getURI().toString(), "https://share.example.org/share/L1");
    EXPECT_EQ(linkThread, std::this_thread::get_id()) << "the link is set on the main thread";
    ASSERT_EQ(uploads(), 1u);
    auto const& form = mUploads[0].files;
    ASSERT_EQ(form.count("bookmark"), 1u);
    EXPECT_EQ(form.find("bookmark")->second.content_type, kStateType);
    EXPECT_EQ(json11::Json::parse(form.find("bookmark")->second.content, gParseError)["name"].string_value(),
              "Heart");
    ASSERT_EQ(form.count("thumbnail"), 1u);
    EXPECT_EQ(form.find("thumbnail")->second.content_type, "image/png");
    EXPECT_EQ(mPreferences->getJSON("sharedStates").dump(), R"(["https://share.example.org/share/L1"])");

    // Shared again: the link is shown without a request.
    mDialog->mShown.clear();
    EXPECT_TRUE(mManager->share(state));
    EXPECT_EQ(mDialog->statuses(), (std::vector<int>{Dialog::kShared}));
    EXPECT_EQ(uploads(), 1u);
    EXPECT_EQ(mManager->getSharedLinks().size(), 1u);
}

// An installation that names no sharing service sends nothing: the user is told
// that sharing is not set up, and a state that has its link still shows it.
TEST_F(SharedStateManagerTest, withoutASharingServiceTheUserIsToldSharingIsNotSetUp)
{
    // A second manager with empty settings beside the fixture's own. It uses the same dialog and
    // preferences, so anything shown or kept by mistake would be seen.
    cTestManager manager(sShareLinkSettings(), mPreferences, [this] { return mDialog; });
    std::vector<std::shared_ptr<zopCore::cError>> told;
    manager.getErrorEvent().connect(this,
                                    [&](std::shared_ptr<zopCore::cError> error) { told.push_back(error); });
    auto const state = std::make_shared<cState>(json11::Json::parse(kState, gParseError));

    EXPECT_FALSE(manager.share(state));
    EXPECT_FALSE(manager.shareStates({state, state}));
    EXPECT_TRUE(mDialog->mShown.empty()) << "no progress nor failure dialog";
    EXPECT_EQ(uploads(), 0u);
    // There is one message for each attempt, not for each state: share and shareStates give two,
    // although shareStates was passed two entries.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0]->getMessage(), zopCore::cString(cSharedStateManagerDesktop::kNotSetUpTitle));
    EXPECT_NE(told[0]->getDetail().toStdString().find("names no sharing service"), std::string::npos);
    EXPECT_TRUE(manager.getSharedLinks().empty());

    // With a link already there nothing has to be sent, so the lack of a service must not stop the
    // manager from showing it.
    state->setURI(zopIO::cURI("https://share.example.org/share/L7", true));
    mDialog->mOnStatus = [](cRecordingDialog& dialog) { dialog.buttonPressed(Dialog::kOKButton); };
    EXPECT_TRUE(manager.share(state));
    EXPECT_EQ(mDialog->statuses(), (std::vector<int>{Dialog::kShared}));
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(SharedStateManagerTest, sharingSeveralUploadsOnlyStatesWithoutLinksAndCountsThem)
{
    std::vector<std::shared_ptr<cState>> states{std::make_shared<cState>(), std::make_shared<cState>(),
                                                std::make_shared<cState>()};
    states[1]->setURI(zopIO::cURI("https://share.example.org/share/OLD", true));

    EXPECT_TRUE(mManager->shareStates(states));

    EXPECT_EQ(uploads(), 2u);
    std::vector<std::string> progress;
    for (auto const& [status, shownText] : mDialog->mShown)
        if (status == Dialog::kSharingSeveral)
            progress.push_back(shownText);
    // The total is 2 and not 3, as the state that has its link is left out of the count.
    auto const expected = [](int count)
    { return text(979).replace("<COUNT>", zopCore::cString(count)).replace("<TOTAL>", "2").toStdString(); };
    // The status is set four times: first with an empty text, then with the counts 1 and 2, and
    // the last count is shown a second time.
    EXPECT_EQ(progress, (std::vector<std::string>{"", expected(1), expected(2), expected(2)}));
    EXPECT_EQ(states[0]->getURI().toString(), "https://share.example.org/share/L1");
    EXPECT_EQ(states[2]->getURI().toString(), "https://share.example.org/share/L2");
    EXPECT_EQ(mPreferences->getJSON("sharedStates").dump(),
              R"(["https://share.example.org/share/L1", "https://share.example.org/share/L2"])");

    mDialog->mShown.clear();
    EXPECT_TRUE(mManager->shareStates(states)) << "all have links: nothing to do";
    EXPECT_TRUE(mDialog->mShown.empty());
    // An empty list is a success with nothing to do, while a null state is a failure.
    EXPECT_TRUE(mManager->shareStates({}));
    EXPECT_FALSE(mManager->share(nullptr));
}

TEST_F(SharedStateManagerTest, aFailedShareOffersRetryWhichSkipsStatesThatGotTheirLink)
{
    // The first state gets L1 and the second fails, which leaves one of the two for the retry.
    mFailingUpload = 2;
    std::vector<std::shared_ptr<cState>> states{std::make_shared<cState>(), std::make_shared<cState>()};
    int retries = 0;
    mDialog->mOnStatus = [&](cRecordingDialog& dialog)
    {
        // The count rises only on passes that see the failure, since && stops before it otherwise,
        // and only the first such pass presses OK.
        if (dialog.getStatus() == Dialog::kShareFailed && retries++ == 0)
            dialog.buttonPressed(Dialog::kOKButton);
    };

    EXPECT_TRUE(mManager->shareStates(states));

    EXPECT_EQ(retries, 1);
    EXPECT_EQ(mDialog->mShown.back().first, Dialog::kSharing) << "retry goes back to sharing";
    EXPECT_EQ(uploads(), 3u) << "the first state is not uploaded again";
    EXPECT_EQ(states[0]->getURI().toString(), "https://share.example.org/share/L1");
    EXPECT_EQ(states[1]->getURI().toString(), "https://share.example.org/share/L3");

    // A share that fails for good ends with Cancel and remembers nothing new.
    mFailingUpload = 4;
    mDialog->mOnStatus = [](cRecordingDialog& dialog)
    {
        if (dialog.getStatus() == Dialog::kShareFailed)
            dialog.buttonPressed(Dialog::kCancelButton);
    };
    // After the three uploads above this is the fourth, the one set to fail, and the script
    // answers with Cancel instead of a retry.
    auto const state = std::make_shared<cState>();
    EXPECT_FALSE(mManager->share(state));
    EXPECT_EQ(mDialog->getStatusText(), text(539));
    EXPECT_TRUE(state->getURI().isEmpty());
    EXPECT_EQ(mManager->getSharedLinks().size(), 2u);
}

// The service's answer is kept as the bookmark's link and shown: anything but
// a share link of the configured site fails the share and is kept nowhere.
TEST_F(SharedStateManagerTest, anAnswerLinkThatIsNoShareLinkOfTheSiteFailsTheShare)
{
    mDialog->mOnStatus = [](cRecordingDialog& dialog)
    {
        if (dialog.getStatus() == Dialog::kShareFailed)
            dialog.buttonPressed(Dialog::kCancelButton);
    };
    // Tried are wrong schemes, a foreign host, another path, a missing identifier, two components
    // after share, and a redirect around a good link from a host that is not the configured search
    // host.
    for (char const* link : {"javascript:alert(1)", "file:///etc/passwd", "https://evil.example/share/L1",
                             "http://share.example.org/share/L1", "https://share.example.org/other/L1",
                             "https://share.example.org/share/", "https://share.example.org/share/a/b",
                             "https://www.example/url?q=https://share.example.org/share/L1"})
    {
        mUploadLink = link;
        auto const state = std::make_shared<cState>();
        EXPECT_FALSE(mManager->share(state)) << link;
        EXPECT_TRUE(state->getURI().isEmpty()) << link;
    }
    EXPECT_TRUE(mManager->getSharedLinks().empty());
    // The preference may be absent or an empty array; both mean that nothing was kept.
    EXPECT_FALSE(mPreferences->getJSON("sharedStates").is_array() &&
                 !mPreferences->getJSON("sharedStates").array_items().empty());
}

TEST_F(SharedStateManagerTest, aQuickLoadIsAppliedWithoutTheDialog)
{
    // The trailing slash is no part of the identifier, so the request goes to /bookmarks/abc123.
    auto const result = load("https://share.example.org/share/abc123/");
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->first);
    EXPECT_EQ(result->second->getName(), "Heart");
    ASSERT_EQ(mManager->mApplied.size(), 1u);
    // The answer comes soon enough that the dialog is not run; the slow identifier covers the
    // other case.
    EXPECT_EQ(mDialog->mRuns, 0);
    ASSERT_EQ(mDownloads.size(), 1u);
    EXPECT_EQ(mDownloads[0].path, "/bookmarks/abc123");
    // Version 3.0 has the full weight and 2.0 only 0.9, which asks a service that has both for the
    // newer one.
    EXPECT_EQ(mDownloads[0].get_header_value("Accept"),
              "application/vnd.nolvane.quoravex-state+json; version=3.0, "
              "application/vnd.nolvane.quoravex-state+json; version=2.0; q=0.9");
    EXPECT_EQ(mManager->getActivity(), 0);
}

TEST_F(SharedStateManagerTest, anIdentifierFromALinkStaysOnePathSegment)
{
    load("https://share.example.org/share/ab%3Fc%23d");
    ASSERT_EQ(mDownloads.size(), 1u);
    // target is the undecoded form from the request line, unlike path. Decoded, the identifier is
    // ab?c#d, and without encoding it again its question mark would start a query.
    EXPECT_EQ(mDownloads[0].target, "/bookmarks/ab%3Fc%23d");
}

// libcurl follows a Location on every answer from 300 to 399. A share link's
// state comes from the sharing service over https: no such answer takes the
// request on to another https host (another port of 127.0.0.1), and no state
// from there is applied.
TEST_F(SharedStateManagerTest, aRedirectToAnotherHostIsNotFollowed)
{
    using Security = qrxTest::cLoopbackServer::Security;
    qrxTest::cLoopbackServer service(Security::kTLS);
    qrxTest::cLoopbackServer elsewhere(Security::kTLS);
    std::atomic<int> arrived = 0;
    elsewhere.getServer().Get(".*",
                              [&](httplib::Request const&, httplib::Response& response)
                              {
                                  ++arrived;
                                  response.set_content(kState, kStateType);
                              });
    elsewhere.start();
    // The identifier is the status to answer with: /bookmarks/302 gives a 302 whose Location is on
    // the other server.
    service.getServer().Get(R"(/bookmarks/(\d+))",
                            [&](httplib::Request const& request, httplib::Response& response)
                            {
                                response.status = std::stoi(request.matches[1]);
                                response.set_header("Location", elsewhere.url("/bookmarks/stolen"));
                            });
    service.start();
    // Both servers' certificates are trusted, for the whole test.
    std::string const authorities = mFolder.path("authorities.pem");
    // Were the second certificate not trusted, a followed redirect would fail in the TLS
    // handshake, and the count of arrivals would stay 0 without proving anything. The temporary
    // output stream is closed at the end of this statement, so the file is complete before it is
    // used.
    std::ofstream(authorities) << std::ifstream(service.getCertificateFile()).rdbuf()
                               << std::ifstream(elsewhere.getCertificateFile()).rdbuf();
    // Clears the process-wide setting when the test ends, also when an ASSERT leaves it early, so
    // that later tests do not look for a file of this test's folder.
    struct sTrusted
    {
        explicit sTrusted(std::string const& file)
        {
            zopNetworking::cTransferSettings::setCertificateAuthorityFile(file);
        }
        ~sTrusted() { zopNetworking::cTransferSettings::setCertificateAuthorityFile(""); }
    } const trusted(authorities);
    mSettings.mAPIBase = zopIO::cURI(zopCore::cString(service.getBaseURL()), true);
    // A new manager takes the changed API address; the fixture's own server has no part in these
    // loads.
    mManager = std::make_unique<cTestManager>(mSettings, mPreferences, [this] { return mDialog; });
    mDialog->mOnStatus = [](cRecordingDialog& dialog)
    {
        if (dialog.getStatus() == Dialog::kLoadRetry || dialog.getStatus() == Dialog::kLoadFailed)
            dialog.buttonPressed(Dialog::kCancelButton);
    };

    for (int status = 300; status <= 399; ++status)
    {
        auto const result = load("https://share.example.org/share/" + std::to_string(status));
        ASSERT_TRUE(result) << status;
        EXPECT_FALSE(result->first) << status;
        EXPECT_EQ(mDialog->getStatus(), Dialog::kLoadRetry) << status;
    }
    EXPECT_TRUE(mManager->mApplied.empty());
    EXPECT_EQ(arrived, 0) << "nothing reached the other host";
}

// mStatus is the dialog status expected at the end, and mText the number of the localized message,
// not the words themselves.
struct sLoadFailure
{
    char const* mIdentifier;
    int mStatus;
    int mText;
};

TEST_F(SharedStateManagerTest, failedLoadsShowTheirMessageAndCancelGivesNoState)
{
    // A missing state may be tried again, while an answer of the wrong type ends in the status
    // that offers no retry.
    sLoadFailure const cases[] = {
        {"missing", Dialog::kLoadRetry, 610},
        {"wrongtype", Dialog::kLoadFailed, 702},
        // The state's subtype only as a parameter's value.
        {"disguised", Dialog::kLoadFailed, 702},
    };
    for (sLoadFailure const& entry : cases)
    {
        mDialog->mShown.clear();
        mDialog->mOnStatus = [](cRecordingDialog& dialog)
        {
            if (dialog.getStatus() == Dialog::kLoadRetry || dialog.getStatus() == Dialog::kLoadFailed)
                dialog.buttonPressed(Dialog::kCancelButton);
        };
        auto const result = load(std::string("https://share.example.org/share/") + entry.mIdentifier);
        ASSERT_TRUE(result) << entry.mIdentifier;
        EXPECT_FALSE(result->first);
        EXPECT_EQ(result->second, nullptr);
        EXPECT_EQ(mDialog->getStatus(), entry.mStatus) << entry.mIdentifier;
        EXPECT_EQ(mDialog->getStatusText(), text(entry.mText)) << entry.mIdentifier;
        EXPECT_TRUE(mManager->mApplied.empty());
    }
    // The words speak of the link the user opened, not of the server's answer.
    EXPECT_EQ(text(702).toStdString().find("answer"), std::string::npos) << text(702).toStdString();
    EXPECT_NE(text(702).toStdString().find("link"), std::string::npos) << text(702).toStdString();
}

TEST_F(SharedStateManagerTest, aStateOfANewerVersionOpensWhenTheUserAgrees)
{
    bool updateOffered = false;
    mDialog->mOnStatus = [&](cRecordingDialog& dialog)
    {
        // Other statuses are left alone, so updateOffered is read while the choice is on show and
        // before the press that ends it.
        if (dialog.getStatus() != Dialog::kNewerVersion)
            return;
        updateOffered = dialog.mUpdateVisible;
        dialog.buttonPressed(Dialog::kOKButton);
    };
    auto const result = load("https://share.example.org/share/newer");
    EXPECT_TRUE(updateOffered) << "the update button is offered beside open and cancel";
    ASSERT_TRUE(result);
    // Here false comes together with a state, unlike a cancelled load, which gives false and null.
    // The state did reach applyLoadedState once, as the last check shows.
    EXPECT_FALSE(result->first);
    ASSERT_TRUE(result->second);
    EXPECT_EQ(result->second->getStatus(), kStateUnusable) << "unusable again after the forced apply";
    EXPECT_EQ(mDialog->getStatusText(), text(1035));
    EXPECT_EQ(mManager->mApplied.size(), 1u);
}

TEST_F(SharedStateManagerTest, aSlowLoadShowsTheDialogAndCanBeCancelledAndLoadedAgain)
{
    mDialog->mOnStatus = [](cRecordingDialog& dialog)
    {
        // The server holds its answer back, so the loading status is on show long enough to be
        // cancelled before a result comes.
        if (dialog.getStatus() == Dialog::kLoading)
            dialog.buttonPressed(Dialog::kCancelButton);
    };
    auto const result = load("https://share.example.org/share/slow");
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->first);
    EXPECT_EQ(result->second, nullptr);
    EXPECT_EQ(mDialog->mRuns, 1);
    EXPECT_FALSE(mManager->isTransferRunning()) << "cancel forgets the worker";

    // A new request is not disturbed by the cancelled one.
    mDialog->mOnStatus = nullptr;
    auto const again = load("https://share.example.org/share/abc123");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->first);
}

TEST_F(SharedStateManagerTest, aRequestWhileATransferRunsIsRefused)
{
    // The answer is held back and the loop is not run, so the first transfer is still under way
    // when the second request comes.
    mManager->loadSharedState(zopIO::cURI("https://share.example.org/share/slow", true), ApplyAllButSwitch,
                              {});
    ASSERT_TRUE(mManager->isTransferRunning());
    std::optional<std::pair<bool, std::shared_ptr<cState>>> second;
    mManager->loadSharedState(zopIO::cURI("https://share.example.org/share/abc123", true), ApplyAllButSwitch,
                              [&](bool applied, std::shared_ptr<cState> state)
                              { second.emplace(applied, state); });
    // The refusal is given within the call itself, as the loop has not turned since.
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->first);
    EXPECT_EQ(second->second, nullptr);
    EXPECT_FALSE(mManager->share(std::make_shared<cState>()));
    // Ends the wait of the held request now instead of after its five seconds.
    mServer.stop();
}

// Runs without the fixture, so the test sets the properties it needs itself and removes them
// again.
TEST(SharedStateThumbnailTest, aStateNeverStoredTakesTheBookmarkStoresCaptureAsPNG)
{
    auto const state = std::make_shared<cState>();
    EXPECT_EQ(cSharedStateManagerDesktop::bookmarkThumbnail(state), nullptr) << "no bookmark store";

    TempFolder folder;
    auto favorites = std::make_shared<cFavoritesManager>(std::make_shared<zopUtilities::cPreferencesJSON>(
        zopIO::cFile(folder.path("Preferences.json").c_str())));
    int captures = 0;
    // The capture hands out a 4 by 3 image and counts its calls, which shows that the thumbnail
    // came from here and was asked for once.
    favorites->setThumbnailCapture(
        [&captures]
        {
            ++captures;
            return std::make_unique<zopImaging::cImage>(
                zopImaging::cImage::Size{4, 3}, zopImaging::kColorSpaceRGB, zopImaging::kComponentUInt8);
        });
    QRXPropertyStore::setProperty(QRXProperty::kFavoritesManager, favorites);
    cStateServicesScope services;
    services->mFavoritesManager = favorites;
    QRXPropertyStore::setProperty(QRXProperty::kThumbnails, true);
    auto const png = cSharedStateManagerDesktop::bookmarkThumbnail(state);
    // The properties are process-wide and are removed before the next ASSERT, which could
    // otherwise leave them set for later tests.
    QRXPropertyStore::removeProperty(QRXProperty::kThumbnails);
    QRXPropertyStore::removeProperty(QRXProperty::kFavoritesManager);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(captures, 1);
    // The PNG signature is 8 bytes long, so a larger size means that more than the signature is
    // there. It also keeps the read of bytes 1 to 3 below inside the buffer.
    ASSERT_GT(png->getSize(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(png->getData()) + 1, 3), "PNG");
}

} // namespace
