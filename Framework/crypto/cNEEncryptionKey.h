#pragma once

#include "core/cString.h"
#include "crypto/cEncryptionKey.h"

namespace zopCrypto
{

// A key derived from a pass phrase with PBKDF2-HMAC-SHA256 over the phrase's
// UTF-8 bytes and a salt (empty unless set).
class cNEEncryptionKey : public cEncryptionKey
{
public:
    // Iterations of the key derivation; keys derived with another count differ.
    static constexpr unsigned kDerivationIterations = 100000;

    explicit cNEEncryptionKey(zopCore::cString const& passPhrase);
    // A pass phrase given as its UTF-8 bytes.
    explicit cNEEncryptionKey(Bytes passPhrase);

    void setSalt(Bytes salt);
    // Derives the key bytes: strength 0, 1 and 2 give 16, 24 and 32 bytes; any
    // other strength throws.
    void deriveKey(int strength);

    // The derived bytes; empty until deriveKey has run.
    Bytes getKeyBytes() const override { return mKey; }

    // Key length in bytes for a strength, 0 for an unknown strength.
    static std::size_t keySizeForStrength(int strength);

private:
    Bytes mPassPhrase;
    Bytes mSalt;
    Bytes mKey;
};

} // namespace zopCrypto
