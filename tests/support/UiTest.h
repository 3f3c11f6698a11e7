#pragma once

#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

// Shared by the tests that open windows; they run under a private Xvfb server.
namespace ui_test
{

inline void initToolkit()
{
    static bool const ready = gtk_init_check();
    ASSERT_TRUE(ready) << "no display";
}

// Runs the function on the main loop every 100 ms until it answers true (also
// inside a dialog's own loop).
inline void repeatUntilDone(std::function<bool()> step)
{
    auto* const held = new std::function<bool()>(std::move(step));
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, 100,
        [](gpointer data)
        { return (*static_cast<std::function<bool()>*>(data))() ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE; },
        held, [](gpointer data) { delete static_cast<std::function<bool()>*>(data); });
}

// Handles GLib events until the condition holds or the time is up; answers the
// condition. Tests wait for what they need to see, never for a fixed time.
inline bool waitUntil(std::function<bool()> const& condition,
                      std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    auto const limit = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            g_usleep(1000);
    }
    return true;
}

// Whether the widget's window has taken its size (a window sizes itself
// again around its content once its title bar is known).
inline bool hasSettledSize(GtkWidget* widget)
{
    GtkNative* const native = gtk_widget_get_native(widget);
    return !native || !GTK_IS_WINDOW(native) ||
           !platform::toolkit::Window::isFittingContent(GTK_WINDOW(native));
}

// Waits until the widget is mapped, laid out and its window drew a frame at
// the size it asked for.
inline bool waitUntilDrawn(GtkWidget* widget)
{
    int frames = 0;
    guint const tick = gtk_widget_add_tick_callback(
        widget,
        [](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean
        {
            ++*static_cast<int*>(data);
            return G_SOURCE_CONTINUE;
        },
        &frames, nullptr);
    bool const drawn = waitUntil(
        [&]
        {
            return gtk_widget_get_mapped(widget) && gtk_widget_get_width(widget) > 0 && frames >= 2 &&
                   hasSettledSize(widget);
        });
    gtk_widget_remove_tick_callback(widget, tick);
    return drawn;
}

// Saves what the widget shows as <build>/screenshots/<name>.png.
inline void saveScreenshot(GtkWidget* widget, std::string const& name)
{
    std::filesystem::create_directories(QRX_SCREENSHOT_DIR);
    auto texture = platform::toolkit::snapshotWidget(widget);
    ASSERT_TRUE(texture) << name;
    platform::toolkit::saveTexturePng(texture.get(), std::string(QRX_SCREENSHOT_DIR) + "/" + name + ".png");
}

// The top-left corner of the window on the X screen.
inline std::pair<int, int> screenOrigin(GtkWindow* window)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    ::Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, gdk_x11_surface_get_xid(surface), DefaultRootWindow(display), 0, 0, &x, &y,
                          &child);
    return {x, y};
}

// Input through the X test extension, as a person's would arrive.
class XInput
{
public:
    XInput() : mDisplay(gdk_x11_display_get_xdisplay(gdk_display_get_default())) {}

    // Moves the pointer to a point of the widget (top-left origin, points).
    void moveTo(GtkWidget* widget, double x, double y)
    {
        graphene_point_t const inWidget = GRAPHENE_POINT_INIT(float(x), float(y));
        graphene_point_t inRoot;
        // The widget's own surface: a popover has one apart from its window's.
        GtkWidget* root = GTK_WIDGET(gtk_widget_get_native(widget));
        ASSERT_TRUE(gtk_widget_compute_point(widget, root, &inWidget, &inRoot));
        double surfaceX = 0, surfaceY = 0;
        gtk_native_get_surface_transform(GTK_NATIVE(root), &surfaceX, &surfaceY);
        ::Window child;
        int screenX = 0, screenY = 0;
        XTranslateCoordinates(mDisplay, gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(root))),
                              DefaultRootWindow(mDisplay), int(inRoot.x + surfaceX), int(inRoot.y + surfaceY),
                              &screenX, &screenY, &child);
        XTestFakeMotionEvent(mDisplay, -1, screenX, screenY, CurrentTime);
        XFlush(mDisplay);
    }
    void button(unsigned number, bool down)
    {
        XTestFakeButtonEvent(mDisplay, number, down, CurrentTime);
        XFlush(mDisplay);
    }
    void click(GtkWidget* widget, double x, double y, int count = 1)
    {
        moveTo(widget, x, y);
        for (int i = 0; i < count; ++i)
        {
            button(1, true);
            button(1, false);
        }
    }
    // Presses and releases the key with the modifier keys held.
    void key(KeySym key, std::initializer_list<KeySym> modifiers = {})
    {
        for (KeySym modifier : modifiers)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, modifier), True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, key), True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, key), False, CurrentTime);
        for (KeySym modifier : modifiers)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, modifier), False, CurrentTime);
        XFlush(mDisplay);
    }

    // Types the text as keys, with Shift for capitals.
    void type(std::string const& text)
    {
        for (char c : text)
        {
            char const name[2] = {c, 0};
            KeySym const sym = c == '/'   ? XK_slash
                               : c == '.' ? XK_period
                               : c == '-' ? XK_minus
                               : c == ' ' ? XK_space
                                          : XStringToKeysym(name);
            if (std::isupper(static_cast<unsigned char>(c)))
                key(sym, {XK_Shift_L});
            else
                key(sym);
        }
    }

private:
    Display* mDisplay;
};

// The first mapped top-level window of the type, or null.
inline GtkWidget* shownToplevel(GType type)
{
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
    {
        auto* widget = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
        g_object_unref(widget);
        if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type) && gtk_widget_get_mapped(widget))
            return widget;
    }
    return nullptr;
}

// Runs the action once, as soon as a top-level window of the type is shown,
// from the main loop (so also inside a modal dialog's own loop). The watch
// ends with the object.
class WhenShown
{
public:
    WhenShown(GType type, std::function<void()> action) : mType(type), mAction(std::move(action))
    {
        mSource = g_timeout_add(50, &WhenShown::poll, this);
    }
    ~WhenShown()
    {
        if (mSource)
            g_source_remove(mSource);
    }
    WhenShown(WhenShown const&) = delete;
    WhenShown& operator=(WhenShown const&) = delete;

private:
    static gboolean poll(gpointer data)
    {
        auto* self = static_cast<WhenShown*>(data);
        if (!shownToplevel(self->mType))
            return G_SOURCE_CONTINUE;
        self->mSource = 0;
        self->mAction();
        return G_SOURCE_REMOVE;
    }

    GType mType;
    std::function<void()> mAction;
    guint mSource = 0;
};

// Runs the action once, from the main loop (so also inside a modal dialog's
// own loop), when a top-level window of the type with that title (any title
// when empty) is on screen and drawn; it gets the window.
inline void whenWindowShown(GType type, std::string const& title, std::function<void(GtkWidget*)> action)
{
    repeatUntilDone(
        [=]
        {
            GListModel* const windows = gtk_window_get_toplevels();
            for (guint i = 0; i < g_list_model_get_n_items(windows); ++i)
            {
                auto* const window = static_cast<GtkWidget*>(g_list_model_get_item(windows, i));
                g_object_unref(window);
                char const* const shown = gtk_window_get_title(GTK_WINDOW(window));
                if (G_TYPE_CHECK_INSTANCE_TYPE(window, type) && gtk_widget_get_mapped(window) &&
                    (title.empty() || (shown && title == shown)) && waitUntilDrawn(window))
                {
                    action(window);
                    return true;
                }
            }
            return false;
        });
}

// Counts how many of the watched objects were finalised: widgets are not seen
// by the leak checker, so their lifetimes are checked this way.
class FinalizeWatch
{
public:
    void watch(gpointer object)
    {
        g_object_weak_ref(
            G_OBJECT(object), [](gpointer data, GObject*) { ++*static_cast<int*>(data); }, &mFinalized);
    }
    int finalized() const { return mFinalized; }

private:
    int mFinalized = 0;
};

// The first widget under the widget (itself and popovers included) that the
// test accepts, depth first.
template <typename Accept>
GtkWidget* findWidget(GtkWidget* widget, Accept const& accept)
{
    if (accept(widget))
        return widget;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        if (GtkWidget* found = findWidget(child, accept))
            return found;
    return nullptr;
}

// The first mapped label under the widget showing the text.
inline GtkWidget* findLabel(GtkWidget* widget, std::string const& text)
{
    return findWidget(widget,
                      [&](GtkWidget* candidate)
                      {
                          return GTK_IS_LABEL(candidate) && gtk_widget_get_mapped(candidate) &&
                                 text == gtk_label_get_text(GTK_LABEL(candidate));
                      });
}

// The first mapped entry under the widget that holds the keyboard focus.
inline GtkWidget* findFocusedEntry(GtkWidget* widget)
{
    return findWidget(widget,
                      [](GtkWidget* candidate)
                      {
                          return GTK_IS_ENTRY(candidate) && gtk_widget_get_mapped(candidate) &&
                                 (gtk_widget_get_state_flags(candidate) & GTK_STATE_FLAG_FOCUS_WITHIN);
                      });
}

// The first mapped button under the widget showing the named icon.
inline GtkWidget* findIconButton(GtkWidget* widget, std::string const& icon)
{
    return findWidget(widget,
                      [&](GtkWidget* candidate)
                      {
                          char const* const shown = GTK_IS_BUTTON(candidate)
                                                        ? gtk_button_get_icon_name(GTK_BUTTON(candidate))
                                                        : nullptr;
                          return shown && gtk_widget_get_mapped(candidate) && icon == shown;
                      });
}

} // namespace ui_test
