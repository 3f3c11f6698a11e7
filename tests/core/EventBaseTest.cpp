/*
 * Pins down the contract of the event class: the order in which receivers run, how they are
 * removed, and what may happen to an event while it fires. Receivers are either connections, made
 * from an owner pointer and a function, or listeners, which are callables held under an owner or a
 * generated id. Most checks let receivers write letters to a shared log or add to a counter and
 * compare the result after firing. Two tests use a second thread to cover changes during a firing
 * and the wait on removal.
 */
#include "core/EventBase.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using zopCore::EventBase;

namespace
{

// Writes its letter to a log it does not own, so the log must outlive each firing that reaches the
// recorder.
struct Recorder
{
    std::string* mLog;
    char mName;
    void onValue(int) { *mLog += mName; }
};

// Base and Derived log different words, which shows whether a connection made through a Base
// member pointer still reaches the override.
struct Base
{
    std::string* mLog;
    virtual ~Base() = default;
    virtual void onValue(int) { *mLog += "base"; }
};

struct Derived : Base
{
    void onValue(int) override { *mLog += "derived"; }
};

// A free function as receiver gets the owner as its first argument. It logs the upper-case letter,
// 'r' giving 'R', so its output differs from that of Recorder::onValue.
void plainReceiver(Recorder* owner, int value)
{
    *owner->mLog += static_cast<char>(owner->mName - 'a' + 'A');
}

// One step of building an event: 'A' appends a connection, 'F' inserts one at
// the front, 'C' connects an owner listener, 'E' connects one at the end, 'I'
// adds a listener under a generated id. The name letter is what the receiver
// writes to the log.
struct sStep
{
    char mKind;
    char mName;
};

struct sOrderCase
{
    // Becomes the last part of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    char const* mLabel;
    std::vector<sStep> mSteps;
    std::string mExpected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(sOrderCase const& c, std::ostream* os)
{
    *os << c.mLabel;
}

class EventOrder : public testing::TestWithParam<sOrderCase>
{
};

TEST_P(EventOrder, FiresInTheStatedOrder)
{
    std::string log;
    EventBase<int> event;
    // Held by pointer because the event keeps the recorder's address: growth of the vector moves
    // the pointers, not the recorders.
    std::vector<std::unique_ptr<Recorder>> owners;
    for (sStep step : GetParam().mSteps)
    {
        owners.push_back(std::make_unique<Recorder>(Recorder{&log, step.mName}));
        Recorder* owner = owners.back().get();
        // The name is captured by value since step ends with each pass, while the listener runs
        // only after the loop.
        auto write = [&log, name = step.mName](int) { log += name; };
        switch (step.mKind)
        {
        case 'A':
            event.addConnection(owner, &Recorder::onValue);
            break;
        case 'F':
            event.addConnectionAtFront(owner, &Recorder::onValue);
            break;
        case 'C':
            event.connect(owner, write);
            break;
        case 'E':
            event.connectAtEnd(owner, write);
            break;
        case 'I':
            event.addListener(write);
            break;
        }
    }
    event.fire(0);
    EXPECT_EQ(log, GetParam().mExpected);
}

// Connections run before listeners whatever the order of registration; appended
// connections run newest first and front-inserted ones after all earlier ones;
// listeners run in registration order, end-connected ones before all earlier.
INSTANTIATE_TEST_SUITE_P(
    EventBase, EventOrder,
    testing::Values(sOrderCase{"appendedConnections", {{'A', 'a'}, {'A', 'b'}, {'A', 'c'}}, "cba"},
                    sOrderCase{"frontConnections", {{'F', 'a'}, {'F', 'b'}, {'F', 'c'}}, "abc"},
                    sOrderCase{"mixedConnections", {{'A', 'a'}, {'F', 'b'}, {'A', 'c'}, {'F', 'd'}}, "cabd"},
                    sOrderCase{"ownerListeners", {{'C', 'a'}, {'C', 'b'}, {'C', 'c'}}, "abc"},
                    sOrderCase{"idListeners", {{'I', 'a'}, {'I', 'b'}, {'I', 'c'}}, "abc"},
                    sOrderCase{"listenersAtEnd", {{'C', 'a'}, {'E', 'b'}, {'I', 'c'}, {'E', 'd'}}, "dbac"},
                    sOrderCase{
                        "listenersThenConnections", {{'C', 'x'}, {'I', 'y'}, {'A', 'a'}, {'F', 'b'}}, "abxy"},
                    sOrderCase{"interleaved",
                               {{'A', 'a'}, {'C', 'x'}, {'A', 'b'}, {'I', 'y'}, {'F', 'c'}, {'C', 'z'}},
                               "bacxyz"}),
    [](testing::TestParamInfo<sOrderCase> const& caseInfo) { return std::string(caseInfo.param.mLabel); });

// Both connections go in at the front, so they run in the order added: "derived", then 'R'. The
// cast to Base makes the owner's type match the member pointer, and the same cast is needed again
// for removal by owner.
TEST(EventBase, ConnectionsCallVirtualOverridesAndPlainFunctions)
{
    std::string log;
    Derived derived;
    derived.mLog = &log;
    Recorder recorder{&log, 'r'};
    EventBase<int> event;
    event.addConnectionAtFront(static_cast<Base*>(&derived), &Base::onValue);
    event.addConnectionAtFront(&recorder, &plainReceiver);
    event.fire(1);
    EXPECT_EQ(log, "derivedR");

    EXPECT_TRUE(event.removeConnection(&recorder, &plainReceiver));
    EXPECT_FALSE(event.removeConnection(&recorder, &plainReceiver));
    EXPECT_TRUE(event.removeConnection(static_cast<Base*>(&derived)));
    EXPECT_TRUE(event.isEmpty());
}

TEST(EventBase, RemoveConnectionMatchesOwnerAndFunctionOrOwnerOnly)
{
    // The owner a is connected twice with the same function, around b, to show which of the two
    // entries a removal takes.
    std::string log;
    Recorder a{&log, 'a'};
    Recorder b{&log, 'b'};
    EventBase<int> event;
    event.addConnection(&a, &Recorder::onValue);
    event.addConnection(&b, &Recorder::onValue);
    event.addConnection(&a, &Recorder::onValue);

    // The owner matches but the function does not, so nothing is removed.
    EXPECT_FALSE(event.removeConnection(&a, &plainReceiver));
    EXPECT_TRUE(event.removeConnection(&a, &Recorder::onValue));
    event.fire(0);
    // Appended connections run newest first. With the older entry of a gone, the newer a runs
    // before b and gives "ab"; had the newer one been removed, the log would read "ba".
    EXPECT_EQ(log, "ab");

    EXPECT_TRUE(event.removeConnection(&a));
    EXPECT_FALSE(event.removeConnection(&a));
    log.clear();
    event.fire(0);
    EXPECT_EQ(log, "b");
}

TEST(EventBase, DuplicateOwnerIsRefusedWithAStandardStringOrLeftUnchanged)
{
    EventBase<> event;
    int owner = 0;
    int calls = 0;
    // The amounts 1, 10, 100 and 1000 make the sum tell which of the listeners ran.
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
    // With true as the last argument a duplicate is ignored without an exception, and the first
    // listener stays. The sum of 1 after firing shows that neither of these two calls replaced it.
    event.connect(
        &owner, [&] { calls += 100; }, true);
    event.connectAtEnd(
        &owner, [&] { calls += 1000; }, true);
    event.fire();
    EXPECT_EQ(calls, 1);

    // Removing by owner removes it, and the owner may connect again.
    event.disconnect(&owner);
    // Disconnecting an owner that is no longer connected has no effect.
    event.disconnect(&owner);
    EXPECT_TRUE(event.isEmpty());
    event.connect(&owner, [&] { calls += 10; });
    event.fire();
    EXPECT_EQ(calls, 11);
}

TEST(EventBase, ListenersMayRemoveThemselvesAndOthersWhileFiring)
{
    EventBase<> event;
    std::string log;
    int o1 = 0, o2 = 0, o3 = 0;
    // Captured by reference, because the id is known only after addListener returns, and the
    // listener reads it later, during the firing.
    uint8_t selfId = 0;
    event.connect(&o1,
                  [&]
                  {
                      log += '1';
                      event.disconnect(&o1);
                      event.disconnect(&o2);
                  });
    event.connect(&o2, [&] { log += '2'; });
    selfId = event.addListener(
        [&]
        {
            log += 's';
            event.removeListener(selfId);
        });
    event.connect(&o3, [&] { log += '3'; });
    // The first listener removes itself and o2 before o2's turn, so '2' is never logged. The third
    // removes itself while running and the last still gets its call: "1s3", then just "3" on the
    // second firing.
    event.fire();
    log += '|';
    event.fire();
    EXPECT_EQ(log, "1s3|3");
}

TEST(EventBase, ListenersAddedWhileFiringRunFromTheNextFiring)
{
    EventBase<> event;
    int later = 0;
    int owner = 0;
    event.addListener(
        [&]
        {
            // This runs in each firing, so from the second one on the owner is already connected;
            // true keeps that from throwing.
            event.connect(
                &owner, [&] { ++later; }, true);
        });
    event.fire();
    EXPECT_EQ(later, 0);
    event.fire();
    EXPECT_EQ(later, 1);
}

TEST(EventBase, AnEventDestroyedByItsOwnListenerFinishesTheFiring)
{
    auto event = std::make_unique<EventBase<>>();
    int after = 0;
    // Destroys the event in the middle of its own firing. The next listener must still run, so a
    // firing cannot depend on the event object staying alive.
    event->addListener([&] { event.reset(); });
    event->addListener([&] { ++after; });
    event->fire();
    EXPECT_EQ(after, 1);
}

TEST(EventBase, FiringWhileAnotherThreadAddsAndRemovesListeners)
{
    EventBase<int> event;
    std::atomic<int> calls{0};
    int owner = 0;
    event.connect(&owner, [&](int) { ++calls; });
    // Both threads arrive at the latch before either goes on, so the firings and the changes
    // overlap instead of running one after the other.
    std::latch start(2);
    std::thread changer(
        [&]
        {
            start.arrive_and_wait();
            for (int i = 0; i < 2000; ++i)
            {
                uint8_t id = event.addListener([&](int) { ++calls; });
                event.removeListener(id);
            }
        });
    start.arrive_and_wait();
    for (int i = 0; i < 2000; ++i)
        event.fire(i);
    changer.join();
    // The owner's listener ran at every firing; the passing ones sometimes.
    EXPECT_GE(calls.load(), 2000);
    EXPECT_TRUE(event.hasListener(&owner));
}

// A listener removed on one thread and destroyed right after its removal
// returned is never used again by a firing on another thread.
TEST(EventBase, RemovalWaitsForCallsInFlightOnOtherThreads)
{
    // Each call adds to the counter twice with a yield between, so an odd count means a call is
    // halfway through. If removal returned too early, the count could be odd, or the firing thread
    // could write to a counter already freed.
    EventBase<int> event;
    std::atomic<bool> done{false};
    std::thread firer(
        [&]
        {
            for (int i = 0; !done; ++i)
                event.fire(i);
        });
    for (int round = 0; round < 300; ++round)
    {
        auto counter = std::make_unique<std::atomic<int>>(0);
        int owner = 0;
        event.connect(&owner,
                      [counter = counter.get()](int)
                      {
                          counter->fetch_add(1);
                          std::this_thread::yield();
                          counter->fetch_add(1);
                      });
        // Waits until the listener has been entered at least once, so the removal competes with
        // real calls.
        while (counter->load() == 0)
            std::this_thread::yield();
        event.disconnect(&owner);
        // No call is half done once the removal returned.
        EXPECT_EQ(counter->load() % 2, 0);
        // Frees the memory the listener wrote to, which is allowed only because disconnect waited
        // for running calls.
        counter.reset();
    }
    // Must come before the join, as the firing loop ends only when it sees this flag.
    done = true;
    firer.join();
}

TEST(EventBase, AReceiverRemovingItselfInsideANestedFiringDoesNotWaitForItself)
{
    EventBase<int> event;
    int calls = 0;
    int owner = 0;
    // Levels 0, 1 and 2 nest, giving three calls. At level 2 the listener disconnects itself while
    // all three calls are still on this thread's stack; waiting for them to finish would block
    // forever.
    event.connect(&owner,
                  [&](int level)
                  {
                      ++calls;
                      if (level < 2)
                          event.fire(level + 1);
                      else
                          event.disconnect(&owner);
                  });
    event.fire(0);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(event.isEmpty());
}

// Values that hold an event stay compact until someone listens.
TEST(EventBase, AnEventCostsOnePointer)
{
    EXPECT_EQ(sizeof(EventBase<int, float>), sizeof(void*));
}

TEST(EventBase, GeneratedIdsStartAtOneAndSkipIdsInUse)
{
    EventBase<> event;
    std::vector<uint8_t> ids;
    // Ids are 8 bits wide and 0 is never handed out, which leaves 1 to 255.
    for (int i = 0; i < 255; ++i)
        ids.push_back(event.addListener([] {}));
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 255);

    // All 255 identifiers are in use: no listener can be added.
    EXPECT_THROW(event.addListener([] {}), zopCore::cExceptionBase);

    // The counter wraps past 0 to the free identifiers only.
    event.removeListener(7);
    // Id 7 was freed first, yet 3 is handed out first: the search goes upwards from the wrapped
    // counter and does not follow the order of removal.
    event.removeListener(3);
    EXPECT_EQ(event.addListener([] {}), 3);
    EXPECT_EQ(event.addListener([] {}), 7);
    EXPECT_THROW(event.addListener([] {}), zopCore::cExceptionBase);
}

TEST(EventBase, RemovingByIdRemovesOnlyThatListener)
{
    // The argument is a reference, so listeners change the caller's variable, and the final 10
    // shows that only the second one ran.
    EventBase<int&> event;
    uint8_t first = event.addListener([](int& v) { v += 1; });
    event.addListener([](int& v) { v += 10; });
    event.removeListener(first);
    int value = 0;
    event.fire(value);
    EXPECT_EQ(value, 10);
    // The cast makes the argument an id rather than an owner. The second listener holds id 2,
    // since ids count up from 1.
    event.disconnect(static_cast<uint8_t>(2));
    EXPECT_TRUE(event.isEmpty());
}

TEST(EventBase, PredicateStopsTheWholeFiringAtTheFirstFalse)
{
    EventBase<int> event;
    std::string log;
    Recorder a{&log, 'a'};
    Recorder b{&log, 'b'};
    event.addConnection(&a, &Recorder::onValue);
    event.addConnection(&b, &Recorder::onValue);
    event.addListener([&](int) { log += 'x'; });
    event.addListener([&](int) { log += 'y'; });

    int asked = 0;
    // The predicate is asked after a receiver has run: true after b, true after a, false after x.
    // So y is skipped, and one predicate covers connections and listeners alike.
    event.fire([&] { return ++asked < 3; }, 0);
    EXPECT_EQ(log, "bax");

    log.clear();
    event.fire([] { return true; }, 0);
    EXPECT_EQ(log, "baxy");
}

TEST(EventBase, ClearEmptiesBothListsAndTheEventStaysUsable)
{
    EventBase<int> event;
    std::string log;
    Recorder a{&log, 'a'};
    int owner = 0;
    EXPECT_TRUE(event.isEmpty());
    event.addConnection(&a, &Recorder::onValue);
    event.connect(&owner, [&](int) { log += 'o'; });
    EXPECT_TRUE(event.hasListener(&owner));
    EXPECT_FALSE(event.isEmpty());
    event.clear();
    EXPECT_TRUE(event.isEmpty());
    event.fire(0);
    EXPECT_EQ(log, "");
    event.connect(&owner, [&](int) { log += 'o'; });
    event.fire(0);
    EXPECT_EQ(log, "o");
}

TEST(EventBase, SharedPointerArgumentsReachEveryReceiver)
{
    EventBase<std::shared_ptr<int>> event;
    std::vector<long> seen;
    event.addListener(
        [&](std::shared_ptr<int> p)
        {
            // Only recorded, as the count depends on how many copies the event makes on the way;
            // the checks use just the second entry.
            seen.push_back(p.use_count());
            // Drops this listener's own copy. The next listener must still receive a pointer to 5,
            // so arguments may not be moved into the first receiver.
            p.reset();
        });
    event.addListener([&](std::shared_ptr<int> p) { seen.push_back(p ? *p : -1); });
    event.fire(std::make_shared<int>(5));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], 5);
}

TEST(EventBase, CopiesStartEmpty)
{
    EventBase<> event;
    event.addListener([] {});
    // Listeners belong to one event object: the copy gets none and the source keeps its own.
    EventBase<> copy(event);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_FALSE(event.isEmpty());
}

TEST(EventBaseDeathTest, EmptyListenerIsCaughtWhenAddedInDebugBuilds)
{
    EventBase<> event;
    int owner = 0;
    // In builds with NDEBUG the macro just runs the statement and expects no death.
    EXPECT_DEBUG_DEATH(event.addListener(std::function<void()>()), "empty listener");
    EXPECT_DEBUG_DEATH(event.connect(&owner, std::function<void()>()), "empty listener");
}

TEST(LockedEventBase, FiresAndStopsLikeThePlainEvent)
{
    zopCore::LockedEventBase<int> event;
    std::string log;
    int owner = 0;
    event.connect(&owner, [&](int) { log += 'a'; });
    event.addListener(
        [&](int)
        {
            log += 'b';
            // Adding from inside a firing must neither block on the event's own lock nor run the
            // new listener at once. The first firing logs "ab" and the second "abc"; the further
            // listener added in the second never runs.
            event.addListener([&](int) { log += 'c'; });
        });
    event.fire([] { return true; }, 0);
    event.fire(0);
    EXPECT_EQ(log, "ababc");
}

} // namespace
