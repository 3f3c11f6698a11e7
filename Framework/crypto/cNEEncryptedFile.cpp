#include "crypto/cNEEncryptedFile.h"

#include "core/cExceptionBase.h"
#include "crypto/ZefHeader.h"
#include "platform/security/Aes.h"
#include "platform/security/Random.h"

namespace zopCrypto
{

namespace
{

[[noreturn]] void fail(char const* message)
{
    throw zopCore::cExceptionBase(message);
}

// The key bytes for a kind, after the checks every container operation makes.
Bytes keyBytesFor(cEncryptionKey const* key, int kind)
{
    Bytes bytes = key ? key->getKeyBytes() : Bytes();
    if (bytes.empty())
        fail("Can't decrypt without an encryption key");
    if (bytes.size() != cNEEncryptedFile::keySizeForKind(kind))
        fail("Encryption key size mismatch");
    return bytes;
}

} // namespace

std::size_t cNEEncryptedFile::keySizeForKind(int kind)
{
    switch (kind)
    {
    case kAES128:
        return 16;
    case kAES192:
        return 24;
    case kAES256:
        return 32;
    }
    return 0;
}

Bytes cNEEncryptedFile::encrypt(cEncryptionKey const* key, ByteView plain, int kind)
{
    if (keySizeForKind(kind) == 0)
        fail("Unsupported encryption kind");
    Bytes keyBytes = keyBytesFor(key, kind);
    sZefHeader header{kind, platform::security::randomBytes(platform::security::kGcmNonceSize), plain.size()};
    Bytes container = header.toBytes();
    auto sealed = platform::security::aesGcmEncrypt(keyBytes, header.mNonce, container, plain);
    container.insert(container.end(), sealed.mCipherText.begin(), sealed.mCipherText.end());
    container.insert(container.end(), sealed.mTag.begin(), sealed.mTag.end());
    return container;
}

Bytes cNEEncryptedFile::decrypt(cEncryptionKey const* key, ByteView container)
{
    if (key == nullptr || key->getKeyBytes().empty())
        fail("Can't decrypt without an encryption key");
    sZefHeader header = sZefHeader::parse(container);
    Bytes keyBytes = keyBytesFor(key, header.mKind);
    std::size_t rest = container.size() - sZefHeader::kSize;
    if (rest < platform::security::kGcmTagSize || rest - platform::security::kGcmTagSize != header.mPlainSize)
        fail("Encrypted file is truncated or damaged");
    ByteView headerBytes = container.first(sZefHeader::kSize);
    ByteView body = container.subspan(sZefHeader::kSize, header.mPlainSize);
    ByteView tag = container.last(platform::security::kGcmTagSize);
    try
    {
        return platform::security::aesGcmDecrypt(keyBytes, header.mNonce, headerBytes, body, tag);
    }
    catch (platform::security::GcmAuthenticationError const&)
    {
        fail("Encrypted file is damaged or the key is wrong");
    }
}

} // namespace zopCrypto
