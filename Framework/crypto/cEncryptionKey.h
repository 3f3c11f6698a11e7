#pragma once

#include "crypto/Bytes.h"

namespace zopCrypto
{

// A key object: something that hands out key bytes when they are needed.
class cEncryptionKey
{
public:
    virtual ~cEncryptionKey() = default;

    virtual Bytes getKeyBytes() const = 0;
};

} // namespace zopCrypto
