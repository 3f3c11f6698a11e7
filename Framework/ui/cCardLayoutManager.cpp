#include "ui/cCardLayoutManager.h"

#include "ui/cContainer.h"
#include "ui/cWindow.h"

namespace zopUI
{

void cCardLayoutManager::setVisibleComponent(size_t index)
{
    if (index == mVisibleIndex)
        return;
    bool cancel = false;
    visibleComponentChanging.fire(mVisibleIndex, index, cancel);
    if (cancel)
        return;
    mVisibleIndex = index;
    visibleComponentChanged.fire(index);
    layoutContainer();
}

void cCardLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    if (!container)
        return;
    cLayoutPass const pass(*this);
    auto const window = getWindow();
    if (window)
        window->disableScreenUpdatesUntilFlush();
    auto const children = container->getComponents();
    for (size_t i = 0; i < children.size(); ++i)
        if (i != mVisibleIndex)
            children[i]->setVisible(false);
    Bounds const area = container->getContentArea();
    for (auto const& child : children)
        placeComponent(child, area.x, area.y, area.width, area.height, true);
    if (mVisibleIndex < children.size())
        children[mVisibleIndex]->setVisible(true);
    if (window)
        window->enableScreenUpdates();
}

void cCardLayoutManager::updatePreferredSize()
{
    auto const container = getContainer();
    if (container && mVisibleIndex < container->getComponents().size())
        container->setPreferredContentSize(container->getComponents()[mVisibleIndex]->getPreferredSize());
}

void cCardLayoutManager::componentAdded(ComponentPtr const& component, size_t index)
{
    if (mVisibleIndex == kNoCard)
        setVisibleComponent(0);
    if (index != mVisibleIndex)
        component->setVisible(false);
    cLayoutManager::componentAdded(component, index);
}

void cCardLayoutManager::componentRemoved(ComponentPtr const& component, size_t index)
{
    auto const container = getContainer();
    size_t const left = container ? container->getComponents().size() : 0;
    if (mVisibleIndex >= left)
        setVisibleComponent(left == 0 ? kNoCard : left - 1);
    cLayoutManager::componentRemoved(component, index);
}

} // namespace zopUI
