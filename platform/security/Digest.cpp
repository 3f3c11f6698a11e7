#include "platform/security/Digest.h"

#include "platform/security/EvpDigest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace platform::security
{

EVP_MD const* evpDigest(DigestKind kind)
{
    switch (kind)
    {
    case DigestKind::SHA1:
        return EVP_sha1();
    case DigestKind::SHA256:
        return EVP_sha256();
    case DigestKind::SHA512:
        return EVP_sha512();
    }
    throw SecurityError("Unknown digest kind");
}

std::size_t digestSize(DigestKind kind)
{
    return static_cast<std::size_t>(EVP_MD_get_size(evpDigest(kind)));
}

struct Digest::Context
{
    EVP_MD_CTX* mContext = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(mContext); }
};

Digest::Digest(DigestKind kind) : mKind(kind), mContext(std::make_unique<Context>())
{
    if (mContext->mContext == nullptr)
        throw SecurityError("Cannot create a digest context");
    reset();
}

Digest::~Digest() = default;

void Digest::reset()
{
    if (EVP_DigestInit_ex(mContext->mContext, evpDigest(mKind), nullptr) != 1)
        throw SecurityError("Cannot start a digest");
}

void Digest::update(ByteView data)
{
    if (EVP_DigestUpdate(mContext->mContext, data.data(), data.size()) != 1)
        throw SecurityError("Cannot update a digest");
}

Bytes Digest::finish()
{
    Bytes out(digestSize(mKind));
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(mContext->mContext, out.data(), &length) != 1)
        throw SecurityError("Cannot finish a digest");
    out.resize(length);
    reset();
    return out;
}

Bytes digest(DigestKind kind, ByteView data)
{
    Digest d(kind);
    d.update(data);
    return d.finish();
}

Bytes hmac(DigestKind kind, ByteView key, ByteView data)
{
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // HMAC() wants valid addresses even for empty inputs.
    static unsigned char const kNothing = 0;
    if (HMAC(evpDigest(kind), key.empty() ? &kNothing : key.data(), static_cast<int>(key.size()),
             data.empty() ? &kNothing : data.data(), data.size(), out.data(), &length) == nullptr)
        throw SecurityError("Cannot compute an HMAC");
    out.resize(length);
    return out;
}

} // namespace platform::security
