/*
 * Runs the desktop classroom manager against an HTTP registry on the loopback interface and
 * against a fake session. The registry recomputes each request's signature and answers with
 * whatever status, redirect and body the test has put into the fixture's members. The manager is
 * built on first use, so a test changes its settings before calling manager(). Work runs on other
 * threads while listeners are called from the main loop, so a test has to pump that loop before it
 * looks at most event results.
 */
#include "../state/StateServicesScope.h"
#include "app/base/QRXProperty.h"
#include "app/sharing/cClassroomManagerDesktop.h"
#include "app/sharingviews/cApplicationWorkspace.h"
#include "app/sharingviews/cClassroomListDataSource.h"
#include "core/cApplication.h"
#include "core/cConcreteRunnable.h"
#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "core/cNativeLocalization.h"
#include "networking/signRequestSigV4.h"
#include "platform/foundation/MainLoop.h"
#include "utilities/cPreferencesJSON.h"

#include "ExceptionMessage.h"
#include "TempFolder.h"
#include "cLoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;
using platform::foundation::MainLoop;

// Runs the main loop in slices of at most 10 ms until the condition holds or 5 s have passed. If
// the condition holds at the start, the loop is not run at all, so work queued earlier stays
// queued. The final call to the condition counts a success that came in the last slice.
bool pumpUntil(std::function<bool()> const& condition)
{
    auto const deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        MainLoop::main().runOnce(platform::foundation::kDefaultMode, 10ms);
    return condition();
}

std::chrono::system_clock::time_point parseAmzDate(std::string const& text)
{
    // Zeroed first, because strptime fills in only the fields its format names.
    std::tm fields{};
    strptime(text.c_str(), "%Y%m%dT%H%M%SZ", &fields);
    // timegm reads the fields as UTC; mktime would apply the local time zone and so change the
    // time that the expected signature is computed for.
    return std::chrono::system_clock::from_time_t(timegm(&fields));
}

// An open session that the test drives: it lists the users the test gives it,
// records the files it is asked to send and offers version 42 of a new file.
class cSessionIO : public QRXSharedWorkspaceStateIO_V9
{
public:
    bool isConnected() const override { return true; }
    zopCore::cArray<zopCore::cString> getConnectedUsers() const override { return mUsers; }
    void sendSharedFile(NamedSharedFile file) override { mSentFiles.push_back(file); }
    bool getSharedFileValue(NamedSharedFile, int32_t, int32_t& value) const override
    {
        // The value is the same for every file and version asked for.
        value = 42;
        return true;
    }

    zopCore::cArray<zopCore::cString> mUsers;
    // Holds the file enumerators as plain integers, in the order they were sent.
    std::vector<int> mSentFiles;
};

// An application for the hand-overs to the main thread, the synchronised-state
// client and a registry on the loopback interface that checks the signature.
class ClassroomTest : public ::testing::Test
{
protected:
    ClassroomTest()
    {
        // The factory has to be set before getApplication() is called, which creates the
        // application from it.
        zopCore::cApplication::setFactory([] { return std::make_shared<zopCore::cApplication>(); });
        mApplication = zopCore::cApplication::getApplication();
        // The client is published before any manager exists; manager() hands over the same client
        // directly as well.
        QRXPropertyStore::setProperty(QRXProperty::kSynchronizedStateClient, mClient);
        mServer.getServer().Get(R"(/classrooms/(.+))",
                                [this](httplib::Request const& request, httplib::Response& response)
                                { answer(request, response); });
        // A registry that drips one byte every 50 ms; it stops once the client is gone.
        mServer.getServer().Get("/drip/(.+)",
                                [](httplib::Request const&, httplib::Response& response)
                                {
                                    response.set_chunked_content_provider(
                                        "application/json",
                                        [count = 0](size_t, httplib::DataSink& sink) mutable
                                        {
                                            std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                            // The counter ends the answer even if the client
                                            // stays: 199 spaces at 50 ms each last about ten
                                            // seconds, then the provider returns false. A failed
                                            // write ends it earlier.
                                            return ++count < 200 && sink.write(" ", 1);
                                        });
                                });
        mServer.start();
        mPreferences =
            std::make_shared<zopUtilities::cPreferencesJSON>(zopIO::cFile(mFolder.path("prefs.json")));
        mSettings.mRegistryBase = zopIO::cURI(zopCore::cString(mServer.getBaseURL()));
        mSettings.mRegistryIdentifier = "my room";
        mSettings.mCredentials = [] { return std::pair<std::string, std::string>("AKIDEXAMPLE", "SECRET"); };
        // Looks the option up at each call, so a test may change mOptions after the manager is
        // built. A name that is not in the map reads as an empty string.
        mSettings.mOption = [this](zopCore::cString const& name)
        { return zopCore::cString(mOptions[name.toStdString()]); };
        mSettings.mPreferences = mPreferences;
    }
    ~ClassroomTest() override
    {
        // The manager is released first and the loop then drained, so that tasks it has queued run
        // while the server, the client and the application still exist. Only after that are they
        // taken down.
        mManager.reset();
        MainLoop::main().runUntilIdle();
        mServer.stop();
        QRXPropertyStore::removeProperty(QRXProperty::kSynchronizedStateClient);
        QRXPropertyStore::removeProperty(QRXProperty::kClassroomManager);
        // The factory set by makeTestSessions() captures this fixture and must not outlive it.
        QRXSharedWorkspaceStateIO_V9::setFactory(nullptr);
        zopCore::cApplication::destroyApplication();
        zopCore::cApplication::setFactory(nullptr);
    }

    // Computes the signature the request should carry and refuses with 403 if it differs. It is
    // called on the server's side, so tests change the members it reads between requests, not
    // during one.
    void answer(httplib::Request const& request, httplib::Response& response)
    {
        zopNetworking::sSigV4Request expected;
        expected.mAccessKeyId = "AKIDEXAMPLE";
        expected.mSecretAccessKey = "SECRET";
        expected.mRegion = "us-east-1";
        expected.mService = "execute-api";
        expected.mHost = "127.0.0.1";
        expected.mCanonicalPath = mExpectedCanonicalPath;
        // The request's own timestamp is used, so the comparison does not depend on how much time
        // passed between signing and checking.
        expected.mTime = parseAmzDate(request.get_header_value("x-amz-date"));
        // The target is compared separately, because it is encoded differently from the path that
        // is signed.
        bool const signedRight =
            request.target == mExpectedTarget &&
            request.get_header_value("Authorization") == zopNetworking::computeSigV4(expected).mAuthorization;
        if (!signedRight)
        {
            response.status = 403;
            // The body holds a backslash followed by the letter n, not a line break. The test of
            // the refused request expects a real line break in the error, so it also covers that
            // conversion.
            response.set_content("bad signature\\nsecond line", "text/plain");
            return;
        }
        response.status = mStatus;
        if (!mRedirectTo.empty())
            response.set_header("Location", mRedirectTo);
        response.set_content(mReply, "application/json");
    }

    // Builds the manager at the first call and publishes it in the property store and the services
    // record. Settings must be changed before that call; a test that changes them later resets
    // mManager to get a new one.
    cClassroomManagerDesktop& manager()
    {
        if (!mManager)
        {
            mManager = std::make_shared<cClassroomManagerDesktop>(mSettings);
            mManager->setStateClient(mClient);
            QRXPropertyStore::setProperty(QRXProperty::kClassroomManager,
                                          std::shared_ptr<cClassroomManager>(mManager));
            mServices->mClassroomManager = mManager;
        }
        return *mManager;
    }

    // The sessions the client opens are test sessions; the latest one is mSession.
    void makeTestSessions()
    {
        QRXSharedWorkspaceStateIO_V9::setFactory(
            [this]
            {
                auto io = std::make_unique<cSessionIO>();
                // Not owned: the pointer goes to the client inside the unique_ptr, so mSession is
                // valid only until the client destroys that session.
                mSession = io.get();
                return std::make_pair(std::unique_ptr<QRXSharedWorkspaceStateIO_V9>(std::move(io)),
                                      zopCore::cString());
            });
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (auto const& server : manager().getServers())
            result.push_back(server->getName().toStdString());
        return result;
    }

    std::shared_ptr<zopCore::cApplication> mApplication;
    std::shared_ptr<cSynchronizedStateClient> mClient =
        std::make_shared<cSynchronizedStateClient>(95, std::vector<uint8_t>{3}, &makeApplicationWorkspace);
    qrxTest::cLoopbackServer mServer;
    TempFolder mFolder;
    std::shared_ptr<zopUtilities::cPreferencesJSON> mPreferences;
    sClassroomSettings mSettings;
    std::map<std::string, std::string> mOptions;
    int mStatus = 200;
    std::string mRedirectTo; // a Location the registry's answer carries, when not empty
    // The space in "my room" is encoded once for the request line, giving %20.
    std::string mExpectedTarget = "/classrooms/my%20room";
    // The signed path encodes the already encoded target again: the percent sign of %20 becomes
    // %25, giving %2520.
    std::string mExpectedCanonicalPath = "/classrooms/my%2520room";
    // A port past 65535 leaves its server out rather than wrapping to another port.
    std::string mReply = R"({"servers": [{"name": "Anatomy 1", "hostname": "class1.example", "port": 4464,
                                          "publicKey": "AQID", "password": "pw"},
                                         {"name": "Wrapped", "hostname": "class2.example", "port": 70000},
                                         {"name": "Negative", "hostname": "class3.example", "port": -1},
                                         {"name": "Broken key", "publicKey": "!!!", "port": "5000"}]})";
    cStateServicesScope mServices;
    std::shared_ptr<cClassroomManagerDesktop> mManager;
    // Atomic, because the factory may run on the operation's thread while the test polls the
    // pointer on the main thread.
    std::atomic<cSessionIO*> mSession = nullptr;
};

TEST_F(ClassroomTest, theSignedRegistryRequestListsItsServers)
{
    std::vector<std::string> changed;
    // Default constructed, it equals no running thread's id, so the check below fails if the
    // listener never ran.
    std::thread::id eventThread;
    manager().mServersChanged.connect(this,
                                      [&](cClassroomManager::Servers const& servers)
                                      {
                                          eventThread = std::this_thread::get_id();
                                          for (auto const& server : servers)
                                              changed.push_back(server->getName().toStdString());
                                      });
    manager().loadClassroomRegistryAsync();
    ASSERT_TRUE(pumpUntil([&] { return !changed.empty(); })) << manager().getLastError().toStdString();

    // Four entries are sent and two remain: the ports 70000 and -1 each drop their server, while a
    // bad key or a port given as text costs only that field.
    EXPECT_EQ(changed, (std::vector<std::string>{"Anatomy 1", "Broken key"}));
    EXPECT_EQ(eventThread, std::this_thread::get_id()) << "the list's listeners are UI";
    auto const servers = manager().getServers();
    EXPECT_EQ(servers[0]->getPort(), 4464);
    // Four base64 characters without padding make three bytes.
    EXPECT_EQ(servers[0]->getPublicKey().getSize(), 3);
    EXPECT_EQ(servers[1]->getPort(), 0) << "a port given as text reads as 0";
    EXPECT_EQ(servers[1]->getPublicKey().getSize(), 0) << "a bad key is dropped, not thrown";
    // The list can arrive before the operation counts as finished, so its end is awaited on its
    // own.
    EXPECT_TRUE(pumpUntil([&] { return !manager().isOperationRunning(); }));
}

// An identifier holding a colon is the request's last path segment, not an
// address of its own.
TEST_F(ClassroomTest, anIdentifierWithAColonIsTheLastPathSegment)
{
    mSettings.mRegistryIdentifier = "lab:1";
    // A colon is legal inside a path segment and stays unencoded, so the target and the signed
    // path are equal here, unlike with the space in the default identifier.
    mExpectedTarget = "/classrooms/lab:1";
    mExpectedCanonicalPath = "/classrooms/lab:1";
    // This variant returns when the load is done, so the error and the list can be read without
    // running the loop.
    manager().loadClassroomRegistry();
    EXPECT_EQ(manager().getLastError(), "") << "the registry answered the signed request";
    EXPECT_EQ(names(), (std::vector<std::string>{"Anatomy 1", "Broken key"}));
}

TEST_F(ClassroomTest, aRefusedRegistryRequestIsReportedAndEmptiesTheShownList)
{
    mSettings.mCredentials = [] { return std::pair<std::string, std::string>("AKIDEXAMPLE", "WRONG"); };
    // An empty optional means the listener was not called, which is different from a call with an
    // empty list.
    std::optional<size_t> shown;
    manager().mServersChanged.connect(this, [&](cClassroomManager::Servers const& servers)
                                      { shown = servers.size(); });
    manager().loadClassroomRegistry();
    // The status follows the colon and the answer's body starts on the next line.
    EXPECT_EQ(manager().getLastError(), "Classroom registry load failure: 403\nbad signature\nsecond line");
    // The load itself is synchronous, but its listeners are still called through the main loop.
    EXPECT_TRUE(pumpUntil([&] { return shown.has_value(); }));
    EXPECT_EQ(shown, 0u);
}

// An answer that is too long, or that never ends, is cut and reported, also
// when it is the page of an error status.
TEST_F(ClassroomTest, anOversizedOrEndlessAnswerIsRefused)
{
    // No status appears after the colon, because the transfer was cut off.
    std::string const tooLarge =
        "Classroom registry load failure: \nThe registry's answer is larger than 1024 KiB.";
    // The filler alone is exactly as long as the limit, and the 15 characters around it push the
    // answer over. The whole is valid JSON, so only its length can be the reason for refusing it.
    mReply = R"({"servers": [)" + std::string(cClassroomManagerDesktop::kMaximumRegistryBytes, ' ') + "]}";
    manager().loadClassroomRegistry();
    EXPECT_EQ(manager().getLastError(), tooLarge);
    EXPECT_TRUE(names().empty());
    // With an error status the size message still wins, so the page of a failed request is limited
    // too.
    mStatus = 500;
    manager().loadClassroomRegistry();
    EXPECT_EQ(manager().getLastError(), tooLarge);

    mSettings.mRegistryBase = zopIO::cURI(zopCore::cString(mServer.getBaseURL() + "/drip"));
    // The registry sends a byte every 50 ms, so a limit on silence alone would not trigger. The
    // timeout has to cover the whole transfer, which would otherwise last about ten seconds.
    mSettings.mRegistryTimeout = 500;
    // Dropped so that the next manager() call builds one with the changed address and timeout.
    mManager.reset();
    manager().loadClassroomRegistry();
    EXPECT_NE(manager().getLastError().toStdString().find("timeout"), std::string::npos)
        << manager().getLastError().toStdString();
}

// libcurl follows a Location on every answer from 300 to 399: none of them takes
// the signed request to another host (another port of 127.0.0.1), where its
// signature would arrive, and whose list would be taken for the registry's.
TEST_F(ClassroomTest, aRedirectToAnotherHostIsNotFollowed)
{
    qrxTest::cLoopbackServer elsewhere;
    std::mutex mutex;
    std::vector<std::string> arrived; // guarded by mutex
    // The pattern matches any path, so a request that arrives under a rewritten path is recorded
    // as well.
    elsewhere.getServer().Get(".*",
                              [&](httplib::Request const& request, httplib::Response& response)
                              {
                                  std::lock_guard lock(mutex);
                                  arrived.push_back(request.target + " " +
                                                    request.get_header_value("Authorization"));
                                  // Answers with a valid list, so that a followed redirect would
                                  // load without error and fail the check on the last error below.
                                  response.set_content(mReply, "application/json");
                              });
    elsewhere.start();
    mRedirectTo = elsewhere.url("/classrooms/my%20room");
    // Covers the whole range, including codes without a defined meaning, with one request for
    // each.
    for (int status = 300; status <= 399; ++status)
    {
        mStatus = status;
        manager().loadClassroomRegistry();
        EXPECT_NE(manager().getLastError(), "") << status;
    }
    // The other server is still running, so its list is read under the lock.
    std::lock_guard lock(mutex);
    EXPECT_EQ(arrived, std::vector<std::string>()) << "nothing, no signature, reached the other host";
}

// Without a registry address nothing is requested: the user is told that
// classrooms are not set up, in words, and the shown list is emptied.
TEST_F(ClassroomTest, withoutARegistryTheUserIsToldClassroomsAreNotSetUp)
{
    // The settings are changed before the first manager() call, as the manager is built from them.
    mSettings.mRegistryBase = zopIO::cURI();
    std::vector<std::shared_ptr<zopCore::cError>> told;
    manager().getErrorEvent().connect(this,
                                      [&](std::shared_ptr<zopCore::cError> error) { told.push_back(error); });
    std::optional<size_t> shown;
    manager().mServersChanged.connect(this, [&](cClassroomManager::Servers const& servers)
                                      { shown = servers.size(); });
    manager().loadClassroomRegistry();
    // The error event is raised during the call itself, so it is checked without running the loop;
    // the list's event below needs the loop.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->getMessage(), zopCore::cString(cClassroomManager::kRegistryNotSetUpTitle));
    EXPECT_NE(told[0]->getDetail().toStdString().find("names no classroom registry"), std::string::npos);
    EXPECT_EQ(manager().getLastError(), zopCore::cString(cClassroomManager::kRegistryNotSetUpTitle));
    EXPECT_TRUE(pumpUntil([&] { return shown.has_value(); }));
    EXPECT_EQ(shown, 0u);
}

TEST_F(ClassroomTest, adhocServerFromOptionsOrPreferences)
{
    // One row of input and result. mNames holds one name or none: an empty list means no server is
    // expected, while a list with an empty string means a server whose name is empty.
    struct sCase
    {
        std::string mOption;
        std::string mPreference;
        std::vector<std::string> mNames;
        int mPort;
    };
    // A colon is required, so "lab" alone gives no server. Text that is not a number gives port 0:
    // "lab:x" becomes lab with port 0, and "a:b:c" splits at the first colon into a and "b:c",
    // also port 0. Numbers outside the port range, 70000 and -1, give no server. The preference is
    // used when the option is empty; with both set, "opt:8" wins over "pref:7".
    sCase const cases[] = {
        {"lab:5000", "", {"lab"}, 5000}, {"lab", "", {}, 0},          {":5000", "", {""}, 5000},
        {"lab:x", "", {"lab"}, 0},       {"lab:70000", "", {}, 0},    {"a:b:c", "", {"a"}, 0},
        {"lab:-1", "", {}, 0},           {"", "pref:7", {"pref"}, 7}, {"opt:8", "pref:7", {"opt"}, 8},
    };
    for (sCase const& entry : cases)
    {
        mOptions["adhocClassroom"] = entry.mOption;
        mPreferences->setPreference("adhocClassroom", zopCore::cString(entry.mPreference));
        auto const server = manager().makeAdhocServer();
        // Asserts that a server was made exactly when a name is expected, so mNames[0] is read
        // only when it exists.
        ASSERT_EQ(server != nullptr, !entry.mNames.empty()) << entry.mOption;
        if (server)
        {
            EXPECT_EQ(server->getName().toStdString(), entry.mNames[0]) << entry.mOption;
            EXPECT_EQ(server->getPort(), entry.mPort) << entry.mOption;
        }
    }

    mOptions["adhocClassroom"] = "lab:5000";
    mOptions["adhocPassword"] = "on the command line";
    // A failed registry load must not cost the user the ad hoc server, which is still listed
    // afterwards.
    mReply = "not json";
    manager().loadClassroomRegistry();
    EXPECT_EQ(manager().getLastError(),
              "Classroom registry load failure: \nThe registry's answer is not a list of servers.");
    EXPECT_EQ(names(), (std::vector<std::string>{"lab"}));
    EXPECT_TRUE(manager().getServers()[0]->getPassword().isEmpty()) << "never taken from the command line";
}

TEST_F(ClassroomTest, connectingWithoutATransportEndsInError)
{
    // No session factory is installed in this test, so the attempt to connect has no transport and
    // must fail.
    manager().loadClassroomRegistry();
    std::vector<std::pair<int, std::string>> states;
    manager().mServerStateChanged.connect(
        this, [&](cClassroomManager::ServerPtr, cClassroomManager::ServerState state,
                  zopCore::cString const& text) { states.emplace_back(state, text.toStdString()); });
    auto const server = manager().getServers().at(0);
    manager().connectToServer(server);
    // Waits for the end of the operation as well as for both states, since the checks below read
    // what it leaves behind.
    ASSERT_TRUE(pumpUntil([&] { return states.size() == 2 && !manager().isOperationRunning(); }));
    // State 0 comes first with no text, then state 3 with the reason.
    EXPECT_EQ(states, (std::vector<std::pair<int, std::string>>{{0, ""}, {3, "Raknet not enabled."}}));
    EXPECT_EQ(manager().getCurrentServer(), nullptr);
    EXPECT_FALSE(mClient->isConnected());
    EXPECT_EQ(mClient->getLastMessage(), "Raknet not enabled.");
}

TEST_F(ClassroomTest, theOpenSessionsFileAndUsersReachTheCurrentServer)
{
    // The factory has to be in place before connecting, as the client makes its session from it.
    makeTestSessions();
    manager().loadClassroomRegistry();
    auto const server = manager().getServers().at(0);
    auto const progress = std::make_shared<zopCore::cProgress>();
    EXPECT_FALSE(server->sendSharedFile(progress)) << "no session yet";
    manager().connectToServer(server);
    // The session exists at this point but has not reported a connection; the server becomes
    // current only after mConnected fires.
    ASSERT_TRUE(pumpUntil([&] { return mSession && !manager().isOperationRunning(); }));
    cSessionIO& io = *mSession;
    io.mConnected.fire(2u);
    ASSERT_TRUE(pumpUntil([&] { return manager().getCurrentServer() == server; }));
    EXPECT_EQ(server->getUserCount(), 2);

    // The session reports on a thread of its own.
    auto const onSessionThread = [&](std::function<void()> const& report)
    {
        // Runs the report on another thread while the main loop keeps going. Joining at once could
        // block forever if the report waits for the main thread, so the flag is awaited first.
        std::atomic<bool> done = false;
        std::thread thread(
            [&]
            {
                report();
                done = true;
            });
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
        thread.join();
        // Delivers what the report has queued for the main thread, so the caller can check results
        // at once.
        MainLoop::main().runUntilIdle();
    };
    // The list is filled before the reporting thread starts, so it is not changed while that
    // thread may read it.
    for (char const* user : {"me", "ann", "bob"})
        io.mUsers.append(user);
    onSessionThread([&] { io.mUsersChanged.fire("bob", zopCore::kListChangeAdded); });
    EXPECT_EQ(server->getUserCount(), 3);

    std::vector<int> events;
    server->mSharedFileEvent.connect(this, [&](int event) { events.push_back(event); });
    ASSERT_TRUE(server->sendSharedFile(progress));
    EXPECT_EQ(io.mSentFiles, std::vector<int>{QRXSharedWorkspaceStateIO_V9::kAnchorFile});
    // The mode is 1 while the file is being sent and returns to 0 after the session reports it
    // sent.
    EXPECT_EQ(server->getTransferMode(), 1);
    onSessionThread(
        [&]
        {
            io.mSharedFileStatusChanged.fire(QRXSharedWorkspaceStateIO_V9::kAnchorFile,
                                             QRXSharedWorkspaceStateIO_V9::kSending, 0.5f);
            io.mSharedFileStatusChanged.fire(QRXSharedWorkspaceStateIO_V9::kAnchorFile,
                                             QRXSharedWorkspaceStateIO_V9::kSent, 1.0f);
        });
    // The progress keeps the 0.5 of the kSending report; the 1.0 that comes with kSent is not
    // copied into it.
    EXPECT_FLOAT_EQ(progress->getProgress(), 0.5f);
    EXPECT_EQ(events, (std::vector<int>{1, 6})) << "sending finished, then sent";
    EXPECT_EQ(server->getTransferMode(), 0);

    onSessionThread(
        [&]
        {
            io.mSharedFileStatusChanged.fire(QRXSharedWorkspaceStateIO_V9::kAnchorFile,
                                             QRXSharedWorkspaceStateIO_V9::kNewVersionAvailable, 0.0f);
        });
    EXPECT_EQ(events.back(), 0) << "a new remote file";
    // The value comes from the session's getSharedFileValue, which shows that the server asked the
    // open session for the new version.
    EXPECT_EQ(server->getSharedFileValue(), 42);
    mClient->disconnectServer();
}

TEST_F(ClassroomTest, aSessionTheClientClosedAndDroppedIsLeftAlone)
{
    makeTestSessions();
    manager().loadClassroomRegistry();
    auto const server = manager().getServers().at(0);
    manager().connectToServer(server);
    ASSERT_TRUE(pumpUntil([&] { return mSession && !manager().isOperationRunning(); }));
    mSession.load()->mConnected.fire(1u);
    ASSERT_TRUE(pumpUntil([&] { return manager().getCurrentServer() == server; }));

    // The client keeps the closed session only until it closes the next one.
    mClient->disconnectServer();
    // Goes straight to the client, without the manager. Opening and closing this second session
    // makes the client destroy the first one, which the manager had been following.
    mClient->connectServer("class1.example", 4464, {}, "pw");
    mClient->disconnectServer();
    MainLoop::main().runUntilIdle();
    EXPECT_EQ(manager().getCurrentServer(), nullptr);
    // Destroying the manager must not touch the session that is already gone, for example to
    // disconnect from it.
    mManager.reset();
    MainLoop::main().runUntilIdle();
}

TEST_F(ClassroomTest, aFailedOperationIsReportedAndTheNextOneMayStart)
{
    std::vector<std::string> reported;
    manager().getErrorEvent().connect(this, [&](std::shared_ptr<zopCore::cError> error)
                                      { reported.push_back(error->getMessage().toStdString()); });
    // The exception is thrown inside the operation, so it has to reach the error event rather than
    // the code that started it.
    manager().startAsyncOperation(std::make_shared<zopCore::cConcreteRunnable>(
        [](auto const&) { throw zopCore::cExceptionBase("operation failed"); }));
    // The main loop has not been run since the first start, so that operation still counts as
    // running even if it has already thrown. The second start throws to its caller.
    EXPECT_EQ(messageOf(
                  [&] {
                      manager().startAsyncOperation(
                          std::make_shared<zopCore::cConcreteRunnable>([](auto const&) {}));
                  }),
              "Previous operation still in progress.");
    ASSERT_TRUE(pumpUntil([&] { return !manager().isOperationRunning(); }));
    // Just one message: the refused start was thrown to its caller and not also sent to the error
    // event.
    EXPECT_EQ(reported, (std::vector<std::string>{"operation failed"}));
    manager().loadClassroomRegistryAsync();
    // Shows that a failed operation frees the slot; the load starts without an exception and its
    // list arrives.
    EXPECT_TRUE(
        pumpUntil([&] { return !manager().isOperationRunning() && !manager().getServers().empty(); }));
}

TEST_F(ClassroomTest, theListShowsServersAndTurnsButtonsIntoRequests)
{
    // The servers are loaded before the data source is built, so it has its rows from the start.
    manager().loadClassroomRegistry();
    cClassroomListDataSource list;
    std::vector<std::string> chosen;
    list.mServerChosen.connect(this, [&](std::shared_ptr<cClassroomServer> server)
                               { chosen.push_back(server->getName().toStdString()); });
    ASSERT_EQ(list.getNumberOfRows(), 2u);
    EXPECT_EQ(list.getText(zopUI::IndexPath(0), 0), "Anatomy 1");
    // Column 0 holds the server's name and column 1 the localized text of its button.
    EXPECT_EQ(list.getText(zopUI::IndexPath(1), 1), zopCore::cNativeLocalization::getString(811));
    list.buttonClicked(zopUI::IndexPath(1), 0, 0);
    EXPECT_TRUE(chosen.empty()) << "the name column has no action";
    list.buttonClicked(zopUI::IndexPath(1), 1, 0);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Broken key"}));
    list.setButtonsEnabled(false);
    // Disabling the buttons affects the action column; the name cell in the same row stays
    // enabled.
    EXPECT_FALSE(list.isCellEnabled(zopUI::IndexPath(0), 1));
    EXPECT_TRUE(list.isCellEnabled(zopUI::IndexPath(0), 0));
    // Empties the shown list without another load; the row count drops from 2 to 0.
    list.hideServers();
    EXPECT_EQ(list.getNumberOfRows(), 0u);
}

} // namespace
