#include "ui/cContainer.h"

#include "core/cExceptionBase.h"
#include "ui/cLayoutManager.h"
#include "ui/cNativeComponent.h"
#include "ui/cNativeComponentFactory.h"

#include <algorithm>

namespace zopUI
{

cContainer::cContainer(bool topLevel)
    : cComponent(topLevel), mLayoutManager(std::make_shared<cLayoutManager>())
{
    connectManager();
    applyManagerSizes();
    displayableChanged.addConnection(this, &cContainer::setChildrenDisplayable);
    componentAdded.addConnection(this, &cContainer::onComponentAdded);
    componentRemoved.addConnection(this, &cContainer::onComponentRemoved);
}

cContainer::~cContainer()
{
    displayableChanged.removeConnection(this, &cContainer::setChildrenDisplayable);
    disconnectManager();
    mLayoutManager->setContainer(nullptr);
}

void cContainer::connectManager()
{
    mLayoutManager->maximumSizeChanged.addConnection(this, &cContainer::onLayoutMaximumSizeChanged);
    mLayoutManager->minimumSizeChanged.addConnection(this, &cContainer::onLayoutMinimumSizeChanged);
}

void cContainer::disconnectManager()
{
    mLayoutManager->maximumSizeChanged.removeConnection(this, &cContainer::onLayoutMaximumSizeChanged);
    mLayoutManager->minimumSizeChanged.removeConnection(this, &cContainer::onLayoutMinimumSizeChanged);
}

void cContainer::applyManagerSizes()
{
    onLayoutMaximumSizeChanged(mLayoutManager->getMaximumSize());
    onLayoutMinimumSizeChanged(mLayoutManager->getMinimumSize());
}

void cContainer::onLayoutMaximumSizeChanged(Size const& size)
{
    mLayoutMaximumSize = grow(size, mEffectiveInsets);
    updateMaximumSize();
}

void cContainer::onLayoutMinimumSizeChanged(Size const& size)
{
    mLayoutMinimumSize = grow(size, mEffectiveInsets);
    updateMinimumSize();
}

void cContainer::setBounds(Bounds const& bounds)
{
    cComponent::setBounds(bounds);
    updateContentArea();
}

void cContainer::paintImmediately(bool includeChildren)
{
    cComponent::paintImmediately(false);
    if (includeChildren)
        for (auto const& child : mChildren)
            child->paintImmediately(true);
}

void cContainer::disableEvents()
{
    cComponent::disableEvents();
    for (auto const& child : mChildren)
        child->disableEvents();
}

void cContainer::enableEvents()
{
    cComponent::enableEvents();
    for (auto const& child : mChildren)
        child->enableEvents();
}

Size cContainer::computeMaximumSize() const
{
    Size const own = cComponent::computeMaximumSize();
    return {std::min(own.width, mLayoutMaximumSize.width), std::min(own.height, mLayoutMaximumSize.height)};
}

Size cContainer::computeMinimumSize() const
{
    Size const own = cComponent::computeMinimumSize();
    return {std::max(own.width, mLayoutMinimumSize.width), std::max(own.height, mLayoutMinimumSize.height)};
}

void cContainer::initialize()
{
    cComponent::initialize();
    mLayoutManager->setContainer(std::static_pointer_cast<cContainer>(shared_from_this()));
    for (auto const& child : mChildren)
        if (!child->getNativeComponent())
            child->initialize();
}

void cContainer::setNativeComponent(std::shared_ptr<cNativeComponent> peer)
{
    if (auto native = getNativeContainer())
        native->insetsChanged.removeConnection(this, &cContainer::onNativeInsetsChanged);
    cComponent::setNativeComponent(std::move(peer));
    if (auto native = getNativeContainer())
        native->insetsChanged.addConnection(this, &cContainer::onNativeInsetsChanged);
    updateEffectiveInsets();
}

void cContainer::setLayoutManager(std::shared_ptr<cLayoutManager> manager)
{
    if (!manager)
        throw zopCore::cExceptionBase("A container needs a layout manager");
    if (manager == mLayoutManager)
        return;
    disconnectManager();
    mLayoutManager->clearPlacements();
    mLayoutManager->setContainer(nullptr);
    auto const old = std::exchange(mLayoutManager, std::move(manager));
    layoutManagerChanged.fire(mLayoutManager, old);
    mLayoutManager->setContainer(std::static_pointer_cast<cContainer>(shared_from_this()));
    connectManager();
    applyManagerSizes();
}

void cContainer::setChildrenDisplayable(bool displayable)
{
    for (auto const& child : std::vector<ComponentPtr>(mChildren))
        child->setDisplayable(displayable);
}

void cContainer::addComponent(ComponentPtr const& component, size_t index)
{
    if (!component)
        return;
    if (!getNativeComponent())
        initialize();
    if (std::find(mChildren.begin(), mChildren.end(), component) != mChildren.end())
        throw zopCore::cExceptionBase("Component added twice to container");
    if (index < mChildren.size())
        mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), component);
    else
    {
        mChildren.push_back(component);
        index = mChildren.size() - 1;
    }
    component->setParent(std::static_pointer_cast<cContainer>(shared_from_this()));
    if (isDisplayable() && !component->isDisplayable())
        component->setDisplayable(true);
    if (areEventsEnabled())
        component->enableEvents();
    else
        component->disableEvents();
    componentAdded.fire(component, index);
}

void cContainer::removeComponent(ComponentPtr const& component)
{
    if (!component)
        return;
    auto const found = std::find(mChildren.begin(), mChildren.end(), component);
    if (found == mChildren.end())
        return;
    size_t const index = static_cast<size_t>(found - mChildren.begin());
    ComponentPtr const keep = component;
    mChildren.erase(found);
    keep->setParent(nullptr);
    mLayoutManager->removePlacement(keep);
    componentRemoved.fire(keep, index);
}

void cContainer::removeAllComponents()
{
    while (!mChildren.empty())
        removeComponent(ComponentPtr(mChildren.back()));
}

size_t cContainer::getComponentIndex(ComponentPtr const& component) const
{
    auto const found = std::find(mChildren.begin(), mChildren.end(), component);
    return found == mChildren.end() ? kAppend : static_cast<size_t>(found - mChildren.begin());
}

std::vector<cContainer::ComponentPtr>
cContainer::findComponents(std::function<bool(ComponentPtr const&)> const& predicate) const
{
    std::vector<ComponentPtr> found;
    if (!predicate)
        return found;
    for (auto const& child : mChildren)
    {
        if (predicate(child))
            found.push_back(child);
        if (auto const container = std::dynamic_pointer_cast<cContainer>(child))
        {
            auto const below = container->findComponents(predicate);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

void cContainer::setInsets(Insets const& insets)
{
    if (insets == mInsets)
        return;
    mInsets = insets;
    updateEffectiveInsets();
    insetsChanged.fire(mInsets);
}

void cContainer::updateEffectiveInsets()
{
    auto const native = getNativeContainer();
    Insets const effective = native ? addInsets(mInsets, native->getInsets()) : mInsets;
    if (effective == mEffectiveInsets)
        return;
    mEffectiveInsets = effective;
    applyManagerSizes();
    updateContentArea();
}

void cContainer::updateContentArea()
{
    Bounds const bounds = getBounds();
    Bounds const area = mEffectiveInsets.innerArea({bounds.width, bounds.height});
    if (area == mContentArea)
        return;
    Bounds const old = std::exchange(mContentArea, area);
    contentAreaChanged.fire(mContentArea, old);
}

void cContainer::setPreferredContentSize(Size const& size)
{
    setPreferredSize(grow(size, mEffectiveInsets));
}

std::shared_ptr<cNativeContainer> cContainer::getNativeContainer() const
{
    return std::dynamic_pointer_cast<cNativeContainer>(getNativeComponent());
}

Bounds cContainer::getNativeContentArea() const
{
    auto const native = getNativeContainer();
    if (!native)
        return {};
    return native->getInsets().innerArea({getBounds().width, getBounds().height});
}

void cContainer::shrinkToMinimumSize()
{
    for (auto const& child : mChildren)
        if (auto const container = std::dynamic_pointer_cast<cContainer>(child))
            container->shrinkToMinimumSize();
    Bounds const bounds = getBounds();
    Size const minimum = getMinimumSize();
    setBounds({bounds.x, bounds.y, minimum.width, minimum.height});
}

std::shared_ptr<cNativeComponent> cPanel::createNativeComponent()
{
    return cNativeComponentFactory::get().createPanel(*this);
}

} // namespace zopUI
