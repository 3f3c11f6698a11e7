#pragma once

#include "core/cString.h"
#include "crypto/Bytes.h"

namespace zopCrypto
{

// One named secret of a key store.
class cKeyStoreItem
{
public:
    cKeyStoreItem(zopCore::cString name, Bytes secret) : mName(std::move(name)), mSecret(std::move(secret)) {}

    zopCore::cString const& getName() const { return mName; }
    Bytes const& getSecret() const { return mSecret; }
    // The secret's bytes read as UTF-8 text.
    zopCore::cString getSecretText() const;

private:
    zopCore::cString mName;
    Bytes mSecret;
};

} // namespace zopCrypto
