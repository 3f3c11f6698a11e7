/*
 * Makes session I/O objects through a replaceable process-wide factory and keeps the remote users'
 * last states. The factory and the state map each have a mutex, held just to read or change them.
 */
#include "app/sharing/QRXSharedWorkspaceStateIO_V9.h"

#include <algorithm>
#include <mutex>

namespace Quoravex
{

namespace
{

std::mutex gFactoryMutex;
QRXSharedWorkspaceStateIO_V9::Factory gFactory;

} // namespace

std::pair<std::unique_ptr<QRXSharedWorkspaceStateIO_V9>, zopCore::cString>
QRXSharedWorkspaceStateIO_V9::createSessionIO()
{
    Factory factory;
    {
        std::lock_guard lock(gFactoryMutex);
        factory = gFactory;
    }
    // Called on the copy, outside the lock: a factory that itself called setFactory would
    // otherwise lock the same std::mutex twice.
    if (factory)
        return factory();
    return {nullptr, zopCore::cString(kNoTransportMessage)};
}

void QRXSharedWorkspaceStateIO_V9::setFactory(Factory factory)
{
    std::lock_guard lock(gFactoryMutex);
    gFactory = std::move(factory);
}

bool QRXSharedWorkspaceStateIO_V9::containsStateType(uint8_t value) const
{
    return std::find(mStateTypeList.begin(), mStateTypeList.end(), value) != mStateTypeList.end();
}

QRXSharedWorkspaceStateIO_V9::UserStates QRXSharedWorkspaceStateIO_V9::getRemoteUserStates() const
{
    std::lock_guard lock(mRemoteUserStatesMutex);
    return mRemoteUserStates;
}

void QRXSharedWorkspaceStateIO_V9::storeRemoteUserState(zopCore::cString const& user,
                                                        QRXUserState const& state)
{
    {
        std::lock_guard lock(mRemoteUserStatesMutex);
        mRemoteUserStates[user] = state;
    }
    // Fired after the lock has ended, so that a listener may call getRemoteUserStates, which takes
    // the same mutex.
    mRemoteUserStateReceived.fire(user, state);
}

void QRXSharedWorkspaceStateIO_V9::removeRemoteUserState(zopCore::cString const& user)
{
    {
        std::lock_guard lock(mRemoteUserStatesMutex);
        mRemoteUserStates.erase(user);
    }
    // Fires for an unknown user too, for whom the erase does nothing.
    mRemoteUserRemoved.fire(user);
}

} // namespace Quoravex
