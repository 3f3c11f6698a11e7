#include "app/sharing/cSynchronizedStateClient.h"

namespace Quoravex
{

cSynchronizedStateClient::cSynchronizedStateClient(int32_t syncMask, std::vector<uint8_t> stateTypeList)
    : mSyncMask(syncMask), mStateTypeList(std::move(stateTypeList))
{
}

cSynchronizedStateClient::~cSynchronizedStateClient()
{
    disconnectServer();
}

void cSynchronizedStateClient::connectServer(zopCore::cString const&, uint16_t,
                                             zopCore::cBuffer<unsigned char, int> const&,
                                             zopCore::cString const&)
{
    // A second session would find this client's listeners on the I/O already.
    disconnectServer();
    auto [io, message] = QRXSharedWorkspaceStateIO_V9::createSessionIO();
    if (!io)
    {
        zopCore::cString copy;
        {
            std::lock_guard lock(mMutex);
            mLastMessage = message;
            copy = mLastMessage;
        }
        mConnectionStatusChanged.fire(Failed, 0, copy);
        return;
    }
    io->setStateTypeList(mStateTypeList);
    io->mConnected.connect(this, [this](uint32_t count) { onSessionConnected(count); });
    io->mConnectionLost.connect(this, [this] { onSessionLost(); });
    std::lock_guard lock(mMutex);
    mSessionIO = std::move(io);
}

void cSynchronizedStateClient::onSessionConnected(uint32_t count)
{
    if (!mSessionIO || !mSessionIO->getErrorMessage().isEmpty())
        return;
    mConnectionStatusChanged.fire(Connected, uint16_t(count), zopCore::cString());
}

void cSynchronizedStateClient::onSessionLost()
{
    disconnectServer();
}

void cSynchronizedStateClient::disconnectServer()
{
    std::unique_ptr<QRXSharedWorkspaceStateIO_V9> io;
    zopCore::cString message;
    {
        std::lock_guard lock(mMutex);
        if (!mSessionIO)
            return;
        io = std::move(mSessionIO);
        mLastMessage = io->getErrorMessage();
        message = mLastMessage;
    }
    io->mConnected.disconnect(this);
    io->mConnectionLost.disconnect(this);
    // The I/O may be firing the event that closes it: it is released later.
    {
        std::lock_guard lock(mMutex);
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

} // namespace Quoravex
