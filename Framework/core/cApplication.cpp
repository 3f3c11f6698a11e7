/*
 * Manages the process-wide application object and the state it carries. One global mutex guards
 * the factory and the singleton pointer, while a mutex in each object guards its names, exit
 * status and stored exception. The factory has to be registered before the first getApplication
 * call that is to yield an object.
 */
#include "core/cApplication.h"

#include "platform/foundation/Folders.h"

#include <unistd.h>

namespace zopCore
{

namespace
{
// Recursive because the factory runs with the lock held and may call back into these static
// methods; existingApplication then still returns null.
std::recursive_mutex gSingletonMutex;
cApplication::Factory gFactory;
std::shared_ptr<cApplication> gApplication;
} // namespace

void cApplication::setFactory(Factory factory)
{
    std::lock_guard lock(gSingletonMutex);
    gFactory = std::move(factory);
}

std::shared_ptr<cApplication> cApplication::getApplication()
{
    std::lock_guard lock(gSingletonMutex);
    // A null result from the factory is not remembered, so the next call runs the factory again.
    if (!gApplication && gFactory)
        gApplication = gFactory();
    return gApplication;
}

std::shared_ptr<cApplication> cApplication::existingApplication()
{
    std::lock_guard lock(gSingletonMutex);
    return gApplication;
}

void cApplication::destroyApplication()
{
    // Declared before the lock so that it is destroyed after the unlock: if this is the last
    // reference, the application's destructor runs without the mutex held. Other holders keep the
    // object alive, and a later getApplication makes a new one.
    std::shared_ptr<cApplication> last;
    std::lock_guard lock(gSingletonMutex);
    last.swap(gApplication);
}

cString cApplication::getName() const
{
    return getApplicationName();
}

ExitStatus cApplication::run()
{
    return kExitStatusOK;
}

void cApplication::setArguments(cArray<cString> const& arguments)
{
    mArguments = arguments;
}

void cApplication::setApplicationName(cString const& name)
{
    std::lock_guard lock(mMutex);
    mApplicationName = name;
}

void cApplication::setCompanyName(cString const& name)
{
    std::lock_guard lock(mMutex);
    mCompanyName = name;
}

cString cApplication::getApplicationName() const
{
    std::lock_guard lock(mMutex);
    return mApplicationName;
}

cString cApplication::getCompanyName() const
{
    std::lock_guard lock(mMutex);
    return mCompanyName;
}

cString cApplication::getUserApplicationFolder() const
{
    // Each getter takes and releases mMutex itself; the mutex is not recursive, so it must not be
    // held around these calls.
    return cString(platform::foundation::userApplicationFolder(getCompanyName().toStdString(),
                                                               getApplicationName().toStdString()));
}

cVersion cApplication::applicationVersion() const
{
    return cVersion(cString(QRX_APPLICATION_VERSION));
}

cString cApplication::getApplicationFolder() const
{
    return cString(platform::foundation::executableFolder());
}

void cApplication::setCurrentWorkingDirectoryString(cString const& path)
{
    (void)chdir(path.getUTF8());
}

void cApplication::setExitStatus(ExitStatus status)
{
    std::lock_guard lock(mMutex);
    mExitStatus = status;
}

ExitStatus cApplication::getExitStatus() const
{
    std::lock_guard lock(mMutex);
    return mExitStatus;
}

std::shared_ptr<cExceptionBase const> cApplication::threadException() const
{
    std::lock_guard lock(mMutex);
    return mThreadException;
}

void cApplication::storeThreadException(cExceptionBase const& exception)
{
    std::lock_guard lock(mMutex);
    // The copy is a plain cExceptionBase whatever class was passed in, and it outlives the
    // caller's exception.
    if (!mThreadException)
        mThreadException = std::make_shared<cExceptionBase const>(exception);
}

} // namespace zopCore
