/*
 * Drives cSynchronizedStateClient between two fakes: a session I/O that records outgoing calls as
 * text lines and hands out queued states, and a workspace of plain values whose setters fire
 * change events. Local edits go from workspace event through the client to the session's recorded
 * lines; peer states go from the fake's queue, on a timer tick, through the client into the
 * workspace. The fixture owns the workspace and the client, installs the fake through the
 * process-wide session factory, and moves time by hand. A test must install the factory before
 * connecting, and must fire mConnected before the client reports a connection or publishes. The
 * last test checks isLessonPage by itself.
 */
#include "app/sharing/cSynchronizedStateClient.h"

#include "../../support/ManualClockTest.h"
#include "volumeapp/cPin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

namespace
{

using namespace Quoravex;
using namespace std::chrono_literals;

// The quaternion 0, 0, 0, 1 is the identity rotation, so poses built here differ only in position
// and can be compared by their translation.
Pose poseAt(float x, float y, float z)
{
    return Pose({x, y, z}, {0, 0, 0, 1});
}

// The %g format drops trailing zeros, so 500 prints as "500" and 0.25 as "0.25", which keeps the
// expected lines short. Its six significant digits plus sign and exponent fit well inside 32
// characters.
std::string text(float value)
{
    char line[32];
    std::snprintf(line, sizeof line, "%g", double(value));
    return line;
}

// A session I/O the test drives: connected, with an error text the test sets.
// It records what it sends (only while its send switch is on) and hands out the
// shared states the test queues.
class cFakeSessionIO : public QRXSharedWorkspaceStateIO_V9
{
public:
    bool isConnected() const override { return true; }
    // Sets the base class's message. The client consults it when a session connects or ends: with
    // a text set, the end is reported as Failed with that text instead of Disconnected.
    void setError(char const* text) { mErrorMessage = text; }

    void setDatasetId(zopCore::cString const& id) override { send("dataset " + id.toStdString()); }
    void setSkinOpacity(float opacity) override { send("skin " + text(opacity)); }
    void setCamera(sCameraValue const& camera) override { send("camera " + text(camera.mFocalDistance)); }
    void setPlaneState(uint8_t axis, sPlaneStateValue state) override
    {
        // std::to_string has no overload for uint8_t, so the value is promoted to int and prints
        // as digits, not as a character.
        send("plane " + std::to_string(axis) + " clip " + std::to_string(state.mClipState) + " draw " +
             std::to_string(state.mDrawState));
    }
    void setCrossSection(sCrossSectionValue const& value) override
    {
        send("cross " + text(value.mViewWidth));
    }
    void setStructureVisibility(uint16_t id, uint8_t state) override
    {
        send("visibility " + std::to_string(id) + "=" + std::to_string(state));
    }
    void setStructureTransform(uint16_t id, Pose const& pose) override
    {
        send("transform " + std::to_string(id) + " x " + text(pose.getTranslation().x));
    }
    void setStructureHighlightColor(uint16_t id, zopMath::Color4<unsigned char> const& color) override
    {
        send("colour " + std::to_string(id) + " red " + std::to_string(color.red));
    }
    // Only the action is recorded. The pin is never dereferenced, so an edit without a pin can
    // pass through as well.
    void setCustomPinEdit(int32_t action, std::shared_ptr<zopVolumeApp::cPin> const&) override
    {
        send("pin " + std::to_string(action));
    }
    void setViewSettings(sViewSettingsValue const& value) override
    {
        auto const& c = value.mBackgroundColor;
        send("view flags " + std::to_string(value.mFlags) + " mask " + std::to_string(value.mMask) +
             " colour " + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
             std::to_string(c.blue) + " font " + std::to_string(value.mFontSize));
    }
    void setCurrentURI(zopIO::cURI const& page) override { send("page " + page.text()); }
    // Plays the part of a peer: the state goes through the base class's own store, so the client
    // learns of it by the same route as in a real session.
    void userState(char const* user, QRXUserState const& state) { storeRemoteUserState(user, state); }
    void userLeft(char const* user) { removeRemoteUserState(user); }
    void update() override { send("update"); }

    bool getRemoteState(sWorkspaceState& state, int32_t next, uint32_t& newest) override
    {
        // Recorded before the queue is looked at, so mAskedFrom counts every poll, including those
        // that find nothing. Tests use it both to count timer ticks and to see which change number
        // the client wants next.
        mAskedFrom.push_back(next);
        if (mQueued.empty())
            return false;
        // The requested number does not filter anything; the front entry is handed out whatever
        // the client asks for. That lets a test deliver several records with the same number.
        state = mQueued.front().first;
        newest = mQueued.front().second;
        mQueued.pop_front();
        return true;
    }

    std::vector<std::string> mSent;
    std::vector<int32_t> mAskedFrom;
    std::deque<std::pair<sWorkspaceState, uint32_t>> mQueued;

private:
    void send(std::string line)
    {
        // The switch belongs to the base class and is operated by the client. Because lines are
        // dropped while it is off, a missing line in mSent shows that the client suppressed an
        // echo or has not yet joined.
        if (getSendChanges())
            mSent.push_back(std::move(line));
    }
};

// The application as the client sees it: plain values, each setter firing the
// event that the application would fire for the change.
class cFakeWorkspace : public cSynchronizedWorkspace
{
public:
    zopCore::cString getDatasetId() const override { return mDatasetId; }
    // Knows exactly two ids: the current one and "other". Any further id counts as unknown, which
    // is how a test provokes the unrecognised dataset path.
    DatasetMatch findDataset(zopCore::cString const& id) const override
    {
        if (id == mDatasetId)
            return DatasetMatch::kCurrent;
        return id == "other" ? DatasetMatch::kOther : DatasetMatch::kUnknown;
    }
    void switchDataset(zopCore::cString const& id) override
    {
        mDatasetId = id;
        // Cleared before the event fires, so a handler that calls whenDatasetLoaded from within it
        // is queued and not run at once.
        mLoaded = false;
        mDatasetChanged.fire();
    }
    // Calls back immediately when nothing is loading, otherwise keeps the callback until
    // finishLoad. Callers therefore have to cope with being called back before this method
    // returns.
    void whenDatasetLoaded(std::function<void()> loaded) override
    {
        if (mLoaded)
            loaded();
        else
            mWaiting.push_back(std::move(loaded));
    }
    void finishLoad()
    {
        // Set before the callbacks run, so one that asks for the loaded state again is served
        // directly.
        mLoaded = true;
        // The exchange empties mWaiting first. The loop then walks its own list, which a callback
        // cannot grow or invalidate by registering another one, and no callback runs twice.
        for (auto& loaded : std::exchange(mWaiting, {}))
            loaded();
    }

    float getSkinOpacity() const override { return mSkinOpacity; }
    void setSkinOpacity(float opacity) override
    {
        mSkinOpacity = opacity;
        mSkinOpacityChanged.fire(opacity);
    }
    std::optional<sCameraValue> getCamera() const override { return mCamera; }
    void setCamera(sCameraValue const& camera) override
    {
        mCamera = camera;
        mCameraChanged.fire();
    }
    zopMath::TransformT<float> getModelNodeTransform() const override { return mModelNode; }
    // A fixed id that theLocalUserLooksFromTheCamera expects to find in the outgoing user state.
    uint16_t getPointedStructureId() const override { return 77; }

    std::vector<std::pair<uint8_t, sPlaneStateValue>> getPlaneStates() const override
    {
        return {mPlanes.begin(), mPlanes.end()};
    }
    bool setPlaneState(uint8_t axis, sPlaneStateValue state) override
    {
        mPlanes[axis] = state;
        mPlaneStateChanged.fire(axis, state);
        return true;
    }
    sCrossSectionValue getCrossSection() const override { return mCrossSection; }
    void setCrossSection(sCrossSectionValue const& value) override
    {
        mCrossSection = value;
        mCrossSectionChanged.fire();
    }
    std::map<uint16_t, uint8_t> getVisibilities() const override { return mVisibilities; }
    // Merges the given ids into the map and leaves the others alone, then fires once for the whole
    // batch. The batch counter lets a test tell one call with two ids from two calls with one id
    // each.
    void setVisibilities(std::map<uint16_t, uint8_t> const& states) override
    {
        ++mVisibilityBatches;
        for (auto const& [id, state] : states)
            mVisibilities[id] = state;
        mVisibilityChanged.fire(states);
    }
    std::map<uint16_t, Pose> getStructureTransforms() const override { return mTransforms; }
    bool setStructureTransform(uint16_t id, Pose const& pose) override
    {
        mTransforms[id] = pose;
        mStructureTransformChanged.fire(id, pose);
        return true;
    }
    // Notes every request, even for an id without a transform, and returns whether there was one
    // to remove. Unlike setStructureTransform it fires no event.
    bool resetStructureTransform(uint16_t id) override
    {
        mResetTransforms.push_back(id);
        return mTransforms.erase(id) > 0;
    }
    std::map<uint16_t, zopMath::Color4<unsigned char>> getHighlightColors() const override { return mColors; }
    // An id without an entry yields a default colour, so asking after a highlight was removed
    // still gives a value to publish.
    zopMath::Color4<unsigned char> getHighlightColor(uint16_t id) const override
    {
        auto const found = mColors.find(id);
        return found == mColors.end() ? zopMath::Color4<unsigned char>() : found->second;
    }
    void setHighlightColor(uint16_t id, zopMath::Color4<unsigned char> const& color) override
    {
        mColors[id] = color;
        mHighlightColorsChanged.fire({id});
    }
    std::vector<PinPtr> getUserPins() const override { return mPins; }
    // Records the action and fires the event but leaves mPins unchanged, so the pins a test refers
    // to stay put whatever edits arrive.
    void applyUserPinEdit(int32_t action, PinPtr const& pin) override
    {
        mPinEdits.push_back(action);
        mUserPinChanged.fire(action, pin);
    }
    sViewSettings getViewSettings() const override { return mView; }
    void setTemplateFlags(uint32_t flags) override { setView(mView.mTemplateFlags, flags); }
    void setCrossSectionLabels(bool shown) override { setView(mView.mCrossSectionLabels, shown); }
    void setBackgroundColor(zopMath::Color3<float> const& color) override
    {
        setView(mView.mBackgroundColor, color);
    }
    void setFontSize(int32_t size) override { setView(mView.mFontSize, size); }
    void setLabels(bool shown) override { setView(mView.mLabels, shown); }
    void setXRPanelVisible(int panel, bool visible) override { setView(mView.mXRPanels[panel], visible); }
    bool showLessonPage(zopIO::cURI const& page) override
    {
        mPages.push_back(page.text());
        mLessonPageChanged.fire(page);
        return true;
    }
    void resetSharedParts() override
    {
        ++mResets;
        // Goes through the setter, so a reset fires the opacity event just as a user's edit would.
        setSkinOpacity(0);
    }
    bool hasUserPointer(zopCore::cString const& user) const { return mPointers.count(user) > 0; }
    bool hasUserPointers() const override { return !mPointers.empty(); }
    void setUserPointer(zopCore::cString const& user, sUserPointer const& pointer) override
    {
        mPointers[user] = pointer;
    }
    void removeUserPointer(zopCore::cString const& user) override { mPointers.erase(user); }
    void removeAllUserPointers() override { mPointers.clear(); }
    void redrawUserPointers() override { ++mRedraws; }

    zopCore::cString mDatasetId = "body";
    bool mLoaded = true;
    std::vector<std::function<void()>> mWaiting;
    float mSkinOpacity = 0.25f;
    // After the pose come the focal, near and far distances. The focal distance of 500 is the
    // value tests look for to see that a camera was published or left untouched.
    std::optional<sCameraValue> mCamera = sCameraValue{poseAt(1, 2, 3), 500, 1, 2000};
    zopMath::TransformT<float> mModelNode;
    std::map<uint8_t, sPlaneStateValue> mPlanes{{0, {0, 1}}, {1, {0, 0}}};
    sCrossSectionValue mCrossSection{poseAt(0, 0, 0), {1, 1, 1}, 300};
    std::map<uint16_t, uint8_t> mVisibilities{{4, 1}, {9, 0}};
    int mVisibilityBatches = 0;
    std::map<uint16_t, Pose> mTransforms{{12, poseAt(5, 0, 0)}};
    std::vector<uint16_t> mResetTransforms;
    std::map<uint16_t, zopMath::Color4<unsigned char>> mColors{{7, {255, 0, 0, 255}}};
    std::vector<PinPtr> mPins{
        std::make_shared<zopVolumeApp::cPin>(zopVolumeApp::kPinSetTypeUser3D, 7, nullptr)};
    std::vector<int32_t> mPinEdits;
    // These start values determine the "view flags" lines expected below: template flags 0x8, 0x4
    // and 0x1, both kinds of labels on, no panel set, an orange background and font size 12.
    sViewSettings mView{true, 0x8 | 0x4 | 0x1, true, {}, true, {1.0f, 0.5f, 0.0f}, 12};
    std::vector<std::string> mPages;
    int mResets = 0;
    std::map<zopCore::cString, sUserPointer> mPointers;
    int mRedraws = 0;

private:
    // Takes the value as a type of its own so that a bool can be stored in an optional<bool>
    // panel. The event fires even when the value stays the same.
    template <typename T, typename V>
    void setView(T& field, V value)
    {
        field = value;
        mViewSettingsChanged.fire();
    }
};

// Fixture with one client on a fake workspace and a clock that moves only through advance. Reports
// are collected from construction on, so a test sees each status change in order.
class SynchronizedStateClientTest : public cManualClockTest
{
protected:
    SynchronizedStateClientTest()
    {
        mClient.mConnectionStatusChanged.connect(this,
                                                 [this](cSynchronizedStateClient::ConnectionStatus status,
                                                        uint16_t users, zopCore::cString const& text) {
                                                     mReports.push_back({status, users, text.toStdString()});
                                                 });
    }
    ~SynchronizedStateClientTest() override
    {
        // Closing here, while all members still exist, matters because the status handler appends
        // to mReports, which is declared after mClient and thus destroyed before it.
        mClient.disconnectServer();
        // The factory is shared by the whole process and its lambda captures this fixture. Left
        // installed, it would point to a destroyed object and would also spoil the test that
        // expects no transport.
        QRXSharedWorkspaceStateIO_V9::setFactory(nullptr);
    }

    // Each connection gets a fresh fake. Ownership goes to the caller through the unique_ptr;
    // mLastIO is only an observer and refers to the latest session.
    void useFakeSessions()
    {
        QRXSharedWorkspaceStateIO_V9::setFactory(
            [this]
            {
                auto io = std::make_unique<cFakeSessionIO>();
                mLastIO = io.get();
                return std::make_pair(std::unique_ptr<QRXSharedWorkspaceStateIO_V9>(std::move(io)),
                                      zopCore::cString());
            });
    }
    void connect() { mClient.connectServer("host", 1, {}, "secret"); }
    // An open session with that many users; what was sent so far is forgotten.
    void open(uint32_t users)
    {
        useFakeSessions();
        connect();
        mLastIO->mConnected.fire(users);
        mLastIO->mSent.clear();
    }
    // The state must be queued before the clock moves: 100ms is one period of the client's update
    // timer, and that tick fetches it.
    void receive(sWorkspaceState const& state, uint32_t newest)
    {
        mLastIO->mQueued.push_back({state, newest});
        advance(100ms);
    }

    struct sReport
    {
        int mStatus;
        int mUsers;
        std::string mText;
        // The defaulted comparison lets a test compare the whole report history as one vector, so
        // extra or reordered reports fail too.
        bool operator==(sReport const&) const = default;
    };

    std::shared_ptr<cFakeWorkspace> mWorkspace = std::make_shared<cFakeWorkspace>();
    // The mask 95 is 0x5F, every bit from 0x1 to 0x40 except 0x20. The list {3} is what the
    // session returns from getStateTypeList. The workspace is declared before the client, so it is
    // also destroyed after it.
    cSynchronizedStateClient mClient{95, {3}, [this] { return mWorkspace; }};
    std::vector<sReport> mReports;
    cFakeSessionIO* mLastIO = nullptr;
};

using Lines = std::vector<std::string>;

// No factory is installed here, so connecting fails at once, leaves no session, and keeps the
// reason available as the last message.
TEST_F(SynchronizedStateClientTest, withoutATransportEveryConnectionFails)
{
    connect();
    EXPECT_EQ(mReports, (std::vector<sReport>{{cSynchronizedStateClient::Failed, 0, "Raknet not enabled."}}));
    EXPECT_FALSE(mClient.isConnected());
    EXPECT_EQ(mClient.getSessionIO(), nullptr);
    EXPECT_EQ(mClient.getLastMessage(), "Raknet not enabled.");
    mClient.disconnectServer();
    EXPECT_EQ(mReports.size(), 1u) << "no session, nothing to report";
}

TEST_F(SynchronizedStateClientTest, aSessionOpensClosesAndIsReplacedCleanly)
{
    useFakeSessions();
    connect();
    EXPECT_TRUE(mReports.empty()) << "Connected follows from the session";
    ASSERT_NE(mLastIO, nullptr);
    EXPECT_EQ(mLastIO->getStateTypeList(), std::vector<uint8_t>{3});
    // The event carries 32 bits but the report 16, so the count wraps: 70003 - 65536 = 4467.
    mLastIO->mConnected.fire(70003u);
    EXPECT_EQ(mReports.back(), (sReport{cSynchronizedStateClient::Connected, 4467, ""}));

    // Connecting again closes the open session first.
    connect();
    mLastIO->mConnected.fire(1u);
    EXPECT_EQ(mReports, (std::vector<sReport>{{cSynchronizedStateClient::Connected, 4467, ""},
                                              {cSynchronizedStateClient::Disconnected, 0, ""},
                                              {cSynchronizedStateClient::Connected, 1, ""}}));

    // The text has to be set before the loss is signalled, as the report takes it from the
    // session.
    mLastIO->setError("peer gone");
    mLastIO->mConnectionLost.fire();
    EXPECT_EQ(mReports.back(), (sReport{cSynchronizedStateClient::Failed, 0, "peer gone"}));
    EXPECT_EQ(mClient.getSessionIO(), nullptr);
}

// An error text outranks the connected event: no report, nothing published. The failure surfaces
// only when the session is closed, as Failed and not Disconnected.
TEST_F(SynchronizedStateClientTest, aSessionWithAnErrorTextIsNotReportedConnected)
{
    useFakeSessions();
    connect();
    mLastIO->setError("refused");
    mLastIO->mConnected.fire(2u);
    EXPECT_TRUE(mReports.empty());
    EXPECT_TRUE(mLastIO->mSent.empty()) << "nothing is published";
    mClient.disconnectServer();
    EXPECT_EQ(mReports, (std::vector<sReport>{{cSynchronizedStateClient::Failed, 0, "refused"}}));
}

TEST_F(SynchronizedStateClientTest, aLoneUserPublishesTheWholeWorkspace)
{
    useFakeSessions();
    connect();
    mLastIO->mConnected.fire(1u);
    // Flags 23 are 0x10 + 0x4 + 0x2 + 0x1. The workspace's 0x8 does not leave as 0x8, since two
    // template bits swap places on the wire. Green 0.5 becomes 127.5 and is cut to 127. The font
    // size goes out as 0 because mask 95 lacks 0x20.
    Lines const view = {"view flags 23 mask 95 colour 255,127,0 font 0"};
    Lines full = view;
    // The order is part of the expectation. The dataset comes first, just as a receiver has to
    // settle it before applying the remaining parts, and "update" closes the batch.
    Lines const state = {"dataset body",
                         "visibility 4=1",
                         "visibility 9=0",
                         "transform 12 x 5",
                         "colour 7 red 255",
                         "plane 0 clip 0 draw 1",
                         "plane 1 clip 0 draw 0",
                         "skin 0.25",
                         view[0],
                         "camera 500",
                         "cross 300",
                         "pin 0",
                         "update"};
    full.insert(full.end(), state.begin(), state.end());
    EXPECT_EQ(mLastIO->mSent, full) << "the view settings at registration, then the full state";
    EXPECT_TRUE(mClient.getSendChanges());
}

TEST_F(SynchronizedStateClientTest, localChangesArePublishedUntilTheSessionCloses)
{
    open(1);
    mWorkspace->setPlaneState(2, {1, 3});
    mWorkspace->setSkinOpacity(0.5f);
    mWorkspace->setCamera({poseAt(0, 0, 0), 42, 1, 10});
    mWorkspace->setVisibilities({{4, 0}, {5, 1}});
    mWorkspace->setStructureTransform(3, poseAt(2, 0, 0));
    // The fake has no setter that removes a colour, so the entry is erased and the event fired by
    // hand. The client then reads the default colour, whose red is 0.
    mWorkspace->mColors.erase(7);
    mWorkspace->mHighlightColorsChanged.fire({7});
    mWorkspace->applyUserPinEdit(2, mWorkspace->mPins[0]);
    mWorkspace->setFontSize(30);
    mWorkspace->showLessonPage(zopIO::cURI("https://lessons.example/heart.html"));
    EXPECT_EQ(mLastIO->mSent, (Lines{"plane 2 clip 1 draw 3", "skin 0.5", "camera 42", "visibility 4=0",
                                     "visibility 5=1", "transform 3 x 2", "colour 7 red 0", "pin 2",
                                     "view flags 23 mask 95 colour 255,127,0 font 0",
                                     "page https://lessons.example/heart.html"}))
        << "a colour back to none goes out clear; the font size is not shared under mask 95";

    auto* io = mLastIO;
    mClient.disconnectServer();
    // The workspace outlives the session, so handlers left connected would still run on later
    // edits with no session to send to.
    EXPECT_FALSE(mWorkspace->mPlaneStateChanged.hasConnections());
    EXPECT_FALSE(mWorkspace->mVisibilityChanged.hasConnections());
    EXPECT_FALSE(mWorkspace->mDatasetChanged.hasConnections());
    EXPECT_FALSE(mWorkspace->mViewSettingsChanged.hasConnections());
    auto const sent = io->mSent.size();
    mWorkspace->setSkinOpacity(0.1f);
    EXPECT_EQ(io->mSent.size(), sent);
}

// A user who joins others must not overwrite their work: the shared parts are reset and local
// edits stay unsent until the session's state has been applied.
TEST_F(SynchronizedStateClientTest, joiningAnOpenSessionResetsAndWaitsForTheFirstSharedState)
{
    open(3);
    EXPECT_EQ(mWorkspace->mResets, 1);
    EXPECT_FALSE(mClient.getSendChanges()) << "off until the first shared state is applied";
    mWorkspace->setSkinOpacity(0.75f);
    EXPECT_TRUE(mLastIO->mSent.empty());

    advance(100ms);
    EXPECT_FALSE(mClient.getSendChanges()) << "nothing arrived yet";
    sWorkspaceState shared;
    shared.mSkinOpacity = 0.4f;
    shared.markChanged(SkinOpacity, 9);
    receive(shared, 9);
    EXPECT_FLOAT_EQ(mWorkspace->mSkinOpacity, 0.4f);
    EXPECT_TRUE(mClient.getSendChanges());
    EXPECT_EQ(mLastIO->mSent, Lines{"update"}) << "the applied opacity is not echoed";
    advance(100ms);
    // The empty poll leaves the position at 0, so the next one asks from 0 again. After a state
    // whose newest change is 9, the client continues at 10.
    EXPECT_EQ(mLastIO->mAskedFrom, (std::vector<int32_t>{0, 0, 10}));
}

// One record carries eleven kinds of change. Each apply goes through a setter that fires the
// workspace's event, so the absence of outgoing lines at the end shows that sending was off
// meanwhile.
TEST_F(SynchronizedStateClientTest, aReceivedStateAppliesEveryPartWithoutEcho)
{
    open(1);
    sWorkspaceState shared;
    shared.mDatasetId = "body";
    shared.mSkinOpacity = 0.6f;
    shared.mCameraFocalDistance = 321;
    shared.mCameraNearDistance = 1;
    shared.mCameraFarDistance = 4000;
    shared.mPlaneStates = {{0, {1, 3}}};
    shared.mCrossSectionViewScales = {2, 2, 2};
    shared.mCrossSectionViewWidth = 150;
    // The value 0x101 is wider than the workspace's uint8_t state; its low byte is 0x01, so
    // structure 9 becomes 1.
    shared.mStructureVisibility = {{4, {0, 1}}, {9, {0x101, 1}}};
    // Structure 12 gets the identity pose, which goes to resetStructureTransform, while 13 gets a
    // real offset and is set.
    shared.mStructureTransforms = {{12, {Pose(), 1}}, {13, {poseAt(1, 0, 0), 1}}};
    shared.mStructureHighlightColors = {{7, {{0, 0, 255, 255}, 1}}};
    // The last number is the action. Action 3 is accepted without a pin, whereas action 0 without
    // one is skipped, as badPartsFromAPeerAreSkipped checks.
    shared.mCustomPinEdits = {
        {mWorkspace->mPins[0], 1, 0, 0}, {nullptr, 1, 0, 3}, {mWorkspace->mPins[0], 1, 0, 9}};
    // The bits 0x2 and 0x8 trade places, which gives the same pair locally. 0x10 turns the cross
    // section labels on and 0x40 the panel with index 1.
    shared.mViewFlags = 0x2 | 0x8 | 0x10 | 0x40;
    shared.mBackgroundColor = {255, 127, 0};
    shared.mFontSize = 20;
    shared.mViewSettingsMask = 95;
    shared.mCurrentURI = zopIO::cURI("https://lessons.example/knee.html");
    for (WorkspaceStateType const type :
         {DatasetId, SkinOpacity, CameraState, PlaneState, CrossSectionState, AnatomyVisibility,
          AnatomyTransform, CustomPinEdits, ViewSettings, AnatomyHighlightColor, CurrentURI})
        shared.markChanged(type, 1);
    receive(shared, 1);

    cFakeWorkspace const& w = *mWorkspace;
    EXPECT_FLOAT_EQ(w.mSkinOpacity, 0.6f);
    EXPECT_FLOAT_EQ(w.mCamera->mFocalDistance, 321);
    EXPECT_EQ(w.mPlanes.at(0), (sPlaneStateValue{1, 3}));
    EXPECT_FLOAT_EQ(w.mCrossSection.mViewWidth, 150);
    // Both structures arrive in a single setVisibilities call, so the workspace sees one change
    // event and not one per structure.
    EXPECT_EQ(w.mVisibilityBatches, 1);
    EXPECT_EQ(w.mVisibilities, (std::map<uint16_t, uint8_t>{{4, 0}, {9, 1}})) << "the low 8 bits";
    EXPECT_EQ(w.mResetTransforms, std::vector<uint16_t>{12}) << "the identity resets";
    EXPECT_FLOAT_EQ(w.mTransforms.at(13).getTranslation().x, 1);
    EXPECT_EQ(w.mColors.at(7).blue, 255);
    EXPECT_EQ(w.mPinEdits, (std::vector<int32_t>{0, 3})) << "action 9 is skipped";
    EXPECT_EQ(w.mView.mTemplateFlags, 0x8u | 0x2u) << "MPR and lesson change places";
    EXPECT_TRUE(w.mView.mCrossSectionLabels);
    EXPECT_FLOAT_EQ(w.mView.mBackgroundColor.red, 1.0f);
    // The byte 127 comes back as 127 / 255 = 0.498, not as the 0.5 a sender started from, hence
    // the tolerance.
    EXPECT_NEAR(w.mView.mBackgroundColor.green, 0.498f, 1e-3);
    EXPECT_EQ(w.mView.mFontSize, 12) << "the mask 95 does not share the font size";
    EXPECT_FALSE(w.mView.mLabels);
    EXPECT_EQ(w.mView.mXRPanels[1], std::optional<bool>(true));
    EXPECT_EQ(w.mPages, Lines{"https://lessons.example/knee.html"});
    EXPECT_EQ(mLastIO->mSent, Lines{"update"}) << "nothing applied goes back out";
    EXPECT_TRUE(mClient.getSendChanges());
}

// Every part is checked on its own and a bad one leaves the old value standing. The expectations
// are therefore the fake's start values.
TEST_F(SynchronizedStateClientTest, badPartsFromAPeerAreSkipped)
{
    open(1);
    sWorkspaceState shared;
    shared.mSkinOpacity = 2.0f;
    // NaN makes every ordered comparison false, so a check written as "reject if not above zero"
    // behaves differently here from "reject if zero or below".
    shared.mCameraFocalDistance = NAN;
    // One entry has axis 7, one clip state 5 and one draw state 9. Accepting the entry for axis 7
    // or axis 2 would add a key to the map, which starts with axes 0 and 1.
    shared.mPlaneStates = {{7, {0, 3}}, {1, {5, 3}}, {2, {0, 9}}};
    shared.mCrossSectionViewWidth = -1;
    shared.mCustomPinEdits = {{nullptr, 1, 0, 0}};
    for (WorkspaceStateType const type :
         {SkinOpacity, CameraState, PlaneState, CrossSectionState, CustomPinEdits})
        shared.markChanged(type, 1);
    receive(shared, 1);
    EXPECT_FLOAT_EQ(mWorkspace->mSkinOpacity, 0.25f);
    EXPECT_FLOAT_EQ(mWorkspace->mCamera->mFocalDistance, 500);
    EXPECT_EQ(mWorkspace->mPlanes.size(), 2u);
    EXPECT_FLOAT_EQ(mWorkspace->mCrossSection.mViewWidth, 300);
    EXPECT_TRUE(mWorkspace->mPinEdits.empty());

    struct sCamera
    {
        char const* mFault;
        sCameraValue mCamera;
    } const cameras[] = {
        {"no near distance", {poseAt(0, 0, 0), 300, 0, 2000}},
        {"far before near", {poseAt(0, 0, 0), 300, 10, 5}},
        {"no focal distance", {poseAt(0, 0, 0), -1, 1, 2000}},
        {"not a rotation", {Pose({0, 0, 0}, {0, 0, 0, 0}), 300, 1, 2000}},
    };
    for (auto const& [fault, camera] : cameras)
    {
        sWorkspaceState record;
        record.mCameraTransform = camera.mPose;
        record.mCameraFocalDistance = camera.mFocalDistance;
        record.mCameraNearDistance = camera.mNearDistance;
        record.mCameraFarDistance = camera.mFarDistance;
        record.markChanged(CameraState, 2);
        receive(record, 2);
        EXPECT_FLOAT_EQ(mWorkspace->mCamera->mFocalDistance, 500) << fault;
    }
}

// A state for another dataset is applied in two stages: the switch at once, the rest from the load
// callback. Sending stays off in between, so half-loaded values do not reach the peers.
TEST_F(SynchronizedStateClientTest, aDatasetSwitchWaitsForTheLoad)
{
    open(1);
    sWorkspaceState shared;
    shared.mDatasetId = "other";
    shared.mSkinOpacity = 0.9f;
    shared.markChanged(DatasetId, 4);
    shared.markChanged(SkinOpacity, 4);
    receive(shared, 4);
    EXPECT_EQ(mWorkspace->mDatasetId, "other");
    EXPECT_FLOAT_EQ(mWorkspace->mSkinOpacity, 0.25f) << "the rest waits for the load";
    EXPECT_FALSE(mClient.getSendChanges());

    shared.mSkinOpacity = 0.8f;
    // The record still names "other", which by now is the current dataset, so no second switch
    // starts. Its opacity 0.8 replaces the pending 0.9 and is what the load applies.
    receive(shared, 6);
    EXPECT_FLOAT_EQ(mWorkspace->mSkinOpacity, 0.25f) << "a state meanwhile only refreshes the pending one";
    mLastIO->mSent.clear();

    mWorkspace->finishLoad();
    EXPECT_FLOAT_EQ(mWorkspace->mSkinOpacity, 0.8f);
    EXPECT_TRUE(mClient.getSendChanges());
    mWorkspace->setVisibilities({{4, 0}});
    EXPECT_EQ(mLastIO->mSent.back(), "visibility 4=0") << "the new dataset's changes are published";
}

// An unknown dataset stops the record at that point, since the later parts describe a model that
// is not there. The position still moves past change 5, so the next poll asks from 6 and the
// message does not repeat on every tick.
TEST_F(SynchronizedStateClientTest, anUnknownDatasetIsReportedOnceAndPassedOver)
{
    open(1);
    sWorkspaceState shared;
    shared.mDatasetId = "abc";
    shared.mSkinOpacity = 0.9f;
    shared.markChanged(DatasetId, 5);
    shared.markChanged(SkinOpacity, 5);
    receive(shared, 5);
    EXPECT_EQ(mClient.getLastMessage(), "New dataset 'abc' not recoginized.");
    EXPECT_FLOAT_EQ(mWorkspace->mSkinOpacity, 0.25f) << "the parts after it are not applied";
    EXPECT_TRUE(mClient.getSendChanges()) << "sending goes on";
    advance(100ms);
    EXPECT_EQ(mLastIO->mAskedFrom.back(), 6) << "the record is not fetched again";
}

TEST_F(SynchronizedStateClientTest, theViewSettingsFollowTheSyncMask)
{
    struct sCase
    {
        int32_t mMask;
        char const* mExpected;
    } const cases[] = {
        {95, "view flags 151 mask 95 colour 255,127,0 font 0"},
        {0x20 | 0x4, "view flags 128 mask 36 colour 0,0,0 font 12"},
        {0x2, "view flags 6 mask 2 colour 0,0,0 font 0"},
        {0, "view flags 0 mask 0 colour 0,0,0 font 0"},
    };
    mWorkspace->mView.mXRPanels = {false, std::nullopt, true};
    useFakeSessions();
    for (auto const& c : cases)
    {
        // The mask is fixed at construction, so each case needs a client of its own; the fixture's
        // client stays unconnected here.
        cSynchronizedStateClient client(c.mMask, {3}, [this] { return mWorkspace; });
        client.connectServer("host", 1, {}, "");
        mLastIO->mConnected.fire(2u);
        ASSERT_FALSE(mLastIO->mSent.empty());
        // Only the first line is compared, because the view settings go out at registration,
        // before the client turns to joining the two-user session.
        EXPECT_EQ(mLastIO->mSent.front(), c.mExpected) << "mask " << c.mMask;
    }
}

TEST_F(SynchronizedStateClientTest, theLocalUserLooksFromTheCamera)
{
    open(1);
    QRXUserState user;
    mLastIO->mLocalUserStateRequested.fire(user);
    EXPECT_TRUE(isSamePose(user.mHeadPose, poseAt(1, 2, 3), 0));
    EXPECT_EQ(user.mHands[1], (sHandState{1, poseAt(1, 2, 3), 1.0f}));
    EXPECT_EQ(user.mSelectedStructureId, 77);

    // The model node's transform is undone: (1, 2, 3) minus (1, 0, 0) is (0, 2, 3), and dividing
    // by the scale 2 gives (0, 1, 1.5).
    mWorkspace->mModelNode = zopMath::TransformT<float>(poseAt(1, 0, 0));
    mWorkspace->mModelNode.setScaleFactor({2, 2, 2});
    mLastIO->mLocalUserStateRequested.fire(user);
    EXPECT_TRUE(isSamePose(user.mHeadPose, poseAt(0, 1, 1.5f), 1e-6f))
        << "in the model node's frame, its scale included";
}

TEST_F(SynchronizedStateClientTest, remoteUsersShowAsPointersWhileTheSessionIsOpen)
{
    open(2);
    advance(100ms);
    EXPECT_EQ(mWorkspace->mRedraws, 0) << "no pointers, nothing to draw";

    QRXUserState ann;
    ann.mHeadPose = poseAt(0, 0, 9);
    // The hand at index 1 supplies the pointer: its state decides whether it shows, its pose where
    // it starts and its last value how long it is.
    ann.mHands[1] = {1, poseAt(1, 2, 3), 2.0f};
    ann.mSelectedStructureId = 42;
    mLastIO->userState("ann", ann);
    ASSERT_TRUE(mWorkspace->hasUserPointer("ann"));
    auto const& shown = mWorkspace->mPointers.at("ann");
    EXPECT_TRUE(isSamePose(shown.mPointerPose, poseAt(1, 2, 3), 0));
    EXPECT_FLOAT_EQ(shown.mLength, 2.0f);
    EXPECT_TRUE(isSamePose(shown.mHeadPose, poseAt(0, 0, 9), 0));
    EXPECT_EQ(shown.mStructureId, 42);
    EXPECT_TRUE(shown.mShown);
    advance(100ms);
    EXPECT_EQ(mWorkspace->mRedraws, 1) << "the timer redraws the pointers";

    QRXUserState broken = ann;
    broken.mHands[1].mPose = poseAt(NAN, 0, 0);
    mLastIO->userState("bob", broken);
    EXPECT_FALSE(mWorkspace->hasUserPointer("bob")) << "a pose that is not finite is passed over";

    // Every frame places every user again, so a pointer the scene lost comes back.
    mWorkspace->mPointers.clear();
    ann.mHands[1].mState = 0;
    mLastIO->userState("ann", ann);
    // Cleared again after the new state arrived, so the pointer found below can only have come
    // from the frame event.
    mWorkspace->mPointers.clear();
    mWorkspace->mFrameStarted.fire();
    ASSERT_TRUE(mWorkspace->hasUserPointer("ann"));
    EXPECT_FALSE(mWorkspace->mPointers.at("ann").mShown) << "a hand state of 0 hides the pointer";

    mLastIO->userLeft("ann");
    EXPECT_FALSE(mWorkspace->hasUserPointer("ann"));
    // Puts a pointer back so that the disconnect has something to remove.
    mLastIO->userState("ann", ann);
    mClient.disconnectServer();
    EXPECT_FALSE(mWorkspace->hasUserPointers()) << "closing the session removes every pointer";
    EXPECT_FALSE(mWorkspace->mFrameStarted.hasConnections());
}

TEST_F(SynchronizedStateClientTest, theUpdateTimerRunsOnlyWhileTheSessionIsOpen)
{
    open(1);
    advance(250ms);
    // Opening asks once, and ticks at 100ms and 200ms ask again; the one due at 300ms is not
    // reached within 250ms.
    EXPECT_EQ(mLastIO->mAskedFrom.size(), 3u) << "the full publish and two ticks";
    auto const asked = mLastIO->mAskedFrom.size();
    auto* io = mLastIO;
    mClient.disconnectServer();
    advance(300ms);
    EXPECT_EQ(io->mAskedFrom.size(), asked);
}

// A page is accepted if it shares scheme and host with the online start page or lies in the folder
// of the offline one. Host case and query do not matter, but http in place of https does.
TEST(LessonPageTest, aPeerMayShowOnlyPagesOfTheLessonSiteOrFolder)
{
    zopIO::cURI const online("https://lessons.example/index.html");
    zopIO::cURI const offline("file:///opt/quoravex/lessons/index.html");
    struct sCase
    {
        char const* mPage;
        bool mAccepted;
    } const cases[] = {
        {"https://lessons.example/heart.html", true},
        {"https://LESSONS.example/knee.html?part=2", true},
        {"file:///opt/quoravex/lessons/heart.html", true},
        {"http://lessons.example/heart.html", false},
        {"https://lessons.example.evil.example/heart.html", false},
        {"https://evil.example/", false},
        {"file:///etc/passwd", false},
        {"file:///opt/quoravex/lessons/../../../etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (auto const& c : cases)
        EXPECT_EQ(isLessonPage(zopIO::cURI(c.mPage), online, offline), c.mAccepted) << c.mPage;
    // With neither lesson location configured there is nothing to match, so even an ordinary
    // lesson page is refused.
    EXPECT_FALSE(isLessonPage(zopIO::cURI("https://lessons.example/a.html"), zopIO::cURI(), zopIO::cURI()));
}

} // namespace
