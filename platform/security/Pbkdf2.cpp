/*
 * Derives key bytes from a password with OpenSSL's PBKDF2, refusing parameters that its int-based
 * interface cannot carry.
 */
#include "platform/security/Pbkdf2.h"

#include "platform/security/EvpDigest.h"

#include <openssl/evp.h>

#include <climits>

namespace platform::security
{

Bytes pbkdf2(DigestKind kind, ByteView password, ByteView salt, unsigned iterations, std::size_t length)
{
    // Lengths and the iteration count are cast to int below, so larger values would be mangled. An
    // empty password or salt passes.
    if (iterations == 0 || iterations > INT_MAX || length == 0 || length > INT_MAX ||
        password.size() > INT_MAX || salt.size() > INT_MAX)
        throw SecurityError("Invalid key derivation parameters");
    // Gives empty input a non-null address to go with its length of 0.
    static char const kNothing = 0;
    Bytes out(length);
    char const* pass = password.empty() ? &kNothing : reinterpret_cast<char const*>(password.data());
    unsigned char const* saltBytes =
        salt.empty() ? reinterpret_cast<unsigned char const*>(&kNothing) : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltBytes, static_cast<int>(salt.size()),
                          static_cast<int>(iterations), evpDigest(kind), static_cast<int>(length),
                          out.data()) != 1)
        throw SecurityError("Key derivation failed");
    return out;
}

} // namespace platform::security
