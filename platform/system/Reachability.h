#pragma once

#include <sys/socket.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::system
{

// Turns a host name into the addresses it stands for; empty when it does not resolve.
using AddressResolver = std::function<std::vector<sockaddr_storage>(std::string const& host)>;

// The system resolver (getaddrinfo), limited to the address families the machine
// has configured.
std::vector<sockaddr_storage> resolveHost(std::string const& host);

// True when the host resolves and the machine has a route to one of its
// addresses. Nothing is sent: the route is checked by connecting a datagram
// socket. Blocks while the name is resolved, so callers keep it off the main thread.
bool isHostReachable(std::string const& host, AddressResolver const& resolver = resolveHost);

} // namespace platform::system
