/*
 * Splits a compact JWS into its parts at construction and checks its signature on request. The
 * constructor looks at the form only, so getPayload also works when verify was not called or
 * returned false; a caller that relies on the payload must call verify first.
 */
#include "crypto/cJWS.h"

#include "core/cExceptionBase.h"
#include "crypto/Base64Text.h"
#include "platform/security/Rsa.h"

#include "json11.hpp"

#include <string_view>

namespace zopCrypto
{

namespace
{

std::string_view trimmed(std::string_view text)
{
    constexpr char kBlanks[] = " \t\r\n";
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

Bytes decodePart(std::string_view part)
{
    std::optional<Bytes> bytes = decodeBase64(part, Base64Alphabet::URL);
    if (!bytes)
        throw zopCore::cExceptionBase("Invalid JWS: a part is not Base64url");
    return std::move(*bytes);
}

} // namespace

cJWS::cJWS(zopCore::cString const& text)
{
    std::string_view compact = trimmed(text.getUTF8());
    std::size_t first = compact.find('.');
    std::size_t second = first == std::string_view::npos ? first : compact.find('.', first + 1);
    if (second == std::string_view::npos || compact.find('.', second + 1) != std::string_view::npos)
        throw zopCore::cExceptionBase("Invalid JWS: not three parts");
    Bytes header = decodePart(compact.substr(0, first));
    // In "AAAA.BBBB.CC" first is 4 and second is 9, so the payload is the 4 characters from
    // position 5.
    Bytes payload = decodePart(compact.substr(first + 1, second - first - 1));
    mSignature = decodePart(compact.substr(second + 1));
    mHeader.assign(header.begin(), header.end());
    mPayload.assign(payload.begin(), payload.end());
    // The signature covers the encoded header and payload with the dot between them, so the
    // received characters are kept, not the decoded bytes.
    mSigningInput = std::string(compact.substr(0, second));
}

bool cJWS::usesRS512() const
{
    // json11 reports a parse error through this string, so a header that is not JSON makes verify
    // return false.
    std::string error;
    json11::Json header = json11::Json::parse(mHeader, error);
    return error.empty() && header.is_object() && header["alg"].is_string() &&
           header["alg"].string_value() == "RS512";
}

bool cJWS::verify(zopCore::cString const& certificate) const
{
    // The decoder skips no blanks: line breaks or PEM marker lines in the certificate make the
    // result false.
    std::optional<Bytes> der = decodeBase64(certificate.getUTF8(), Base64Alphabet::Standard);
    if (!der || !usesRS512())
        return false;
    return platform::security::verifyRS512(*der, platform::security::asBytes(mSigningInput), mSignature);
}

} // namespace zopCrypto
