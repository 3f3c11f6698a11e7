/*
 * Parses the stored text anew on each call and turns the error string of json11 into an exception.
 */
#include "crypto/cJWSPayload.h"

#include "core/cExceptionBase.h"

namespace zopCrypto
{

json11::Json cJWSPayload::getJSON() const
{
    std::string error;
    json11::Json json = json11::Json::parse(mText, error);
    if (!error.empty())
        throw zopCore::cExceptionBase(zopCore::cString("Invalid JWS payload: " + error));
    return json;
}

} // namespace zopCrypto
