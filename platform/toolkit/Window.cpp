#include "platform/toolkit/Window.h"

#include "platform/toolkit/View.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::toolkit
{

Window::Window() : mWindow(ObjectRef<GtkWidget>::share(gtk_window_new()))
{
    GtkWindow* window = gtkWindow();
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
    // GTK keeps the default size equal to the size the window has.
    auto const resized = +[](GtkWindow*, GParamSpec*, Window* self)
    {
        if (self->mOnResized)
            self->mOnResized(self->contentSize());
    };
    g_signal_connect(window, "notify::default-width", G_CALLBACK(resized), this);
    g_signal_connect(window, "notify::default-height", G_CALLBACK(resized), this);
    g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget*, Window* self) { self->watchSurface(); }),
                     this);
    gtk_widget_add_tick_callback(
        mWindow.get(),
        [](GtkWidget*, GdkFrameClock*, gpointer self) -> gboolean
        {
            static_cast<Window*>(self)->fitContent();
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

void Window::setTitle(std::string const& title)
{
    gtk_window_set_title(gtkWindow(), title.c_str());
}

std::string Window::title() const
{
    char const* title = gtk_window_get_title(gtkWindow());
    return title ? title : "";
}

void Window::setContentView(View& view)
{
    gtk_window_set_child(gtkWindow(), view.widget());
}

void Window::setContentSize(sSize const& size)
{
    mWantedContent = size;
    mFitAttempts = kFitAttempts;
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

// Runs on each frame while the window is shown. The room around the content
// is measured only once the window's size has settled (the same on two frames
// running, since the desktop resizes a window some frames after it was asked
// to), and only against a size this program asked for, never during the
// user's resizing.
void Window::fitContent()
{
    GtkWidget* const content = gtk_window_get_child(gtkWindow());
    GtkWidget* const titlebar = gtk_window_get_titlebar(gtkWindow());
    if (titlebar != mMeasuredTitlebar)
    {
        mMeasuredTitlebar = titlebar;
        if (mWantedContent.mWidth > 0 && mWantedContent.mHeight > 0)
            mFitAttempts = kFitAttempts;
    }
    if (mFitAttempts == 0 || !content || isMaximized() || isFullScreen())
        return;
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(gtkWindow(), &width, &height);
    sRect const measured{double(width), double(height), double(gtk_widget_get_width(content)),
                         double(gtk_widget_get_height(content))};
    bool const settled = measured == mLastMeasured && measured.mWidth > 0;
    mLastMeasured = measured;
    if (!settled)
        return;
    if (measured.mWidth == mWantedContent.mWidth && measured.mHeight == mWantedContent.mHeight)
    {
        mFitAttempts = 0;
        return;
    }
    --mFitAttempts;
    mDecoration = {measured.mX - measured.mWidth, measured.mY - measured.mHeight};
    gtk_window_set_default_size(gtkWindow(), int(mWantedContent.mWidth + mDecoration.mWidth),
                                int(mWantedContent.mHeight + mDecoration.mHeight));
}

void Window::setMinSize(sSize const& size)
{
    mMinSize = size;
    gtk_widget_set_size_request(mWindow.get(), int(size.mWidth), int(size.mHeight));
    gtk_window_set_resizable(gtkWindow(), !(mMaxSize.mWidth > 0 && mMaxSize == mMinSize));
}

void Window::setMaxSize(sSize const& size)
{
    mMaxSize = size;
    gtk_window_set_resizable(gtkWindow(), !(size.mWidth > 0 && size == mMinSize));
}

void Window::show()
{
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

} // namespace platform::toolkit
