/*
 * Holds the single native application and its factory under one mutex, and supplies the default
 * logging and start-up steps.
 */
#include "core/cNativeApplicationBase.h"

#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "platform/foundation/SystemLog.h"

#include <mutex>

namespace zopCore
{

namespace
{
std::mutex gInstanceMutex;
cNativeApplicationBase::Factory gFactory;
std::shared_ptr<cNativeApplicationBase> gInstance;

char const* levelName(int level)
{
    switch (level)
    {
    case 0:
        return "Information";
    case 1:
        return "Warning";
    case 2:
        return "Error";
    default:
        return "FatalError";
    }
}
} // namespace

void cNativeApplicationBase::setFactory(Factory factory)
{
    // An instance that already exists stays; a new factory takes effect after destroyInstance.
    std::lock_guard lock(gInstanceMutex);
    gFactory = std::move(factory);
}

std::shared_ptr<cNativeApplicationBase> cNativeApplicationBase::instance()
{
    std::lock_guard lock(gInstanceMutex);
    // The factory runs under the lock, so it must not call instance, setFactory or
    // destroyInstance.
    if (!gInstance)
        gInstance = gFactory ? gFactory() : std::make_shared<cNativeApplication>();
    return gInstance;
}

void cNativeApplicationBase::destroyInstance()
{
    // Declared before the lock, so it is destroyed after the unlock: the application's destructor
    // may then call instance without deadlock.
    std::shared_ptr<cNativeApplicationBase> last;
    std::lock_guard lock(gInstanceMutex);
    last.swap(gInstance);
}

void cNativeApplicationBase::logEvent(int level, cString const& message)
{
    platform::foundation::writeSystemLog(std::string(levelName(level)) + " - " + message.toStdString());
}

ExitStatus cNativeApplicationBase::initialize()
{
    auto application = cApplication::getApplication();
    if (!application)
        throw cExceptionBase(cString("No application is registered."));
    return application->run();
}

} // namespace zopCore
