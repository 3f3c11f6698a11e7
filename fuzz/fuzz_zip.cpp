#include "crypto/cNEEncryptedFile.h"
#include "crypto/cNEEncryptionKey.h"
#include "crypto/cPartialEncryptionKey.h"
#include "crypto/cZipEntryCollection.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

#include <map>
#include <memory>

namespace
{

// The content key every input is read with, and its cipher key for each
// container kind, derived once: the derivation (100,000 PBKDF2 rounds) per
// input would take nearly all of the fuzzer's time.
struct sKeys
{
    std::shared_ptr<zopCrypto::cPartialEncryptionKey> mContent =
        std::make_shared<zopCrypto::cPartialEncryptionKey>();
    std::map<int, std::shared_ptr<zopCrypto::cNEEncryptionKey>> mDerived;

    sKeys()
    {
        mContent->addKeyPiece({'f', 'u', 'z', 'z'});
        for (int kind = 1; zopCrypto::cNEEncryptedFile::keySizeForKind(kind) != 0; ++kind)
        {
            auto key = std::make_shared<zopCrypto::cNEEncryptionKey>(mContent->getKeyBytes());
            key->deriveKey(kind - 1);
            mDerived[kind] = key;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    static sKeys const keys;
    try
    {
        zopIO::cZipEntryCollection zip(fuzzStream(data, size));
        zip.setEncryptionKey(keys.mContent);
        for (auto const& [kind, key] : keys.mDerived)
            zip.setDerivedKey(kind, key);
        for (zopIO::cZipEntry const& entry : zip.getEntries())
        {
            try
            {
                drain(*zip.openEntryStream(entry));
            }
            catch (zopCore::cExceptionBase const&)
            {
            }
        }
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
