#pragma once

#include "platform/toolkit/View.h"
#include "platform/toolkit/Window.h"
#include "ui/cWindow.h"

#include <memory>
#include <optional>

namespace zopUI
{

// The peer of a window on the desktop: one toolkit window, made when the
// window becomes displayable, whose content view holds the children. It
// mirrors the window's settings (title, size limits, close button,
// resizability, state, full screen, the document-edited mark as a "*" before
// the title, the background image drawn behind the children at the size its
// resize policy gives) and reports what the user does through the window's
// setters: closing asks setClosed(true) and stays open when a listener
// refuses, resizing sets the bounds, activation, minimising, maximising and
// full screen set the active flag (kept while a dialog runs over the window),
// the state and the full-screen flag. A report does not come back to the
// window, and state reports are ignored until the new window was shown for
// the first time. The component whose view holds the keyboard focus is its
// window's focus owner (there is none while the focus is on a widget of no
// component, or the window is closed); the window losing the keys to another
// window keeps it.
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
    // The visible frame of the window's monitor in points; the main
    // monitor's while the window is on none yet.
    std::optional<Bounds> getScreenVisibleFrame() const override;
    // The background image's view; null without a background image.
    GtkWidget* getBackgroundView() const { return mBackground ? mBackground->widget() : nullptr; }

protected:
    std::shared_ptr<cWindow> getWindow() const;
    void boundsChanged(Bounds const& bounds, Bounds const& old) override;
    void displayableChanged(bool displayable) override;
    void displayableWillChange(bool& displayable) override;
    void visibleChanged(bool visible) override;
    std::unique_ptr<cNativeView> createView() override;
    // Gives the toolkit window the shown title, marked while the document is edited.
    void applyTitle();
    // The title the desktop shows: the model's.
    virtual zopCore::cString shownTitle() const;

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
    void userChangedFullScreen(bool fullScreen);
    void focusMoved(GtkWidget* focus);
    bool hasModalChild() const;
    void connectReports();
    void updateBackgroundImageView();
    void removeBackgroundView();

    std::unique_ptr<platform::toolkit::Window> mWindow;
    unsigned mStyleMask = 0;
    std::unique_ptr<platform::toolkit::View> mBackground;
    bool mMinimizedShown = false;
    bool mReporting = false;
    bool mUserClosing = false;
    bool mCreating = false;
    // The popup shown in this window whose component held the focus last.
    std::weak_ptr<cWindow> mFocusedPopup;
};

} // namespace zopUI
