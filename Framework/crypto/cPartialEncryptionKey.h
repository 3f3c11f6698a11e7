#pragma once

#include "core/cString.h"
#include "crypto/cEncryptionKey.h"

#include <vector>

namespace zopCrypto
{

// A key put together at run time from pieces handed over by the configuration.
// The key bytes are the pieces in the order they were added; no piece is held
// anywhere else.
class cPartialEncryptionKey : public cEncryptionKey
{
public:
    cPartialEncryptionKey() = default;

    void setIdentifier(zopCore::cString identifier) { mIdentifier = std::move(identifier); }
    zopCore::cString const& getIdentifier() const { return mIdentifier; }

    void addKeyPiece(Bytes piece) { mPieces.push_back(std::move(piece)); }

    Bytes getKeyBytes() const override;

private:
    zopCore::cString mIdentifier;
    std::vector<Bytes> mPieces;
};

} // namespace zopCrypto
