#pragma once

#include "core/cString.h"
#include "ui/UITypes.h"

#include <memory>

namespace zopUI
{

class cMenuComponent;

// The platform side of a menu component. It keeps a weak pointer back, hears
// the component's displayable changes at the back of the event's list (so a
// container's peer reacts before the container tells its children) and its
// title changes. This base is also the headless peer: it has no platform
// objects.
class cNativeMenuComponent
{
public:
    explicit cNativeMenuComponent(std::shared_ptr<cMenuComponent> const& component);
    virtual ~cNativeMenuComponent() = default;
    cNativeMenuComponent(cNativeMenuComponent const&) = delete;
    cNativeMenuComponent& operator=(cNativeMenuComponent const&) = delete;

    std::shared_ptr<cMenuComponent> getMenuComponent() const { return mComponent.lock(); }
    // The component's title as the platform shows it; empty once it is gone.
    zopCore::cString macTitle() const;
    // The platform item that stands for the component in its parent's menu.
    virtual void* getNativeMenuItem() const { return nullptr; }
    virtual void displayableChanged(bool displayable) {}

protected:
    // The title changed; the platform item, if any, shows macTitle().
    virtual void titleChanged() {}

private:
    std::weak_ptr<cMenuComponent> mComponent;
};

// The peer of a menu bar or a menu: it owns the platform menu its children's
// items go into.
class cNativeMenuContainer : public cNativeMenuComponent
{
public:
    using cNativeMenuComponent::cNativeMenuComponent;

    virtual void* getNativeMenu() const { return nullptr; }
    // Shows the menu as the context menu of a native view (its native handle)
    // at a point in the view's top-left coordinates.
    virtual void popUpContextMenu(void* nativeView, Location const& location) {}
};

} // namespace zopUI
