/*
 * Feeds bytes, piece by piece or from a whole stream, to the platform's digest object, which
 * carries the running state between calls, so one instance serves one message at a time.
 */
#include "crypto/cNEHash.h"

#include "core/cExceptionBase.h"
#include "crypto/Base64Text.h"
#include "platform/security/Digest.h"

namespace zopCrypto
{

std::shared_ptr<cNEHash> cNEHash::create(int kind)
{
    if (kind != kSHA1)
        throw zopCore::cExceptionBase("Unsupported hash kind");
    auto digest = std::make_unique<platform::security::Digest>(platform::security::DigestKind::SHA1);
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<cNEHash>(new cNEHash(std::move(digest)));
}

cNEHash::cNEHash(std::unique_ptr<platform::security::Digest> digest) : mDigest(std::move(digest)) {}

// Defined here, where Digest is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
cNEHash::~cNEHash() = default;

void cNEHash::reset()
{
    mDigest->reset();
}

void cNEHash::update(ByteView data)
{
    mDigest->update(data);
}

Bytes cNEHash::getDigest()
{
    return mDigest->finish();
}

zopCore::cString cNEHash::getDigestText()
{
    return zopCore::cString(encodeBase64(getDigest(), Base64Alphabet::Standard));
}

zopCore::cString cNEHash::hashStream(zopIO::cInputStream& stream)
{
    constexpr int kBlockSize = 65536;
    // Drops bytes left from earlier update calls, which would otherwise enter the stream's digest.
    reset();
    Bytes block(kBlockSize);
    for (int got; (got = stream.read(block.data(), kBlockSize)) > 0;)
        update(ByteView(block).first(static_cast<std::size_t>(got)));
    return getDigestText();
}

} // namespace zopCrypto
