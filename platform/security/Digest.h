#pragma once

#include "platform/security/Bytes.h"

#include <memory>

namespace platform::security
{

enum class DigestKind
{
    SHA1,
    SHA256,
    SHA512
};

// Digest length in bytes: 20, 32 or 64.
std::size_t digestSize(DigestKind kind);

// An incremental message digest.
class Digest
{
public:
    explicit Digest(DigestKind kind);
    ~Digest();
    Digest(Digest const&) = delete;
    Digest& operator=(Digest const&) = delete;

    // Starts a new message, dropping what was fed so far.
    void reset();
    void update(ByteView data);
    // The digest of everything fed since the last reset; the digest starts anew.
    Bytes finish();

private:
    struct Context;
    DigestKind mKind;
    std::unique_ptr<Context> mContext;
};

Bytes digest(DigestKind kind, ByteView data);

Bytes hmac(DigestKind kind, ByteView key, ByteView data);

} // namespace platform::security
