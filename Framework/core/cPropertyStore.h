#pragma once

#include "core/EventBase.h"

#include <boost/any.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zopCore
{

// The process-wide store of shared values: one value (boost::any) and one change
// event per id, for one id enumeration.
//
// Setting an id always fires its change event with (id, value), also when the
// value did not change; so a listener that sets its own id again recurses.
// Listeners added through the store (not through getPropertyEvent) are called at
// once when the id already holds a value.
//
// The value map is guarded by a mutex; events fire on the calling thread outside
// of it, so listeners may use the store.
template <typename Id>
class cPropertyStore
{
public:
    using ChangeEvent = EventBase<Id, boost::any>;
    // Fired by removeProperty with (id, empty value, old value).
    using RemoveEvent = EventBase<Id, boost::any, boost::any>;
    using Function = std::function<void(Id, boost::any)>;

    static void setProperty(Id id, boost::any const& value)
    {
        ChangeEvent* event = nullptr;
        // The replaced value is released outside the lock: its destructor (a
        // manager's, say) may use the store.
        boost::any old;
        {
            std::lock_guard lock(mutex());
            sEntry& entry = entries()[id];
            old = std::exchange(entry.mValue, value);
            event = entry.mChange.get();
        }
        old = boost::any();
        if (event)
            event->fire(id, value);
    }

    static bool hasProperty(Id id) { return !value(id).empty(); }

    // The value of an id as T. A shared-pointer type gives an empty pointer when
    // the id was never set; any other type throws boost::bad_any_cast then, as it
    // does when the id holds a value of another type.
    template <typename T>
    static T getProperty(Id id)
    {
        boost::any stored = value(id);
        if constexpr (isSharedPointer<T>::value)
        {
            if (stored.empty())
                return T();
        }
        return boost::any_cast<T>(stored);
    }

    // False when the id was never set; boost::bad_any_cast for another type.
    static bool getBoolProperty(Id id)
    {
        boost::any stored = value(id);
        return stored.empty() ? false : boost::any_cast<bool>(stored);
    }

    // The id's change event, created on first use. A listener connected to it
    // directly is not called for the value already stored.
    static ChangeEvent& getPropertyEvent(Id id)
    {
        std::lock_guard lock(mutex());
        return changeEvent(entries()[id]);
    }

    // The id's second event, fired only when the id's value is removed.
    static RemoveEvent& getPropertyRemoveEvent(Id id)
    {
        std::lock_guard lock(mutex());
        sEntry& entry = entries()[id];
        if (!entry.mRemove)
            entry.mRemove = std::make_unique<RemoveEvent>();
        return *entry.mRemove;
    }

    // Adds the function under a generated listener id (no owner, no duplicate
    // check) and calls it at once when the id holds a value.
    static uint8_t addPropertyFunction(Id id, Function function)
    {
        uint8_t listenerId = getPropertyEvent(id).addListener(function);
        callIfSet(id, function);
        return listenerId;
    }

    // The same for every id of the list: first added to each, then called once
    // per id that holds a value, in list order.
    static std::map<Id, uint8_t> addPropertyFunctions(std::vector<Id> const& ids, Function function)
    {
        std::map<Id, uint8_t> listenerIds;
        for (Id id : ids)
            listenerIds[id] = getPropertyEvent(id).addListener(function);
        for (Id id : ids)
            callIfSet(id, function);
        return listenerIds;
    }

    // An owner-keyed listener; a second listener of the same owner on the id is
    // refused with "Duplicate identifier not allowed" (thrown as std::string).
    static void addPropertyListener(Id id, void const* owner, Function function)
    {
        getPropertyEvent(id).connect(owner, function);
        callIfSet(id, function);
    }

    // One owner-keyed listener on several ids. Refused as a whole, before any is
    // added, when the owner already listens to one of them.
    static void addPropertyListeners(std::vector<Id> const& ids, void const* owner, Function function)
    {
        for (Id id : ids)
            if (getPropertyEvent(id).hasListener(owner))
                throw std::string("Duplicate identifier not allowed");
        for (Id id : ids)
            getPropertyEvent(id).connect(owner, function);
        for (Id id : ids)
            callIfSet(id, function);
    }

    // Removes every listener of the owner from the change events of all ids.
    static void removeListeners(void const* owner)
    {
        std::vector<ChangeEvent*> events;
        {
            std::lock_guard lock(mutex());
            for (auto& [id, entry] : entries())
                if (entry.mChange)
                    events.push_back(entry.mChange.get());
        }
        for (ChangeEvent* event : events)
            event->disconnect(owner);
    }

    // When the id holds a value: removes it, fires the change event with
    // (id, empty), the remove event with (id, empty, old value), then drops every
    // listener of both events. Owner-keyed listeners must therefore register again
    // to hear the id once it is set anew. The event objects themselves stay, so a
    // listener may remove the id while that event fires and references handed
    // out by getPropertyEvent stay valid.
    static void removeProperty(Id id)
    {
        boost::any old;
        ChangeEvent* change = nullptr;
        RemoveEvent* remove = nullptr;
        {
            std::lock_guard lock(mutex());
            auto it = entries().find(id);
            if (it == entries().end() || it->second.mValue.empty())
                return;
            old = std::move(it->second.mValue);
            it->second.mValue = boost::any();
            change = it->second.mChange.get();
            remove = it->second.mRemove.get();
        }
        if (change)
        {
            change->fire(id, boost::any());
            change->clear();
        }
        if (remove)
        {
            remove->fire(id, boost::any(), old);
            remove->clear();
        }
    }

private:
    // Entries are never erased, so the events keep their addresses.
    struct sEntry
    {
        boost::any mValue;
        std::unique_ptr<ChangeEvent> mChange;
        std::unique_ptr<RemoveEvent> mRemove;
    };

    template <typename T>
    struct isSharedPointer : std::false_type
    {
    };
    template <typename T>
    struct isSharedPointer<std::shared_ptr<T>> : std::true_type
    {
    };

    // Both live until the process ends and are never destroyed: values still
    // stored at exit (managers) may use the store from their destructors.
    static std::mutex& mutex()
    {
        static auto* const instance = new std::mutex;
        return *instance;
    }

    static std::map<Id, sEntry>& entries()
    {
        static auto* const instance = new std::map<Id, sEntry>;
        return *instance;
    }

    static ChangeEvent& changeEvent(sEntry& entry)
    {
        if (!entry.mChange)
            entry.mChange = std::make_unique<ChangeEvent>();
        return *entry.mChange;
    }

    static boost::any value(Id id)
    {
        std::lock_guard lock(mutex());
        auto it = entries().find(id);
        return it == entries().end() ? boost::any() : it->second.mValue;
    }

    static void callIfSet(Id id, Function const& function)
    {
        boost::any stored = value(id);
        if (!stored.empty())
            function(id, stored);
    }
};

} // namespace zopCore
