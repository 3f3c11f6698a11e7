#pragma once

#include "app/sharing/cClassroomServer.h"
#include "app/sharing/cSynchronizedStateClient.h"
#include "core/EventBase.h"
#include "core/cErrorProducer.h"
#include "core/cScopedConnection.h"
#include "core/cString.h"
#include "io/cURI.h"
#include "json11.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zopCore
{
class cRunnable;
class cThread;
} // namespace zopCore

namespace Quoravex
{

// Knows the classroom servers (from the registry and the ad hoc settings) and
// the one the application is connected to. Registry loads, connects and
// disconnects run one at a time on an operation thread; the events fire on the
// main thread.
class cClassroomManager : public zopCore::cErrorProducer
{
public:
    using ServerPtr = std::shared_ptr<cClassroomServer>;
    using Servers = std::vector<ServerPtr>;

    enum ServerState : int32_t
    {
        kConnecting = 0,
        kConnected = 1,
        kDisconnected = 2,
        kError = 3,
    };

    // What a user is told when the installation names no classroom registry.
    static constexpr char kRegistryNotSetUpTitle[] = "Classrooms are not set up";
    static constexpr char kRegistryNotSetUpDetail[] =
        "This installation names no classroom registry, so no classrooms can be listed or joined. Whoever "
        "looks after this installation can name one in its settings.";

    cClassroomManager();
    ~cClassroomManager() override;
    cClassroomManager(cClassroomManager const&) = delete;
    cClassroomManager& operator=(cClassroomManager const&) = delete;

    Servers getServers() const;
    ServerPtr getCurrentServer() const { return mCurrentServer; }
    zopCore::cString getLastError() const;

    // Loads the registry on the calling thread (meant for worker threads);
    // without a registry address the user is told that classrooms are not set up.
    void loadClassroomRegistry();
    // The client that connects to the servers and carries their sessions; the
    // application hands it over once it has made it. Without one nothing connects.
    void setStateClient(std::shared_ptr<cSynchronizedStateClient> const& client) { mStateClient = client; }
    // The same on the operation thread.
    void loadClassroomRegistryAsync();
    void connectToServer(ServerPtr const& server);
    void disconnectFromServer();
    // Runs one operation on the operation thread; throws "Previous operation
    // still in progress." while one runs. An exception of the operation is
    // reported and ends it.
    void startAsyncOperation(std::shared_ptr<zopCore::cRunnable> runnable);
    bool isOperationRunning() const;
    // A status of the session's shared file, handed to the current server.
    void anchorStatusChanged(int status, float progress);

    zopCore::EventBase<Servers const&> mServersChanged;
    zopCore::EventBase<ServerPtr, ServerState, zopCore::cString const&> mServerStateChanged;

protected:
    // The registry request (the registry base ends with "/classrooms/").
    virtual void requestClassroomRegistry(zopIO::cURI const& registryBase,
                                          zopCore::cString const& registryId) = 0;
    virtual zopIO::cURI registryBaseAddress() const = 0;
    virtual zopCore::cString registryIdentifier() const = 0;
    // Reports silently, keeps the text and empties the shown list.
    void reportRegistryError(zopCore::cString const& message);
    // Tells the user (not silently), keeps the title and empties the shown list.
    void tellRegistryNotSetUp();
    // Replaces the list from a registry reply's body and the ad hoc server.
    void setServersFromReply(std::string const& body, ServerPtr const& adhoc);

private:
    void onConnectionStatus(cSynchronizedStateClient::ConnectionStatus status, uint16_t users,
                            zopCore::cString const& message);
    // Hands the status of the session's shared file and its user list to the
    // current server.
    void listenToSession(std::shared_ptr<QRXSharedWorkspaceStateIO_V9> const& session);
    void fireServersChanged(Servers servers);
    void fireServerState(ServerPtr server, ServerState state, zopCore::cString message);
    std::shared_ptr<cSynchronizedStateClient> client() const { return mStateClient.lock(); }
    // Runs the function on the main thread unless the manager of the flag has
    // gone by then.
    static void onMainThread(std::weak_ptr<bool> const& alive, std::function<void()> function, bool wait);

    mutable std::mutex mMutex;
    zopCore::cString mLastError;
    Servers mServers;
    ServerPtr mPendingServer;
    ServerPtr mCurrentServer;
    std::shared_ptr<zopCore::cThread> mOperationThread;
    std::weak_ptr<cSynchronizedStateClient> mStateClient;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
    // Last, so that they go first: on the client's connection status, the
    // session's shared file and users, and the operation thread's completion;
    // each owner is held weakly.
    zopCore::cScopedConnection mClientConnection;
    std::vector<zopCore::cScopedConnection> mSessionConnections;
    zopCore::cScopedConnection mOperationConnection;
};

} // namespace Quoravex
