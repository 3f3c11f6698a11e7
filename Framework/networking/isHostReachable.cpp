/*
 * Forwards the question to the platform layer, converting the host to a standard string.
 */
#include "networking/isHostReachable.h"

#include "platform/system/Reachability.h"

namespace zopNetworking
{

bool isHostReachable(zopCore::cString const& host)
{
    return platform::system::isHostReachable(host.toStdString());
}

} // namespace zopNetworking
