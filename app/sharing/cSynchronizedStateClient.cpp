/*
 * Keeps a local workspace and a shared session in step. Workspace events go to the session's I/O,
 * mostly through publish, while a 100 ms timer fetches remote changes from mNextChangeNumber on
 * and applies them part by part. Sending is switched off while remote parts are applied, so that
 * they do not go back out. A record that names another dataset waits in mPendingState until that
 * dataset has loaded. connectServer sets up the session, onSessionConnected registers the
 * workspace listeners and starts the timer, and disconnectServer undoes both.
 */
#include "app/sharing/cSynchronizedStateClient.h"

#include "core/cExceptionBase.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cTimer.h"

#include <cmath>

namespace Quoravex
{

namespace
{

constexpr int kUpdateInterval = 100; // milliseconds
constexpr uint8_t kPlaneAxes = 3;
constexpr uint8_t kMaxDrawState = 3;
constexpr uint8_t kMaxClipState = 2;
// The highest action is also the one that applyPart accepts without a pin.
constexpr int32_t kMaxPinAction = 3;
constexpr float kUnitTolerance = 0.01f; // of a quaternion's squared length

// The record's pane bits (0x2 MPR, 0x4 3D, 0x8 lesson) and the view template's
// (0x8 MPR, 0x4 3D, 0x2 lesson) swap 0x2 and 0x8; other bits are not carried.
uint32_t swapPaneBits(uint32_t flags)
{
    // The swap is its own inverse, so sending and applying share it: 0x6 becomes 0xC (0x2 moves to
    // 0x8, 0x4 stays), and 0xC becomes 0x6 again.
    return ((flags & 0x8) >> 2) | (flags & 0x4) | ((flags & 0x2) << 2);
}

bool isFinite(Pose const& pose)
{
    auto const& t = pose.getTranslation();
    auto const& r = pose.getRotation();
    return std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z) && std::isfinite(r.x) &&
           std::isfinite(r.y) && std::isfinite(r.z) && std::isfinite(r.w);
}

// A usable camera: a finite pose turned by a unit quaternion, positive distances
// and the far plane beyond the near one.
bool isValid(sCameraValue const& camera)
{
    auto const& r = camera.mPose.getRotation();
    float const squaredLength = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
    // The tolerance on the squared length allows lengths of about 0.995 to 1.005. A zero
    // quaternion misses by 1 and is refused.
    return isFinite(camera.mPose) && std::fabs(squaredLength - 1.0f) < kUnitTolerance &&
           std::isfinite(camera.mFocalDistance) && camera.mFocalDistance > 0 &&
           std::isfinite(camera.mNearDistance) && camera.mNearDistance > 0 &&
           std::isfinite(camera.mFarDistance) && camera.mFarDistance > camera.mNearDistance;
}

bool isValid(sCrossSectionValue const& crossSection)
{
    // One unusable scale refuses the whole cross section, so it is not applied in part.
    for (float const scale : crossSection.mViewScales)
        if (!std::isfinite(scale) || scale <= 0)
            return false;
    return isFinite(crossSection.mTransform) && std::isfinite(crossSection.mViewWidth) &&
           crossSection.mViewWidth > 0;
}

bool isValid(uint8_t axis, sPlaneStateValue state)
{
    // Accepts axes 0 to 2, draw states up to 3 and clip states up to 2; the values come from
    // another participant's record.
    return axis < kPlaneAxes && state.mDrawState <= kMaxDrawState && state.mClipState <= kMaxClipState;
}

// A transform that is the identity: the translation exactly, the rotation within
// the record's rotation tolerance.
bool isIdentity(Pose const& transform)
{
    return isSamePose(transform, Pose(), 0.0f);
}

} // namespace

cSynchronizedStateClient::cSynchronizedStateClient(int32_t syncMask, std::vector<uint8_t> stateTypeList,
                                                   WorkspaceMaker makeWorkspace)
    : mMakeWorkspace(std::move(makeWorkspace)), mSyncMask(syncMask), mStateTypeList(std::move(stateTypeList))
{
}

cSynchronizedStateClient::~cSynchronizedStateClient()
{
    // The handlers capture a plain this, so the session and its connections have to end before the
    // members do. If a session is open, its end is still reported through
    // mConnectionStatusChanged.
    disconnectServer();
}

// Runs the function under mMutex, so that disconnectServer cannot take the session away meanwhile.
// Without a session the change is dropped.
template <typename Function>
void cSynchronizedStateClient::publish(Function&& function)
{
    std::lock_guard lock(mMutex);
    if (mSessionIO)
        function(*mSessionIO);
}

// The workspace is made at the first connect that needs it and kept for later sessions. A maker
// that returned null is tried again at the next connect; an empty maker gives false.
bool cSynchronizedStateClient::makeWorkspace()
{
    std::lock_guard lock(mMutex);
    if (!mWorkspace && mMakeWorkspace)
        mWorkspace = mMakeWorkspace();
    return mWorkspace != nullptr;
}

// Builds the timer and the connections in locals and stores them under the lock at the end,
// mSessionIO last. Returning from here does not mean being connected: the I/O reports that through
// mConnected, which leads to onSessionConnected.
void cSynchronizedStateClient::connectServer(zopCore::cString const&, uint16_t,
                                             zopCore::cBuffer<unsigned char, int> const&,
                                             zopCore::cString const&)
{
    // A second session would find this client's listeners on the sources already.
    disconnectServer();
    auto [io, message] = QRXSharedWorkspaceStateIO_V9::createSessionIO();
    // The workspace has to exist before anything listens to its events, so its absence is handled
    // like a session that could not be made.
    if (io && !makeWorkspace())
    {
        io.reset();
        message = zopCore::cString("There is no workspace to share.");
    }
    if (!io)
    {
        zopCore::cString copy;
        {
            std::lock_guard lock(mMutex);
            mLastMessage = message;
            // Copied so that the event fires after the lock is released; getLastMessage, which a
            // listener may call, takes the same mutex.
            copy = mLastMessage;
        }
        mConnectionStatusChanged.fire(Failed, 0, copy);
        return;
    }
    io->setStateTypeList(mStateTypeList);
    auto timer = std::make_unique<zopUtilities::cTimer>(0, kUpdateInterval, false, "SyncUpdateTimer");
    std::vector<zopCore::cScopedConnection> connections;
    connections.emplace_back(timer->getFireEvent(), [this](zopUtilities::cTimer&) { onUpdateTimer(); });
    connections.emplace_back(io->mConnected, [this](uint32_t count) { onSessionConnected(count); });
    connections.emplace_back(io->mConnectionLost, [this] { onSessionLost(); });
    connections.emplace_back(io->mLocalUserStateRequested,
                             [this](QRXUserState& state) { fillLocalUserState(state); });
    connections.emplace_back(io->mRemoteUserStateReceived,
                             [this](zopCore::cString const& user, QRXUserState const& state)
                             { placeUserPointer(user, state); });
    connections.emplace_back(io->mRemoteUserRemoved,
                             [this](zopCore::cString const& user) { mWorkspace->removeUserPointer(user); });
    std::lock_guard lock(mMutex);
    // Kept apart from the session's other connections because disconnectServer has to drop it
    // before them.
    mFrameConnection =
        zopCore::cScopedConnection(mWorkspace->mFrameStarted, [this] { updateUserPointers(); });
    mSessionConnections = std::move(connections);
    mUpdateTimer = std::move(timer);
    // Fetching starts again at 0, and a record still waiting from an earlier session must not be
    // applied in this one.
    mNextChangeNumber = 0;
    mPendingState.reset();
    mSessionIO = std::move(io);
}

// A count of 1 means that nobody else is in the session, so this client supplies the state.
// Otherwise it resets its shared parts and takes over what the session holds.
void cSynchronizedStateClient::onSessionConnected(uint32_t count)
{
    if (!mSessionIO || !mSessionIO->getErrorMessage().isEmpty())
        return;
    mConnectionStatusChanged.fire(Connected, uint16_t(count), zopCore::cString());
    // Off during registration, which also takes up the current dataset: with sending on,
    // onDatasetLoaded would send the full state, even from a client that is joining others.
    setSendChanges(false);
    registerStateListeners();
    if (count == 1)
    {
        setSendChanges(true);
        sendFullState();
    }
    else
        resetSharedState();
    // Started last, so that the first tick finds the listeners registered and the change number
    // settled.
    if (mUpdateTimer)
        mUpdateTimer->start();
}

void cSynchronizedStateClient::onSessionLost()
{
    if (mUpdateTimer)
        mUpdateTimer->stop();
    disconnectServer();
}

// Ends a session once: a call without one returns early and fires no event. The order is frame
// listener, workspace listeners, timer and I/O connections, user pointers, and the I/O itself
// last.
void cSynchronizedStateClient::disconnectServer()
{
    zopCore::cScopedConnection frame;
    {
        std::lock_guard lock(mMutex);
        if (!mSessionIO)
            return;
        frame = std::move(mFrameConnection);
    }
    // Dropped first, since a later frame would place pointers again after removeAllUserPointers
    // below.
    frame.reset();
    unregisterStateListeners();
    std::shared_ptr<QRXSharedWorkspaceStateIO_V9> io;
    std::unique_ptr<zopUtilities::cTimer> timer;
    std::vector<zopCore::cScopedConnection> connections;
    zopCore::cString message;
    {
        // From here on the other methods find no session, while the moved objects are taken down
        // outside the lock.
        std::lock_guard lock(mMutex);
        timer = std::move(mUpdateTimer);
        io = std::move(mSessionIO);
        connections = std::move(mSessionConnections);
        // The I/O's error text decides below between Failed and Disconnected. Without an error it
        // also clears the message of an earlier failure.
        mLastMessage = io->getErrorMessage();
        message = mLastMessage;
    }
    if (timer)
        timer->stop();
    // The listeners on the timer and the I/O go before the timer does.
    connections.clear();
    timer.reset();
    // Nothing places a pointer any more.
    mWorkspace->removeAllUserPointers();
    // The I/O may be firing the event that closes it: it is released later.
    {
        std::lock_guard lock(mMutex);
        // One closed I/O is held at a time; the next disconnect replaces it.
        mRetiredIO = std::move(io);
    }
    mConnectionStatusChanged.fire(message.isEmpty() ? Disconnected : Failed, 0, message);
}

bool cSynchronizedStateClient::isConnected() const
{
    std::lock_guard lock(mMutex);
    return mSessionIO && mSessionIO->isConnected();
}

bool cSynchronizedStateClient::getSendChanges() const
{
    std::lock_guard lock(mMutex);
    return mSessionIO && mSessionIO->getSendChanges();
}

void cSynchronizedStateClient::setSendChanges(bool send)
{
    std::lock_guard lock(mMutex);
    if (mSessionIO)
        mSessionIO->setSendChanges(send);
}

zopCore::cString cSynchronizedStateClient::getLastMessage() const
{
    std::lock_guard lock(mMutex);
    return mLastMessage;
}

void cSynchronizedStateClient::onUpdateTimer()
{
    if (!mSessionIO)
        return;
    receiveRemoteState();
    mSessionIO->update();
    // The workspace stays when a session ends but mSessionIO does not, so the session is not used
    // again after update.
    if (mWorkspace->hasUserPointers())
        mWorkspace->redrawUserPointers();
}

// mNextChangeNumber is the first change not fetched yet: when the newest one was 41 it becomes 42,
// so the next tick does not apply the same changes again. Without news nothing is altered.
void cSynchronizedStateClient::receiveRemoteState()
{
    sWorkspaceState received;
    uint32_t newest = 0;
    if (!mSessionIO->getRemoteState(received, mNextChangeNumber, newest))
        return;
    // A dataset is still loading, so later changes are merged into the waiting record and applied
    // together with it.
    if (!mPendingState.mChangedStates.empty())
        mPendingState.applyChanges(received, int32_t(newest));
    else
    {
        // Applying makes the workspace report changes to the listeners, which would send them back
        // as if they were local.
        setSendChanges(false);
        applyReportingFailure(received);
        // A waiting record at this point means that a dataset switch has begun. Sending then stays
        // off until onDatasetLoaded has applied that record.
        if (mPendingState.mChangedStates.empty())
            setSendChanges(true);
    }
    mNextChangeNumber = int32_t(newest + 1);
}

// A record this application cannot apply is reported once and passed over:
// fetching it again would fail on every tick.
void cSynchronizedStateClient::applyReportingFailure(sWorkspaceState const& state)
{
    // Parts applied before the exception stay applied and the later ones are given up. Exceptions
    // not derived from cExceptionBase pass through to the caller.
    try
    {
        applyWorkspaceState(state);
    }
    catch (zopCore::cExceptionBase const& error)
    {
        std::lock_guard lock(mMutex);
        mLastMessage = error.getMessage();
        platform::foundation::writeSystemLog("Classroom: " + mLastMessage.toStdString());
    }
}

// Applies the parts in the order of getChangedTypes. A dataset part can end the loop early, with
// an exception for an unknown dataset or by setting the whole record aside.
void cSynchronizedStateClient::applyWorkspaceState(sWorkspaceState const& state)
{
    for (WorkspaceStateType const type : state.getChangedTypes())
    {
        if (type != DatasetId)
        {
            applyPart(state, type);
            continue;
        }
        switch (mWorkspace->findDataset(state.mDatasetId))
        {
        case cSynchronizedWorkspace::DatasetMatch::kUnknown:
            throw zopCore::cExceptionBase(
                zopCore::cString::format("New dataset '%s' not recoginized.", state.mDatasetId));
        // A waiting record comes through here once its dataset has loaded: its dataset part now
        // needs nothing, and the loop goes on to the other parts.
        case cSynchronizedWorkspace::DatasetMatch::kCurrent:
            break;
        case cSynchronizedWorkspace::DatasetMatch::kOther:
            // The other parts wait until the dataset has loaded.
            mPendingState = state;
            // Called after the record is stored, because onDatasetLoaded looks for it there and
            // the load could end within this call.
            mWorkspace->switchDataset(state.mDatasetId);
            return;
        }
    }
}

// An unusable value is skipped without a report, and the record's other parts still apply.
void cSynchronizedStateClient::applyPart(sWorkspaceState const& state, WorkspaceStateType type)
{
    cSynchronizedWorkspace& workspace = *mWorkspace;
    switch (type)
    {
    case SkinOpacity:
        // NaN fails both comparisons and is skipped as well.
        if (state.mSkinOpacity >= 0 && state.mSkinOpacity <= 1)
            workspace.setSkinOpacity(state.mSkinOpacity);
        break;
    case CameraState:
        if (isValid(state.getCamera()))
            workspace.setCamera(state.getCamera());
        break;
    case PlaneState:
        for (auto const& [axis, planeState] : state.mPlaneStates)
            if (isValid(axis, planeState))
                workspace.setPlaneState(axis, planeState);
        break;
    case CrossSectionState:
        if (isValid(state.getCrossSection()))
            workspace.setCrossSection(state.getCrossSection());
        break;
    case AnatomyVisibility:
    {
        // Gathered into one map, so that the workspace gets all visibilities in a single call.
        std::map<uint16_t, uint8_t> states;
        for (auto const& [id, visibility] : state.mStructureVisibility)
            states[id] = uint8_t(visibility.mValue);
        workspace.setVisibilities(states);
        break;
    }
    case AnatomyTransform:
        for (auto const& [id, transform] : state.mStructureTransforms)
        {
            if (!isFinite(transform.mValue))
                continue;
            // An identity becomes a reset, which takes the structure's transform off instead of
            // setting one that moves nothing.
            if (isIdentity(transform.mValue))
                workspace.resetStructureTransform(id);
            else
                workspace.setStructureTransform(id, transform.mValue);
        }
        break;
    case CustomPinEdits:
        // Actions 0 to 3 are accepted, and 0 to 2 need a pin. The edits are applied in the order
        // in which the record holds them.
        for (sPinEdit const& edit : state.mCustomPinEdits)
            if (edit.mAction >= 0 && edit.mAction <= kMaxPinAction &&
                (edit.mPin || edit.mAction == kMaxPinAction))
                workspace.applyUserPinEdit(edit.mAction, edit.mPin);
        break;
    case ViewSettings:
        applyViewSettings(state);
        break;
    case AnatomyHighlightColor:
        for (auto const& [id, color] : state.mStructureHighlightColors)
            workspace.setHighlightColor(id, color.mValue);
        break;
    case CurrentURI:
        workspace.showLessonPage(state.mCurrentURI);
        break;
    default: // the model offset is not applied; unknown parts are ignored
        break;
    }
}

// A mask bit tells whether a setting is shared, the flag tells its value. With kShareLabels in the
// mask and flags of 0 the labels go off; without that mask bit they stay as they are.
void cSynchronizedStateClient::applyViewSettings(sWorkspaceState const& state)
{
    cSynchronizedWorkspace& workspace = *mWorkspace;
    int32_t const mask = state.mViewSettingsMask;
    int32_t const flags = state.mViewFlags;
    if (mask & kSharePanes)
        workspace.setTemplateFlags(swapPaneBits(uint32_t(flags)));
    if (mask & kShareCrossSectionLabels)
        workspace.setCrossSectionLabels(flags & 0x10);
    if (mask & kShareBackgroundColor)
    {
        auto const& color = state.mBackgroundColor;
        // Bytes become fractions of 1: 255 gives 1.0 and 127 gives about 0.498.
        workspace.setBackgroundColor(
            {float(color.red / 255.0), float(color.green / 255.0), float(color.blue / 255.0)});
    }
    if ((mask & kShareFontSize) && state.mFontSize > 0)
        workspace.setFontSize(state.mFontSize);
    if (mask & kShareLabels)
        workspace.setLabels(flags & 0x1);
    // Panels 0, 1 and 2 use the flags 0x20, 0x40 and 0x80, as in buildViewSettings.
    if (mask & kShareXRPanels)
        for (int panel = 0; panel < 3; ++panel)
            workspace.setXRPanelVisible(panel, flags & (0x20 << panel));
}

void cSynchronizedStateClient::registerStateListeners()
{
    // Existing connections end the call, so a repeated connection report does not make the
    // listeners send twice.
    if (!mStateConnections.empty() || !mWorkspace)
        return;
    cSynchronizedWorkspace& workspace = *mWorkspace;
    mStateConnections.emplace_back(workspace.mDatasetChanged, [this] { onCurrentDatasetChanged(); });
    // The event tells of later changes only, so the dataset that is already current is taken up by
    // hand.
    onCurrentDatasetChanged();
    mStateConnections.emplace_back(workspace.mCrossSectionChanged, [this] { sendCrossSection(); });
    mStateConnections.emplace_back(
        workspace.mPlaneStateChanged, [this](uint8_t axis, sPlaneStateValue state)
        { publish([&](QRXSharedWorkspaceStateIO_V9& io) { io.setPlaneState(axis, state); }); });
    mStateConnections.emplace_back(
        workspace.mSkinOpacityChanged, [this](float opacity)
        { publish([&](QRXSharedWorkspaceStateIO_V9& io) { io.setSkinOpacity(opacity); }); });
    mStateConnections.emplace_back(workspace.mCameraChanged, [this] { sendCamera(); });
    mStateConnections.emplace_back(
        workspace.mUserPinChanged, [this](int32_t action, cSynchronizedWorkspace::PinPtr const& pin)
        { publish([&](QRXSharedWorkspaceStateIO_V9& io) { io.setCustomPinEdit(action, pin); }); });
    mStateConnections.emplace_back(workspace.mViewSettingsChanged, [this] { sendViewSettings(); });
    mStateConnections.emplace_back(workspace.mLessonPageChanged,
                                   [this](zopIO::cURI const& page)
                                   {
                                       if (mSessionIO)
                                           mSessionIO->setCurrentURI(page);
                                   });
    // The structure-labels setting is followed at once: the whole view settings go out.
    sendViewSettings();
}

void cSynchronizedStateClient::unregisterStateListeners()
{
    disconnectDatasetListeners();
    mStateConnections.clear();
}

// Structure listeners belong to a loaded dataset: they are dropped as soon as it changes and come
// back through onDatasetLoaded. With an empty dataset id there is no load to wait for.
void cSynchronizedStateClient::onCurrentDatasetChanged()
{
    disconnectDatasetListeners();
    if (!mWorkspace->getDatasetId().isEmpty())
        mWorkspace->whenDatasetLoaded([this] { onDatasetLoaded(); });
}

// While connected there are three cases. A waiting record is applied; without one, a load with
// sending on sends the full state, and a load with sending off sends nothing but switches sending
// on for later changes.
void cSynchronizedStateClient::onDatasetLoaded()
{
    if (mSessionIO && mSessionIO->isConnected())
    {
        if (!mPendingState.mChangedStates.empty())
        {
            publish([&](QRXSharedWorkspaceStateIO_V9& io) { io.setDatasetId(mWorkspace->getDatasetId()); });
            // Applied from a copy: a further switch in it becomes the next pending state.
            sWorkspaceState pending = mPendingState;
            mPendingState.reset();
            applyReportingFailure(pending);
            // Tested again because the record may have started another dataset switch, whose own
            // load then switches sending on.
            if (mPendingState.mChangedStates.empty())
                setSendChanges(true);
        }
        else
        {
            if (getSendChanges())
                sendFullState();
            setSendChanges(true);
        }
    }
    // Connected after a waiting record is applied, so the structure changes reported meanwhile do
    // not reach these listeners.
    connectDatasetListeners();
}

void cSynchronizedStateClient::connectDatasetListeners()
{
    // A second load report without a dataset change in between keeps the one set of connections.
    if (!mDatasetConnections.empty())
        return;
    cSynchronizedWorkspace& workspace = *mWorkspace;
    mDatasetConnections.emplace_back(
        workspace.mStructureTransformChanged, [this](uint16_t id, Pose const& transform)
        { publish([&](QRXSharedWorkspaceStateIO_V9& io) { io.setStructureTransform(id, transform); }); });
    mDatasetConnections.emplace_back(workspace.mVisibilityChanged,
                                     [this](std::map<uint16_t, uint8_t> const& states)
                                     {
                                         // One publish for the whole map keeps the states of one
                                         // event together under a single lock.
                                         publish(
                                             [&](QRXSharedWorkspaceStateIO_V9& io)
                                             {
                                                 for (auto const& [id, state] : states)
                                                     io.setStructureVisibility(id, state);
                                             });
                                     });
    mDatasetConnections.emplace_back(workspace.mHighlightColorsChanged,
                                     [this](std::vector<uint16_t> const& ids)
                                     {
                                         // The event carries ids alone, so the colors are read
                                         // from the workspace as they are at this moment.
                                         publish(
                                             [&](QRXSharedWorkspaceStateIO_V9& io)
                                             {
                                                 for (uint16_t const id : ids)
                                                     io.setStructureHighlightColor(
                                                         id, mWorkspace->getHighlightColor(id));
                                             });
                                     });
}

void cSynchronizedStateClient::disconnectDatasetListeners()
{
    mDatasetConnections.clear();
}

// Writes the local workspace into the session, either as its first user or after a dataset load
// with sending on. The helpers for view settings, camera and cross section go through publish and
// take mMutex themselves.
void cSynchronizedStateClient::sendFullState()
{
    if (!mSessionIO)
        return;
    QRXSharedWorkspaceStateIO_V9& io = *mSessionIO;
    cSynchronizedWorkspace const& workspace = *mWorkspace;
    sWorkspaceState scratch;
    uint32_t newest = 0;
    io.getRemoteState(scratch, 0, newest);
    io.setDatasetId(workspace.getDatasetId());
    for (auto const& [id, state] : workspace.getVisibilities())
        io.setStructureVisibility(id, state);
    for (auto const& [id, transform] : workspace.getStructureTransforms())
        io.setStructureTransform(id, transform);
    for (auto const& [id, color] : workspace.getHighlightColors())
        io.setStructureHighlightColor(id, color);
    for (auto const& [axis, state] : workspace.getPlaneStates())
        io.setPlaneState(axis, state);
    io.setSkinOpacity(workspace.getSkinOpacity());
    sendViewSettings();
    sendCamera();
    sendCrossSection();
    for (auto const& pin : workspace.getUserPins())
        io.setCustomPinEdit(0, pin);
    // For a first user the timer has not been started yet, so the update is made here instead of
    // being left to a tick.
    io.update();
}

void cSynchronizedStateClient::resetSharedState()
{
    std::lock_guard lock(mMutex);
    setSendChanges(false);
    mWorkspace->resetSharedParts();
    // The next tick therefore fetches the session's state from the beginning, and
    // receiveRemoteState switches sending on again once it is applied.
    mNextChangeNumber = 0;
}

void cSynchronizedStateClient::sendViewSettings()
{
    publish([this](QRXSharedWorkspaceStateIO_V9& io) { io.setViewSettings(buildViewSettings()); });
}

// The mask goes out whole, while flags are set for shared settings alone. A shared setting that is
// off thus reaches the receiver as off and not as unshared.
sViewSettingsValue cSynchronizedStateClient::buildViewSettings() const
{
    sViewSettingsValue value;
    value.mMask = mSyncMask;
    cSynchronizedWorkspace::sViewSettings const local = mWorkspace->getViewSettings();
    if ((mSyncMask & kShareLabels) && local.mLabels)
        value.mFlags |= 0x1;
    // A panel whose state is unknown goes out as hidden.
    if (mSyncMask & kShareXRPanels)
        for (int panel = 0; panel < 3; ++panel)
            if (local.mXRPanels[panel].value_or(false))
                value.mFlags |= 0x20 << panel;
    if ((mSyncMask & kShareCrossSectionLabels) && local.mCrossSectionLabels)
        value.mFlags |= 0x10;
    if ((mSyncMask & kSharePanes) && local.mHasTemplate)
        value.mFlags |= int32_t(swapPaneBits(local.mTemplateFlags));
    if (mSyncMask & kShareBackgroundColor)
    {
        auto const& color = local.mBackgroundColor;
        // The product is cut and not rounded: 0.5 gives 127, which applyViewSettings turns into
        // about 0.498. Components have to lie within 0 to 1 to fit a byte.
        value.mBackgroundColor = {static_cast<unsigned char>(color.red * 255),
                                  static_cast<unsigned char>(color.green * 255),
                                  static_cast<unsigned char>(color.blue * 255)};
    }
    // Eight bits are carried, so the value lies within 0 to 255; applyViewSettings passes over a
    // 0.
    if (mSyncMask & kShareFontSize)
        value.mFontSize = local.mFontSize & 0xff;
    return value;
}

void cSynchronizedStateClient::sendCamera()
{
    // A workspace may have no camera, in which case nothing is sent.
    std::optional<sCameraValue> const camera = mWorkspace->getCamera();
    if (camera)
        publish([&](QRXSharedWorkspaceStateIO_V9& io) { io.setCamera(*camera); });
}

void cSynchronizedStateClient::sendCrossSection()
{
    sCrossSectionValue const crossSection = mWorkspace->getCrossSection();
    publish([&](QRXSharedWorkspaceStateIO_V9& io) { io.setCrossSection(crossSection); });
}

void cSynchronizedStateClient::fillLocalUserState(QRXUserState& state) const
{
    std::optional<sCameraValue> const camera = mWorkspace->getCamera();
    // The camera in the model node's frame; the scale is dropped.
    zopMath::TransformT<float> inModel = mWorkspace->getModelNodeTransform();
    inModel.invert();
    // The inverse model transform times the camera pose. With the model moved by 10 along x and
    // the camera at 12, neither turned nor scaled, the head stands at 2. Without a camera the
    // identity pose is used.
    inModel.postMultiply(zopMath::TransformT<float>(camera ? camera->mPose : Pose()));
    Pose const head(inModel.getTranslation(), inModel.getRotation());
    state.mHeadPose = head;
    // The hand shares the head's pose. placeUserPointer reads this same entry at the receiving
    // end, where a state other than 0 is passed on as true.
    state.mHands[1] = {1, head, 1.0f};
    state.mSelectedStructureId = mWorkspace->getPointedStructureId();
}

// The scene has no headset user transform of its own, so a pointer stands where
// its user's state puts it, on arrival as at every frame.
void cSynchronizedStateClient::placeUserPointer(zopCore::cString const& user, QRXUserState const& state)
{
    // One number that is not finite skips the whole state, and a pointer placed earlier stays
    // where it was.
    sHandState const& hand = state.mHands[1];
    if (!isFinite(hand.mPose) || !isFinite(state.mHeadPose) || !std::isfinite(hand.mValue))
        return;
    mWorkspace->setUserPointer(
        user, {hand.mPose, hand.mValue, state.mHeadPose, state.mSelectedStructureId, hand.mState != 0});
}

void cSynchronizedStateClient::updateUserPointers()
{
    QRXSharedWorkspaceStateIO_V9::UserStates users;
    {
        std::lock_guard lock(mMutex);
        if (!mSessionIO)
            return;
        // Copied under the lock, so that the pointers are placed without holding it.
        users = mSessionIO->getRemoteUserStates();
    }
    for (auto const& [user, state] : users)
        placeUserPointer(user, state);
}

} // namespace Quoravex
