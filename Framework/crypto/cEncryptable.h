#pragma once

#include "crypto/cEncryptionKey.h"

#include <memory>
#include <mutex>

namespace zopIO
{

// A container whose enciphered entries are read with a shared content key. The
// key can be replaced at any time; an empty key leaves enciphered entries
// unreadable. (Namespace zopIO; it lives in the zopCrypto library because it
// needs the key types.)
class cEncryptable
{
public:
    virtual ~cEncryptable() = default;

    std::shared_ptr<zopCrypto::cEncryptionKey> getEncryptionKey() const;
    virtual void setEncryptionKey(std::shared_ptr<zopCrypto::cEncryptionKey> key);

private:
    mutable std::mutex mKeyMutex;
    std::shared_ptr<zopCrypto::cEncryptionKey> mKey;
};

} // namespace zopIO
