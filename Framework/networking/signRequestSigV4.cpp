/*
 * Computes the signature headers for a request. signRequestSigV4 gathers its arguments into an
 * sSigV4Request, and computeSigV4 does the work in a fixed chain: canonical request, string to
 * sign, derived key, signature, authorization text. Each step feeds the next, and a single time
 * text serves them all, so date, scope and header cannot disagree.
 */
#include "networking/signRequestSigV4.h"

#include "platform/security/Digest.h"

#include <ctime>

namespace zopNetworking
{

namespace
{

using platform::security::asBytes;
using platform::security::Bytes;
using platform::security::ByteView;
using platform::security::DigestKind;

constexpr char const* kAlgorithm = "AWS4-HMAC-SHA256";
// Must list the same headers, in the same order, as the header lines written by canonicalRequest.
constexpr char const* kSignedHeaders = "host;x-amz-date";

// Writes the high half of each byte first, so 0xaf becomes "af". Lower case matters, because the
// digest text is itself hashed and signed.
std::string hex(Bytes const& bytes)
{
    static char const* const kDigits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes)
    {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

std::string sha256Hex(std::string const& text)
{
    return hex(platform::security::digest(DigestKind::SHA256, asBytes(text)));
}

Bytes hmac(ByteView key, std::string const& text)
{
    return platform::security::hmac(DigestKind::SHA256, key, asBytes(text));
}

std::string utcText(std::chrono::system_clock::time_point time)
{
    std::time_t const seconds = std::chrono::system_clock::to_time_t(time);
    // gmtime_r fills a local structure, which keeps this free of the shared buffer that gmtime
    // uses.
    std::tm fields{};
    ::gmtime_r(&seconds, &fields);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &fields);
    return text;
}

std::string canonicalRequest(sSigV4Request const& request, std::string const& amzDate)
{
    // Each header line ends in a newline and a further one closes the header block, so the blank
    // line before kSignedHeaders is part of the signed text. An empty query still keeps its own
    // line.
    return std::string(getMethodName(request.mMethod)) + "\n" + request.mCanonicalPath + "\n" +
           request.mCanonicalQuery + "\n" + "host:" + request.mHost + "\n" + "x-amz-date:" + amzDate + "\n" +
           "\n" + kSignedHeaders + "\n" + sha256Hex(request.mPayload);
}

Bytes signingKey(sSigV4Request const& request, std::string const& date)
{
    // The secret enters only the first step; each result then keys the next HMAC, binding the
    // final key to one day, region and service.
    std::string const secret = "AWS4" + request.mSecretAccessKey;
    Bytes const dateKey = hmac(asBytes(secret), date);
    Bytes const regionKey = hmac(dateKey, request.mRegion);
    Bytes const serviceKey = hmac(regionKey, request.mService);
    return hmac(serviceKey, "aws4_request");
}

} // namespace

sSigV4Signature computeSigV4(sSigV4Request const& request)
{
    sSigV4Signature signature;
    signature.mAmzDate = utcText(request.mTime);
    // The first eight characters are year, month and day, the part before the "T".
    std::string const date = signature.mAmzDate.substr(0, 8);
    std::string const scope = date + "/" + request.mRegion + "/" + request.mService + "/aws4_request";
    signature.mCanonicalRequest = canonicalRequest(request, signature.mAmzDate);
    signature.mStringToSign = std::string(kAlgorithm) + "\n" + signature.mAmzDate + "\n" + scope + "\n" +
                              sha256Hex(signature.mCanonicalRequest);
    // The string to sign is the message and the derived key is the key; swapping them would give a
    // different signature.
    signature.mSignature = hex(hmac(signingKey(request, date), signature.mStringToSign));
    signature.mAuthorization = std::string(kAlgorithm) + " Credential=" + request.mAccessKeyId + "/" + scope +
                               ", SignedHeaders=" + kSignedHeaders + ", Signature=" + signature.mSignature;
    return signature;
}

std::map<zopCore::cString, zopCore::cString>
signRequestSigV4(zopCore::cString const& accessKeyId, zopCore::cString const& secretAccessKey,
                 HTTPRequestMethodType method, zopCore::cString const& host,
                 zopCore::cString const& canonicalPath, zopCore::cString const& canonicalQuery,
                 std::shared_ptr<zopCore::cBuffer<unsigned char, int> const> const& payload,
                 std::chrono::system_clock::time_point time)
{
    sSigV4Request request;
    request.mAccessKeyId = accessKeyId.toStdString();
    request.mSecretAccessKey = secretAccessKey.toStdString();
    request.mRegion = "us-east-1";
    request.mService = "execute-api";
    request.mMethod = method;
    request.mHost = host.toStdString();
    request.mCanonicalPath = canonicalPath.toStdString();
    request.mCanonicalQuery = canonicalQuery.toStdString();
    // With a null or empty buffer mPayload stays empty, and its digest still takes its place in
    // the canonical request.
    if (payload && payload->getSize() > 0)
    {
        request.mPayload.assign(reinterpret_cast<char const*>(payload->getData()),
                                static_cast<size_t>(payload->getSize()));
    }
    request.mTime = time;
    sSigV4Signature const signature = computeSigV4(request);
    // The host is signed but not returned, so the request must be sent with the same host value
    // that was passed in.
    return {{"x-amz-date", signature.mAmzDate}, {"Authorization", signature.mAuthorization}};
}

} // namespace zopNetworking
