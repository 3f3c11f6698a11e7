#pragma once

#include "crypto/cKeyStore.h"

#include <map>
#include <mutex>
#include <string>

namespace zopCrypto
{

// A key store that lives in memory only.
class cMemoryKeyStore : public cKeyStore
{
public:
    std::shared_ptr<cKeyStoreItem> findItem(zopCore::cString const& name) const override;
    void setItem(zopCore::cString const& name, Bytes secret) override;

private:
    mutable std::mutex mMutex;
    std::map<std::string, Bytes> mItems;
};

} // namespace zopCrypto
