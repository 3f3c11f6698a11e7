#pragma once

#include "core/EventBase.h"
#include "core/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{

class cMenuBar;
class cMenuContainer;
class cNativeMenuComponent;

// A node of a menu tree: a menu bar, a menu or an item. It owns its title and
// displayable flag and announces their changes; its peer, made by initialize,
// mirrors them into the platform menu. Menu objects are owned through shared
// pointers and used on the main thread.
class cMenuComponent : public std::enable_shared_from_this<cMenuComponent>
{
public:
    using ContainerPtr = std::shared_ptr<cMenuContainer>;

    explicit cMenuComponent(zopCore::cString title = {});
    virtual ~cMenuComponent();
    cMenuComponent(cMenuComponent const&) = delete;
    cMenuComponent& operator=(cMenuComponent const&) = delete;

    zopCore::EventBase<bool> displayableChanged;
    zopCore::EventBase<bool&> displayableChanging;
    zopCore::EventBase<zopCore::cString const&> titleChanged;
    // The new and the old parent.
    zopCore::EventBase<ContainerPtr const&, ContainerPtr const&> parentChanged;

    // Makes the peer when there is none.
    virtual void initialize();

    zopCore::cString menuText() const { return mTitle; }
    void setMenuText(zopCore::cString const& title);
    bool displayable() const { return mDisplayable; }
    void setDisplayable(bool displayable);
    ContainerPtr parentMenu() const { return mParent.lock(); }
    // Joining a container whose peer exists makes this component's peer at once.
    void setParentMenu(ContainerPtr const& parent);
    std::shared_ptr<cNativeMenuComponent> nativeMenuComponent() const { return mNativePeer; }
    // The nearest menu bar among the ancestors; empty for a context menu's items.
    std::shared_ptr<cMenuBar> menuBar() const;

protected:
    virtual std::shared_ptr<cNativeMenuComponent> createNativeMenuComponent() = 0;

private:
    bool mDisplayable = false;
    zopCore::cString mTitle;
    std::shared_ptr<cNativeMenuComponent> mNativePeer;
    std::weak_ptr<cMenuContainer> mParent;
};

// An ordered list of menu components. Its children are displayable exactly
// when it is: a handler at the front of its own displayable event passes the
// value on after the container's peer (connected at the back) has reacted.
class cMenuContainer : public cMenuComponent
{
public:
    using ComponentPtr = std::shared_ptr<cMenuComponent>;
    static constexpr uint64_t kAppend = UINT64_MAX;

    explicit cMenuContainer(zopCore::cString title = {});

    zopCore::EventBase<ComponentPtr const&, uint64_t> componentAdded;
    zopCore::EventBase<ComponentPtr const&, uint64_t> componentRemoved;

    // Makes this container's peer, then those of the whole subtree.
    void initialize() override;

    // Inserts before the child at the index, or appends for kAppend (or the
    // child count). A null component does nothing; a component that is already
    // a child throws.
    void addMenuComponent(ComponentPtr const& component, uint64_t index = kAppend);
    void removeMenuComponent(ComponentPtr const& component);
    void removeMenuComponent(uint64_t index);
    void clearMenuComponents();
    std::vector<ComponentPtr> const& menuComponents() const { return mComponents; }
    // The child count when the component is not a child.
    uint64_t indexOfMenuComponent(cMenuComponent const* component) const;
    uint64_t indexOfMenuComponent(ComponentPtr const& component) const
    {
        return indexOfMenuComponent(component.get());
    }
    // Depth first, in display order; empty when nothing matches.
    ComponentPtr searchForMenuComponent(std::function<bool(ComponentPtr const&)> const& predicate) const;

private:
    void childrenDisplayableChanged(bool displayable);

    std::vector<ComponentPtr> mComponents;
};

} // namespace zopUI
