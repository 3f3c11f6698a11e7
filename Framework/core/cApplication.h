#pragma once

#include "core/ExitStatus.h"
#include "core/cArray.h"
#include "core/cExceptionBase.h"
#include "core/cString.h"
#include "core/cVersion.h"

#include <functional>
#include <memory>
#include <mutex>

namespace zopCore
{

// The process's application object: a singleton made on first use by the
// registered factory and kept until the run sequence destroys it at shut-down.
class cApplication
{
public:
    using Factory = std::function<std::shared_ptr<cApplication>()>;

    static void setFactory(Factory factory);
    // The singleton, created by the factory on first use; null without a factory.
    static std::shared_ptr<cApplication> getApplication();
    static std::shared_ptr<cApplication> instance() { return getApplication(); }
    // The singleton when it exists, without creating it.
    static std::shared_ptr<cApplication> existingApplication();
    // Forgets the singleton (the run sequence at shut-down).
    static void destroyApplication();

    virtual ~cApplication() = default;

    // The application name; an application class may report another one.
    virtual cString getName() const;
    // Start-up, called once by the native application's launch step: 1 continues
    // into the run loop, any other status ends the program with that status.
    virtual ExitStatus run();
    // Asked before the launch; when false and the native application reports
    // another running instance, the program ends with status 1 without running.
    virtual bool allowsMultipleInstances() const { return true; }

    // The program's arguments, the program path first.
    void setArguments(cArray<cString> const& arguments);
    cArray<cString> const& getArguments() const { return mArguments; }

    // The two names that place the per-user folder.
    void setApplicationName(cString const& name);
    void setCompanyName(cString const& name);
    cString getApplicationName() const;
    cString getCompanyName() const;
    // The user's folder of the application (ending in "/"): it holds the user
    // preferences file and the application's data.
    cString getUserApplicationFolder() const;

    // The program's version.
    cVersion applicationVersion() const;

    // The folder holding the executable, ending in "/".
    cString getApplicationFolder() const;
    // Makes the path the process's current directory; failures are ignored.
    void setCurrentWorkingDirectoryString(cString const& path);

    // The status the native application's run returns after the loop ended.
    void setExitStatus(ExitStatus status);
    ExitStatus getExitStatus() const;

    // The first exception stored by the main-thread completion dispatch; later
    // ones do not replace it. Null when none was stored.
    std::shared_ptr<cExceptionBase const> threadException() const;
    void storeThreadException(cExceptionBase const& exception);

private:
    mutable std::mutex mMutex;
    cArray<cString> mArguments;
    cString mApplicationName;
    cString mCompanyName;
    ExitStatus mExitStatus = kExitStatusOK;
    std::shared_ptr<cExceptionBase const> mThreadException;
};

} // namespace zopCore
