#pragma once

#include "core/EventBase.h"
#include "core/cBuffer.h"
#include "core/cProgress.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "json11.hpp"

#include <cstdint>
#include <memory>

namespace Quoravex
{

class cSynchronizedStateClient;

// A classroom server: the endpoint of a shared session, from the registry's
// reply or the ad hoc settings, with its user count while connected and the
// transfer of the session's shared anchor file.
class cClassroomServer
{
public:
    // From a registry record: a missing or mistyped key reads as "" or 0; a
    // "publicKey" that is not Base64 gives an empty key.
    explicit cClassroomServer(json11::Json const& record);
    // Named after the host.
    cClassroomServer(zopCore::cString const& host, uint16_t port, zopCore::cString const& publicKeyBase64,
                     zopCore::cString const& password);
    virtual ~cClassroomServer() = default;

    zopCore::cString getName() const { return mName; }
    zopIO::cURI getHost() const { return mHost; }
    uint16_t getPort() const { return mPort; }
    zopCore::cBuffer<unsigned char, int> const& getPublicKey() const { return mPublicKey; }
    zopCore::cString getPassword() const { return mPassword; }
    int getUserCount() const { return mUserCount; }
    // Fires mUserCountChanged when the count changes.
    void setUserCount(int count);
    int32_t getSharedFileValue() const { return mSharedFileValue; }
    // What the server's shared file is doing (the transfer mode).
    enum TransferMode : int32_t
    {
        kTransferIdle = 0,
        kTransferSending = 1,
        kTransferReceiving = 2,
    };
    int32_t getTransferMode() const { return mTransferMode; }

    // The client whose session this server's transfers go through; the
    // classroom manager hands it over as it connects to the server.
    void setStateClient(std::shared_ptr<cSynchronizedStateClient> const& client) { mStateClient = client; }
    // Sends the session's shared anchor file; the progress model takes the
    // transfer's progress. False, and nothing changes, without an open session.
    bool sendSharedFile(std::shared_ptr<zopCore::cProgress> progress);
    // Receiving: the progress model takes the transfer's progress.
    virtual void receiveSharedFile(std::shared_ptr<zopCore::cProgress> progress);
    virtual void sharedFileSent();
    // A status of the shared file (the session I/O's SharedFileStatus); newValue
    // is the value of a newly announced file.
    virtual void onSharedFileStatus(int status, float progress, int32_t newValue);

    zopCore::EventBase<int> mUserCountChanged;
    // 0 a new remote file, 1 sending finished, 3 receiving finished, 6 sent.
    zopCore::EventBase<int> mSharedFileEvent;

private:
    int32_t mTransferMode = kTransferIdle;
    int32_t mSharedFileValue = 0;
    std::shared_ptr<zopCore::cProgress> mTransferProgress;
    std::weak_ptr<cSynchronizedStateClient> mStateClient;
    zopCore::cString mName;
    zopIO::cURI mHost;
    uint16_t mPort = 0;
    zopCore::cBuffer<unsigned char, int> mPublicKey;
    zopCore::cString mPassword;
    int mUserCount = 0;
};

} // namespace Quoravex
