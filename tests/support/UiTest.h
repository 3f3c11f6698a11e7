#pragma once

#include "GLibQuarkTable.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XI2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/x11/gdkx.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Shared by the tests that open windows; they run under a private Xvfb server.
namespace ui_test
{

inline void initToolkit()
{
    static bool const ready = gtk_init_check();
    ASSERT_TRUE(ready) << "no display";
    ASSERT_TRUE(keepQuarkArray()) << "GLib's quark array was not found";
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

// The top-left corner of the window on the X screen: of its frame, when a
// window manager decorates it (the frame is what a program's position places).
inline std::pair<int, int> screenOrigin(GtkWindow* window)
{
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    ::Window const xid = gdk_x11_surface_get_xid(surface);
    ::Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(display, xid, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, xid, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                       XA_CARDINAL, &type, &format, &count, &after, &data);
    if (data && count == 4)
    {
        auto const* const extents = reinterpret_cast<long const*>(data); // left, right, top, bottom
        x -= int(extents[0]);
        y -= int(extents[2]);
    }
    if (data)
        XFree(data);
    return {x, y};
}

// The title the window manager shows for the window: the name of its X window
// (a window given no title carries the program's name).
inline std::string titleOnScreen(GtkWidget* window)
{
    GdkSurface* const surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (!surface)
        return {};
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, gdk_x11_surface_get_xid(surface), XInternAtom(display, "_NET_WM_NAME", False),
                       0, 1024, False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                       &after, &data);
    std::string const title = data ? std::string(reinterpret_cast<char const*>(data), count) : std::string();
    if (data)
        XFree(data);
    return title;
}

// Input through the X test extension, as a person's would arrive: the X server
// delivers it to whatever window is under the pointer or holds the focus, as it
// would a person's. Points are in the widget's own coordinates (top-left origin);
// the overloads without a point aim at the widget's middle. Nothing here waits for
// the application to react: wait for what the input should change.
//
//   ui_test::XInput input;
//   input.click(entry);                  // focus the field
//   input.type("Heart & lungs\n");      // printable ASCII; \n is Return, \t Tab
//   input.keys("Ctrl+Shift+Left");       // a key with modifiers
//   input.doubleClick(row);
//   input.drag(view, 10, 10, 120, 80);   // press, move in steps, release
//   input.scroll(list, 3);               // the wheel: 3 notches down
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
    // Moves the pointer to the middle of the widget.
    void moveTo(GtkWidget* widget) { moveTo(widget, middleX(widget), middleY(widget)); }

    // Presses (down) or releases a pointer button: 1 left, 2 middle, 3 right.
    // A release returns once the server has delivered it (see waitUntilReleased).
    void button(unsigned number, bool down)
    {
        XTestFakeButtonEvent(mDisplay, number, down, CurrentTime);
        XFlush(mDisplay);
        if (!down)
            waitUntilReleased(number);
    }
    // Clicks the button at the point count times in a row (2: a double click).
    // A window manager that takes a window's clicks first (to focus and raise it)
    // holds them back until it hands them on, while keys reach the application at
    // once: the click returns once the click's releases have come in from the X
    // server (two seconds at most), so that keys typed next come after them, as a
    // person's would. It only looks at what came in: the toolkit handles the click
    // later, in its main loop, as it would have without the wait.
    void click(GtkWidget* widget, double x, double y, int count = 1, unsigned number = 1)
    {
        moveTo(widget, x, y);
        // (Only where the toolkit reads its events: on its own thread.)
        bool const waits = g_main_context_acquire(nullptr);
        int const before = waits ? receivedReleases() : 0;
        for (int i = 0; i < count; ++i)
        {
            button(number, true);
            button(number, false);
        }
        if (!waits)
            return;
        auto const limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (receivedReleases() < before + count && std::chrono::steady_clock::now() < limit)
            g_usleep(1000);
        g_main_context_release(nullptr);
    }
    void click(GtkWidget* widget) { click(widget, middleX(widget), middleY(widget)); }
    void rightClick(GtkWidget* widget) { click(widget, middleX(widget), middleY(widget), 1, 3); }
    void doubleClick(GtkWidget* widget, double x, double y) { click(widget, x, y, 2); }
    void doubleClick(GtkWidget* widget) { click(widget, middleX(widget), middleY(widget), 2); }

    // Presses the button at one point of the widget, moves the pointer to the other
    // in steps (past the toolkit's drag threshold on the way) and releases it there.
    void drag(GtkWidget* widget, double fromX, double fromY, double toX, double toY, unsigned number = 1,
              int steps = 8)
    {
        moveTo(widget, fromX, fromY);
        button(number, true);
        for (int step = 1; step <= steps; ++step)
            moveTo(widget, fromX + (toX - fromX) * step / steps, fromY + (toY - fromY) * step / steps);
        button(number, false);
    }

    // Turns the wheel over the widget's middle by the notches: positive scrolls
    // down (towards the end of a list), negative up; horizontal when sideways.
    void scroll(GtkWidget* widget, int notches, bool sideways = false)
    {
        moveTo(widget);
        unsigned const number = sideways ? (notches > 0 ? 7 : 6) : (notches > 0 ? 5 : 4);
        for (int i = 0; i < std::abs(notches); ++i)
        {
            button(number, true);
            button(number, false);
        }
    }

    // Presses (down) or releases a key, such as a modifier held over clicks.
    void hold(KeySym key, bool down)
    {
        XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, key), down, CurrentTime);
        XFlush(mDisplay);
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

    // Presses a key named as X names it ("Return", "Tab", "BackSpace", "Escape",
    // "Left", "Up", "Delete", "F10", "a"), after modifiers joined with '+':
    // "Ctrl+s", "Shift+Tab", "Ctrl+Shift+Left", "Alt+F4", "Super+Up".
    void keys(std::string const& chord)
    {
        std::vector<KeySym> modifiers;
        std::string rest = chord;
        for (std::size_t plus; rest.size() > 1 && (plus = rest.find('+')) != std::string::npos;
             rest.erase(0, plus + 1))
        {
            std::string const name = rest.substr(0, plus);
            KeySym const modifier = name == "Ctrl" || name == "Control" ? XK_Control_L
                                    : name == "Shift"                   ? XK_Shift_L
                                    : name == "Alt"                     ? XK_Alt_L
                                    : name == "Super"                   ? XK_Super_L
                                                                        : NoSymbol;
            ASSERT_NE(modifier, NoSymbol) << "unknown modifier " << name << " in " << chord;
            modifiers.push_back(modifier);
        }
        KeySym const sym = rest == "+" ? XK_plus : XStringToKeysym(rest.c_str());
        ASSERT_NE(sym, NoSymbol) << "unknown key " << rest << " in " << chord;
        ASSERT_NE(XKeysymToKeycode(mDisplay, sym), 0) << "no key gives " << rest;
        for (KeySym modifier : modifiers)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, modifier), True, CurrentTime);
        pressKey(sym);
        for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
            XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, *modifier), False, CurrentTime);
        XFlush(mDisplay);
    }

    // Types the text key by key, any printable ASCII character (with Shift where
    // the keyboard gives the character on its second level), '\n' as Return and
    // '\t' as Tab.
    void type(std::string const& text)
    {
        for (char c : text)
        {
            // The keysyms of the printable ASCII characters are their codes.
            KeySym const sym = c == '\n'   ? XK_Return
                               : c == '\t' ? XK_Tab
                                           : KeySym(static_cast<unsigned char>(c));
            ASSERT_TRUE(c == '\n' || c == '\t' || (c >= ' ' && c <= '~')) << "cannot type code " << int(c);
            KeyCode const code = XKeysymToKeycode(mDisplay, sym);
            ASSERT_NE(code, 0) << "no key gives '" << c << "'";
            bool const shifted = XkbKeycodeToKeysym(mDisplay, code, 0, 0) != sym &&
                                 XkbKeycodeToKeysym(mDisplay, code, 0, 1) == sym;
            if (shifted)
                XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, XK_Shift_L), True, CurrentTime);
            pressKey(sym);
            if (shifted)
                XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, XK_Shift_L), False, CurrentTime);
        }
        XFlush(mDisplay);
    }

private:
    // A window manager takes each press into a window for itself first (to focus
    // and raise the window) and holds the pointer's events until it hands the press
    // on; a move made meanwhile reaches the window before the release, which then
    // lands where the pointer went. Until the server has delivered the release,
    // the button still shows down: wait for that (a second at most), as a person's
    // hand lifts before it moves on.
    void waitUntilReleased(unsigned number) const
    {
        if (number < 1 || number > 5)
            return;
        unsigned const mask = Button1Mask << (number - 1);
        for (int attempt = 0; attempt < 1000; ++attempt)
        {
            ::Window root, child;
            int rootX = 0, rootY = 0, x = 0, y = 0;
            unsigned state = 0;
            if (!XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &rootX, &rootY, &x, &y,
                               &state) ||
                !(state & mask))
                return;
            g_usleep(1000);
        }
    }

    // How many pointer button releases have come in from the X server that the
    // toolkit has not handled yet: Xlib's queue is searched, after reading what
    // the server sent, with a test that takes nothing out of it.
    int receivedReleases()
    {
        struct sSearch
        {
            int mInputOpcode = -1;
            int mReleases = 0;
        } search;
        int event = 0, error = 0;
        XQueryExtension(mDisplay, "XInputExtension", &search.mInputOpcode, &event, &error);
        XEvent found;
        XCheckIfEvent(
            mDisplay, &found,
            [](Display*, XEvent* queued, XPointer data) -> Bool
            {
                auto* const counts = reinterpret_cast<sSearch*>(data);
                if (queued->type == ButtonRelease ||
                    (queued->type == GenericEvent && queued->xcookie.extension == counts->mInputOpcode &&
                     queued->xcookie.evtype == XI_ButtonRelease))
                    ++counts->mReleases;
                return False;
            },
            reinterpret_cast<XPointer>(&search));
        return search.mReleases;
    }

    static double middleX(GtkWidget* widget) { return gtk_widget_get_width(widget) / 2.0; }
    static double middleY(GtkWidget* widget) { return gtk_widget_get_height(widget) / 2.0; }
    void pressKey(KeySym sym)
    {
        KeyCode const code = XKeysymToKeycode(mDisplay, sym);
        XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
        XTestFakeKeyEvent(mDisplay, code, False, CurrentTime);
    }

    Display* mDisplay;
};

// Whether a window manager manages the screen: it names itself on the root window.
inline bool windowManagerRuns()
{
    Display* const display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    Atom const check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                       &count, &after, &data);
    if (data)
        XFree(data);
    return count == 1;
}

// Waits until the window holds the keyboard focus, as a person looks at a window
// before typing into it: a window manager focuses a window it has just shown a
// moment after it maps (keys typed before go to the window that had the focus).
// Without a window manager the keys go to the window under the pointer, and
// this answers at once. Answers whether the window is ready for keys.
inline bool waitUntilFocused(GtkWidget* window)
{
    return !windowManagerRuns() ||
           waitUntil([window] { return gtk_window_is_active(GTK_WINDOW(window)) != 0; },
                     std::chrono::seconds(10));
}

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

// Runs the action once, as soon as a top-level window of the type is shown and
// holds the keyboard focus, from the main loop (so also inside a modal dialog's
// own loop). The watch ends with the object.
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
        GtkWidget* const window = shownToplevel(self->mType);
        if (!window)
            return G_SOURCE_CONTINUE;
        self->mSource = 0;
        waitUntilFocused(window);
        self->mAction();
        return G_SOURCE_REMOVE;
    }

    GType mType;
    std::function<void()> mAction;
    guint mSource = 0;
};

// Runs the action once, from the main loop (so also inside a modal dialog's
// own loop), when a top-level window of the type with that title (any title
// when empty) is on screen, drawn and holds the keyboard focus; it gets the
// window.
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
                    waitUntilFocused(window);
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

// Waits until a mapped widget under the root (itself and popovers included) that
// the test accepts has a size and its window or popover drew a frame; answers the
// widget, or null when none came in time. For a widget already at hand,
// waitUntilDrawn.
//   GtkWidget* entry = ui_test::waitUntilShown(window, [](GtkWidget* w) { return GTK_IS_ENTRY(w); });
template <typename Accept>
GtkWidget* waitUntilShown(GtkWidget* root, Accept const& accept,
                          std::chrono::milliseconds timeout = std::chrono::seconds(60))
{
    GtkWidget* found = nullptr;
    bool const shown = waitUntil(
        [&]
        {
            found = findWidget(root, [&](GtkWidget* candidate)
                               { return gtk_widget_get_mapped(candidate) && accept(candidate); });
            return found && gtk_widget_get_width(found) > 0;
        },
        timeout);
    return shown && waitUntilDrawn(GTK_WIDGET(gtk_widget_get_native(found))) ? found : nullptr;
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
