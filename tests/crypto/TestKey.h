/*
 * Returns its bytes as given, without deriving anything, and by value, so callers cannot alter
 * them.
 */
#pragma once

#include "crypto/cEncryptionKey.h"

// A key object holding given bytes.
class cFixedTestKey : public zopCrypto::cEncryptionKey
{
public:
    explicit cFixedTestKey(zopCrypto::Bytes bytes) : mBytes(std::move(bytes)) {}
    zopCrypto::Bytes getKeyBytes() const override { return mBytes; }

private:
    zopCrypto::Bytes mBytes;
};
