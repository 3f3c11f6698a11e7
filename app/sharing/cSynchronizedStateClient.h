#pragma once

#include "app/sharing/QRXSharedWorkspaceStateIO_V9.h"
#include "core/EventBase.h"
#include "core/cBuffer.h"
#include "core/cString.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Quoravex
{

// The application's end of a classroom session: opens and closes the session
// I/O and reports the connection status. The mirroring of the application state
// over the session is not part of this client yet; with no session transport
// every connection ends Failed with the factory's text.
class cSynchronizedStateClient
{
public:
    enum ConnectionStatus : int32_t
    {
        Disconnected = 0,
        Connected = 1, // with the number of users
        Failed = 2,    // with the reason
    };

    // The application passes the sync mask 95 and the state-type list {3}.
    cSynchronizedStateClient(int32_t syncMask, std::vector<uint8_t> stateTypeList);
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
    bool getSendChanges() const;
    void setSendChanges(bool send);
    zopCore::cString getLastMessage() const;
    int32_t getSyncMask() const { return mSyncMask; }

    zopCore::EventBase<ConnectionStatus, uint16_t, zopCore::cString const&> mConnectionStatusChanged;

private:
    void onSessionConnected(uint32_t count);
    void onSessionLost();

    std::unique_ptr<QRXSharedWorkspaceStateIO_V9> mSessionIO;
    std::unique_ptr<QRXSharedWorkspaceStateIO_V9> mRetiredIO; // the last closed session's
    zopCore::cString mLastMessage;
    mutable std::recursive_mutex mMutex;
    int32_t mSyncMask;
    std::vector<uint8_t> mStateTypeList;
};

} // namespace Quoravex
