/*
 * Checks listeners whose connection is tied to an object's lifetime, first one at a time and then
 * in a set that holds one per event. Each test fires numbered events before and after a connection
 * ends and compares what was heard, so a missing number shows that the listener was gone. The
 * later cases put the event inside a shared owner that may be freed before the connection.
 */
#include "core/cScopedConnection.h"
#include "core/cConnectionSet.h"

#include <gtest/gtest.h>

#include <memory>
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

    // The factor tells this listener from the first one: 3 is heard as 30, while 2 and 4 are fired
    // with nobody connected.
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
    // The moved-from connection no longer holds the listener, so its destruction cannot end the
    // one handed over.
    EXPECT_FALSE(first.isConnected());
    event.fire(0);

    // The assignment ends the listener that adds 'a', so the next event adds only 'b'.
    moved = cScopedConnection(event, [&heard](int) { heard.push_back('b'); });
    event.fire(0);
    {
        // Takes the listener over and ends it with the block, so the third event adds nothing.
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
    // Connected under its own owner, this listener has to survive the end of the two scoped ones:
    // the first event gives 'o', 'a', 'b', the second only 'o'.
    event.connect(&owner, [&heard](int) { heard.push_back('o'); });
    {
        cScopedConnection const a(event, [&heard](int) { heard.push_back('a'); });
        cScopedConnection const b(event, [&heard](int) { heard.push_back('b'); });
        event.fire(0);
    }
    event.fire(0);
    EXPECT_EQ(heard, (std::vector<char>{'o', 'a', 'b', 'o'}));
}

// The event lives in an object held elsewhere: the connection ends with it while
// the object lives, and outlives it without touching the freed event.
TEST(ScopedConnection, AConnectionHandedTheEventsOwnerKeepsItOnlyWeakly)
{
    struct sOwner
    {
        EventBase<int> mEvent;
    };
    std::vector<int> heard;
    auto owner = std::make_shared<sOwner>();
    {
        cScopedConnection const connection(owner, owner->mEvent,
                                           [&heard](int value) { heard.push_back(value); });
        // Still 1 with the connection alive, so the connection does not keep the owner from being
        // freed.
        EXPECT_EQ(owner.use_count(), 1);
        owner->mEvent.fire(1);
    }
    owner->mEvent.fire(2);

    cScopedConnection outliving(owner, owner->mEvent, [&heard](int value) { heard.push_back(value); });
    owner->mEvent.fire(3);
    // This was the last reference, so the event is freed here while the connection still exists.
    // The reset that follows has to notice this and leave the event alone.
    owner.reset();
    outliving.reset();
    EXPECT_FALSE(outliving.isConnected());
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

TEST(ConnectionSet, HoldsOneListenerAnEventUntilReplacedRemovedOrTheSetGoes)
{
    struct sOwner
    {
        EventBase<int> mFirst;
        EventBase<int> mSecond;
    };
    auto const owner = std::make_shared<sOwner>();
    std::vector<int> heard;
    {
        zopCore::cConnectionSet set;
        set.connect(owner, owner->mFirst, [&heard](int value) { heard.push_back(value); });
        // The second connect to the same event replaces the first, so firing 1 is heard once, as
        // 10.
        set.connect(owner, owner->mFirst, [&heard](int value) { heard.push_back(value * 10); });
        set.connect(owner, owner->mSecond, [&heard](int value) { heard.push_back(value * 100); });
        owner->mFirst.fire(1);
        owner->mSecond.fire(2);
        // Ends only the listener on mSecond, so 3 is not heard. The one on mFirst ends with the
        // set, before 4 is fired.
        set.disconnect(owner->mSecond);
        EXPECT_FALSE(set.isConnected(&owner->mSecond));
        owner->mSecond.fire(3);
    }
    owner->mFirst.fire(4);
    EXPECT_EQ(heard, (std::vector<int>{10, 200}));
}
