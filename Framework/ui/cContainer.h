#pragma once

#include "ui/cComponent.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopUI
{

class cLayoutManager;
class cNativeContainer;

// A component that holds an ordered list of children, insets and one layout
// manager. The manager's derived sizes plus the effective insets (own insets
// and the peer's) become the container's own limits; the content area (bounds
// less the effective insets) is what the manager lays out. Making a container
// displayable makes its whole subtree displayable, parent before children.
class cContainer : public cComponent
{
public:
    using ComponentPtr = std::shared_ptr<cComponent>;
    static constexpr size_t kAppend = static_cast<size_t>(-1);

    explicit cContainer(bool topLevel);
    ~cContainer() override;

    zopCore::EventBase<Bounds const&, Bounds const&> contentAreaChanged;
    zopCore::EventBase<Insets const&> insetsChanged;
    zopCore::EventBase<std::shared_ptr<cLayoutManager> const&, std::shared_ptr<cLayoutManager> const&>
        layoutManagerChanged;
    zopCore::EventBase<ComponentPtr const&, size_t> componentAdded;
    zopCore::EventBase<ComponentPtr const&, size_t> componentRemoved;

    void setBounds(Bounds const& bounds) override;
    void paintImmediately(bool includeChildren) override;
    void disableEvents() override;
    void enableEvents() override;
    Size computeMaximumSize() const override;
    Size computeMinimumSize() const override;
    void initialize() override;
    void setNativeComponent(std::shared_ptr<cNativeComponent> peer) override;
    virtual void setLayoutManager(std::shared_ptr<cLayoutManager> manager);
    virtual void setChildrenDisplayable(bool displayable);
    virtual void onComponentAdded(ComponentPtr const& component, size_t index) {}
    virtual void onComponentRemoved(ComponentPtr const& component, size_t index) {}

    // Inserts before the child at the index, or appends for an index at or past
    // the end. Throws "Component added twice to container" for a child.
    void addComponent(ComponentPtr const& component, size_t index = kAppend);
    void removeComponent(ComponentPtr const& component);
    void removeAllComponents();
    std::vector<ComponentPtr> const& getComponents() const { return mChildren; }
    // The child's index, kAppend when it is not a child.
    size_t getComponentIndex(ComponentPtr const& component) const;
    // Every descendant the predicate accepts, depth first in pre-order.
    std::vector<ComponentPtr> findComponents(std::function<bool(ComponentPtr const&)> const& predicate) const;

    Insets getInsets() const { return mInsets; }
    Insets getEffectiveInsets() const { return mEffectiveInsets; }
    void setInsets(Insets const& insets);
    Bounds getContentArea() const { return mContentArea; }
    // The preferred size for a content of that size: the effective insets added.
    void setPreferredContentSize(Size const& size);
    std::shared_ptr<cLayoutManager> getLayoutManager() const { return mLayoutManager; }
    std::shared_ptr<cNativeContainer> getNativeContainer() const;
    Bounds getNativeContentArea() const;
    void shrinkToMinimumSize();

private:
    void connectManager();
    void disconnectManager();
    void applyManagerSizes();
    void onLayoutMaximumSizeChanged(Size const& size);
    void onLayoutMinimumSizeChanged(Size const& size);
    void onNativeInsetsChanged(Insets const&) { updateEffectiveInsets(); }
    void updateEffectiveInsets();
    void updateContentArea();

    Bounds mContentArea;
    Insets mInsets;
    Insets mEffectiveInsets;
    std::vector<ComponentPtr> mChildren;
    std::shared_ptr<cLayoutManager> mLayoutManager;
    Size mLayoutMaximumSize = kUnlimitedSize;
    Size mLayoutMinimumSize;
};

// The plain container that groups controls.
class cPanel : public cContainer
{
public:
    cPanel() : cContainer(false) {}

    std::shared_ptr<cNativeComponent> createNativeComponent() override;
};

} // namespace zopUI
