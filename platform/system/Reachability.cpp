/*
 * Tells whether a host can be reached by resolving its name and asking the kernel for a route to
 * the addresses found. The resolver is a parameter, so the route test works on whatever addresses
 * it returns. A failed lookup shows up as an empty list, which counts as unreachable.
 */
#include "platform/system/Reachability.h"

#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::system
{

namespace
{

// connect expects the size of the family's own structure, not that of sockaddr_storage. hasRoute
// lets only IPv4 and IPv6 get this far.
socklen_t addressLength(sockaddr_storage const& address)
{
    return address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

// Connecting a datagram socket only asks the kernel for a route; no packet leaves.
bool hasRoute(sockaddr_storage const& address)
{
    if (address.ss_family != AF_INET && address.ss_family != AF_INET6)
    {
        return false;
    }
    sockaddr_storage target = address;
    // Any port will do for a route lookup; port 0 is refused by connect.
    if (target.ss_family == AF_INET)
    {
        reinterpret_cast<sockaddr_in&>(target).sin_port = htons(9);
    }
    else
    {
        reinterpret_cast<sockaddr_in6&>(target).sin6_port = htons(9);
    }
    int const fd = ::socket(target.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return false;
    }
    bool const routed = ::connect(fd, reinterpret_cast<sockaddr const*>(&target), addressLength(target)) == 0;
    ::close(fd);
    return routed;
}

} // namespace

std::vector<sockaddr_storage> resolveHost(std::string const& host)
{
    std::vector<sockaddr_storage> addresses;
    if (host.empty())
    {
        return addresses;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo would list the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* list = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0)
    {
        return addresses;
    }
    for (addrinfo const* entry = list; entry != nullptr; entry = entry->ai_next)
    {
        // Zeroed first, so the bytes behind a shorter IPv4 address are defined. The copy outlives
        // freeaddrinfo.
        sockaddr_storage address{};
        std::memcpy(&address, entry->ai_addr, std::min<size_t>(entry->ai_addrlen, sizeof(address)));
        addresses.push_back(address);
    }
    ::freeaddrinfo(list);
    return addresses;
}

bool isHostReachable(std::string const& host, AddressResolver const& resolver)
{
    // One routed address is enough: an IPv6 address without a route does not hide a usable IPv4
    // one.
    for (sockaddr_storage const& address : resolver(host))
    {
        if (hasRoute(address))
        {
            return true;
        }
    }
    return false;
}

} // namespace platform::system
