/*
 * Passes the length along with the data, so the secret needs no terminating zero.
 */
#include "crypto/cKeyStoreItem.h"

#include <string_view>

namespace zopCrypto
{

zopCore::cString cKeyStoreItem::getSecretText() const
{
    return zopCore::cString(std::string_view(reinterpret_cast<char const*>(mSecret.data()), mSecret.size()));
}

} // namespace zopCrypto
