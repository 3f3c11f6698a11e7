/*
 * Fills a buffer from OpenSSL's RAND_bytes and throws when the generator fails.
 */
#include "platform/security/Random.h"

#include <openssl/rand.h>

#include <climits>

namespace platform::security
{

Bytes randomBytes(std::size_t count)
{
    if (count > INT_MAX)
        throw SecurityError("Too many random bytes asked for");
    Bytes out(count);
    // A count of 0 skips the generator.
    if (count > 0 && RAND_bytes(out.data(), static_cast<int>(count)) != 1)
        throw SecurityError("The random generator failed");
    return out;
}

} // namespace platform::security
