#pragma once

#include "app/sharing/sWorkspaceState.h"
#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/cArray.h"
#include "core/cErrorProducer.h"
#include "core/cString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zopVolumeApp
{
class cPin;
}

namespace Quoravex
{

// The session end of a classroom: the local workspace is published through it,
// the shared workspace and the other users' states come back from it. This
// application has no session transport: the factory makes no I/O, and an I/O
// made directly (tests, a future transport) is inert unless a subclass works.
class QRXSharedWorkspaceStateIO_V9 : public zopCore::cErrorProducer
{
public:
    enum NamedSharedFile : int32_t
    {
        kAnchorFile = 1,
    };
    enum SharedFileStatus : int32_t
    {
        kReceiving = 1,
        kReceived = 2,
        kNewVersionAvailable = 3,
        kSending = 4,
        kSent = 5,
    };

    using UserStates = std::map<zopCore::cString, QRXUserState>;
    using Factory =
        std::function<std::pair<std::unique_ptr<QRXSharedWorkspaceStateIO_V9>, zopCore::cString>()>;

    static constexpr char kNoTransportMessage[] = "Raknet not enabled.";

    explicit QRXSharedWorkspaceStateIO_V9(int32_t creationValue = 0) : mCreationValue(creationValue) {}
    ~QRXSharedWorkspaceStateIO_V9() override = default;

    // An I/O and an error text: without a transport no I/O and "Raknet not enabled.".
    static std::pair<std::unique_ptr<QRXSharedWorkspaceStateIO_V9>, zopCore::cString> createSessionIO();
    // Replaces the factory behind createSessionIO (empty: the built-in one).
    static void setFactory(Factory factory);

    zopCore::EventBase<QRXUserState&> mLocalUserStateRequested;
    zopCore::EventBase<uint32_t> mConnected;
    zopCore::EventBase<> mConnectionLost;
    zopCore::EventBase<zopCore::cString const&, zopCore::ListChangeType> mUsersChanged;
    zopCore::EventBase<zopCore::cString const&, QRXUserState const&> mRemoteUserStateReceived;
    zopCore::EventBase<zopCore::cString const&> mRemoteUserRemoved;
    zopCore::EventBase<NamedSharedFile, SharedFileStatus, float> mSharedFileStatusChanged;

    // Publishing the local workspace; inert without a transport.
    virtual void setDatasetId(zopCore::cString const&) {}
    virtual void setSkinOpacity(float) {}
    virtual void setCamera(sCameraValue const&) {}
    virtual void setPlaneState(uint8_t, sPlaneStateValue) {}
    virtual void setCrossSection(sCrossSectionValue const&) {}
    virtual void setStructureVisibility(uint16_t, uint8_t) {}
    virtual void setStructureTransform(uint16_t, Pose const&) {}
    virtual void setStructureHighlightColor(uint16_t, zopMath::Color4<unsigned char> const&) {}
    virtual void setCustomPinEdit(int32_t, std::shared_ptr<zopVolumeApp::cPin> const&) {}
    virtual void setViewSettings(sViewSettingsValue const&) {}
    virtual void setCurrentURI(zopIO::cURI const&) {}

    virtual void update() {}
    // True when a shared state arrived: its newer parts and the newest change number.
    virtual bool getRemoteState(sWorkspaceState&, int32_t, uint32_t&) { return false; }
    virtual bool isConnected() const { return false; }
    virtual zopCore::cArray<zopCore::cString> getConnectedUsers() const { return {}; }
    virtual void sendSharedFile(NamedSharedFile) {}
    virtual bool getSharedFileValue(NamedSharedFile, int32_t, int32_t& value) const
    {
        value = 0;
        return false;
    }

    // The last state of each other user of the session.
    UserStates getRemoteUserStates() const;
    zopCore::cString getErrorMessage() const { return mErrorMessage; }
    void setSendChanges(bool send) { mSendChanges = send; }
    bool getSendChanges() const { return mSendChanges; }
    void setStateTypeList(std::vector<uint8_t> list) { mStateTypeList = std::move(list); }
    std::vector<uint8_t> const& getStateTypeList() const { return mStateTypeList; }
    bool containsStateType(uint8_t value) const;
    int32_t getCreationValue() const { return mCreationValue; }

protected:
    // For the transport: keeps a user's state and fires mRemoteUserStateReceived,
    // or forgets it and fires mRemoteUserRemoved.
    void storeRemoteUserState(zopCore::cString const& user, QRXUserState const& state);
    void removeRemoteUserState(zopCore::cString const& user);

    zopCore::cString mErrorMessage;

private:
    mutable std::mutex mRemoteUserStatesMutex;
    UserStates mRemoteUserStates;
    int32_t mCreationValue;
    bool mSendChanges = true;
    std::vector<uint8_t> mStateTypeList;
};

} // namespace Quoravex
