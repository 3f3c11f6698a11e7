/*
 * Keeps a container's size limits and its children's bounds up to date by reacting to events.
 * Attaching a container subscribes to it and to its children; each later event recomputes the
 * sizes it affects and then places the children again. The update and layout steps are virtual, so
 * a derived manager changes the arrangement while this event handling stays the same. Two counters
 * shape the flow: one marks nested layout passes, the other postpones the layout while many
 * children are added.
 */
#include "ui/cLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>
#include <utility>

namespace zopUI
{

cLayoutManager::~cLayoutManager()
{
    // With an empty container setContainer returns before updateLayout, so only the disconnecting
    // part runs during destruction.
    setContainer(nullptr);
}

// Every connection made here needs its counterpart in disconnectChild, or a child could call a
// manager that is gone.
void cLayoutManager::connectChild(cComponent& child)
{
    child.maximumSizeChanged.addConnection(this, &cLayoutManager::componentMaximumSizeChanged);
    child.minimumSizeChanged.addConnection(this, &cLayoutManager::componentMinimumSizeChanged);
    child.preferredSizeChanged.addConnection(this, &cLayoutManager::componentPreferredSizeChanged);
    child.visibleChanged.addConnection(this, &cLayoutManager::onChildVisibleChanged);
}

void cLayoutManager::disconnectChild(cComponent& child)
{
    child.maximumSizeChanged.removeConnection(this, &cLayoutManager::componentMaximumSizeChanged);
    child.minimumSizeChanged.removeConnection(this, &cLayoutManager::componentMinimumSizeChanged);
    child.preferredSizeChanged.removeConnection(this, &cLayoutManager::componentPreferredSizeChanged);
    child.visibleChanged.removeConnection(this, &cLayoutManager::onChildVisibleChanged);
}

void cLayoutManager::setContainer(std::shared_ptr<cContainer> const& container)
{
    // The raw pointer still reaches a container whose destructor detaches it.
    if (cContainer* const old = std::exchange(mAttached, container.get()))
    {
        old->contentAreaChanged.removeConnection(this, &cLayoutManager::containerAreaChanged);
        for (auto const& child : old->getComponents())
            disconnectChild(*child);
        old->componentAdded.removeConnection(this, &cLayoutManager::componentAdded);
        old->componentRemoved.removeConnection(this, &cLayoutManager::componentRemoved);
    }
    // Set before updateLayout, whose steps all find the container through getContainer. Attaching
    // the same container again first disconnects everything, so handlers are not doubled.
    mContainer = container;
    if (!container)
        return;
    container->contentAreaChanged.addConnection(this, &cLayoutManager::containerAreaChanged);
    for (auto const& child : container->getComponents())
        connectChild(*child);
    container->componentAdded.addConnection(this, &cLayoutManager::componentAdded);
    container->componentRemoved.addConnection(this, &cLayoutManager::componentRemoved);
    updateLayout();
}

void cLayoutManager::setMaximumSize(Size const& size)
{
    // Firing only on a real change keeps listeners from being called for recomputations that give
    // the same size.
    if (size == mMaximumSize)
        return;
    mMaximumSize = size;
    maximumSizeChanged.fire(mMaximumSize);
}

void cLayoutManager::setMinimumSize(Size const& size)
{
    if (size == mMinimumSize)
        return;
    mMinimumSize = size;
    minimumSizeChanged.fire(mMinimumSize);
}

void cLayoutManager::setLayoutInvisibleComponents(bool layoutInvisible)
{
    if (layoutInvisible == mLayoutInvisibleComponents)
        return;
    mLayoutInvisibleComponents = layoutInvisible;
    layoutInvisibleComponentsChanged.fire(layoutInvisible);
    updateSizes(layoutInvisible);
    updatePreferredSize();
    layoutContainer();
}

void cLayoutManager::setLayingOut(bool layingOut)
{
    if (layingOut == mLayingOut)
        return;
    mLayingOut = layingOut;
    layingOutChanged.fire(layingOut);
}

void cLayoutManager::beginLayout()
{
    // Passes can nest, so the flag follows the depth: layingOutChanged fires on going from 0 to 1
    // and on returning to 0, not for the passes in between.
    ++mLayoutDepth;
    setLayingOut(mLayoutDepth >= 1);
}

void cLayoutManager::endLayout()
{
    --mLayoutDepth;
    setLayingOut(mLayoutDepth >= 1);
}

std::vector<cLayoutManager::ComponentPtr> cLayoutManager::getParticipatingComponents() const
{
    auto const container = getContainer();
    if (!container)
        return {};
    if (mLayoutInvisibleComponents)
        return container->getComponents();
    // The result is a separate list that shares ownership, so a child's reaction to new bounds
    // cannot disturb a loop running over it.
    std::vector<ComponentPtr> visible;
    for (auto const& child : container->getComponents())
        if (child->isVisible())
            visible.push_back(child);
    return visible;
}

size_t cLayoutManager::getComponentCount() const
{
    auto const container = getContainer();
    if (!container)
        return 0;
    if (mLayoutInvisibleComponents)
        return container->getComponents().size();
    auto const& children = container->getComponents();
    return static_cast<size_t>(std::count_if(children.begin(), children.end(),
                                             [](ComponentPtr const& c) { return c->isVisible(); }));
}

cLayoutManager::ComponentPtr cLayoutManager::getComponent(size_t index) const
{
    auto const container = getContainer();
    if (!container)
        return nullptr;
    auto const& children = container->getComponents();
    if (mLayoutInvisibleComponents)
        return index < children.size() ? children[index] : nullptr;
    // The index counts down only on visible children. With children hidden, A, B and index 1, the
    // hidden one is skipped, A lowers the index to 0 and B is returned.
    for (auto const& child : children)
        if (child->isVisible() && index-- == 0)
            return child;
    return nullptr;
}

void cLayoutManager::placeComponent(ComponentPtr const& component, int x, int y, int width, int height,
                                    bool limitToMaximum)
{
    if (!component)
        return;
    if (limitToMaximum)
    {
        Size const maximum = component->getMaximumSize();
        if (maximum.width < width)
        {
            // The position is computed before width is overwritten, since it needs the cell's
            // width. A cell at x 10 of width 100 and a maximum of 40 give 10 + 50 - 20 = 40,
            // leaving 30 on both sides.
            x = x + width / 2 - maximum.width / 2;
            width = maximum.width;
        }
        if (maximum.height < height)
        {
            y = y + height / 2 - maximum.height / 2;
            height = maximum.height;
        }
    }
    component->setBounds({x, y, width, height});
}

void cLayoutManager::updateLayout()
{
    updateMaximumSize();
    updateMinimumSize();
    updatePreferredSize();
    layoutContainer();
}

// The order keeps the minimum from passing the maximum between the two events. If a shown child
// raises the largest maximum from 100 to 200 and the largest minimum from 20 to 150, updating the
// minimum first would briefly announce 150 against 100. When children drop out, the minimum goes
// first for the same reason.
void cLayoutManager::updateSizes(bool maximumFirst)
{
    if (maximumFirst)
    {
        updateMaximumSize();
        updateMinimumSize();
    }
    else
    {
        updateMinimumSize();
        updateMaximumSize();
    }
}

void cLayoutManager::removeComponent(ComponentPtr const& component)
{
    if (auto const container = getContainer())
        container->removeComponent(component);
    removePlacement(component);
    layoutContainer();
}

void cLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    if (!container)
        return;
    // Ends the pass on every way out of the function, including an exception.
    cLayoutPass const pass(*this);
    Bounds const area = container->getContentArea();
    for (auto const& child : getParticipatingComponents())
        child->setBounds(area);
}

void cLayoutManager::updateMaximumSize()
{
    if (!getContainer())
        return;
    // Without participating children both values stay -1 when they reach limitOrUnbounded.
    int width = -1;
    int height = -1;
    for (auto const& child : getParticipatingComponents())
    {
        width = std::max(width, child->getMaximumSize().width);
        height = std::max(height, child->getMaximumSize().height);
    }
    setMaximumSize({limitOrUnbounded(width), limitOrUnbounded(height)});
}

void cLayoutManager::updateMinimumSize()
{
    if (!getContainer())
        return;
    Size minimum;
    for (auto const& child : getParticipatingComponents())
    {
        // The axes are independent: children with minimums 100x20 and 60x50 give 100x50.
        minimum.width = std::max(minimum.width, child->getMinimumSize().width);
        minimum.height = std::max(minimum.height, child->getMinimumSize().height);
    }
    setMinimumSize(minimum);
}

void cLayoutManager::updatePreferredSize()
{
    auto const container = getContainer();
    if (!container)
        return;
    // Only the first participating child decides the preferred size; without one, the container
    // keeps what it had.
    auto const first = getComponent(0);
    if (first)
        container->setPreferredContentSize(first->getPreferredSize());
}

void cLayoutManager::containerAreaChanged(Bounds const&, Bounds const&)
{
    layoutContainer();
}

void cLayoutManager::componentAdded(ComponentPtr const& component, size_t)
{
    // The child is connected even during a bulk addition; only the layout waits.
    connectChild(*component);
    if (!deferLayout())
        updateLayout();
}

bool cLayoutManager::deferLayout()
{
    if (mBulkDepth == 0)
        return false;
    mLayoutDue = true;
    return true;
}

void cLayoutManager::endBulkAddition()
{
    // A call without an open bulk addition does nothing. At depth 2 the first end only lowers the
    // depth to 1, and the second lays out if a child was added meanwhile.
    if (mBulkDepth == 0 || --mBulkDepth > 0 || !mLayoutDue)
        return;
    // Cleared before the layout, so that a bulk addition started by a listener begins with a clear
    // flag.
    mLayoutDue = false;
    updateLayout();
}

// Holding the manager itself makes the closing call reach the one that was opened, even if the
// container is given another manager in between.
cBulkAddition::cBulkAddition(cContainer const& container) : mManager(container.getLayoutManager())
{
    if (mManager)
        mManager->beginBulkAddition();
}

cBulkAddition::~cBulkAddition()
{
    if (mManager)
        mManager->endBulkAddition();
}

void cLayoutManager::componentRemoved(ComponentPtr const& component, size_t)
{
    disconnectChild(*component);
}

void cLayoutManager::componentMaximumSizeChanged(Size const&, Size const&)
{
    // The passed sizes are ignored because the largest maximum may belong to another child. This
    // handler does not ask deferLayout, so it lays out at once even during a bulk addition.
    updateMaximumSize();
    layoutContainer();
}

void cLayoutManager::componentMinimumSizeChanged(Size const&, Size const&)
{
    updateMinimumSize();
    layoutContainer();
}

void cLayoutManager::componentPreferredSizeChanged(Size const&, Size const&)
{
    updatePreferredSize();
    layoutContainer();
}

void cLayoutManager::componentVisibilityChanged(bool visible)
{
    // While invisible children take part, showing or hiding one changes neither the sizes nor the
    // placement.
    if (mLayoutInvisibleComponents)
        return;
    updateSizes(visible);
    updatePreferredSize();
    layoutContainer();
}

} // namespace zopUI
