/*
 * Checks a static store that maps enum ids to values of any type and fires an event per id on a
 * set or a removal. The store is chosen by its id type and lives as long as the process, so each
 * test uses its own tag number to start from an empty one. Most cases set values and compare the
 * calls logged by a recorder; others cover typed reads, removal from within a listener, use from
 * two threads, and values whose destructor calls the store.
 */
#include "core/cPropertyStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using zopCore::cPropertyStore;

namespace
{

// Each test uses its own id type, hence its own process-wide store.
template <int N>
struct sTag
{
    // The recorder logs ids as integers, so kA is 0, kB is 1 and kC is 2 in the expected lists.
    enum class Id
    {
        kA,
        kB,
        kC
    };
};

// Records (id, value as int, or -1 when empty) per call.
struct sRecorder
{
    // A template because each test has its own Id type. The returned function captures this, so
    // the recorder has to outlive its use, and a stored value that is not an int makes the
    // any_cast throw.
    template <typename Id>
    auto function()
    {
        return [this](Id id, boost::any value)
        { calls.emplace_back(static_cast<int>(id), value.empty() ? -1 : boost::any_cast<int>(value)); };
    }
    std::vector<std::pair<int, int>> calls;
};

} // namespace

TEST(cPropertyStore, SetFiresEveryTimeWithIdAndValue)
{
    using Id = sTag<1>::Id;
    using Store = cPropertyStore<Id>;
    sRecorder recorder;
    Store::getPropertyEvent(Id::kA).connect(&recorder, recorder.function<Id>());
    Store::setProperty(Id::kA, 5);
    // Setting an equal value fires again; the store does not compare it with the old one.
    Store::setProperty(Id::kA, 5);
    EXPECT_EQ(recorder.calls, (std::vector<std::pair<int, int>>{{0, 5}, {0, 5}}));
    EXPECT_TRUE(Store::hasProperty(Id::kA));
    EXPECT_FALSE(Store::hasProperty(Id::kB));
}

TEST(cPropertyStore, ListenersAddedThroughTheStoreAreCalledAtOnceForSetIds)
{
    using Id = sTag<2>::Id;
    using Store = cPropertyStore<Id>;
    Store::setProperty(Id::kA, 1);
    Store::setProperty(Id::kC, 3);

    sRecorder direct, listener, listeners, function, functions;
    // Connecting straight to the event bypasses the store's immediate call, so this recorder hears
    // nothing about the value already set.
    Store::getPropertyEvent(Id::kA).connect(&direct, direct.function<Id>());
    Store::addPropertyListener(Id::kA, &listener, listener.function<Id>());
    // Calls come in the order of the list and skip unset ids: kC gives {2, 3}, kB nothing, kA {0,
    // 1}.
    Store::addPropertyListeners({Id::kC, Id::kB, Id::kA}, &listeners, listeners.function<Id>());
    Store::addPropertyFunction(Id::kB, function.function<Id>());
    // Returns one listener id for each property in the list.
    auto ids = Store::addPropertyFunctions({Id::kC, Id::kA}, functions.function<Id>());

    using Calls = std::vector<std::pair<int, int>>;
    EXPECT_TRUE(direct.calls.empty());
    EXPECT_EQ(listener.calls, (Calls{{0, 1}}));
    EXPECT_EQ(listeners.calls, (Calls{{2, 3}, {0, 1}}));
    EXPECT_TRUE(function.calls.empty());
    EXPECT_EQ(functions.calls, (Calls{{2, 3}, {0, 1}}));
    EXPECT_EQ(ids.size(), 2u);

    // Both listeners registered while kB was unset hear about it now.
    Store::setProperty(Id::kB, 2);
    EXPECT_EQ(function.calls, (Calls{{1, 2}}));
    EXPECT_EQ(listeners.calls.back(), std::make_pair(1, 2));
}

TEST(cPropertyStore, DuplicateOwnerIsRefusedAndRemoveListenersClearsAllIds)
{
    using Id = sTag<3>::Id;
    using Store = cPropertyStore<Id>;
    sRecorder owner;
    Store::addPropertyListener(Id::kA, &owner, owner.function<Id>());
    // The exception is a std::string, not a class derived from std::exception.
    EXPECT_THROW(Store::addPropertyListener(Id::kA, &owner, owner.function<Id>()), std::string);
    // Refused as a whole: kB gets nothing either.
    EXPECT_THROW(Store::addPropertyListeners({Id::kB, Id::kA}, &owner, owner.function<Id>()), std::string);
    EXPECT_TRUE(Store::getPropertyEvent(Id::kB).isEmpty());

    Store::addPropertyListener(Id::kB, &owner, owner.function<Id>());
    // One call takes the owner off both ids, so neither set below reaches it.
    Store::removeListeners(&owner);
    Store::setProperty(Id::kA, 1);
    Store::setProperty(Id::kB, 2);
    EXPECT_TRUE(owner.calls.empty());
}

TEST(cPropertyStore, TypedReads)
{
    using Id = sTag<4>::Id;
    using Store = cPropertyStore<Id>;
    // Never set: empty pointer, false, and the cast error for plain types.
    EXPECT_EQ(Store::getProperty<std::shared_ptr<int>>(Id::kA), nullptr);
    EXPECT_FALSE(Store::getBoolProperty(Id::kA));
    // A float has no empty state to return for an unset id, so the read throws.
    EXPECT_THROW(Store::getProperty<float>(Id::kA), boost::bad_any_cast);

    auto shared = std::make_shared<int>(7);
    Store::setProperty(Id::kA, shared);
    Store::setProperty(Id::kB, 2.5f);
    Store::setProperty(Id::kC, true);
    // The same pointer comes back, so the store holds the shared_ptr itself and not a copy of the
    // int.
    EXPECT_EQ(Store::getProperty<std::shared_ptr<int>>(Id::kA), shared);
    EXPECT_EQ(Store::getProperty<float>(Id::kB), 2.5f);
    EXPECT_TRUE(Store::getBoolProperty(Id::kC));
    // Another type throws, also for pointers and bools.
    EXPECT_THROW(Store::getProperty<double>(Id::kB), boost::bad_any_cast);
    EXPECT_THROW(Store::getProperty<std::shared_ptr<long>>(Id::kA), boost::bad_any_cast);
    EXPECT_THROW(Store::getBoolProperty(Id::kB), boost::bad_any_cast);
}

TEST(cPropertyStore, RemovePropertyFiresBothEventsThenDropsTheirListeners)
{
    using Id = sTag<5>::Id;
    using Store = cPropertyStore<Id>;
    Store::removeProperty(Id::kA); // unset: nothing happens

    sRecorder change;
    std::vector<int> removed;
    Store::setProperty(Id::kA, 4);
    // The id already holds 4, so this call logs {0, 4} at once. The removal below then logs {0,
    // -1}, the recorder's mark for an empty value.
    Store::addPropertyListener(Id::kA, &change, change.function<Id>());
    // The remove event passes the old value along with an empty new one, so a listener can still
    // see what was dropped.
    Store::getPropertyRemoveEvent(Id::kA).connect(&removed,
                                                  [&](Id, boost::any now, boost::any old)
                                                  {
                                                      EXPECT_TRUE(now.empty());
                                                      removed.push_back(boost::any_cast<int>(old));
                                                  });
    Store::removeProperty(Id::kA);
    EXPECT_FALSE(Store::hasProperty(Id::kA));
    EXPECT_EQ(change.calls, (std::vector<std::pair<int, int>>{{0, 4}, {0, -1}}));
    EXPECT_EQ(removed, std::vector<int>{4});

    // The first removal also dropped the listeners of both events, so setting and removing again
    // leaves both counts as they were.
    Store::setProperty(Id::kA, 5);
    EXPECT_EQ(change.calls.size(), 2u);
    Store::removeProperty(Id::kA);
    EXPECT_EQ(removed.size(), 1u);
}

TEST(cPropertyStore, ListenerMayRemoveItsOwnIdWhileTheEventFires)
{
    using Id = sTag<6>::Id;
    using Store = cPropertyStore<Id>;
    int calls = 0;
    // The set calls the listener with 1. It removes the id, which calls it again with an empty
    // value before the first call has returned, making two calls.
    Store::addPropertyFunction(Id::kA,
                               [&](Id id, boost::any value)
                               {
                                   ++calls;
                                   // The removal arrives here as an empty value; without this test
                                   // the listener would call removeProperty once more from within
                                   // it.
                                   if (!value.empty())
                                       Store::removeProperty(id);
                               });
    Store::setProperty(Id::kA, 1);
    EXPECT_EQ(calls, 2); // the set, then the removal
    EXPECT_FALSE(Store::hasProperty(Id::kA));
}

TEST(cPropertyStore, SetFromAWorkerWhileListenersAreAdded)
{
    using Id = sTag<7>::Id;
    using Store = cPropertyStore<Id>;
    std::thread worker(
        []
        {
            for (int i = 0; i < 500; ++i)
                Store::setProperty(Id::kA, i);
        });
    // Atomic because a listener may run on the worker, through a set, or on this thread, through
    // the immediate call when it is added. The vector keeps its size, so the element addresses
    // used as owners stay valid.
    std::vector<std::atomic<int>> owners(200);
    for (auto& owner : owners)
        Store::addPropertyListener(Id::kA, &owner,
                                   [&owner](Id, boost::any value) { owner = boost::any_cast<int>(value); });
    // The worker has to be done before 1000 is set, or one of its later values could overwrite it.
    worker.join();
    Store::removeListeners(&owners.front());
    Store::setProperty(Id::kA, 1000);
    // This owner was removed before the last set, so it holds at most 499, the worker's highest
    // value.
    EXPECT_NE(owners.front(), 1000);
    EXPECT_EQ(owners.back(), 1000);
}

// A replaced value whose destructor uses the store (a manager removing its
// listeners) is released after the store's lock; one still stored when the
// process ends is never destroyed after the store.
TEST(cPropertyStore, ReplacedValueMayUseTheStoreWhenReleased)
{
    using Store = cPropertyStore<sTag<9>::Id>;
    struct sUsesStore
    {
        // Runs inside a store call when the value is replaced or removed, so the store is entered
        // again from its own method.
        ~sUsesStore() { Store::removeListeners(this); }
    };
    Store::setProperty(sTag<9>::Id::kA, std::make_shared<sUsesStore>());
    Store::setProperty(sTag<9>::Id::kA, std::make_shared<sUsesStore>());
    Store::removeProperty(sTag<9>::Id::kA);
    EXPECT_FALSE(Store::hasProperty(sTag<9>::Id::kA));
    Store::setProperty(sTag<9>::Id::kB, std::make_shared<sUsesStore>());
}
