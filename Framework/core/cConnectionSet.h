#pragma once

#include "core/cScopedConnection.h"

#include <map>
#include <memory>
#include <utility>

namespace zopCore
{

// An object's listeners on several events, at most one on each: connecting
// again on an event replaces the listener there, and every listener goes with
// the set. The events' owners are held weakly (see cScopedConnection), so the
// set may outlive them.
class cConnectionSet
{
public:
    template <typename Owner, typename... Args, typename Function>
    void connect(std::shared_ptr<Owner> const& owner, EventBase<Args...>& event, Function&& listener)
    {
        mConnections[&event] = cScopedConnection(owner, event, std::forward<Function>(listener));
    }
    // Removes the listener on the event; no effect when there is none.
    template <typename... Args>
    void disconnect(EventBase<Args...> const& event)
    {
        mConnections.erase(&event);
    }
    void clear() { mConnections.clear(); }
    bool isConnected(void const* event) const { return mConnections.count(event) != 0; }

private:
    std::map<void const*, cScopedConnection> mConnections;
};

} // namespace zopCore
