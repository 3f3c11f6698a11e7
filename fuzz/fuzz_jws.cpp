#include "crypto/Base64Text.h"
#include "crypto/cJWS.h"

#include "../tests/support/RsaTestKeys.h"
#include "core/cExceptionBase.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    static std::string const certificate =
        zopCrypto::encodeBase64(test_keys::RsaKeyPair().certificate(), zopCrypto::Base64Alphabet::Standard);
    std::string text(reinterpret_cast<char const*>(data), size);
    try
    {
        zopCrypto::cJWS jws{zopCore::cString(text)};
        jws.verify(zopCore::cString(certificate));
        jws.getPayload().getJSON();
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    // The certificate text is outside data too.
    try
    {
        zopCrypto::cJWS(zopCore::cString("e30.e30.AA")).verify(zopCore::cString(text));
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
