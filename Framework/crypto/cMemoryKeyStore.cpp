/*
 * Keeps secrets in a map guarded by a mutex; findItem returns a new item with a copy of the
 * secret, so a later setItem does not change it.
 */
#include "crypto/cMemoryKeyStore.h"

namespace zopCrypto
{

std::shared_ptr<cKeyStoreItem> cMemoryKeyStore::findItem(zopCore::cString const& name) const
{
    std::lock_guard lock(mMutex);
    auto found = mItems.find(name.toStdString());
    if (found == mItems.end())
        return nullptr;
    return std::make_shared<cKeyStoreItem>(name, found->second);
}

void cMemoryKeyStore::setItem(zopCore::cString const& name, Bytes secret)
{
    std::lock_guard lock(mMutex);
    mItems[name.toStdString()] = std::move(secret);
}

} // namespace zopCrypto
