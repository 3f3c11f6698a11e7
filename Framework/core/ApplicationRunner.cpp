#include "core/ApplicationRunner.h"

#include "core/FrameworkThreads.h"
#include "core/ProcessServices.h"
#include "core/cApplication.h"
#include "core/cNativeApplicationBase.h"
#include "platform/foundation/SystemLog.h"

#include <string>

namespace zopCore
{

namespace
{
void reportFailure(std::shared_ptr<cNativeApplicationBase> const& native, cExceptionBase const& failure)
{
    if (!native)
    {
        platform::foundation::writeSystemLog("Error - " + failure.getMessage().toStdString());
        return;
    }
    native->logEvent(2, failure.getMessage());
    native->reportError(failure);
}

void shutDown(std::shared_ptr<cNativeApplicationBase> const& native)
{
    try
    {
        if (native)
            native->shutdown();
    }
    catch (...)
    {
        platform::foundation::writeSystemLog("Error - the application failed to shut down");
    }
}

ExitStatus launch(std::shared_ptr<cNativeApplicationBase> const& native, cArray<cString> const& arguments)
{
    auto application = cApplication::getApplication();
    if (!application)
        throw cExceptionBase(cString("No application is registered."));
    application->setArguments(arguments);
    if (!application->allowsMultipleInstances() && native->isMultipleInstance())
        return kExitStatusOK;
    ExitStatus status = native->initialize();
    if (status != kExitStatusOK)
        return status;
    return native->run();
}
} // namespace

int exitCodeForStatus(ExitStatus status)
{
    switch (status)
    {
    case kExitStatusOK:
    case kExitStatusConfirmed:
        return 0;
    case kExitStatusFailure:
        return 1;
    case kExitStatusCancel:
        return 2;
    default:
        return -1;
    }
}

ExitStatus runApplicationSequence(cArray<cString> const& arguments)
{
    std::shared_ptr<cNativeApplicationBase> native;
    ExitStatus status = kExitStatusFailure;
    try
    {
        native = cNativeApplicationBase::instance();
        status = launch(native, arguments);
    }
    catch (...)
    {
        reportFailure(native, currentExceptionAsBase());
    }
    shutDown(native);
    // No framework thread may outlive the singletons that it uses.
    joinFrameworkThreads();
    native.reset();
    cApplication::destroyApplication();
    cNativeApplicationBase::destroyInstance();
    return status;
}

int runApplication(int argc, char** argv)
{
    cArray<cString> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(cString(argv[i]));
    // The code is the process's exit status only: standard output stays the
    // program's own.
    int const code = exitCodeForStatus(runApplicationSequence(arguments));
    if (isRelaunchRequested())
        relaunch();
    return code;
}

} // namespace zopCore
