#pragma once

#include "platform/security/Digest.h"

#include <openssl/types.h>

namespace platform::security
{

// The OpenSSL digest of a kind; shared by the sources of this folder.
EVP_MD const* evpDigest(DigestKind kind);

} // namespace platform::security
