/*
 * Sends each line to the installed writer, or to syslog when none is set. The writer is called on
 * a copy, outside the lock, so it may itself replace the writer.
 */
#include "platform/foundation/SystemLog.h"

#include "platform/foundation/ReplaceableFunction.h"

#include <mutex>
#include <syslog.h>

namespace platform::foundation
{

namespace
{

cReplaceableFunction<void(std::string const&)>& currentWriter()
{
    // Built on first use, so logging also works during static initialisation.
    static cReplaceableFunction<void(std::string const&)> writer;
    return writer;
}

void writeToSyslog(std::string const& line)
{
    static std::once_flag opened;
    std::call_once(opened, [] { openlog(nullptr, LOG_PID | LOG_PERROR, LOG_USER); });
    syslog(LOG_NOTICE, "%s", line.c_str());
}

} // namespace

void writeSystemLog(std::string const& line)
{
    SystemLogWriter const writer = currentWriter().current();
    if (writer)
        writer(line);
    else
        writeToSyslog(line);
}

SystemLogWriter setSystemLogWriter(SystemLogWriter writer)
{
    return currentWriter().replace(std::move(writer));
}

} // namespace platform::foundation
