#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zopCore
{

// Thrown by addListener when all 255 listener identifiers of an event are in use.
[[noreturn]] void throwNoFreeListenerIdentifier();

namespace eventDetail
{

// One receiver of an event: an owner-keyed or numbered listener function, or a
// member-function connection (its member-function pointer kept as raw bytes only
// so that removeConnection(owner, function) can match it).
//
// mCalls counts the calls of this receiver running on any thread; removal marks
// the receiver removed and then waits until only the remover's own calls remain.
template <typename... Args>
struct sReceiver
{
    uintptr_t mKey = 0;
    void const* mOwner = nullptr;
    unsigned char mFunctionKey[2 * sizeof(void*)] = {};
    std::function<void(Args...)> mCall;
    std::atomic<bool> mRemoved{false};
    std::atomic<int> mCalls{0};
    // Set by a remover that waits, so that ending calls wake it only then.
    std::atomic<bool> mAwaited{false};
};

// The calls running on the current thread, innermost first, as a chain of frames
// on the stack: a remover counts its own calls of a receiver through it.
struct sCallFrame
{
    void const* mReceiver;
    sCallFrame* mOuter;
};
inline thread_local sCallFrame* tInnermostCall = nullptr;
int callsOnThisThread(void const* receiver);

// Marks the receiver removed, then waits for its calls on other threads to end.
// Removing the receiver that the calling thread is running returns at once.
void finishRemoval(std::atomic<bool>& removed, std::atomic<int>& calls, std::atomic<bool>& awaited,
                   void const* receiver);

// Registers one running call of a receiver for its whole duration; active()
// answers false (and the receiver must not be called) when it was removed.
class cCallScope
{
public:
    cCallScope(void const* receiver, std::atomic<bool> const& removed, std::atomic<int>& calls,
               std::atomic<bool> const& awaited)
        : mFrame{receiver, tInnermostCall}, mCalls(calls), mAwaited(awaited)
    {
        mCalls.fetch_add(1);
        tInnermostCall = &mFrame;
        mActive = !removed.load();
    }
    ~cCallScope()
    {
        tInnermostCall = mFrame.mOuter;
        mCalls.fetch_sub(1);
        if (mAwaited.load())
            mCalls.notify_all();
    }
    cCallScope(cCallScope const&) = delete;
    cCallScope& operator=(cCallScope const&) = delete;
    bool active() const { return mActive; }

private:
    sCallFrame mFrame;
    std::atomic<int>& mCalls;
    std::atomic<bool> const& mAwaited;
    bool mActive;
};

} // namespace eventDetail

// A typed event: member-function connections and listener functions, fired
// synchronously on the caller's thread.
//
// Both lists behave as if new entries were inserted at the front (listeners and
// front-inserted connections) or appended at the back (appended connections) and
// firing walks each list from its last entry to its first. Listener functions
// therefore run in registration order; appended connections run newest first.
// Each list is stored in the order that makes its common addition (a listener,
// an appended connection) an append, and the listeners' keys are kept in a set,
// so adding n receivers one at a time costs O(n); only the rare additions at the
// other end (connectAtEnd, addConnectionAtFront) move the list.
//
// Cost: an event that never had a receiver is one pointer and fires without a
// lock. The lists live in a shared snapshot that a firing holds while it calls;
// a change made while nobody fires edits the lists in place, a change made during
// a firing copies them, so a firing allocates nothing.
//
// Threads: receivers may be added and removed from any thread, also while the
// event fires. A receiver removed during a firing is not called afterwards in
// that firing. Removal (disconnect, removeListener, removeConnection, clear)
// returns only when no call of the removed receiver runs on another thread, so a
// listener may be destroyed as soon as its removal returned. A receiver removing
// itself while it runs does not wait for its own call. Consequently a receiver
// must not remove another receiver that may at that moment be waiting for a lock
// the first one holds. Destroying the event while another thread fires it is the
// owner's fault; an event destroyed by its own receiver finishes the firing.
template <typename... Args>
class EventBase
{
public:
    using Listener = std::function<void(Args...)>;
    using Predicate = std::function<bool()>;

    EventBase() = default;
    // An event belongs to the object that holds it: copies start empty.
    EventBase(EventBase const&) {}
    EventBase& operator=(EventBase const&) { return *this; }
    ~EventBase() { delete mState.load(std::memory_order_acquire); }

    // Listener functions keyed by an owner, inserted at the front. A second
    // listener of the same owner is refused with the text "Duplicate identifier
    // not allowed" (a thrown std::string) unless duplicates are allowed, in which
    // case the list stays unchanged.
    template <typename Function>
    void connect(void const* owner, Function&& listener, bool allowDuplicates = false)
    {
        insertListener(key(owner), Listener(std::forward<Function>(listener)), allowDuplicates, true);
    }

    // The variant that appends the listener at the end of the list (it then runs
    // before every earlier listener).
    template <typename Function>
    void connectAtEnd(void const* owner, Function&& listener, bool allowDuplicates = false)
    {
        insertListener(key(owner), Listener(std::forward<Function>(listener)), allowDuplicates, false);
    }

    // A listener function under the event's next free 8-bit identifier (the first
    // is 1). The counter wraps within 1..255 and skips identifiers still in use,
    // so removing by identifier never hits another listener.
    template <typename Function>
    uint8_t addListener(Function&& listener)
    {
        Listener function(std::forward<Function>(listener));
        assert(function && "an empty listener would fail only when the event fires");
        sState& state = ensureState();
        std::lock_guard lock(state.mMutex);
        uint8_t id = state.mNextId;
        for (int attempt = 0; attempt < 255; ++attempt)
        {
            id = id == 255 ? 1 : static_cast<uint8_t>(id + 1);
            if (!containsKey(*state.mLists, id))
            {
                state.mNextId = id;
                addListenerEntry(writableLists(state), makeReceiver(id, std::move(function)), true);
                updateCount(state);
                return id;
            }
        }
        throwNoFreeListenerIdentifier();
    }

    // Removes every listener function registered under the owner; no error when
    // there is none.
    void disconnect(void const* owner) { removeListenersWithKey(key(owner)); }
    void disconnect(uint8_t id) { removeListenersWithKey(id); }
    void removeListener(uint8_t id) { removeListenersWithKey(id); }

    // Member-function connections, appended (newest runs first) ...
    template <typename Owner, typename Member>
    void addConnection(Owner* owner, Member function)
    {
        insertConnection(owner, function, false);
    }

    // ... or inserted at the front (runs after every earlier connection).
    template <typename Owner, typename Member>
    void addConnectionAtFront(Owner* owner, Member function)
    {
        insertConnection(owner, function, true);
    }

    // Removes the first connection of the owner with that member function.
    template <typename Owner, typename Member>
    bool removeConnection(Owner* owner, Member function)
    {
        unsigned char bytes[sizeof(Receiver::mFunctionKey)] = {};
        functionKey(function, bytes);
        return removeFirstConnection(
            [&](Receiver const& c)
            {
                return c.mOwner == static_cast<void const*>(owner) &&
                       std::memcmp(c.mFunctionKey, bytes, sizeof(bytes)) == 0;
            });
    }

    // Removes the first connection of the owner.
    bool removeConnection(void const* owner)
    {
        return removeFirstConnection([&](Receiver const& c) { return c.mOwner == owner; });
    }

    void clear()
    {
        sState* state = mState.load(std::memory_order_acquire);
        if (!state)
            return;
        ListsPtr removed;
        {
            std::lock_guard lock(state->mMutex);
            removed = std::exchange(state->mLists, std::make_shared<sLists>());
            state->mCount.store(0, std::memory_order_release);
        }
        for (auto const* list : {&removed->mConnections, &removed->mListeners})
            for (auto const& entry : *list)
                finish(*entry);
    }

    bool isEmpty() const
    {
        sState const* state = mState.load(std::memory_order_acquire);
        return !state || state->mCount.load(std::memory_order_acquire) == 0;
    }
    bool hasConnections() const { return !isEmpty(); }

    bool hasListener(void const* owner) const
    {
        sState* state = mState.load(std::memory_order_acquire);
        if (!state)
            return false;
        std::lock_guard lock(state->mMutex);
        return containsKey(*state->mLists, key(owner));
    }

    // Calls the connections, then the listener functions. An empty listener
    // function raises std::bad_function_call.
    void fire(Args... args) const { fireWhile(nullptr, args...); }

    // Stops the whole firing as soon as the predicate, asked after each call,
    // answers false.
    void fire(Predicate const& predicate, Args... args) const { fireWhile(&predicate, args...); }

private:
    using Receiver = eventDetail::sReceiver<Args...>;
    using ReceiverPtr = std::shared_ptr<Receiver>;
    struct sLists
    {
        sLists() = default;
        sLists(sLists const& other)
            : mConnections(other.mConnections), mListeners(other.mListeners),
              mListenerKeys(other.mListenerKeys)
        {
        }

        // Newest appended connection last; firing walks it backwards.
        std::vector<ReceiverPtr> mConnections;
        // In firing order: the newest front-inserted listener last.
        std::vector<ReceiverPtr> mListeners;
        std::unordered_set<uintptr_t> mListenerKeys;
        // Firings walking these lists: while there are any, a change copies them.
        // A firing leaves with a release, a change looks with an acquire, so the
        // walk is over before the lists are edited in place.
        std::atomic<int> mReaders{0};
    };
    using ListsPtr = std::shared_ptr<sLists>;
    // Made on the first receiver and kept until the event goes away.
    struct sState
    {
        std::mutex mMutex;
        ListsPtr mLists = std::make_shared<sLists>();
        std::atomic<size_t> mCount{0};
        uint8_t mNextId = 0;
    };

    static uintptr_t key(void const* owner) { return reinterpret_cast<uintptr_t>(owner); }

    sState& ensureState()
    {
        sState* state = mState.load(std::memory_order_acquire);
        if (state)
            return *state;
        auto made = std::make_unique<sState>();
        if (mState.compare_exchange_strong(state, made.get(), std::memory_order_acq_rel))
            return *made.release();
        return *state;
    }

    // The lists, copied first when a firing walks them; the caller holds the lock.
    static sLists& writableLists(sState& state)
    {
        if (state.mLists->mReaders.load(std::memory_order_acquire) > 0)
            state.mLists = std::make_shared<sLists>(*state.mLists);
        return *state.mLists;
    }

    // Counts one firing as a reader of the lists it holds.
    class cReading
    {
    public:
        explicit cReading(sLists& lists) : mLists(lists)
        {
            mLists.mReaders.fetch_add(1, std::memory_order_relaxed);
        }
        ~cReading() { mLists.mReaders.fetch_sub(1, std::memory_order_release); }
        cReading(cReading const&) = delete;
        cReading& operator=(cReading const&) = delete;

    private:
        sLists& mLists;
    };

    static void updateCount(sState& state)
    {
        state.mCount.store(state.mLists->mConnections.size() + state.mLists->mListeners.size(),
                           std::memory_order_release);
    }

    static ReceiverPtr makeReceiver(uintptr_t k, Listener function)
    {
        auto entry = std::make_shared<Receiver>();
        entry->mKey = k;
        entry->mCall = std::move(function);
        return entry;
    }

    static bool containsKey(sLists const& lists, uintptr_t k) { return lists.mListenerKeys.contains(k); }

    // A listener inserted at the logical front runs last: it goes at the end.
    static void addListenerEntry(sLists& lists, ReceiverPtr entry, bool atFront)
    {
        lists.mListenerKeys.insert(entry->mKey);
        auto& listeners = lists.mListeners;
        if (atFront)
            listeners.push_back(std::move(entry));
        else
            listeners.insert(listeners.begin(), std::move(entry));
    }

    static void finish(Receiver& entry)
    {
        eventDetail::finishRemoval(entry.mRemoved, entry.mCalls, entry.mAwaited, &entry);
    }

    void insertListener(uintptr_t k, Listener function, bool allowDuplicates, bool atFront)
    {
        assert(function && "an empty listener would fail only when the event fires");
        auto entry = makeReceiver(k, std::move(function));
        sState& state = ensureState();
        std::lock_guard lock(state.mMutex);
        if (containsKey(*state.mLists, k))
        {
            if (allowDuplicates)
                return;
            throw std::string("Duplicate identifier not allowed");
        }
        addListenerEntry(writableLists(state), std::move(entry), atFront);
        updateCount(state);
    }

    void removeListenersWithKey(uintptr_t k)
    {
        sState* state = mState.load(std::memory_order_acquire);
        if (!state)
            return;
        std::vector<ReceiverPtr> removed;
        {
            std::lock_guard lock(state->mMutex);
            if (!containsKey(*state->mLists, k))
                return;
            sLists& lists = writableLists(*state);
            lists.mListenerKeys.erase(k);
            std::erase_if(lists.mListeners,
                          [&](ReceiverPtr const& entry)
                          {
                              if (entry->mKey != k)
                                  return false;
                              removed.push_back(entry);
                              return true;
                          });
            updateCount(*state);
        }
        for (auto const& entry : removed)
            finish(*entry);
    }

    template <typename Member>
    static void functionKey(Member function, unsigned char* bytes)
    {
        static_assert(sizeof(Member) <= sizeof(Receiver::mFunctionKey));
        std::memcpy(bytes, &function, sizeof(Member));
    }

    template <typename Owner, typename Member>
    void insertConnection(Owner* owner, Member function, bool atFront)
    {
        auto connection = std::make_shared<Receiver>();
        connection->mOwner = owner;
        functionKey(function, connection->mFunctionKey);
        if constexpr (std::is_member_function_pointer_v<Member>)
            connection->mCall = [owner, function](Args... args) { (owner->*function)(args...); };
        else
            connection->mCall = [owner, function](Args... args) { function(owner, args...); };
        sState& state = ensureState();
        std::lock_guard lock(state.mMutex);
        auto& connections = writableLists(state).mConnections;
        if (atFront)
            connections.insert(connections.begin(), std::move(connection));
        else
            connections.push_back(std::move(connection));
        updateCount(state);
    }

    template <typename Match>
    bool removeFirstConnection(Match match)
    {
        sState* state = mState.load(std::memory_order_acquire);
        if (!state)
            return false;
        ReceiverPtr removed;
        {
            std::lock_guard lock(state->mMutex);
            auto const& current = state->mLists->mConnections;
            for (size_t index = 0; index < current.size(); ++index)
            {
                if (match(*current[index]))
                {
                    auto& connections = writableLists(*state).mConnections;
                    removed = connections[index];
                    connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(index));
                    updateCount(*state);
                    break;
                }
            }
        }
        if (!removed)
            return false;
        finish(*removed);
        return true;
    }

    void fireWhile(Predicate const* predicate, Args&... args) const
    {
        sState* state = mState.load(std::memory_order_acquire);
        if (!state || state->mCount.load(std::memory_order_acquire) == 0)
            return;
        ListsPtr lists;
        std::unique_lock lock(state->mMutex);
        lists = state->mLists;
        cReading const reading(*lists);
        lock.unlock();
        auto const& connections = lists->mConnections;
        auto const& listeners = lists->mListeners;
        if (callEach(connections.rbegin(), connections.rend(), predicate, args...))
            callEach(listeners.begin(), listeners.end(), predicate, args...);
    }

    // Calls the entries in the range, skipping removed ones; false when the
    // predicate stopped the firing.
    template <typename Iterator>
    static bool callEach(Iterator begin, Iterator end, Predicate const* predicate, Args&... args)
    {
        for (auto it = begin; it != end; ++it)
        {
            Receiver& entry = **it;
            {
                eventDetail::cCallScope const call(&entry, entry.mRemoved, entry.mCalls, entry.mAwaited);
                if (!call.active())
                    continue;
                entry.mCall(args...);
            }
            if (predicate && !(*predicate)())
                return false;
        }
        return true;
    }

    std::atomic<sState*> mState{nullptr};
};

// An event that holds a lock of its own for the whole of a firing and while
// listeners are added, for events fired from several threads.
template <typename... Args>
class LockedEventBase : public EventBase<Args...>
{
public:
    template <typename Function>
    void connect(void const* owner, Function&& listener, bool allowDuplicates = false)
    {
        std::lock_guard lock(mFireMutex);
        EventBase<Args...>::connect(owner, std::forward<Function>(listener), allowDuplicates);
    }
    template <typename Function>
    uint8_t addListener(Function&& listener)
    {
        std::lock_guard lock(mFireMutex);
        return EventBase<Args...>::addListener(std::forward<Function>(listener));
    }
    void fire(Args... args) const
    {
        std::lock_guard lock(mFireMutex);
        EventBase<Args...>::fire(args...);
    }
    void fire(typename EventBase<Args...>::Predicate const& predicate, Args... args) const
    {
        std::lock_guard lock(mFireMutex);
        EventBase<Args...>::fire(predicate, args...);
    }

private:
    mutable std::recursive_mutex mFireMutex;
};

} // namespace zopCore
