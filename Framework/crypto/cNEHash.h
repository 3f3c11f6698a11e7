#pragma once

#include "core/cString.h"
#include "crypto/Bytes.h"
#include "io/cInputStream.h"

#include <memory>

namespace platform::security
{
class Digest;
}

namespace zopCrypto
{

// A message digest. Kind 1 is SHA-1 (20-byte digest), the only kind in use.
class cNEHash
{
public:
    static constexpr int kSHA1 = 1;

    // The hash for a kind; any kind other than 1 throws.
    static std::shared_ptr<cNEHash> create(int kind);

    ~cNEHash();
    cNEHash(cNEHash const&) = delete;
    cNEHash& operator=(cNEHash const&) = delete;

    void reset();
    void update(ByteView data);
    // The digest of the bytes fed since the last reset; the hash then starts anew.
    Bytes getDigest();
    // The digest's Base64 text (standard alphabet, padded: 28 characters for SHA-1).
    zopCore::cString getDigestText();

    // Starts anew, feeds the whole stream in blocks of at most 65,536 bytes and
    // returns the digest's Base64 text. An empty stream gives the digest of no
    // bytes, so that an empty file can match a recorded digest.
    zopCore::cString hashStream(zopIO::cInputStream& stream);

private:
    explicit cNEHash(std::unique_ptr<platform::security::Digest> digest);

    std::unique_ptr<platform::security::Digest> mDigest;
};

} // namespace zopCrypto
