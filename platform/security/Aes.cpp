#include "platform/security/Aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform::security
{

namespace
{

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

EVP_CIPHER const* gcmCipherFor(std::size_t keySize)
{
    switch (keySize)
    {
    case 16:
        return EVP_aes_128_gcm();
    case 24:
        return EVP_aes_192_gcm();
    case 32:
        return EVP_aes_256_gcm();
    }
    throw SecurityError("AES keys are 16, 24 or 32 bytes long");
}

void check(bool ok, char const* what)
{
    if (!ok)
        throw SecurityError(what);
}

void checkLength(ByteView data)
{
    check(data.size() <= static_cast<std::size_t>(INT_MAX), "Data too large for one cipher call");
}

CipherContext startGcm(ByteView key, ByteView nonce, ByteView associatedData, bool encrypt)
{
    check(nonce.size() == kGcmNonceSize, "GCM nonces are 12 bytes long");
    checkLength(associatedData);
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    check(context != nullptr, "Cannot create a cipher context");
    EVP_CIPHER const* cipher = gcmCipherFor(key.size());
    check(EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), nonce.data(), encrypt ? 1 : 0) == 1,
          "Cannot start the cipher");
    int unused = 0;
    if (!associatedData.empty())
        check(EVP_CipherUpdate(context.get(), nullptr, &unused, associatedData.data(),
                               static_cast<int>(associatedData.size())) == 1,
              "Cannot add associated data");
    return context;
}

// Runs the data through the started cipher into output, which is as long as
// the input or the input itself.
void runCipher(EVP_CIPHER_CTX* context, ByteView input, std::span<unsigned char> output)
{
    checkLength(input);
    check(output.size() == input.size(), "Cipher output size mismatch");
    int length = 0;
    if (!input.empty())
        check(EVP_CipherUpdate(context, output.data(), &length, input.data(),
                               static_cast<int>(input.size())) == 1,
              "Cipher failure");
}

} // namespace

GcmSealed aesGcmEncrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView plainText)
{
    GcmSealed sealed{Bytes(plainText.size()), Bytes(kGcmTagSize)};
    aesGcmEncrypt(key, nonce, associatedData, plainText, sealed.mCipherText, sealed.mTag);
    return sealed;
}

void aesGcmEncrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView plainText,
                   std::span<unsigned char> cipherText, std::span<unsigned char> tag)
{
    check(tag.size() == kGcmTagSize, "GCM tags are 16 bytes long");
    CipherContext context = startGcm(key, nonce, associatedData, true);
    runCipher(context.get(), plainText, cipherText);
    int length = 0;
    unsigned char rest[16];
    check(EVP_EncryptFinal_ex(context.get(), rest, &length) == 1 && length == 0, "Cipher failure");
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagSize, tag.data()) == 1,
          "Cannot read the tag");
}

Bytes aesGcmDecrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView cipherText, ByteView tag)
{
    Bytes plain(cipherText.size());
    aesGcmDecrypt(key, nonce, associatedData, cipherText, tag, plain);
    return plain;
}

void aesGcmDecrypt(ByteView key, ByteView nonce, ByteView associatedData, ByteView cipherText, ByteView tag,
                   std::span<unsigned char> plainText)
{
    check(tag.size() == kGcmTagSize, "GCM tags are 16 bytes long");
    CipherContext context = startGcm(key, nonce, associatedData, false);
    runCipher(context.get(), cipherText, plainText);
    unsigned char expected[kGcmTagSize];
    std::copy(tag.begin(), tag.end(), expected);
    check(EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagSize, expected) == 1,
          "Cannot set the tag");
    int length = 0;
    unsigned char rest[16];
    if (EVP_DecryptFinal_ex(context.get(), rest, &length) != 1)
    {
        std::fill(plainText.begin(), plainText.end(), 0);
        throw GcmAuthenticationError();
    }
}

} // namespace platform::security
