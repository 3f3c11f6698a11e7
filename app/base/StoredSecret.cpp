/*
 * Turns a text into an enciphered Base64 text and back, with a key derived from a secret in the
 * key store. Both directions get the key from one helper, and each reports failure as an empty
 * text instead of letting an exception out.
 */
#include "app/base/StoredSecret.h"

#include "crypto/Base64Text.h"
#include "crypto/cKeyStore.h"
#include "crypto/cKeyStoreItem.h"
#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "platform/security/Random.h"

#include <memory>
#include <optional>

namespace Quoravex
{

namespace
{
// Not a secret: it only sets the stored-secret key apart from other keys derived
// from the same key-store secret.
zopCrypto::Bytes const kSalt{0x51, 0x52, 0x58, 0x2d, 0x73, 0x65, 0x63, 0x31};
constexpr std::size_t kSecretSize = 32;

// Only protecting passes create as true. Recovery must not make a secret, because a new random one
// could not open a container written under another.
std::optional<zopCrypto::cNEEncryptionKey> makeStoredSecretKey(bool create)
{
    auto store = zopCrypto::cKeyStore::getInstance();
    if (!store)
        return std::nullopt;
    zopCore::cString const name(kStoredSecretItem);
    auto item = store->findItem(name);
    if (!item && create)
    {
        store->setItem(name, platform::security::randomBytes(kSecretSize));
        // Read back from the store, so the key comes from what the store really holds; if the item
        // is still absent, the caller gets no key.
        item = store->findItem(name);
    }
    if (!item || item->getSecret().empty())
        return std::nullopt;
    // Both directions must derive the same key from the same secret: changing the salt or the
    // derivation makes texts already protected unreadable.
    zopCrypto::cNEEncryptionKey key(item->getSecret());
    key.setSalt(kSalt);
    key.deriveKey(2);
    return key;
}
} // namespace

zopCore::cString protectStoredSecret(zopCore::cString const& text)
{
    try
    {
        auto key = makeStoredSecretKey(true);
        if (!key)
            return {};
        std::string const plain = text.toStdString();
        zopCrypto::Bytes const bytes(plain.begin(), plain.end());
        zopCrypto::Bytes const container =
            zopCrypto::cNEEncryptedFile::encrypt(&*key, bytes, zopCrypto::cNEEncryptedFile::kAES256);
        return zopCore::cString(zopCrypto::encodeBase64(container, zopCrypto::Base64Alphabet::Standard));
    }
    catch (...)
    {
        return {};
    }
}

zopCore::cString recoverStoredSecret(zopCore::cString const& protectedText)
{
    try
    {
        auto const container =
            zopCrypto::decodeBase64(protectedText.toStdString(), zopCrypto::Base64Alphabet::Standard);
        // Text that does not decode, or decodes to nothing, ends here before the key store is
        // touched.
        if (!container || container->empty())
            return {};
        auto key = makeStoredSecretKey(false);
        if (!key)
            return {};
        zopCrypto::Bytes const plain = zopCrypto::cNEEncryptedFile::decrypt(&*key, *container);
        return zopCore::cString(std::string(plain.begin(), plain.end()));
    }
    catch (...)
    {
        return {};
    }
}

} // namespace Quoravex
