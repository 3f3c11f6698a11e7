#pragma once

#include "core/cString.h"

namespace zopNetworking
{

// True when the host name resolves and the machine has a route to it; false
// when it cannot be told. Blocks while the name is resolved.
bool isHostReachable(zopCore::cString const& host);

} // namespace zopNetworking
