/*
 * Converts a transfer result into a response, copying its name and value pairs in order; a status
 * of zero or less is taken as no answer and gives null.
 */
#include "networking/makeResponse.h"

namespace zopNetworking
{

std::shared_ptr<cHTTPResponse> makeResponse(sTransferResult const& result)
{
    if (result.mStatus <= 0)
    {
        return nullptr;
    }
    std::vector<cHTTPHeader> headers;
    headers.reserve(result.mHeaders.size());
    for (auto const& [name, value] : result.mHeaders)
    {
        headers.emplace_back(zopCore::cString(name), zopCore::cString(value));
    }
    return std::make_shared<cHTTPResponse>(static_cast<int>(result.mStatus), std::move(headers));
}

} // namespace zopNetworking
