#pragma once

#include "platform/toolkit/Window.h"
#include "ui/cWindow.h"

#include <memory>

namespace zopUI
{

// The peer of a window on the desktop: one toolkit window, made when the
// window becomes displayable, whose content view holds the children. It
// mirrors the window's settings (title, size limits, close button,
// resizability, state, full screen) and reports what the user does through
// the window's setters: closing asks setClosed(true) and stays open when a
// listener refuses, resizing sets the bounds, activation, minimising and
// maximising set the active flag and the state.
//
// The window's bounds are its content area; the desktop places windows
// itself, so the origin stays in the model.
class cGtkWindow : public cNativeWindow
{
public:
    // Style bits: titled, closable, minimisable, resizable.
    enum Style : unsigned
    {
        kTitled = 1,
        kClosable = 2,
        kMinimizable = 4,
        kResizable = 8,
    };

    cGtkWindow(cComponent& window, unsigned styleMask);
    ~cGtkWindow() override;

    // The toolkit window; null while there is none.
    platform::toolkit::Window* getToolkitWindow() const { return mWindow.get(); }
    unsigned getStyleMask() const { return mStyleMask; }
    void addStyleMask(unsigned bits);
    void removeStyleMask(unsigned bits);
    // Resizable and minimisable unless the window is not resizable or its
    // limits leave a single size.
    void checkCanResize();

    void toFront() override;

protected:
    std::shared_ptr<cWindow> getWindow() const;
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;
    void displayableChanged(bool displayable) override;
    void displayableWillChange(bool& displayable) override;
    void visibleChanged(bool visible) override;
    std::unique_ptr<cNativeView> createView() override;
    // Gives the toolkit window the model's title.
    virtual void applyTitle();

private:
    void subscribe(cWindow& window);
    void unsubscribe(cWindow& window);
    void applyStyle();
    void applyWindowState(int state);
    void closeWindow();
    bool userAsksToClose();
    void finishUserClose();
    void userResized(platform::toolkit::sSize const& size);
    void userChangedState(int state);

    std::unique_ptr<platform::toolkit::Window> mWindow;
    unsigned mStyleMask = 0;
    bool mReporting = false;
    bool mUserClosing = false;
};

} // namespace zopUI
