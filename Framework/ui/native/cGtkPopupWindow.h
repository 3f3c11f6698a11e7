#pragma once

#include "platform/toolkit/Popover.h"
#include "ui/cPopupWindow.h"

#include <memory>

namespace zopUI
{

// The desktop peer of a popup window: a popover, made when the popup becomes
// displayable, holding the popup's content view and pointing at the popup's
// anchor. It opens while the popup is visible and displayable, keeps its size
// with the popup's bounds and closes on auto-close clicks outside, Escape or
// when the popup is hidden; the owner takes no input while it is up.
class cGtkPopupWindow : public cNativePopupWindow
{
public:
    // Room around the content inside the popover's frame.
    static constexpr int kContentInset = 1;

    explicit cGtkPopupWindow(cPopupWindow& popup);
    ~cGtkPopupWindow() override;

    platform::toolkit::Popover* getPopover() const { return mPopover.get(); }
    bool isShown() const { return mShown; }
    // The toolkit's edge for a preferred alignment (an unknown one is above).
    static platform::toolkit::Popover::Edge toolkitEdge(int alignment);

    void childPopupWindowShown() override;
    void childPopupWindowHidden() override;

protected:
    std::unique_ptr<cNativeView> createView() override;
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;
    void displayableWillChange(bool& displayable) override;
    void displayableChanged(bool displayable) override;
    void visibleWillChange(bool& visible) override;
    void visibleChanged(bool visible) override;

private:
    void showPopover();
    void hidePopover();
    void updateContentSize();
    void releasePopover();

    std::unique_ptr<platform::toolkit::Popover> mPopover;
    bool mShown = false;
};

} // namespace zopUI
