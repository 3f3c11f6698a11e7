#pragma once

#include "app/sharing/QRXSharedWorkspaceStateIO_V9.h"
#include "app/sharing/cSynchronizedWorkspace.h"
#include "core/EventBase.h"
#include "core/cBuffer.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zopUtilities
{
class cTimer;
}

namespace Quoravex
{

// The application's end of a classroom session. While a session is open it
// publishes the local workspace through the session I/O (in full when it is the
// only user, then change by change), fetches the shared workspace every 100 ms
// and applies it with the I/O's send switch off, so that what it applies is not
// published back. With no session transport every connection ends Failed with
// the factory's text.
class cSynchronizedStateClient
{
public:
    enum ConnectionStatus : int32_t
    {
        Disconnected = 0,
        Connected = 1, // with the number of users
        Failed = 2,    // with the reason
    };

    using WorkspaceMaker = std::function<std::shared_ptr<cSynchronizedWorkspace>()>;

    // The view settings the application shares (WorkspaceViewSetting bits):
    // every setting but the font size.
    static constexpr int32_t kApplicationSyncMask = 0x5F;
    // The one state type the application's session peers exchange.
    static constexpr uint8_t kApplicationStateType = 3;

    // The application passes kApplicationSyncMask, the list {kApplicationStateType}
    // and the maker of its workspace, which the first session calls (the views the
    // workspace reads exist by then). Without a workspace no session opens.
    cSynchronizedStateClient(int32_t syncMask, std::vector<uint8_t> stateTypeList,
                             WorkspaceMaker makeWorkspace = {});
    virtual ~cSynchronizedStateClient();
    cSynchronizedStateClient(cSynchronizedStateClient const&) = delete;
    cSynchronizedStateClient& operator=(cSynchronizedStateClient const&) = delete;

    // Opens a session; an open one is closed first. The arguments are the
    // transport's.
    void connectServer(zopCore::cString const& host, uint16_t port,
                       zopCore::cBuffer<unsigned char, int> const& publicKey,
                       zopCore::cString const& password);
    // Closes the session and reports Disconnected, or Failed with the I/O's error
    // text; nothing without a session.
    void disconnectServer();
    bool isConnected() const;
    QRXSharedWorkspaceStateIO_V9* getSessionIO() const { return mSessionIO.get(); }
    // The same, for a listener that holds it weakly so as to let go of its events
    // safely once the session is closed and gone.
    std::shared_ptr<QRXSharedWorkspaceStateIO_V9> getSession() const { return mSessionIO; }
    bool getSendChanges() const;
    void setSendChanges(bool send);
    zopCore::cString getLastMessage() const;
    int32_t getSyncMask() const { return mSyncMask; }

    // Follows the shared parts of the workspace and publishes their changes.
    void registerStateListeners();
    void unregisterStateListeners();

    zopCore::EventBase<ConnectionStatus, uint16_t, zopCore::cString const&> mConnectionStatusChanged;

private:
    bool makeWorkspace();
    void onSessionConnected(uint32_t count);
    void onSessionLost();
    void onUpdateTimer();
    void receiveRemoteState();
    void applyWorkspaceState(sWorkspaceState const& state);
    // Applies the state; an error is kept as the last message and logged.
    void applyReportingFailure(sWorkspaceState const& state);
    void applyPart(sWorkspaceState const& state, WorkspaceStateType type);
    void applyViewSettings(sWorkspaceState const& state);
    void onCurrentDatasetChanged();
    void onDatasetLoaded();
    void connectDatasetListeners();
    void disconnectDatasetListeners();
    void sendFullState();
    void resetSharedState();
    void sendViewSettings();
    sViewSettingsValue buildViewSettings() const;
    void sendCamera();
    void sendCrossSection();
    void fillLocalUserState(QRXUserState& state) const;
    // Shows a remote user's pointer as the user's state places it; a state with
    // poses that are not finite is passed over.
    void placeUserPointer(zopCore::cString const& user, QRXUserState const& state);
    void updateUserPointers();
    // Runs the publishing call on the session I/O under the client's lock.
    template <typename Function>
    void publish(Function&& function);

    std::shared_ptr<QRXSharedWorkspaceStateIO_V9> mSessionIO;
    std::shared_ptr<QRXSharedWorkspaceStateIO_V9> mRetiredIO; // the last closed session's
    zopCore::cString mLastMessage;
    std::unique_ptr<zopUtilities::cTimer> mUpdateTimer;
    int32_t mNextChangeNumber = 0;
    mutable std::recursive_mutex mMutex;
    WorkspaceMaker mMakeWorkspace;
    std::shared_ptr<cSynchronizedWorkspace> mWorkspace;
    sWorkspaceState mPendingState; // a received dataset switch waiting for the load
    int32_t mSyncMask;
    std::vector<uint8_t> mStateTypeList;
    // Last, so that they go first: on the workspace's frames, on the open
    // session's timer and I/O (guarded by the mutex, like the session), and on the
    // workspace's changes while they are shared (the dataset's once it is loaded).
    zopCore::cScopedConnection mFrameConnection;
    std::vector<zopCore::cScopedConnection> mSessionConnections;
    std::vector<zopCore::cScopedConnection> mStateConnections;
    std::vector<zopCore::cScopedConnection> mDatasetConnections;
};

} // namespace Quoravex
