#pragma once

#include "crypto/cKeyStoreItem.h"

#include <memory>

namespace zopCrypto
{

// A store of named secrets. The process-wide store keeps them in a file in the
// user's configuration folder (cFileKeyStore); tests put a cMemoryKeyStore in
// its place.
class cKeyStore
{
public:
    virtual ~cKeyStore() = default;

    static std::shared_ptr<cKeyStore> getInstance();
    static void setInstance(std::shared_ptr<cKeyStore> store);

    // The item of that name, or none.
    virtual std::shared_ptr<cKeyStoreItem> findItem(zopCore::cString const& name) const = 0;
    // Adds the item or replaces its secret.
    virtual void setItem(zopCore::cString const& name, Bytes secret) = 0;
};

} // namespace zopCrypto
