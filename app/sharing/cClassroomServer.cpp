/*
 * Holds the endpoint of one classroom session and follows the transfer of its shared file.
 * sendSharedFile or receiveSharedFile sets the transfer mode and the progress model;
 * onSharedFileStatus then reads an incoming status in the light of that mode, updates the progress
 * and fires mSharedFileEvent. One mode serves both directions, so starting one transfer replaces
 * the other. The client is held weakly, and sending without its session changes nothing.
 */
#include "app/sharing/cClassroomServer.h"

#include "app/sharing/cSynchronizedStateClient.h"
#include "core/base64Decode.h"
#include "platform/foundation/SystemLog.h"

#include <stdexcept>

namespace Quoravex
{

namespace
{

// Outside input: a key that is not Base64 leaves the server without a key.
zopCore::cBuffer<unsigned char, int> decodeKey(zopCore::cString const& text)
{
    try
    {
        return zopCore::base64Decode(text.toStdString());
    }
    catch (std::exception const& error)
    {
        platform::foundation::writeSystemLog(std::string("Classroom: a server's public key is unusable (") +
                                             error.what() + ")");
        return {};
    }
}

} // namespace

// json11 gives an empty string for a key that is absent or of another type, so an incomplete
// record still makes a server.
cClassroomServer::cClassroomServer(json11::Json const& record)
    : mName(record["name"].string_value()), mHost(zopCore::cString(record["hostname"].string_value())),
      mPort(uint16_t(record["port"].is_number() ? record["port"].int_value() : 0)),
      mPublicKey(decodeKey(zopCore::cString(record["publicKey"].string_value()))),
      mPassword(record["password"].string_value())
{
}

cClassroomServer::cClassroomServer(zopCore::cString const& host, uint16_t port,
                                   zopCore::cString const& publicKeyBase64, zopCore::cString const& password)
    : mName(host), mHost(host), mPort(port), mPublicKey(decodeKey(publicKeyBase64)), mPassword(password)
{
}

void cClassroomServer::setUserCount(int count)
{
    if (count == mUserCount)
        return;
    // Stored before firing, so that a listener calling getUserCount sees the new value.
    mUserCount = count;
    mUserCountChanged.fire(count);
}

bool cClassroomServer::sendSharedFile(std::shared_ptr<zopCore::cProgress> progress)
{
    auto const client = mStateClient.lock();
    QRXSharedWorkspaceStateIO_V9* const session = client ? client->getSessionIO() : nullptr;
    if (!session)
        return false;
    // Set before the send call: onSharedFileStatus ignores sending statuses in another mode, and
    // one could arrive during the call.
    mTransferProgress = std::move(progress);
    mTransferMode = kTransferSending;
    session->sendSharedFile(QRXSharedWorkspaceStateIO_V9::kAnchorFile);
    return true;
}

void cClassroomServer::receiveSharedFile(std::shared_ptr<zopCore::cProgress> progress)
{
    mTransferProgress = std::move(progress);
    mTransferMode = kTransferReceiving;
}

void cClassroomServer::sharedFileSent()
{
    mSharedFileEvent.fire(6);
}

void cClassroomServer::onSharedFileStatus(int status, float progress, int32_t newValue)
{
    // While receiving, statuses other than 1 and 2 are dropped, a newly announced file (3) among
    // them.
    if (mTransferMode == kTransferReceiving)
    {
        if (status == 2)
        {
            mTransferMode = kTransferIdle;
            mSharedFileEvent.fire(3);
        }
        else if (status == 1 && mTransferProgress)
            mTransferProgress->setProgress(progress);
        return;
    }
    if (status == 3)
    {
        mSharedFileValue = newValue;
        mSharedFileEvent.fire(0);
        return;
    }
    if (mTransferMode != kTransferSending)
        return;
    if (status == 5)
    {
        // Idle comes before the events, so that a listener can start the next transfer. Status 4
        // with 0.5 and then 5 sets the progress to 0.5 and fires 1, then 6.
        mTransferMode = kTransferIdle;
        mSharedFileEvent.fire(1);
        sharedFileSent();
    }
    else if (status == 4 && mTransferProgress)
        mTransferProgress->setProgress(progress);
}

} // namespace Quoravex
