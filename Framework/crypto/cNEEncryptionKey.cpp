/*
 * Holds a pass phrase and stretches it into a cipher key with PBKDF2. The constructors and setSalt
 * only store bytes; deriveKey turns them into the key. A salt set after deriveKey does not alter
 * the key already held, so the salt has to come first.
 */
#include "crypto/cNEEncryptionKey.h"

#include "core/cExceptionBase.h"
#include "platform/security/Pbkdf2.h"

namespace zopCrypto
{

cNEEncryptionKey::cNEEncryptionKey(zopCore::cString const& passPhrase)
    : mPassPhrase(passPhrase.getUTF8(), passPhrase.getUTF8() + passPhrase.getUTF8Length())
{
}

cNEEncryptionKey::cNEEncryptionKey(Bytes passPhrase) : mPassPhrase(std::move(passPhrase)) {}

void cNEEncryptionKey::setSalt(Bytes salt)
{
    mSalt = std::move(salt);
}

std::size_t cNEEncryptionKey::keySizeForStrength(int strength)
{
    switch (strength)
    {
    case 0:
        return 16;
    case 1:
        return 24;
    case 2:
        return 32;
    }
    return 0;
}

void cNEEncryptionKey::deriveKey(int strength)
{
    std::size_t size = keySizeForStrength(strength);
    // Tested before mKey is touched, so a refused strength leaves an earlier key in place.
    if (size == 0)
        throw zopCore::cExceptionBase("Invalid key strength");
    mKey = platform::security::pbkdf2(platform::security::DigestKind::SHA256, mPassPhrase, mSalt,
                                      kDerivationIterations, size);
}

} // namespace zopCrypto
