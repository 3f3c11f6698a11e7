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
// The same into storage the caller gives: cipherText as long as plainText (it may
// be the same bytes, enciphered in place) and a tag of kGcmTagSize bytes.
void aesGcmEncrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView plainText,
                   std::span<unsigned char> cipherText, std::span<unsigned char> tag);

// Thrown when the tag does not match: a wrong key or damaged data.
class GcmAuthenticationError : public SecurityError
{
public:
    GcmAuthenticationError() : SecurityError("Authentication failed") {}
};

// The plain text, or GcmAuthenticationError when the tag does not match; no
// plain text is handed back then.
Bytes aesGcmDecrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView cipherText, ByteView tag);
// The same into storage the caller gives, as long as cipherText (it may be the
// same bytes, deciphered in place); zero-filled when the tag does not match.
void aesGcmDecrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView cipherText, ByteView tag,
                   std::span<unsigned char> plainText);

} // namespace platform::security
