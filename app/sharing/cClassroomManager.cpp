/*
 * Loads the list of classroom servers from a registry, connects to one of them and tells listeners
 * what became of it. Asynchronous loads, connects and disconnects share one operation slot, filled
 * by startAsyncOperation. Their outcome comes back through onMainThread, where the server slots
 * change hands: connectToServer fills the pending one, and onConnectionStatus moves it to the
 * current one. That hand-over needs the client subscription made by loadClassroomRegistry, so a
 * load comes before a connect. mMutex guards the server list, the last error and the operation
 * thread.
 */
#include "app/sharing/cClassroomManager.h"

#include "app/base/cQuoravexError.h"
#include "core/cConcreteRunnable.h"
#include "core/cExceptionBase.h"
#include "core/cThread.h"
#include "core/cThreadBoundary.h"
#include "platform/foundation/SystemLog.h"
#include "utilities/cFutureAction.h"

#include <utility>

namespace Quoravex
{

cClassroomManager::cClassroomManager() = default;

// The flag turns false before the members are destroyed, so a guarded call still waiting for the
// main thread does nothing instead of using a dead manager.
cClassroomManager::~cClassroomManager()
{
    *mAlive = false;
}

cClassroomManager::Servers cClassroomManager::getServers() const
{
    std::lock_guard lock(mMutex);
    return mServers;
}

zopCore::cString cClassroomManager::getLastError() const
{
    std::lock_guard lock(mMutex);
    return mLastError;
}

// The flag is tested when the call runs, not when it is posted, since the manager can go in
// between. The weak pointer covers a flag already freed; the value covers one that another holder
// still keeps. With wait the caller blocks until the function has run, so it must not hold a lock
// the function needs.
void cClassroomManager::onMainThread(std::weak_ptr<bool> const& alive, std::function<void()> function,
                                     bool wait)
{
    auto guarded = [alive, function = std::move(function)]
    {
        if (auto const live = alive.lock(); live && *live)
            function();
    };
    if (wait)
        zopCore::cThreadBoundary::callAndWait(guarded);
    else
        zopCore::cThreadBoundary::call(guarded);
}

// Listeners are UI: the events reach them on the main thread.
void cClassroomManager::fireServersChanged(Servers servers)
{
    // The list is captured by value because this method can return before the listeners are
    // called.
    onMainThread(
        mAlive, [this, servers] { mServersChanged.fire(servers); }, false);
}

void cClassroomManager::fireServerState(ServerPtr server, ServerState state, zopCore::cString message)
{
    onMainThread(
        mAlive, [this, server, state, message] { mServerStateChanged.fire(server, state, message); }, false);
}

void cClassroomManager::loadClassroomRegistry()
{
    auto const syncClient = client();
    // Dropped before the request and made anew after it, so that a repeated load leaves one
    // subscription, not two. A status reported in between does not reach this manager. Without a
    // client the registry is still loaded, but nothing is subscribed.
    mClientConnection.reset();
    if (registryBaseAddress().isEmpty())
        tellRegistryNotSetUp();
    else
        requestClassroomRegistry(zopIO::cURI(registryBaseAddress().toString() + "/classrooms/"),
                                 registryIdentifier());
    if (syncClient)
        mClientConnection = zopCore::cScopedConnection(
            syncClient, syncClient->mConnectionStatusChanged,
            [this](cSynchronizedStateClient::ConnectionStatus status, uint16_t users,
                   zopCore::cString const& message) { onConnectionStatus(status, users, message); });
}

// Takes the single operation slot, so it throws while a connect, a disconnect or another load is
// running.
void cClassroomManager::loadClassroomRegistryAsync()
{
    startAsyncOperation(std::make_shared<zopCore::cConcreteRunnable>(
        [this](auto const& self)
        {
            loadClassroomRegistry();
            self->setExitStatus(zopCore::kExitStatusOK);
        }));
}

// Nothing to ask: the user is told, in the words of a message box, rather than
// given the failure of a request without an address.
void cClassroomManager::tellRegistryNotSetUp()
{
    {
        // The lock ends before the error is dispatched, as a handler that calls getLastError takes
        // the same mutex.
        std::lock_guard lock(mMutex);
        mLastError = zopCore::cString(kRegistryNotSetUpTitle);
    }
    dispatchError(std::make_shared<cQuoravexError>(zopCore::kErrorLevelWarning,
                                                   zopCore::cString(kRegistryNotSetUpTitle),
                                                   zopCore::cString(kRegistryNotSetUpDetail)));
    fireServersChanged({});
}

void cClassroomManager::reportRegistryError(zopCore::cString const& message)
{
    reportError(message, true);
    {
        // Stored before the event goes out, so that a listener given the empty list can read the
        // reason with getLastError.
        std::lock_guard lock(mMutex);
        mLastError = message;
    }
    fireServersChanged({});
}

namespace
{

// A port the registry names must be a whole number a port can be: a larger one
// would wrap to another server's port.
bool hasUsablePort(json11::Json const& record)
{
    json11::Json const& port = record["port"];
    if (!port.is_number())
        return true; // no port: the record reads as port 0, as before
    double const value = port.number_value();
    // The range test comes first and keeps the conversion to int within what int can hold. 8080
    // passes; 80.5 becomes 80, differs and is refused; 70000 is refused, where 16 bits would make
    // it 4464.
    return value >= 0 && value <= 65535 && value == double(int(value));
}

} // namespace

// Replaces the server list with the usable records of a registry reply, in their order, followed
// by the ad hoc server if there is one. One bad port costs that record alone, while a reply of the
// wrong shape gives no records and is reported.
void cClassroomManager::setServersFromReply(std::string const& body, ServerPtr const& adhoc)
{
    Servers servers;
    std::string error;
    json11::Json const reply = json11::Json::parse(body, error);
    // json11 gives a null value for a key looked up in something that is not an object, so this is
    // valid before the checks below. An object without "servers" counts as an empty list, not as
    // an error.
    json11::Json const& records = reply["servers"];
    if (!error.empty() || !reply.is_object() || !(records.is_array() || records.is_null()))
        reportRegistryError(zopCore::cString(
            "Classroom registry load failure: \nThe registry's answer is not a list of servers."));
    else
        for (json11::Json const& record : records.array_items())
        {
            if (hasUsablePort(record))
                servers.push_back(std::make_shared<cClassroomServer>(record));
            else
                platform::foundation::writeSystemLog(
                    "Classroom registry: server \"" + record["name"].string_value() +
                    "\" is left out: its port " + record["port"].dump() + " is not between 0 and 65535.");
        }
    // Added after a failed reply too, so the ad hoc server stays available without the registry.
    // Listeners are then sent the empty list of the error report first and this one after it.
    if (adhoc)
        servers.push_back(adhoc);
    {
        std::lock_guard lock(mMutex);
        mServers = servers;
    }
    // An empty list is stored without an event from here; for a failed reply reportRegistryError
    // has already sent one.
    if (!servers.empty())
        fireServersChanged(servers);
}

void cClassroomManager::connectToServer(ServerPtr const& server)
{
    // Choosing the server already connected changes nothing and starts no operation.
    if (!server || server == mCurrentServer)
        return;
    // Set before the operation starts, because onConnectionStatus learns from this slot which
    // server a status is about; a Connected or Failed status that finds it empty is ignored.
    mPendingServer = server;
    auto const syncClient = client();
    server->setStateClient(syncClient);
    fireServerState(server, kConnecting, zopCore::cString());
    startAsyncOperation(std::make_shared<zopCore::cConcreteRunnable>(
        [server, syncClient](auto const& self)
        {
            if (syncClient)
                syncClient->connectServer(server->getHost().toString(), server->getPort(),
                                          server->getPublicKey(), server->getPassword());
            self->setExitStatus(zopCore::kExitStatusOK);
        }));
}

// Asks the client to disconnect and leaves mCurrentServer as it is: the slot is emptied and the
// listeners are told when the client reports Disconnected.
void cClassroomManager::disconnectFromServer()
{
    auto const syncClient = client();
    if (!mCurrentServer || !syncClient || !syncClient->isConnected())
        return;
    startAsyncOperation(std::make_shared<zopCore::cConcreteRunnable>(
        [syncClient](auto const& self)
        {
            syncClient->disconnectServer();
            self->setExitStatus(zopCore::kExitStatusOK);
        }));
}

void cClassroomManager::onConnectionStatus(cSynchronizedStateClient::ConnectionStatus status, uint16_t users,
                                           zopCore::cString const& message)
{
    // The client reports on its own thread; the slots and the events belong to the main thread.
    onMainThread(
        mAlive,
        [this, status, users, message]
        {
            // Whatever the status, the attempt is used up, so a later status cannot be put down to
            // it again. After a Failed with no current server, a following Disconnected finds both
            // slots empty and fires nothing.
            ServerPtr const pending = std::exchange(mPendingServer, nullptr);
            switch (status)
            {
            case cSynchronizedStateClient::Connected:
                if (!pending)
                    return;
                // The current slot is filled before the event fires, so that a listener calling
                // disconnectFromServer finds the server there.
                mCurrentServer = pending;
                reportInformation("Connected to classroom: " + pending->getName() + " (" +
                                  pending->getHost().toString() + ")");
                pending->setUserCount(users);
                mServerStateChanged.fire(pending, kConnected, zopCore::cString());
                if (auto const syncClient = client())
                    if (auto const session = syncClient->getSession())
                        listenToSession(session);
                break;
            case cSynchronizedStateClient::Disconnected:
            {
                // With no current server, the attempt that was pending is the one told. Otherwise
                // it is the current server, whose slot is emptied before the event so that a
                // listener can connect to the same server again.
                ServerPtr server = pending;
                if (mCurrentServer)
                {
                    server = std::exchange(mCurrentServer, nullptr);
                    reportInformation("Disconnected from classroom: " + server->getName() + " (" +
                                      server->getHost().toString() + ")");
                    server->setUserCount(0);
                }
                if (server)
                    mServerStateChanged.fire(server, kDisconnected, zopCore::cString());
                break;
            }
            case cSynchronizedStateClient::Failed:
                // A failed attempt leaves mCurrentServer alone; the client's message goes to the
                // listeners with the server.
                if (!pending)
                    return;
                reportError("Error connecting to classroom: " + pending->getName() + " (" +
                                pending->getHost().toString() + ")",
                            true);
                mServerStateChanged.fire(pending, kError, message);
                break;
            }
        },
        false);
}

// The session may report on its transport's thread: the listeners reach the
// manager on the main thread while it lives. The session is held weakly, since
// the client closes and drops it on its own.
void cClassroomManager::listenToSession(std::shared_ptr<QRXSharedWorkspaceStateIO_V9> const& session)
{
    // Captured by the listeners in place of mAlive itself, which they would have to read through a
    // manager that may be gone.
    std::weak_ptr<bool> const alive = mAlive;
    // Drops the listeners on the previous session; otherwise its reports would still be applied to
    // the new current server.
    mSessionConnections.clear();
    mSessionConnections.emplace_back(
        session, session->mSharedFileStatusChanged,
        [this, alive](QRXSharedWorkspaceStateIO_V9::NamedSharedFile,
                      QRXSharedWorkspaceStateIO_V9::SharedFileStatus status, float progress)
        {
            // Waits for the main thread, so the reporting thread goes on after the status has been
            // handled. The user count below is posted without waiting.
            onMainThread(
                alive, [this, status, progress] { anchorStatusChanged(status, progress); }, true);
        });
    // The session fires its own event: it lives while the listener runs.
    mSessionConnections.emplace_back(
        session, session->mUsersChanged,
        [this, alive, users = session.get()](zopCore::cString const&, zopCore::ListChangeType)
        {
            // Counted here and not in the posted call, which may run when the session behind the
            // raw pointer no longer exists.
            int const count = int(users->getConnectedUsers().count());
            onMainThread(
                alive,
                [this, count]
                {
                    // Tested when the call runs, since a disconnect handled before it empties the
                    // slot.
                    if (mCurrentServer)
                        mCurrentServer->setUserCount(count);
                },
                false);
        });
}

bool cClassroomManager::isOperationRunning() const
{
    std::lock_guard lock(mMutex);
    return mOperationThread != nullptr;
}

// Runs one operation at a time on its own thread. The slot is tested and filled under one lock, so
// of two simultaneous callers one gets it and the other gets the exception. It stays taken until
// the completion listener empties it.
void cClassroomManager::startAsyncOperation(std::shared_ptr<zopCore::cRunnable> runnable)
{
    std::shared_ptr<zopCore::cThread> thread;
    {
        std::lock_guard lock(mMutex);
        if (mOperationThread)
            throw zopCore::cExceptionBase(L"Previous operation still in progress.");
        thread = std::make_shared<zopCore::cThread>(runnable, true, zopCore::cString());
        mOperationThread = thread;
    }
    // An operation that fails is reported; the next one may start either way.
    mOperationConnection =
        zopCore::cScopedConnection(thread, thread->getCompletionEvent(),
                                   [this](zopCore::ExitStatus, zopCore::cExceptionBase const& error)
                                   {
                                       // An empty message counts as success and reports nothing.
                                       if (!error.getMessage().isEmpty())
                                           reportError(error.getMessage(), false);
                                       std::shared_ptr<zopCore::cThread> finished;
                                       {
                                           std::lock_guard lock(mMutex);
                                           // Moved out rather than reset: this listener runs
                                           // inside the thread's own completion event, and
                                           // dropping the last reference here could destroy that
                                           // event while it is firing.
                                           finished = std::exchange(mOperationThread, nullptr);
                                       }
                                       // The thread object is released once its completion has been
                                       // delivered.
                                       zopUtilities::cFutureAction::schedule(0, [finished] {});
                                   });
    // Started last, with the slot filled and the listener connected. An operation that ended
    // before then would complete unheard and leave the slot taken, and later calls would throw.
    thread->start();
}

void cClassroomManager::anchorStatusChanged(int status, float progress)
{
    auto const syncClient = client();
    zopCore::cThreadBoundary::callAndWait(
        [this, status, progress, syncClient]
        {
            if (!mCurrentServer)
                return;
            int32_t value = 0;
            // 3 is kNewVersionAvailable, the one status for which the anchor file's value is
            // fetched. For the others, or without a session I/O, the server is given 0.
            if (status == 3 && syncClient && syncClient->getSessionIO())
                syncClient->getSessionIO()->getSharedFileValue(QRXSharedWorkspaceStateIO_V9::kAnchorFile, 0,
                                                               value);
            mCurrentServer->onSharedFileStatus(status, progress, value);
        });
}

} // namespace Quoravex
