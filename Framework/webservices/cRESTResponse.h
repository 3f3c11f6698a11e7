#pragma once

#include "core/cBuffer.h"
#include "core/cString.h"
#include "networking/cHTTPResponse.h"

#include <memory>

namespace zopWebServices
{

// The outcome of one REST call: success only when the transfer completed and
// the HTTP status is below 400. The error text says why a call failed; the body
// holds whatever the server answered, error pages included.
class cRESTResponse
{
public:
    using Buffer = zopCore::cBuffer<unsigned char, int>;

    enum Status
    {
        kSuccess = 0,
        kFailure = 1
    };

    explicit cRESTResponse(Status status = kFailure) : mStatus(status) {}

    Status getStatus() const { return mStatus; }
    void setStatus(Status status) { mStatus = status; }
    bool isSuccess() const { return mStatus == kSuccess; }

    zopCore::cString const& getErrorText() const { return mErrorText; }
    void setErrorText(zopCore::cString text) { mErrorText = std::move(text); }

    // Null when no HTTP answer arrived.
    std::shared_ptr<zopNetworking::cHTTPResponse> getHTTPResponse() const { return mHTTPResponse; }
    void setHTTPResponse(std::shared_ptr<zopNetworking::cHTTPResponse> response)
    {
        mHTTPResponse = std::move(response);
    }

    // Never null; empty when nothing arrived.
    std::shared_ptr<Buffer const> getBody() const { return mBody; }
    int getBodySize() const { return mBody->getSize(); }
    void setBody(std::shared_ptr<Buffer const> body)
    {
        mBody = body ? std::move(body) : std::make_shared<Buffer>();
    }

private:
    Status mStatus;
    zopCore::cString mErrorText;
    std::shared_ptr<zopNetworking::cHTTPResponse> mHTTPResponse;
    std::shared_ptr<Buffer const> mBody = std::make_shared<Buffer>();
};

} // namespace zopWebServices
