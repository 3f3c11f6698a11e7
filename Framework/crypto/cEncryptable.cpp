/*
 * Guards the key pointer with a mutex; getEncryptionKey returns its own shared_ptr, which keeps a
 * replaced key alive for its user.
 */
#include "crypto/cEncryptable.h"

namespace zopIO
{

std::shared_ptr<zopCrypto::cEncryptionKey> cEncryptable::getEncryptionKey() const
{
    std::lock_guard lock(mKeyMutex);
    return mKey;
}

void cEncryptable::setEncryptionKey(std::shared_ptr<zopCrypto::cEncryptionKey> key)
{
    std::lock_guard lock(mKeyMutex);
    mKey = std::move(key);
}

} // namespace zopIO
