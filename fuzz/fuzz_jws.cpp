/*
 * Runs the input through signature verification twice: as a token checked against the fixed
 * fuzzing key, then as the key text for a fixed token.
 */
#include "crypto/cJWS.h"

#include "FuzzKeys.h"
#include "core/cExceptionBase.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    std::string text(reinterpret_cast<char const*>(data), size);
    try
    {
        zopCrypto::cJWS jws{zopCore::cString(text)};
        if (jws.verify(zopCore::cString(kFuzzPublicKey)))
            jws.getPayload().getJSON();
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    // The certificate text is outside data too.
    try
    {
        // Runs even when the token above threw, because each half has its own try.
        zopCrypto::cJWS(zopCore::cString("e30.e30.AA")).verify(zopCore::cString(text));
    }
    catch (zopCore::cExceptionBase const&)
    {
    }
    return 0;
}
