#pragma once

#include "platform/security/Digest.h"

namespace platform::security
{

// PBKDF2 (RFC 8018) with HMAC over the given digest. An empty salt is allowed.
Bytes pbkdf2(DigestKind kind, ByteView password, ByteView salt, unsigned iterations, std::size_t length);

} // namespace platform::security
