#pragma once

#include "platform/security/Bytes.h"

namespace platform::security
{

// Checks an RSASSA-PKCS1-v1_5 signature with SHA-512 ("RS512") over the
// message. The public key is given in DER form, either as an X.509 certificate
// or as a SubjectPublicKeyInfo. Any failure (unreadable key, a key that is not
// RSA, a bad signature) answers false.
bool verifyRS512(ByteView publicKeyDer, ByteView message, ByteView signature);

} // namespace platform::security
