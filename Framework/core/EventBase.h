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
#include <vector>

namespace zopCore
{

// Thrown by addListener when all 255 listener identifiers of an event are in use.
[[noreturn]] void throwNoFreeListenerIdentifier();

// The connection of an event to an owner object and one of its member functions
// (or a plain function that receives the owner). The member-function pointer is
// kept as raw bytes only so that removeConnection(owner, function) can match it.
template <typename... Args>
struct EventConnection
{
    void const* mOwner = nullptr;
    std::function<void(Args...)> mCall;
    unsigned char mFunctionKey[2 * sizeof(void*)] = {};
    std::atomic<bool> mRemoved{false};
};

// A typed event: member-function connections and listener functions, fired
// synchronously on the caller's thread.
//
// Both lists behave as if new entries were inserted at the front (listeners and
// front-inserted connections) or appended at the back (appended connections) and
// firing walks each list from its last entry to its first. Listener functions
// therefore run in registration order; appended connections run newest first.
//
// The lists are guarded by a mutex; firing works on a snapshot taken under that
// mutex, so receivers may add or remove entries while the event fires. An entry
// removed during a firing is not called afterwards in that firing.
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
    ~EventBase() = default;

    // Listener functions keyed by an owner, inserted at the front. A second
    // listener of the same owner is refused unless duplicates are allowed, in
    // which case the list stays unchanged.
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
        std::lock_guard lock(mMutex);
        uint8_t id = mNextId;
        for (int attempt = 0; attempt < 255; ++attempt)
        {
            id = id == 255 ? 1 : static_cast<uint8_t>(id + 1);
            if (!containsKey(mListeners, id))
            {
                mNextId = id;
                mListeners.insert(mListeners.begin(), makeListener(id, std::move(function)));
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
        unsigned char bytes[sizeof(EventConnection<Args...>::mFunctionKey)] = {};
        functionKey(function, bytes);
        return removeFirstConnection(
            [&](EventConnection<Args...> const& c)
            {
                return c.mOwner == static_cast<void const*>(owner) &&
                       std::memcmp(c.mFunctionKey, bytes, sizeof(bytes)) == 0;
            });
    }

    // Removes the first connection of the owner.
    bool removeConnection(void const* owner)
    {
        return removeFirstConnection([&](EventConnection<Args...> const& c) { return c.mOwner == owner; });
    }

    void clear()
    {
        std::lock_guard lock(mMutex);
        for (auto& entry : mListeners)
            entry->mRemoved = true;
        for (auto& entry : mConnections)
            entry->mRemoved = true;
        mListeners.clear();
        mConnections.clear();
    }

    bool isEmpty() const
    {
        std::lock_guard lock(mMutex);
        return mListeners.empty() && mConnections.empty();
    }
    bool hasConnections() const { return !isEmpty(); }

    bool hasListener(void const* owner) const
    {
        std::lock_guard lock(mMutex);
        return containsKey(mListeners, key(owner));
    }

    // Calls the connections, then the listener functions. An empty listener
    // function raises std::bad_function_call.
    void fire(Args... args) const { fireWhile(nullptr, args...); }

    // Stops the whole firing as soon as the predicate, asked after each call,
    // answers false.
    void fire(Predicate const& predicate, Args... args) const { fireWhile(&predicate, args...); }

private:
    struct sListenerEntry
    {
        uintptr_t mKey;
        Listener mCall;
        std::atomic<bool> mRemoved{false};
    };
    using ListenerPtr = std::shared_ptr<sListenerEntry>;
    using ConnectionPtr = std::shared_ptr<EventConnection<Args...>>;

    static uintptr_t key(void const* owner) { return reinterpret_cast<uintptr_t>(owner); }

    static ListenerPtr makeListener(uintptr_t k, Listener function)
    {
        auto entry = std::make_shared<sListenerEntry>();
        entry->mKey = k;
        entry->mCall = std::move(function);
        return entry;
    }

    static bool containsKey(std::vector<ListenerPtr> const& list, uintptr_t k)
    {
        for (auto const& entry : list)
            if (entry->mKey == k)
                return true;
        return false;
    }

    void insertListener(uintptr_t k, Listener function, bool allowDuplicates, bool atFront)
    {
        assert(function && "an empty listener would fail only when the event fires");
        std::lock_guard lock(mMutex);
        if (containsKey(mListeners, k))
        {
            if (allowDuplicates)
                return;
            throw std::string("Duplicate identifier not allowed");
        }
        auto entry = makeListener(k, std::move(function));
        if (atFront)
            mListeners.insert(mListeners.begin(), std::move(entry));
        else
            mListeners.push_back(std::move(entry));
    }

    void removeListenersWithKey(uintptr_t k)
    {
        std::lock_guard lock(mMutex);
        std::erase_if(mListeners,
                      [k](ListenerPtr const& entry)
                      {
                          if (entry->mKey != k)
                              return false;
                          entry->mRemoved = true;
                          return true;
                      });
    }

    template <typename Member>
    static void functionKey(Member function, unsigned char* bytes)
    {
        static_assert(sizeof(Member) <= sizeof(EventConnection<Args...>::mFunctionKey));
        std::memcpy(bytes, &function, sizeof(Member));
    }

    template <typename Owner, typename Member>
    void insertConnection(Owner* owner, Member function, bool atFront)
    {
        auto connection = std::make_shared<EventConnection<Args...>>();
        connection->mOwner = owner;
        functionKey(function, connection->mFunctionKey);
        if constexpr (std::is_member_function_pointer_v<Member>)
            connection->mCall = [owner, function](Args... args) { (owner->*function)(args...); };
        else
            connection->mCall = [owner, function](Args... args) { function(owner, args...); };
        std::lock_guard lock(mMutex);
        if (atFront)
            mConnections.insert(mConnections.begin(), std::move(connection));
        else
            mConnections.push_back(std::move(connection));
    }

    template <typename Match>
    bool removeFirstConnection(Match match)
    {
        std::lock_guard lock(mMutex);
        for (auto it = mConnections.begin(); it != mConnections.end(); ++it)
        {
            if (match(**it))
            {
                (*it)->mRemoved = true;
                mConnections.erase(it);
                return true;
            }
        }
        return false;
    }

    void fireWhile(Predicate const* predicate, Args&... args) const
    {
        std::vector<ConnectionPtr> connections;
        std::vector<ListenerPtr> listenerSnapshot;
        {
            std::lock_guard lock(mMutex);
            if (mConnections.empty() && mListeners.empty())
                return;
            connections = mConnections;
            listenerSnapshot = mListeners;
        }
        if (callEach(connections, predicate, args...))
            callEach(listenerSnapshot, predicate, args...);
    }

    // Calls the entries from the last to the first, skipping removed ones;
    // false when the predicate stopped the firing.
    template <typename Entries>
    static bool callEach(Entries const& entries, Predicate const* predicate, Args&... args)
    {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        {
            if ((*it)->mRemoved)
                continue;
            (*it)->mCall(args...);
            if (predicate && !(*predicate)())
                return false;
        }
        return true;
    }

    mutable std::mutex mMutex;
    std::vector<ConnectionPtr> mConnections;
    std::vector<ListenerPtr> mListeners;
    uint8_t mNextId = 0;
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
