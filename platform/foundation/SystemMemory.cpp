/*
 * Multiplies the page count by the page size, both asked from sysconf.
 */
#include "platform/foundation/SystemMemory.h"

#include <unistd.h>

namespace platform::foundation
{

uint64_t physicalMemoryBytes()
{
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const pageSize = sysconf(_SC_PAGESIZE);
    // sysconf answers -1 on failure.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

} // namespace platform::foundation
