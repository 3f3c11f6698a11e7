#pragma once

#include <cstdint>

namespace platform::foundation
{

// The machine's physical memory in bytes (0 when the system does not tell).
uint64_t physicalMemoryBytes();

} // namespace platform::foundation
