#pragma once

#include "platform/security/Bytes.h"

namespace platform::security
{

constexpr std::size_t kGcmNonceSize = 12;
constexpr std::size_t kGcmTagSize = 16;

// AES in Galois/counter mode with a 16, 24 or 32-byte key (AES-128/192/256), a
// 12-byte nonce and a 16-byte tag. The associated data is authenticated but not
// enciphered.
struct GcmSealed
{
    Bytes mCipherText;
    Bytes mTag;
};

GcmSealed aesGcmEncrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView plainText);

// Thrown when the tag does not match: a wrong key or damaged data.
class GcmAuthenticationError : public SecurityError
{
public:
    GcmAuthenticationError() : SecurityError("Authentication failed") {}
};

// The plain text, or GcmAuthenticationError when the tag does not match; no
// plain text is handed back then.
Bytes aesGcmDecrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView cipherText, ByteView tag);

} // namespace platform::security
