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

} // namespace Quoravex
