/*
 * Calls isHostReachable with the system's resolver and with resolvers passed in by the test, which
 * tie the answer to the addresses a lookup returns.
 */
#include "platform/system/Reachability.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

using platform::system::isHostReachable;

namespace
{

sockaddr_storage loopbackAddress()
{
    sockaddr_storage address{};
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
    ipv4.sin_family = AF_INET;
    ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

TEST(ReachabilityTest, LocalhostIsReachable)
{
    EXPECT_TRUE(isHostReachable("localhost"));
}

TEST(ReachabilityTest, ReachabilityFollowsTheResolver)
{
    int calls = 0;
    auto failing = [&calls](std::string const&)
    {
        ++calls;
        return std::vector<sockaddr_storage>{};
    };
    EXPECT_FALSE(isHostReachable("example.invalid", failing));
    // An empty answer must not lead to a second lookup.
    EXPECT_EQ(calls, 1);

    auto loopback = [](std::string const&) { return std::vector<sockaddr_storage>{loopbackAddress()}; };
    EXPECT_TRUE(isHostReachable("any.name", loopback));
}

TEST(ReachabilityTest, UnusableAddressesAreUnreachable)
{
    auto unknownFamily = [](std::string const&)
    {
        // The lookup succeeds here, but AF_UNIX is no internet family, so its address is of no
        // use.
        sockaddr_storage address{};
        address.ss_family = AF_UNIX;
        return std::vector<sockaddr_storage>{address};
    };
    EXPECT_FALSE(isHostReachable("socket", unknownFamily));
    EXPECT_FALSE(isHostReachable(""));
}
