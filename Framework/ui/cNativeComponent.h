#pragma once

#include "core/EventBase.h"
#include "ui/UITypes.h"

#include <memory>

namespace zopUI
{

class cComponent;

// The platform side of a component. The component keeps its state and fires
// events; its peer subscribes to them and mirrors them on screen. This base is
// also the headless peer: it draws nothing, has no native limits beyond the
// defaults and reports a scale factor of 1.
class cNativeComponent
{
public:
    explicit cNativeComponent(cComponent& component);
    virtual ~cNativeComponent() = default;
    cNativeComponent(cNativeComponent const&) = delete;
    cNativeComponent& operator=(cNativeComponent const&) = delete;

    // The limits the native view imposes on the component's size.
    zopCore::EventBase<Size const&> nativeMaximumSizeChanged;
    zopCore::EventBase<Size const&> nativeMinimumSizeChanged;

    Size getNativeMaximumSize() const { return mNativeMaximumSize; }
    Size getNativeMinimumSize() const { return mNativeMinimumSize; }
    void setNativeMaximumSize(Size const& size);
    void setNativeMinimumSize(Size const& size);

    // The component, empty once it is gone.
    std::shared_ptr<cComponent> getComponent() const { return mComponent.lock(); }

    virtual void repaint() {}
    virtual void repaint(Bounds const& area) {}
    virtual void paintImmediately(bool includeChildren) {}
    virtual void requestFocus() {}
    virtual void* getNativeHandle() const { return nullptr; }
    virtual float getBackingScaleFactor() const { return 1.0f; }
    virtual Location getMousePosition() const { return {}; }

private:
    std::weak_ptr<cComponent> mComponent;
    Size mNativeMaximumSize = kUnlimitedSize;
    Size mNativeMinimumSize;
};

// The peer of a container, which may take room of its own at the edges (a
// frame's status bar, a box's border).
class cNativeContainer : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;

    zopCore::EventBase<Insets const&> insetsChanged;

    Insets getInsets() const { return mInsets; }
    void setInsets(Insets const& insets);

private:
    Insets mInsets;
};

// The peer of a split pane: it draws the divider and knows its thickness.
class cNativeSplitPane : public cNativeContainer
{
public:
    explicit cNativeSplitPane(cComponent& component, int dividerThickness = 1)
        : cNativeContainer(component), mDividerThickness(dividerThickness)
    {
    }

    virtual int getDividerThickness() const { return mDividerThickness; }

private:
    int mDividerThickness;
};

} // namespace zopUI
