#include "platform/toolkit/Window.h"

#include "platform/toolkit/View.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

#include <algorithm>

namespace platform::toolkit
{

Window::Window() : mWindow(ObjectRef<GtkWidget>::share(gtk_window_new()))
{
    GtkWindow* window = gtkWindow();
    setTitle({});
    gtk_window_set_hide_on_close(window, TRUE);
    g_signal_connect(window, "close-request",
                     G_CALLBACK(+[](GtkWindow*, Window* self) -> gboolean
                                {
                                    if (self->mShouldClose && !self->mShouldClose())
                                        return TRUE;
                                    return FALSE;
                                }),
                     this);
    g_signal_connect(window, "hide",
                     G_CALLBACK(+[](GtkWidget*, Window* self)
                                {
                                    if (self->mOnClosed)
                                        self->mOnClosed();
                                }),
                     this);
    g_signal_connect(window, "notify::is-active",
                     G_CALLBACK(+[](GtkWindow* w, GParamSpec*, Window* self)
                                {
                                    if (self->mOnActiveChanged)
                                        self->mOnActiveChanged(gtk_window_is_active(w));
                                }),
                     this);
    g_signal_connect(window, "notify::focus-widget",
                     G_CALLBACK(+[](GtkWindow* w, GParamSpec*, Window* self)
                                {
                                    if (self->mOnFocusChanged)
                                        self->mOnFocusChanged(gtk_window_get_focus(w));
                                }),
                     this);
    g_signal_connect(window, "notify::maximized",
                     G_CALLBACK(+[](GtkWindow* w, GParamSpec*, Window* self)
                                {
                                    if (self->mOnMaximizedChanged)
                                        self->mOnMaximizedChanged(gtk_window_is_maximized(w));
                                }),
                     this);
    g_signal_connect(window, "notify::fullscreened",
                     G_CALLBACK(+[](GtkWindow* w, GParamSpec*, Window* self)
                                {
                                    if (self->mOnFullScreenChanged)
                                        self->mOnFullScreenChanged(gtk_window_is_fullscreen(w));
                                }),
                     this);
    g_signal_connect(window, "notify::scale-factor",
                     G_CALLBACK(+[](GtkWidget* w, GParamSpec*, Window* self)
                                {
                                    if (self->mOnScaleChanged)
                                        self->mOnScaleChanged(gtk_widget_get_scale_factor(w));
                                }),
                     this);
    // GTK keeps the default size equal to the size the window has, except while
    // it is maximised or full screen (see reportContentSize).
    auto const resized = +[](GtkWindow*, GParamSpec*, Window* self)
    {
        if (!self->isMaximized() && !self->isFullScreen())
            self->reportSize(self->contentSize());
    };
    g_signal_connect(window, "notify::default-width", G_CALLBACK(resized), this);
    g_signal_connect(window, "notify::default-height", G_CALLBACK(resized), this);
    g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget*, Window* self) { self->watchSurface(); }),
                     this);
    // GTK places a toplevel itself when it maps it; the position asked for comes after.
    g_signal_connect(window, "map", G_CALLBACK(+[](GtkWidget*, Window* self) { self->applyPosition(); }),
                     this);
    gtk_widget_add_tick_callback(
        mWindow.get(),
        [](GtkWidget*, GdkFrameClock*, gpointer self) -> gboolean
        {
            static_cast<Window*>(self)->fitContent();
            static_cast<Window*>(self)->reportContentSize();
            return G_SOURCE_CONTINUE;
        },
        this, nullptr);
}

Window::~Window()
{
    g_signal_handlers_disconnect_by_data(mWindow.get(), this);
    if (GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(mWindow.get())))
        g_signal_handlers_disconnect_by_data(surface, this);
    gtk_window_destroy(gtkWindow());
}

GtkWindow* Window::gtkWindow() const
{
    return GTK_WINDOW(mWindow.get());
}

void Window::watchSurface()
{
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(mWindow.get()));
    g_signal_connect(surface, "notify::state",
                     G_CALLBACK(+[](GdkToplevel* toplevel, GParamSpec*, Window* self)
                                {
                                    bool const minimized =
                                        gdk_toplevel_get_state(toplevel) & GDK_TOPLEVEL_STATE_MINIMIZED;
                                    if (minimized == self->mMinimized)
                                        return;
                                    self->mMinimized = minimized;
                                    if (self->mOnMinimizedChanged)
                                        self->mOnMinimizedChanged(minimized);
                                }),
                     this);
}

// A window without a title of its own is named after the program on the
// desktop, so that a window manager's title bar and window list never read
// "Unnamed Window".
void Window::setTitle(std::string const& title)
{
    mTitle = title;
    gtk_window_set_title(gtkWindow(), title.empty() ? g_get_application_name() : title.c_str());
}

std::string Window::title() const
{
    return mTitle;
}

void Window::setContentView(View& view)
{
    gtk_window_set_child(gtkWindow(), view.widget());
    applyMinSize();
}

void Window::setContentSize(sSize const& size)
{
    mWantedContent = size;
    setFitAttempts(kFitAttempts);
    gtk_window_set_default_size(gtkWindow(), int(size.mWidth + mDecoration.mWidth),
                                int(size.mHeight + mDecoration.mHeight));
}

sSize Window::contentSize() const
{
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(gtkWindow(), &width, &height);
    return {double(width) - mDecoration.mWidth, double(height) - mDecoration.mHeight};
}

namespace
{
char const* const kFittingKey = "qrx-fitting";
} // namespace

void Window::setFitAttempts(int attempts)
{
    mFitAttempts = attempts;
    g_object_set_data(G_OBJECT(mWindow.get()), kFittingKey, GINT_TO_POINTER(attempts > 0));
}

bool Window::isFittingContent(GtkWindow* window)
{
    return window && g_object_get_data(G_OBJECT(window), kFittingKey) != nullptr;
}

// The window's size around its content: the frame the desktop's theme draws
// around a window that draws its own title bar (the shadow the surface keeps
// on each side) and the title bar's height.
sSize Window::decorationSize() const
{
    double left = 0;
    double top = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(mWindow.get()), &left, &top);
    int bar = 0;
    if (GtkWidget* const titlebar = gtk_window_get_titlebar(gtkWindow());
        titlebar && gtk_widget_get_visible(titlebar))
        gtk_widget_measure(titlebar, GTK_ORIENTATION_VERTICAL, -1, nullptr, &bar, nullptr, nullptr);
    return {2 * left, 2 * top + bar};
}

// Runs on each frame while the window is shown (and once before it is first
// shown). A size set while the desktop still configures the window can be
// undone by it, so the size is set again on the next frames until it holds;
// a user's resizing is never fought, since only a size this program asked
// for, or a new title bar, starts the fitting.
void Window::fitContent()
{
    GtkWidget* const titlebar = gtk_window_get_titlebar(gtkWindow());
    if (titlebar != mMeasuredTitlebar)
    {
        mMeasuredTitlebar = titlebar;
        if (mWantedContent.mWidth > 0 && mWantedContent.mHeight > 0)
            setFitAttempts(kFitAttempts);
    }
    if (mFitAttempts == 0 || !gtk_widget_get_realized(mWindow.get()))
        return;
    // A maximised or full-screen window takes the size the desktop gives it.
    if (isMaximized() || isFullScreen())
    {
        setFitAttempts(0);
        return;
    }
    mDecoration = decorationSize();
    int const width = int(mWantedContent.mWidth + mDecoration.mWidth);
    int const height = int(mWantedContent.mHeight + mDecoration.mHeight);
    int shownWidth = 0;
    int shownHeight = 0;
    gtk_window_get_default_size(gtkWindow(), &shownWidth, &shownHeight);
    if (shownWidth == width && shownHeight == height)
    {
        setFitAttempts(0);
        return;
    }
    setFitAttempts(mFitAttempts - 1);
    gtk_window_set_default_size(gtkWindow(), width, height);
}

// Checked each frame. GTK keeps the default size equal to the window's size,
// except while the window is maximised or full screen: there it stays at the
// restored size, and only the content's allocation follows the desktop; and
// restoring a window changes no default size. Sizes met while the window is
// still being fitted around the content asked for are passing ones and go
// unreported.
void Window::reportContentSize()
{
    GtkWidget* const content = gtk_window_get_child(gtkWindow());
    if (!content || !gtk_widget_get_mapped(content) || mFitAttempts > 0)
        return;
    sSize const size = isMaximized() || isFullScreen() ? sSize{double(gtk_widget_get_width(content)),
                                                               double(gtk_widget_get_height(content))}
                                                       : contentSize();
    reportSize(size);
}

void Window::reportSize(sSize const& size)
{
    if (size.mWidth <= 0 || size.mHeight <= 0 || size == mReportedContent)
        return;
    mReportedContent = size;
    if (mOnResized)
        mOnResized(size);
}

void Window::setMinSize(sSize const& size)
{
    mMinSize = size;
    applyMinSize();
    gtk_window_set_resizable(gtkWindow(), !(mMaxSize.mWidth > 0 && mMaxSize == mMinSize));
}

// The minimum is the content's, as the window's size is: the title bar comes
// on top of it.
void Window::applyMinSize()
{
    GtkWidget* const content = gtk_window_get_child(gtkWindow());
    gtk_widget_set_size_request(content ? content : mWindow.get(), int(mMinSize.mWidth),
                                int(mMinSize.mHeight));
    if (content)
        gtk_widget_set_size_request(mWindow.get(), -1, -1);
}

void Window::setMaxSize(sSize const& size)
{
    mMaxSize = size;
    gtk_window_set_resizable(gtkWindow(), !(size.mWidth > 0 && size == mMinSize));
}

// The window is made before it is shown, so that the room around its
// content is known for its first size.
void Window::setPosition(double x, double y)
{
    mHasPosition = true;
    mPositionX = x;
    mPositionY = y;
    applyPosition();
}

// Only X11 lets a program move its windows; the desktop's coordinates are its
// root window's, in device pixels.
void Window::applyPosition()
{
#ifdef GDK_WINDOWING_X11
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(mWindow.get()));
    if (!mHasPosition || !surface || !GDK_IS_X11_SURFACE(surface) || !gtk_widget_get_mapped(mWindow.get()))
        return;
    int const scale = gdk_surface_get_scale_factor(surface);
    XMoveWindow(gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface)),
                gdk_x11_surface_get_xid(surface), static_cast<int>(mPositionX * scale),
                static_cast<int>(mPositionY * scale));
#endif
}

void Window::show()
{
    if (!gtk_widget_get_realized(mWindow.get()))
    {
        gtk_widget_realize(mWindow.get());
        fitContent();
    }
    gtk_window_present(gtkWindow());
}

void Window::hide()
{
    gtk_widget_set_visible(mWindow.get(), FALSE);
}

bool Window::isVisible() const
{
    return gtk_widget_get_visible(mWindow.get());
}

void Window::performClose()
{
    gtk_window_close(gtkWindow());
}

void Window::setMaximized(bool maximized)
{
    maximized ? gtk_window_maximize(gtkWindow()) : gtk_window_unmaximize(gtkWindow());
}

bool Window::isMaximized() const
{
    return gtk_window_is_maximized(gtkWindow());
}

void Window::setFullScreen(bool fullScreen)
{
    fullScreen ? gtk_window_fullscreen(gtkWindow()) : gtk_window_unfullscreen(gtkWindow());
}

bool Window::isFullScreen() const
{
    return gtk_window_is_fullscreen(gtkWindow());
}

void Window::minimize()
{
    gtk_window_minimize(gtkWindow());
}

int Window::scaleFactor() const
{
    return gtk_widget_get_scale_factor(mWindow.get());
}

void titleBoxAfter(GtkWindow* box, GtkWindow* over)
{
    char const* const title = over ? gtk_window_get_title(over) : nullptr;
    gtk_window_set_title(box, title && *title ? title : g_get_application_name());
}

} // namespace platform::toolkit
