#pragma once

#include "core/cBuffer.h"
#include "core/cString.h"
#include "networking/HTTPRequestMethodType.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace zopNetworking
{

// One request to sign with AWS Signature Version 4, signed headers "host" and
// "x-amz-date". Paths and query texts are taken as already canonical.
struct sSigV4Request
{
    std::string mAccessKeyId;
    std::string mSecretAccessKey;
    std::string mRegion;
    std::string mService;
    HTTPRequestMethodType mMethod = kMethodGET;
    std::string mHost;
    std::string mCanonicalPath;
    std::string mCanonicalQuery;
    std::string mPayload;
    std::chrono::system_clock::time_point mTime;
};

// The steps of a signature, each as the signing rules define it.
struct sSigV4Signature
{
    std::string mAmzDate; // UTC, "%Y%m%dT%H%M%SZ"
    std::string mCanonicalRequest;
    std::string mStringToSign;
    std::string mSignature; // lower-case hexadecimal
    std::string mAuthorization;
};

sSigV4Signature computeSigV4(sSigV4Request const& request);

// Signs a request for region "us-east-1" and service "execute-api" at the given
// time (now by default) and answers the headers to send: "x-amz-date" and
// "Authorization". No payload signs the empty payload.
std::map<zopCore::cString, zopCore::cString>
signRequestSigV4(zopCore::cString const& accessKeyId, zopCore::cString const& secretAccessKey,
                 HTTPRequestMethodType method, zopCore::cString const& host,
                 zopCore::cString const& canonicalPath, zopCore::cString const& canonicalQuery,
                 std::shared_ptr<zopCore::cBuffer<unsigned char, int> const> const& payload = nullptr,
                 std::chrono::system_clock::time_point time = std::chrono::system_clock::now());

} // namespace zopNetworking
