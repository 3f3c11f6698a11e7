/*
 * Keeps the parent links, displayable flags and peers of a menu tree in step as nodes join, leave
 * or change. A container owns its children through shared pointers while a child holds its parent
 * weakly, so the tree has no ownership cycle. Adding links the child first, which may make its
 * peer, then passes on the displayable flag, and fires the event last. Removal hides the child,
 * unlinks it and then fires.
 */
#include "ui/cMenuComponent.h"

#include "core/cExceptionBase.h"
#include "ui/SetterPatterns.h"
#include "ui/cMenu.h"
#include "ui/cNativeMenuComponent.h"

#include <algorithm>

namespace zopUI
{

cMenuComponent::cMenuComponent(zopCore::cString title) : mTitle(std::move(title)) {}

cMenuComponent::~cMenuComponent() = default;

void cMenuComponent::initialize()
{
    if (!mNativePeer)
        mNativePeer = createNativeMenuComponent();
}

void cMenuComponent::setMenuText(zopCore::cString const& title)
{
    changeProperty(mTitle, title, titleChanged);
}

void cMenuComponent::setDisplayable(bool displayable)
{
    changeVetoableProperty(mDisplayable, displayable, displayableChanging, displayableChanged);
}

void cMenuComponent::setParentMenu(ContainerPtr const& parent)
{
    ContainerPtr const old = mParent.lock();
    // A parent that has been destroyed locks to null, so clearing the link afterwards returns here
    // without an event.
    if (old == parent)
        return;
    mParent = parent;
    // Listeners run before the peer is made below, so on a first joining nativeMenuComponent() can
    // still be empty for them.
    parentChanged.fire(parent, old);
    if (parent && parent->nativeMenuComponent())
        initialize();
}

std::shared_ptr<cMenuBar> cMenuComponent::menuBar() const
{
    // The walk starts at the parent, so a bar asked for its own menu bar does not find itself.
    for (ContainerPtr parent = parentMenu(); parent; parent = parent->parentMenu())
        if (auto bar = std::dynamic_pointer_cast<cMenuBar>(parent))
            return bar;
    return nullptr;
}

cMenuContainer::cMenuContainer(zopCore::cString title) : cMenuComponent(std::move(title))
{
    displayableChanged.addConnectionAtFront(this, &cMenuContainer::childrenDisplayableChanged);
}

void cMenuContainer::initialize()
{
    // This peer comes first: a child added by a handler during the loop is missing from the copy,
    // but setParentMenu makes its peer because the container already has one.
    cMenuComponent::initialize();
    // A child's initialize may change the list (an application handler).
    auto const children = mComponents;
    for (auto const& child : children)
        child->initialize();
}

// A child that is itself a container repeats this for its own children, so one change travels down
// the whole subtree.
void cMenuContainer::childrenDisplayableChanged(bool displayable)
{
    auto const children = mComponents;
    for (auto const& child : children)
        child->setDisplayable(displayable);
}

void cMenuContainer::addMenuComponent(ComponentPtr const& component, uint64_t index)
{
    if (!component)
        return;
    if (std::find(mComponents.begin(), mComponents.end(), component) != mComponents.end())
        throw zopCore::cExceptionBase("MenuComponent added twice to container");
    if (index == kAppend || index >= mComponents.size())
    {
        mComponents.push_back(component);
        // The event reports the real position: adding at 9 to a container of three children
        // appends and fires with index 3.
        index = mComponents.size() - 1;
    }
    else
        mComponents.insert(mComponents.begin() + static_cast<std::ptrdiff_t>(index), component);
    // The container must already be owned by a shared pointer here, so children cannot be added
    // from a constructor.
    component->setParentMenu(std::static_pointer_cast<cMenuContainer>(shared_from_this()));
    component->setDisplayable(displayable());
    componentAdded.fire(component, index);
}

void cMenuContainer::removeMenuComponent(ComponentPtr const& component)
{
    // For a component that is not a child the index is the child count, which the other overload
    // ignores.
    if (component)
        removeMenuComponent(indexOfMenuComponent(component));
}

void cMenuContainer::removeMenuComponent(uint64_t index)
{
    if (index >= mComponents.size())
        return;
    // This copy keeps the child alive after the erase, until the event has been fired.
    ComponentPtr const child = mComponents[index];
    mComponents.erase(mComponents.begin() + static_cast<std::ptrdiff_t>(index));
    // The parent link is still set at this point, so listeners to the hiding can reach the old
    // container, although its list no longer has the child.
    child->setDisplayable(false);
    child->setParentMenu(nullptr);
    componentRemoved.fire(child, index);
}

void cMenuContainer::clearMenuComponents()
{
    // Removing from the end keeps the remaining indices valid; three children fire 2, 1 and 0. The
    // size is read anew each time because handlers may change the list.
    while (!mComponents.empty())
        removeMenuComponent(mComponents.size() - 1);
}

uint64_t cMenuContainer::indexOfMenuComponent(cMenuComponent const* component) const
{
    auto const found = std::find_if(mComponents.begin(), mComponents.end(),
                                    [component](ComponentPtr const& c) { return c.get() == component; });
    return static_cast<uint64_t>(found - mComponents.begin());
}

cMenuContainer::ComponentPtr
cMenuContainer::searchForMenuComponent(std::function<bool(ComponentPtr const&)> const& predicate) const
{
    for (auto const& child : mComponents)
    {
        if (predicate(child))
            return child;
        if (auto container = std::dynamic_pointer_cast<cMenuContainer>(child))
            if (auto found = container->searchForMenuComponent(predicate))
                return found;
    }
    return nullptr;
}

} // namespace zopUI
