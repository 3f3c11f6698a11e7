/*
 * One private key is generated at construction, and each method derives its bytes from it without
 * changing it: both exports encode its public half, which verifies what sign() returns. The
 * methods can be called in any order.
 */
#pragma once

// RSA key pairs made inside a test, with their public halves in DER form (as a
// SubjectPublicKeyInfo and as a self-signed certificate) and a signing helper.

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace test_keys
{

using Bytes = std::vector<unsigned char>;

class RsaKeyPair
{
public:
    explicit RsaKeyPair(unsigned bits = 2048) : mKey(EVP_RSA_gen(bits), &EVP_PKEY_free)
    {
        // Throwing here means no constructed pair starts without a key, so the methods don't check
        // for one.
        if (mKey == nullptr)
            throw std::runtime_error("key generation failed");
    }

    Bytes subjectPublicKeyInfo() const
    {
        int length = i2d_PUBKEY(mKey.get(), nullptr);
        Bytes der(static_cast<std::size_t>(length));
        // The first call, given null, only measures; the second writes and advances the pointer it
        // gets, hence a separate cursor.
        unsigned char* cursor = der.data();
        i2d_PUBKEY(mKey.get(), &cursor);
        return der;
    }

    Bytes certificate() const
    {
        std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        // X.509 versions count from zero, so 2 means v3.
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
        // Valid for 3600 seconds, one hour from the call.
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>("test"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert.get(), name);
        X509_set_pubkey(cert.get(), mKey.get());
        // Signing comes last because the signature covers the fields set above.
        X509_sign(cert.get(), mKey.get(), EVP_sha256());
        int length = i2d_X509(cert.get(), nullptr);
        Bytes der(static_cast<std::size_t>(length));
        unsigned char* cursor = der.data();
        i2d_X509(cert.get(), &cursor);
        return der;
    }

    // PKCS#1 v1.5 signature over the message with the given digest.
    Bytes sign(std::string_view message, EVP_MD const* md = EVP_sha512()) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, md, nullptr, mKey.get());
        std::size_t length = 0;
        auto data = reinterpret_cast<unsigned char const*>(message.data());
        // With a null buffer this yields the maximum size, 256 bytes for a 2048-bit key; the
        // second call sets the actual length.
        EVP_DigestSign(context.get(), nullptr, &length, data, message.size());
        Bytes signature(length);
        EVP_DigestSign(context.get(), signature.data(), &length, data, message.size());
        signature.resize(length);
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> mKey;
};

} // namespace test_keys
