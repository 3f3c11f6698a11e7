#pragma once

#include "core/EventBase.h"
#include "ui/UITypes.h"

#include <memory>
#include <vector>

namespace zopUI
{

class cComponent;
class cContainer;

// Sizes a container from its children and places them. Every container owns
// one; this plain manager stacks every child over the whole content area. The
// manager holds its container weakly, listens to the container's and the
// children's change events and lays out synchronously on each of them.
//
// Participating children: all children while invisible ones are laid out (the
// default), else only the visible ones, in the container's order.
class cLayoutManager
{
public:
    using ComponentPtr = std::shared_ptr<cComponent>;

    cLayoutManager() = default;
    virtual ~cLayoutManager();
    cLayoutManager(cLayoutManager const&) = delete;
    cLayoutManager& operator=(cLayoutManager const&) = delete;

    zopCore::EventBase<bool> layoutInvisibleComponentsChanged;
    zopCore::EventBase<bool> layingOutChanged;
    zopCore::EventBase<Size const&> maximumSizeChanged;
    zopCore::EventBase<Size const&> minimumSizeChanged;

    virtual void removeComponent(ComponentPtr const& component);
    virtual void clearPlacements() {}
    virtual void removePlacement(ComponentPtr const& component) {}
    virtual void layoutContainer();
    virtual void updateMaximumSize();
    virtual void updateMinimumSize();
    virtual void updatePreferredSize();
    virtual void containerAreaChanged(Bounds const& area, Bounds const& old);
    virtual void componentAdded(ComponentPtr const& component, size_t index);
    virtual void componentRemoved(ComponentPtr const& component, size_t index);
    virtual void componentMaximumSizeChanged(Size const& size, Size const& old);
    virtual void componentMinimumSizeChanged(Size const& size, Size const& old);
    virtual void componentPreferredSizeChanged(Size const& size, Size const& old);
    virtual void componentVisibilityChanged(bool visible);

    // Attaches to the container, or detaches with an empty pointer.
    void setContainer(std::shared_ptr<cContainer> const& container);
    std::shared_ptr<cContainer> getContainer() const { return mContainer.lock(); }

    Size getMaximumSize() const { return mMaximumSize; }
    Size getMinimumSize() const { return mMinimumSize; }
    void setMaximumSize(Size const& size);
    void setMinimumSize(Size const& size);

    bool getLayoutInvisibleComponents() const { return mLayoutInvisibleComponents; }
    void setLayoutInvisibleComponents(bool layoutInvisible);
    bool isLayingOut() const { return mLayingOut; }
    void setLayingOut(bool layingOut);
    void beginLayout();
    void endLayout();

    size_t getComponentCount() const;
    ComponentPtr getComponent(size_t index) const;
    // The participating children in order, taken once for a whole pass.
    std::vector<ComponentPtr> getParticipatingComponents() const;

    // Gives a child the bounds of a cell; limited to its maximum size, a
    // smaller child is centred in the cell.
    void placeComponent(ComponentPtr const& component, int x, int y, int width, int height,
                        bool limitToMaximum);
    void updateLayout();

    // Between these calls (paired, they nest) added children are attached but
    // not laid out; the last end lays out once when anything was added.
    void beginBulkAddition() { ++mBulkDepth; }
    void endBulkAddition();
    bool isBulkAddition() const { return mBulkDepth > 0; }

protected:
    // Recomputes both derived sizes, the maximum first or the minimum first.
    void updateSizes(bool maximumFirst);
    // Inside a bulk addition notes that a layout is due and answers true;
    // else answers false.
    bool deferLayout();

    // Follows the child's size and visibility changes.
    void connectChild(cComponent& child);

private:
    void disconnectChild(cComponent& child);
    void onChildVisibleChanged(bool visible) { componentVisibilityChanged(visible); }

    Size mMaximumSize = kUnlimitedSize;
    Size mMinimumSize;
    bool mLayoutInvisibleComponents = true;
    bool mLayingOut = false;
    int mLayoutDepth = 0;
    int mBulkDepth = 0;
    bool mLayoutDue = false;
    std::weak_ptr<cContainer> mContainer;
    cContainer* mAttached = nullptr;
};

// Adds many children to a container with one layout at the end instead of
// one per child, which would make the whole addition quadratic.
class cBulkAddition
{
public:
    explicit cBulkAddition(cContainer const& container);
    ~cBulkAddition();
    cBulkAddition(cBulkAddition const&) = delete;
    cBulkAddition& operator=(cBulkAddition const&) = delete;

private:
    std::shared_ptr<cLayoutManager> mManager;
};

// Brackets one layout pass between beginLayout and endLayout.
class cLayoutPass
{
public:
    explicit cLayoutPass(cLayoutManager& manager) : mManager(manager) { mManager.beginLayout(); }
    ~cLayoutPass() { mManager.endLayout(); }
    cLayoutPass(cLayoutPass const&) = delete;
    cLayoutPass& operator=(cLayoutPass const&) = delete;

private:
    cLayoutManager& mManager;
};

} // namespace zopUI
