#pragma once

#include "ui/cAboutWindow.h"
#include "ui/native/cGtkWindow.h"

namespace zopUI
{

// The peer of the about and splash window: a window without title bar, frame
// or close button. It closes its window as soon as the about window stops
// being displayable, and hides the about window when it stops being the
// active window, unless the about window asks to stay.
class cNativeAboutWindow : public cGtkWindow, public cAboutWindowPeer
{
public:
    explicit cNativeAboutWindow(cComponent& window);
    ~cNativeAboutWindow() override;

    void showAboutWindow() override;
    void hideAboutWindow() override;

protected:
    void visibleChanged(bool visible) override;

private:
    void activeChanged(bool active);
    // The window peer base listens to the active flag under this object's
    // address; this peer's own listener goes under another key.
    void const* activeKey() const { return static_cast<cAboutWindowPeer const*>(this); }
};

} // namespace zopUI
