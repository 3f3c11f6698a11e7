/*
 * Verifies RSA signatures over SHA-512 with OpenSSL's EVP interface. The key bytes are parsed as a
 * certificate first and as a bare SubjectPublicKeyInfo second, and a key of another type is
 * dropped before the signature is looked at. A failed step ends in false, and the error queue is
 * emptied after the check.
 */
#include "platform/security/Rsa.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace platform::security
{

namespace
{

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// Accepts the DER text only when it is consumed entirely.
KeyPtr keyFromCertificate(ByteView der)
{
    // d2i_X509 moves the cursor past what it parsed, so comparing it with the end catches trailing
    // bytes.
    unsigned char const* cursor = der.data();
    std::unique_ptr<X509, decltype(&X509_free)> certificate(
        d2i_X509(nullptr, &cursor, static_cast<long>(der.size())), &X509_free);
    if (certificate == nullptr || cursor != der.data() + der.size())
        return {nullptr, &EVP_PKEY_free};
    // X509_get_pubkey returns a reference of its own, so the key outlives the certificate.
    return {X509_get_pubkey(certificate.get()), &EVP_PKEY_free};
}

KeyPtr keyFromSubjectPublicKeyInfo(ByteView der)
{
    unsigned char const* cursor = der.data();
    KeyPtr key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(der.size())), &EVP_PKEY_free);
    if (cursor != der.data() + der.size())
        key.reset();
    return key;
}

KeyPtr rsaKeyFrom(ByteView der)
{
    // At most 1 << 20 = 1048576 bytes, which also fits the casts to long.
    if (der.empty() || der.size() > 1 << 20)
        return {nullptr, &EVP_PKEY_free};
    KeyPtr key = keyFromCertificate(der);
    if (key == nullptr)
        key = keyFromSubjectPublicKeyInfo(der);
    if (key != nullptr && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        key.reset();
    return key;
}

bool checkRS512(ByteView publicKeyDer, ByteView message, ByteView signature)
{
    KeyPtr key = rsaKeyFrom(publicKeyDer);
    if (key == nullptr || signature.empty())
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // With no padding set, an RSA key is checked with PKCS#1 v1.5.
    if (context == nullptr ||
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha512(), nullptr, key.get()) != 1)
        return false;
    static unsigned char const kNothing = 0;
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            message.empty() ? &kNothing : message.data(), message.size()) == 1;
}

} // namespace

bool verifyRS512(ByteView publicKeyDer, ByteView message, ByteView signature)
{
    bool verified = checkRS512(publicKeyDer, message, signature);
    // Failed parses leave entries in the thread's error queue; they belong to no later call.
    ERR_clear_error();
    return verified;
}

} // namespace platform::security
