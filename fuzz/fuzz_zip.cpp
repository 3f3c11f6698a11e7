#include "crypto/cPartialEncryptionKey.h"
#include "crypto/cZipEntryCollection.h"

#include "FuzzInput.h"
#include "core/cExceptionBase.h"

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    try
    {
        zopIO::cZipEntryCollection zip(fuzzStream(data, size));
        auto key = std::make_shared<zopCrypto::cPartialEncryptionKey>();
        key->addKeyPiece({'f', 'u', 'z', 'z'});
        zip.setEncryptionKey(key);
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
