#include "platform/foundation/SystemLog.h"

#include <mutex>
#include <syslog.h>

namespace platform::foundation
{

namespace
{

std::mutex& writerMutex()
{
    static std::mutex mutex;
    return mutex;
}

SystemLogWriter& currentWriter()
{
    static SystemLogWriter writer;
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
    SystemLogWriter writer;
    {
        std::lock_guard lock(writerMutex());
        writer = currentWriter();
    }
    if (writer)
        writer(line);
    else
        writeToSyslog(line);
}

SystemLogWriter setSystemLogWriter(SystemLogWriter writer)
{
    std::lock_guard lock(writerMutex());
    std::swap(writer, currentWriter());
    return writer;
}

} // namespace platform::foundation
