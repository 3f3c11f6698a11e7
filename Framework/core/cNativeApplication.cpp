/*
 * Runs the main loop until it stops, then reports the registered application's exit status, or
 * failure without one.
 */
#include "core/cNativeApplication.h"

#include "core/cApplication.h"
#include "platform/foundation/MainLoop.h"

namespace zopCore
{

ExitStatus cNativeApplication::run()
{
    platform::foundation::MainLoop::main().run();
    auto application = cApplication::getApplication();
    return application ? application->getExitStatus() : kExitStatusFailure;
}

} // namespace zopCore
