#pragma once

#include "core/ExitStatus.h"
#include "core/cExceptionBase.h"
#include "core/cString.h"

#include <functional>
#include <memory>

namespace zopCore
{

// The platform application that the run sequence drives: initialize, then run
// when that returned 1, then shutdown. The UI layer registers a factory for its
// own; without one the run sequence uses the headless cNativeApplication.
class cNativeApplicationBase
{
public:
    using Factory = std::function<std::shared_ptr<cNativeApplicationBase>()>;

    static void setFactory(Factory factory);
    // The native application, created on first use.
    static std::shared_ptr<cNativeApplicationBase> instance();
    // Forgets it (the run sequence at shut-down).
    static void destroyInstance();

    virtual ~cNativeApplicationBase() = default;

    // Writes a log line of the level ("Information", "Warning", "Error", above 2
    // "FatalError") to the system log.
    virtual void logEvent(int level, cString const& message);
    virtual void applicationDidFinishLaunching() {}
    // Asks the application object to start up and returns its status.
    virtual ExitStatus initialize();
    // Runs until the application ends; returns the application's exit status.
    virtual ExitStatus run() = 0;
    // Whether another instance of the program already runs.
    virtual bool isMultipleInstance() const { return false; }
    virtual void shutdown() {}
    // Shows a failure of the run sequence to the user.
    virtual void reportError(cExceptionBase const& failure) {}
};

} // namespace zopCore
