#pragma once

#include "core/EventBase.h"
#include "ui/cWindow.h"

#include <memory>

namespace zopUI
{

class cNativePopupWindow;

// Which side of the anchor a popover prefers, in the anchor's own terms.
enum PopupEdge : int32_t
{
    kPopupBelow = 0,
    kPopupAbove = 1,
    kPopupLeft = 2,
    kPopupRight = 3
};

// A window shown as a popover next to a place on the screen: the anchor
// component, optionally narrowed to a rectangle in its top-left coordinates
// (the zero rectangle means the whole anchor). Its owner, the control that
// opens it, takes no input while the popover is up; unless the popup keeps its
// owner apart, it also becomes the popup's parent, so that the popup follows
// the owner's state. The visible flag shows and hides the popover.
class cPopupWindow : public cWindow
{
public:
    using ComponentPtr = std::shared_ptr<cComponent>;

    cPopupWindow(ComponentPtr owner, bool transient, bool keepOwnerApart, bool thirdFlag);
    ~cPopupWindow() override;

    static std::shared_ptr<cPopupWindow> make(ComponentPtr owner, bool transient, bool keepOwnerApart,
                                              bool thirdFlag);
    static std::shared_ptr<cPopupWindow> make(bool transient, bool keepOwnerApart, bool thirdFlag);

    zopCore::EventBase<bool> transientChanged;
    // (new owner, old owner); also fired with an empty new owner on destruction.
    zopCore::EventBase<ComponentPtr const&, ComponentPtr const&> ownerChanged;

    ComponentPtr parentWindow() const { return mOwner; }
    void setParentWindow(ComponentPtr const& owner);

    ComponentPtr attachComponent() const { return mAnchor.lock(); }
    Bounds relativeRect() const { return mAnchorRect; }
    // Read when the popover is shown.
    void setAttachComponent(ComponentPtr const& anchor, Bounds const& rect = {});
    int preferredAlignment() const { return mPreferredEdge; }
    void setPreferredAlignment(int edge) { mPreferredEdge = edge; }

    // True: the popover closes when the user works outside it.
    bool autoClose() const { return mTransient; }
    void setAutoClose(bool transient);
    bool keepsOwnerApart() const { return mKeepOwnerApart; }
    bool thirdFlag() const { return mThirdFlag; }

    std::shared_ptr<cNativePopupWindow> nativePopupWindow() const;
    std::shared_ptr<cNativeComponent> createNativeComponent() override;

private:
    bool mTransient;
    bool mKeepOwnerApart;
    bool mThirdFlag;
    ComponentPtr mOwner;
    std::weak_ptr<cComponent> mAnchor;
    Bounds mAnchorRect;
    int mPreferredEdge = kPopupAbove;
};

// The peer of a popup window: the popover. This base holds what does not
// depend on the platform (the owner's input while the popover is up, the edge
// and the anchor rectangle); the platform peer shows and closes the popover.
class cNativePopupWindow : public cNativeWindow
{
public:
    explicit cNativePopupWindow(cPopupWindow& popup);
    ~cNativePopupWindow() override;

    std::shared_ptr<cPopupWindow> popupWindow() const;

    // The popover is up: the owner takes no input until it closes.
    void popoverShown();
    // The popover closed (by the platform or by the application): the popup
    // becomes invisible and the owner takes input again.
    void popoverClosed();
    // The owner takes input again (the popover is gone).
    void releaseOwner();
    // While a child list of the popup is up, clicks into it must not close the
    // popover; afterwards the popup's own behaviour applies again.
    virtual void childPopupWindowShown() {}
    virtual void childPopupWindowHidden() {}
    // The edge mapping: an unknown code behaves like "above".
    static int effectiveEdge(int edge);
    // The anchor rectangle inside an anchor of that size: the zero rectangle
    // stands for the whole anchor; others are pulled inside it (x at most
    // width - rect width - 1, y likewise), negative positions becoming 0.
    static Bounds clampAnchorRect(Bounds const& rect, Size const& anchor);

private:
    std::weak_ptr<cComponent> mDisabledOwner;
};

} // namespace zopUI
