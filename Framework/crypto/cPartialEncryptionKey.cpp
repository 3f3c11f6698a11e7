/*
 * Joins the key pieces afresh on each call; without pieces the key is empty.
 */
#include "crypto/cPartialEncryptionKey.h"

namespace zopCrypto
{

Bytes cPartialEncryptionKey::getKeyBytes() const
{
    Bytes key;
    for (Bytes const& piece : mPieces)
        key.insert(key.end(), piece.begin(), piece.end());
    return key;
}

} // namespace zopCrypto
