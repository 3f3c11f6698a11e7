#pragma once

#include "platform/security/Bytes.h"

namespace platform::security
{

// Bytes from the system's cryptographic random generator.
Bytes randomBytes(std::size_t count);

} // namespace platform::security
