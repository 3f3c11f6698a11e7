#include "core/EventBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zopCore::EventBase;

namespace
{

struct Recorder
{
    std::vector<std::string>* mLog;
    std::string mName;
    void onValue(int value) { mLog->push_back(mName + std::to_string(value)); }
};

} // namespace

TEST(EventBase, ConnectionsRunBeforeListenersInTheirStatedOrders)
{
    std::vector<std::string> log;
    EventBase<int> event;
    Recorder a{&log, "a"}, b{&log, "b"}, front{&log, "f"};
    int owner1 = 0, owner2 = 0;
    event.connect(&owner1, [&](int v) { log.push_back("l1-" + std::to_string(v)); });
    event.addConnection(&a, &Recorder::onValue);
    event.connect(&owner2, [&](int v) { log.push_back("l2-" + std::to_string(v)); });
    event.addConnection(&b, &Recorder::onValue);
    event.addConnectionAtFront(&front, &Recorder::onValue);
    uint8_t id = event.addListener([&](int v) { log.push_back("id-" + std::to_string(v)); });
    EXPECT_EQ(id, 1);

    event.fire(7);
    // Appended connections run newest first, front-inserted ones after them;
    // listener functions run in registration order.
    EXPECT_EQ(log, (std::vector<std::string>{"b7", "a7", "f7", "l1-7", "l2-7", "id-7"}));
}

TEST(EventBase, DuplicateOwnerIsRefusedOrIgnored)
{
    EventBase<> event;
    int owner = 0, calls = 0;
    event.connect(&owner, [&] { calls += 1; });
    try
    {
        event.connect(&owner, [&] { calls += 10; });
        FAIL() << "expected a refusal";
    }
    catch (std::string const& text)
    {
        EXPECT_EQ(text, "Duplicate identifier not allowed");
    }
    event.connect(&owner, [&] { calls += 100; }, true);
    event.fire();
    EXPECT_EQ(calls, 1);
}

TEST(EventBase, ListenerRemovingItselfAndAnotherDuringFiring)
{
    EventBase<> event;
    int first = 0, second = 0, third = 0;
    int o1 = 0, o2 = 0, o3 = 0;
    event.connect(&o1, [&] {
        ++first;
        event.disconnect(&o1);
        event.disconnect(&o2);
    });
    event.connect(&o2, [&] { ++second; });
    event.connect(&o3, [&] { ++third; });
    event.fire();
    event.fire();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 2);
}

TEST(EventBase, PredicateStopsFiringAndRemoveConnectionMatchesFunction)
{
    std::vector<std::string> log;
    EventBase<int> event;
    Recorder a{&log, "a"};
    event.addConnection(&a, &Recorder::onValue);
    event.addListener([&](int) { log.push_back("never"); });
    event.fire([] { return false; }, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));

    EXPECT_TRUE(event.removeConnection(&a, &Recorder::onValue));
    EXPECT_FALSE(event.removeConnection(&a));
    event.clear();
    EXPECT_TRUE(event.isEmpty());
}
