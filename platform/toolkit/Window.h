#pragma once

#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/ObjectRef.h"

#include <functional>
#include <string>

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;

namespace platform::toolkit
{

class View;

// A top-level window. Closing hides it (the object stays usable and can be
// shown again); destroying the object destroys the window. Where the desktop
// does not let a program place its windows (Wayland), positions stay with the
// caller.
class Window
{
public:
    Window();
    ~Window();
    Window(Window const&) = delete;
    Window& operator=(Window const&) = delete;

    GtkWindow* gtkWindow() const;

    void setTitle(std::string const& title);
    std::string title() const;
    // The content view fills the window; the window keeps a reference to it.
    void setContentView(View& view);
    // The size of the content view. The window's own size takes its title
    // bar and frame as well: their room is measured when the window is shown
    // and whenever another title bar replaces its own, and the window is sized
    // so that its content keeps this size.
    void setContentSize(sSize const& size);
    // The smallest content size, as setContentSize's. GTK 4 bounds a window
    // from below only: a maximum equal to the minimum makes the window fixed
    // in size, other maxima are kept but not enforced.
    void setMinSize(sSize const& size);
    void setMaxSize(sSize const& size);
    sSize maxSize() const { return mMaxSize; }

    // The top-left corner of the window's frame in the desktop's points (origin
    // at the top-left of the desktop, as the monitors' frames). The desktop
    // places the window there when it is shown and whenever the position
    // changes; where the desktop does not let a program place its windows
    // (Wayland), the position is only kept.
    void setPosition(double x, double y);
    // The position asked for last; none before the first.
    bool hasPosition() const { return mHasPosition; }
    double positionX() const { return mPositionX; }
    double positionY() const { return mPositionY; }

    void show();
    void hide();
    bool isVisible() const;
    // Asks to close, as the close button does: the close test may veto it.
    void performClose();

    void setMaximized(bool maximized);
    bool isMaximized() const;
    void setFullScreen(bool fullScreen);
    bool isFullScreen() const;
    void minimize();

    // Device pixels per point of the monitor the window is on.
    int scaleFactor() const;

    // Answers whether a close asked by the user or performClose may go ahead.
    void setShouldClose(std::function<bool()> test) { mShouldClose = std::move(test); }
    void setOnClosed(std::function<void()> handler) { mOnClosed = std::move(handler); }
    // The window became or stopped being the one that takes keys.
    void setOnActiveChanged(std::function<void(bool)> handler) { mOnActiveChanged = std::move(handler); }
    // Another widget, or none (null), holds the window's keyboard focus.
    void setOnFocusChanged(std::function<void(GtkWidget*)> handler) { mOnFocusChanged = std::move(handler); }
    void setOnMinimizedChanged(std::function<void(bool)> handler)
    {
        mOnMinimizedChanged = std::move(handler);
    }
    // The window was maximised or restored, or entered or left full screen, by
    // the program, the user or the desktop.
    void setOnMaximizedChanged(std::function<void(bool)> handler)
    {
        mOnMaximizedChanged = std::move(handler);
    }
    void setOnFullScreenChanged(std::function<void(bool)> handler)
    {
        mOnFullScreenChanged = std::move(handler);
    }
    void setOnScaleFactorChanged(std::function<void(int)> handler) { mOnScaleChanged = std::move(handler); }
    // The content got another size than the one reported last: the user or the
    // desktop resized, maximised or restored the window (reported on the next
    // frame, once any sizing the program asked for is over).
    void setOnResized(std::function<void(sSize const&)> handler) { mOnResized = std::move(handler); }
    // The size the content has, or takes when the window is shown.
    sSize contentSize() const;
    // Whether the window is still being sized around its content (for tests
    // that wait until a window has its size).
    static bool isFittingContent(GtkWindow* window);

private:
    void watchSurface();
    void applyPosition();
    // Sizes the window so that its content has the size asked for.
    void fitContent();
    void applyMinSize();
    void setFitAttempts(int attempts);
    void reportContentSize();
    // Reports a size other than the one reported last.
    void reportSize(sSize const& size);
    sSize decorationSize() const;

    ObjectRef<GtkWidget> mWindow;
    std::string mTitle;
    sSize mMinSize;
    sSize mMaxSize;
    // The content size asked for, the room around the content (window size
    // minus content size) and how many more times the window may be sized
    // again to fit them.
    static constexpr int kFitAttempts = 8;
    sSize mWantedContent;
    sSize mDecoration;
    int mFitAttempts = 0;
    GtkWidget* mMeasuredTitlebar = nullptr;
    sSize mReportedContent;
    bool mMinimized = false;
    bool mHasPosition = false;
    double mPositionX = 0;
    double mPositionY = 0;
    std::function<bool()> mShouldClose;
    std::function<void()> mOnClosed;
    std::function<void(bool)> mOnActiveChanged;
    std::function<void(GtkWidget*)> mOnFocusChanged;
    std::function<void(bool)> mOnMinimizedChanged;
    std::function<void(bool)> mOnMaximizedChanged;
    std::function<void(bool)> mOnFullScreenChanged;
    std::function<void(int)> mOnScaleChanged;
    std::function<void(sSize const&)> mOnResized;
};

// Titles a message box or question after the window it stands over, or after the
// program when it stands over none, so that a window manager that draws a title
// bar over it shows a name rather than "Unnamed Window".
void titleBoxAfter(GtkWindow* box, GtkWindow* over);

} // namespace platform::toolkit
