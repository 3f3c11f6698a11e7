/*
 * Identifies and names the calling thread. The whole name is kept per thread, while the kernel
 * gets a copy cut by truncatedThreadName.
 */
#include "platform/foundation/Thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::foundation
{

namespace
{
constexpr size_t kMaxOSNameBytes = 15;
thread_local std::string tThreadName;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

pid_t currentThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

bool isMainThread()
{
    return currentThreadId() == getpid();
}

void setCurrentThreadName(std::string const& name)
{
    tThreadName = name;
    // A name over 15 bytes would be refused, not shortened.
    pthread_setname_np(pthread_self(), truncatedThreadName(name).c_str());
}

std::string const& currentThreadName()
{
    return tThreadName;
}

std::string osThreadName()
{
    char buffer[kMaxOSNameBytes + 1] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof(buffer));
    return buffer;
}

std::string truncatedThreadName(std::string_view name)
{
    if (name.size() <= kMaxOSNameBytes)
        return std::string(name);
    // Steps back while the first dropped byte continues a character: 14 ASCII bytes and a two-byte
    // letter give 14, not 15.
    size_t length = kMaxOSNameBytes;
    while (length > 0 && isContinuationByte(name[length]))
        --length;
    return std::string(name.substr(0, length));
}

} // namespace platform::foundation
