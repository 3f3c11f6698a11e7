#pragma once

#include "core/cBuffer.h"
#include "crypto/cEncryptionKey.h"
#include "io/cInputStream.h"

#include <memory>

namespace zopCrypto
{

// The enciphered-file container "ZEF": data enciphered with AES in Galois/counter
// mode under a random nonce, so that a wrong key or a damaged container is
// detected and no plain text is handed out then. Layout: docs/formats/zef.md.
class cNEEncryptedFile
{
public:
    // Cipher kinds: AES-128, AES-192 and AES-256, taking keys of 16, 24 and 32 bytes.
    static constexpr int kAES128 = 1;
    static constexpr int kAES192 = 2;
    static constexpr int kAES256 = 3;

    // The container holding the bytes enciphered with the key under the kind.
    // Kinds other than 1-3 throw "Unsupported encryption kind" rather than
    // standing for AES-256; a key whose length is not the kind's throws
    // "Encryption key size mismatch".
    static Bytes encrypt(cEncryptionKey const* key, ByteView plain, int kind);

    // The plain bytes of a whole container. No key throws "Can't decrypt without
    // an encryption key", a key of another length than the container's kind
    // "Encryption key size mismatch", a wrong key or damaged data "Encrypted file
    // is damaged or the key is wrong"; no plain text is returned then.
    static Bytes decrypt(cEncryptionKey const* key, ByteView container);
    // Reads a container from the stream to its end and puts the plain bytes into
    // the buffer, which is left unchanged when anything fails.
    static void decrypt(cEncryptionKey const* key, zopIO::cInputStream& input,
                        zopCore::cBuffer<unsigned char, int>& output);

    // Key length in bytes for a kind, 0 for an unknown kind.
    static std::size_t keySizeForKind(int kind);
};

} // namespace zopCrypto
