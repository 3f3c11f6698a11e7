#include "core/cScopedConnection.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using zopCore::cScopedConnection;
using zopCore::EventBase;

TEST(ScopedConnection, ListensUntilItsScopeEndsOrItIsReset)
{
    EventBase<int> event;
    std::vector<int> heard;
    {
        cScopedConnection const connection(event, [&heard](int value) { heard.push_back(value); });
        EXPECT_TRUE(connection.isConnected());
        event.fire(1);
    }
    event.fire(2);

    cScopedConnection connection(event, [&heard](int value) { heard.push_back(value * 10); });
    event.fire(3);
    connection.reset();
    event.fire(4);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(heard, (std::vector<int>{1, 30}));
}

TEST(ScopedConnection, AMoveHandsTheListenerOverAndAnAssignmentEndsTheOldOne)
{
    EventBase<int> event;
    std::vector<char> heard;
    cScopedConnection first(event, [&heard](int) { heard.push_back('a'); });
    cScopedConnection moved(std::move(first));
    EXPECT_FALSE(first.isConnected());
    event.fire(0);

    moved = cScopedConnection(event, [&heard](int) { heard.push_back('b'); });
    event.fire(0);
    {
        cScopedConnection const ignored = std::move(moved);
    }
    event.fire(0);
    EXPECT_EQ(heard, (std::vector<char>{'a', 'b'}));
}

TEST(ScopedConnection, ConnectionsOfOneOwnerAreIndependentOfTheOwnersOtherListeners)
{
    EventBase<int> event;
    int owner = 0;
    std::vector<char> heard;
    event.connect(&owner, [&heard](int) { heard.push_back('o'); });
    {
        cScopedConnection const a(event, [&heard](int) { heard.push_back('a'); });
        cScopedConnection const b(event, [&heard](int) { heard.push_back('b'); });
        event.fire(0);
    }
    event.fire(0);
    EXPECT_EQ(heard, (std::vector<char>{'o', 'a', 'b', 'o'}));
}
