#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "ui/UITypes.h"
#include "ui/cNativeView.h"

#include <memory>

namespace zopGraphics
{
class cFont;
}

namespace zopUI
{

class cComponent;
class cContainer;
class cNativeKeyEventProducer;
class cNativeMouseEventProducer;

// The platform side of a component. The component keeps its state and fires
// events; its peer subscribes to them when it is made and mirrors them in one
// view (cNativeView), which exists while the component is displayable:
//  - displayableWillChange(true) makes the view (createView), gives it its
//    font, frame, visibility and cursor and adds it to the parent's view; a
//    peer that cannot make its view keeps the component not displayable;
//  - displayableChanged(false) takes the view out of its parent and drops it.
// Derived peers make their own kind of view and add handlers of their own.
// The base makes the headless view, so a headless peer goes through the same
// life cycle and draws nothing.
//
// The peer holds its component weakly and lives on the main thread; only
// repaint and paintImmediately may be called from other threads (they are
// carried to the main thread and do nothing once the peer is gone).
class cNativeComponent : public std::enable_shared_from_this<cNativeComponent>
{
public:
    using FontPtr = std::shared_ptr<zopGraphics::cFont>;

    explicit cNativeComponent(cComponent& component);
    virtual ~cNativeComponent();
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
    // The view; null while the component is not displayable.
    cNativeView* getView() const { return mView.get(); }
    // The producers the view hands its platform mouse and key events to.
    std::shared_ptr<cNativeMouseEventProducer> const& getMouseEventProducer() const { return mMouseProducer; }
    std::shared_ptr<cNativeKeyEventProducer> const& getKeyEventProducer() const { return mKeyProducer; }

    virtual void requestFocus();
    virtual void repaint();
    // Marks the whole view.
    virtual void repaint(Bounds const& area) { repaint(); }
    virtual void paintImmediately(bool includeChildren);
    virtual void* getNativeHandle() const;
    virtual float getBackingScaleFactor() const { return 1.0f; }
    // The pointer in the component's coordinates; (0, 0) without a view on
    // screen.
    virtual Location getMousePosition() const;

    // Puts the view at the component's bounds again (container peers call it
    // on their children).
    void updateViewFrame();
    // The view's frame in its parent view: bottom-left origin.
    virtual Bounds getViewFrame() const;
    int computeViewY() const;
    // The cursor kind to show: the arrow while the component's events are
    // disabled, else its kind, or the built-in kind a registered one stands for.
    int getCursorKind() const;

protected:
    // Handlers of the component's events.
    virtual void boundsChanged(Bounds const& bounds, Bounds const& old);
    virtual void displayableChanged(bool displayable);
    virtual void displayableWillChange(bool& displayable);
    virtual void displayableChangeRefused(bool displayable);
    virtual void setEnabled(bool enabled);
    virtual void visibleChanged(bool visible);
    virtual void visibleWillChange(bool& visible) {}
    virtual void showingChanged(bool showing) { visibleChanged(showing); }
    virtual void toolTipChanged(zopCore::cString const& text);
    virtual void mouseCursorChanged(int cursor);
    virtual void parentChanged(std::shared_ptr<cContainer> const& parent);
    virtual void fontReplaced(FontPtr const& font, FontPtr const& old);

    // Makes the view; null when it cannot be made. The base makes the
    // headless view.
    virtual std::unique_ptr<cNativeView> createView();
    virtual void destroyView();
    // Replaces the view of a displayable component with a new one from
    // createView, set up and placed in the parent's view as the first was.
    void remakeView();
    // Applies the component's font to the view.
    virtual void updateFont();
    // Gives the new view the component's context menu: a secondary press
    // shows it through the component's gate. Views that take their menu
    // press from their own input replace it.
    virtual void offerContextMenu();

private:
    void subscribe(cComponent& component);
    void unsubscribe(cComponent& component);
    void watchFont(FontPtr const& font);
    void updateEnabled();
    // Makes the view and gives it the component's state; false when it cannot be made.
    bool makeView();

    std::weak_ptr<cComponent> mComponent;
    Size mNativeMaximumSize = kUnlimitedSize;
    Size mNativeMinimumSize;
    std::unique_ptr<cNativeView> mView;
    FontPtr mFont;
    std::shared_ptr<cNativeMouseEventProducer> mMouseProducer;
    std::shared_ptr<cNativeKeyEventProducer> mKeyProducer;
};

// The peer of a container. It keeps its children's views inside its own: it
// adopts them when it becomes displayable and puts them again when its size
// changes (their frames are measured from its bottom edge). It also carries
// native insets, the room the platform takes at the edges (a window's title or
// status bar), which the container adds to its own.
class cNativeContainer : public cNativeComponent
{
public:
    using cNativeComponent::cNativeComponent;

    zopCore::EventBase<Insets const&> insetsChanged;

    Insets getInsets() const { return mInsets; }
    void setInsets(Insets const& insets);

    // The y of a child's view frame in this view; 0 for an empty child.
    virtual int getChildViewY(std::shared_ptr<cComponent> const& child) const;

protected:
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;
    void displayableChanged(bool displayable) override;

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
