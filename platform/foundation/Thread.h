#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::foundation
{

// The kernel's identifier of the calling thread.
pid_t currentThreadId();

// True on the process's initial thread, whose identifier equals the process id.
bool isMainThread();

// Names the calling thread. The operating system keeps at most 15 bytes of a
// thread name; the whole logical name stays available through currentThreadName.
void setCurrentThreadName(std::string const& name);

// The logical name given to the calling thread, empty when it was never named.
std::string const& currentThreadName();

// The operating system's name of the calling thread.
std::string osThreadName();

// The longest prefix of a name that fits the operating system's 15 bytes without
// splitting a UTF-8 sequence.
std::string truncatedThreadName(std::string_view name);

} // namespace platform::foundation
