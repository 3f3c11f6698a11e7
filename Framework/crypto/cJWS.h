#pragma once

#include "core/cString.h"
#include "crypto/Bytes.h"
#include "crypto/cJWSPayload.h"

#include <string>

namespace zopCrypto
{

// A JSON Web Signature in compact form: Base64url header, payload and signature
// joined by ".". Only RS512 signatures are accepted.
class cJWS
{
public:
    // Splits and decodes the text (blanks around it are ignored); a text that is
    // not three Base64url parts throws zopCore::cExceptionBase.
    explicit cJWS(zopCore::cString const& text);

    cJWSPayload getPayload() const { return cJWSPayload(mPayload); }

    // True when the header's "alg" is "RS512" and the signature over header "."
    // payload verifies with the RSA key of the certificate: the Base64 text of a
    // DER X.509 certificate or SubjectPublicKeyInfo. Any other algorithm ("none",
    // HMAC, ...), text that is not Base64 or an unusable key gives false.
    bool verify(zopCore::cString const& certificate) const;

private:
    bool usesRS512() const;

    std::string mSigningInput;
    std::string mHeader;
    std::string mPayload;
    Bytes mSignature;
};

} // namespace zopCrypto
