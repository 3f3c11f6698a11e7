#pragma once

#include "networking/cCurlRequest.h"
#include "networking/cHTTPResponse.h"

#include <memory>

namespace zopNetworking
{

// The response of a finished transfer; null when no HTTP answer arrived.
std::shared_ptr<cHTTPResponse> makeResponse(sTransferResult const& result);

} // namespace zopNetworking
