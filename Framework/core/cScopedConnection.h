#pragma once

#include "core/EventBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace zopCore
{

// A listener on an event that lasts as long as this object: connecting and
// disconnecting are one statement, so they cannot drift apart. Destruction or
// reset removes the listener; a move hands it over. The event must outlive the
// connection: keep the connection beside what holds the event's owner, declared
// after it, so that it ends first, or hand the connection the owner itself.
class cScopedConnection
{
public:
    cScopedConnection() = default;

    template <typename... Args, typename Function>
    cScopedConnection(EventBase<Args...>& event, Function&& listener)
    {
        uint8_t const id = event.addListener(std::forward<Function>(listener));
        mRemove = [&event, id] { event.removeListener(id); };
    }

    // A listener on an event of an object held elsewhere: the connection keeps the
    // object only weakly and removes the listener only while the object lives (an
    // object that is gone took its event and the listener with it).
    template <typename Owner, typename... Args, typename Function>
    cScopedConnection(std::shared_ptr<Owner> const& owner, EventBase<Args...>& event, Function&& listener)
    {
        uint8_t const id = event.addListener(std::forward<Function>(listener));
        mRemove = [weak = std::weak_ptr<Owner>(owner), &event, id]
        {
            if (auto const alive = weak.lock())
                event.removeListener(id);
        };
    }

    cScopedConnection(cScopedConnection&& other) noexcept : mRemove(std::exchange(other.mRemove, {})) {}
    cScopedConnection& operator=(cScopedConnection&& other) noexcept
    {
        if (this != &other)
        {
            reset();
            mRemove = std::exchange(other.mRemove, {});
        }
        return *this;
    }
    cScopedConnection(cScopedConnection const&) = delete;
    cScopedConnection& operator=(cScopedConnection const&) = delete;
    ~cScopedConnection() { reset(); }

    // Removes the listener now; no effect when there is none.
    void reset()
    {
        if (auto const remove = std::exchange(mRemove, {}))
            remove();
    }
    bool isConnected() const { return static_cast<bool>(mRemove); }

private:
    std::function<void()> mRemove;
};

} // namespace zopCore
