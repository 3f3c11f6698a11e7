#pragma once

#include <functional>
#include <string>

namespace platform::foundation
{

// Writes one line of UTF-8 text to the system log (syslog, also echoed to
// standard error). The line is passed as data, never as a format.
void writeSystemLog(std::string const& line);

// Where system-log lines go instead, until replaced again; an empty writer sends
// them to the system log once more. Returns the writer it replaces. Tests use
// this to capture the lines.
using SystemLogWriter = std::function<void(std::string const&)>;
SystemLogWriter setSystemLogWriter(SystemLogWriter writer);

} // namespace platform::foundation
