/*
 * Gives a GTK widget the interface of a view: a frame that the owner sets, sizes, visibility, and
 * pointer, scroll and key events delivered to plain functions. The widget is held by reference and
 * may outlive the view, so controllers added through the view are recorded and removed again when
 * it is destroyed. Setting a first handler installs the controllers for that kind of input, and
 * their callbacks then translate each GTK event and pass it to the handler stored at that moment.
 * The frame is kept on the widget itself, where it waits for the parent's next layout.
 */
#include "platform/toolkit/View.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::toolkit
{

namespace
{
char const* const kFrameKey = "qrx-frame";

// Null until setFrame() has been called for this widget. The rectangle belongs to the widget, so
// it lasts as long as the widget does, not just as long as the view.
sRect* storedFrame(GtkWidget* widget)
{
    return static_cast<sRect*>(g_object_get_data(G_OBJECT(widget), kFrameKey));
}

// Gives the character of a key as UTF-8, or an empty string for a key without one, such as an
// arrow key.
std::string typedText(unsigned keyValue)
{
    gunichar const character = gdk_keyval_to_unicode(keyValue);
    if (character == 0)
        return {};
    // GLib writes at most 6 bytes and no terminating zero, so the string is built from the
    // returned length. The letter é, for example, gives a string of 2 bytes.
    char buffer[8] = {};
    return std::string(buffer, g_unichar_to_utf8(character, buffer));
}
} // namespace

// Maps the keys by role and not by label: Control becomes kCommandKey, Alt kOptionKey, and Super
// or Meta kControlKey. Control+Shift thus gives kCommandKey | kShiftKey. Other bits of the GDK
// state, such as held mouse buttons, are dropped.
unsigned toModifierFlags(unsigned gdkModifiers)
{
    unsigned flags = 0;
    if (gdkModifiers & GDK_SHIFT_MASK)
        flags |= kShiftKey;
    if (gdkModifiers & GDK_CONTROL_MASK)
        flags |= kCommandKey;
    if (gdkModifiers & GDK_ALT_MASK)
        flags |= kOptionKey;
    if (gdkModifiers & (GDK_SUPER_MASK | GDK_META_MASK))
        flags |= kControlKey;
    return flags;
}

// A newly created widget has a floating reference that nobody owns yet, and this view takes it
// over. A widget that already has an owner is shared with that owner instead.
View::View(GtkWidget* widget)
    : mWidget(g_object_is_floating(widget) ? ObjectRef<GtkWidget>::adopt(widget)
                                           : ObjectRef<GtkWidget>::share(widget))
{
}

View::~View()
{
    // The callbacks hold a raw pointer to this view, and a parent may keep the widget alive after
    // it, so they must be gone before the view is. The widget is still valid here, as mWidget is
    // destroyed after this body.
    for (GtkEventController* controller : mControllers)
        gtk_widget_remove_controller(widget(), controller);
}

void View::setFrame(sRect const& frame)
{
    // A later call overwrites the stored rectangle in place. The first one allocates it and hands
    // it to the widget together with the function that deletes it.
    if (sRect* stored = storedFrame(widget()))
        *stored = frame;
    else
        g_object_set_data_full(G_OBJECT(widget()), kFrameKey, new sRect(frame),
                               [](void* data) { delete static_cast<sRect*>(data); });
    // The frame takes effect when the parent lays out its children, so the parent is asked for a
    // new allocation. Without a parent the frame is just stored.
    if (GtkWidget* parent = gtk_widget_get_parent(widget()))
        gtk_widget_queue_allocate(parent);
}

// Answers what was last set, even if the layout has not used it yet; size() gives what GTK really
// allocated. A widget that never got a frame answers a default rectangle.
sRect View::frame() const
{
    sRect const* stored = storedFrame(widget());
    return stored ? *stored : sRect{};
}

sSize View::size() const
{
    return {double(gtk_widget_get_width(widget())), double(gtk_widget_get_height(widget()))};
}

sSize View::naturalSize() const
{
    // The -1 means that the other dimension is not fixed. The height is therefore measured without
    // regard to the width found first, which matters for widgets such as wrapping labels.
    int width = 0, height = 0;
    gtk_widget_measure(widget(), GTK_ORIENTATION_HORIZONTAL, -1, nullptr, &width, nullptr, nullptr);
    gtk_widget_measure(widget(), GTK_ORIENTATION_VERTICAL, -1, nullptr, &height, nullptr, nullptr);
    return {double(width), double(height)};
}

int View::scaleFactor() const
{
    return gtk_widget_get_scale_factor(widget());
}

void View::setHidden(bool hidden)
{
    gtk_widget_set_visible(widget(), !hidden);
}

bool View::isHidden() const
{
    // Looks at the widget's own flag alone: a view inside a hidden parent does not count as hidden
    // here.
    return !gtk_widget_get_visible(widget());
}

void View::setToolTip(std::string const& text)
{
    // Null removes the tooltip, so an empty text clears it.
    gtk_widget_set_tooltip_text(widget(), text.empty() ? nullptr : text.c_str());
}

void View::setNeedsDisplay()
{
    gtk_widget_queue_draw(widget());
}

// A window and a popover keep their child themselves: it leaves them through
// their own calls, or they would keep a pointer to a widget no longer theirs and
// unparent it again when they go.
void View::removeFromSuperview()
{
    GtkWidget* const parent = gtk_widget_get_parent(widget());
    if (!parent)
        return;
    // A popover puts an inner widget between itself and its child, so it is not the direct parent
    // and has to be looked for further up. The comparison with the popover's child below keeps a
    // widget nested deeper from emptying the whole popover.
    GtkWidget* const popover = gtk_widget_get_ancestor(parent, GTK_TYPE_POPOVER);
    if (GTK_IS_WINDOW(parent) && gtk_window_get_child(GTK_WINDOW(parent)) == widget())
        gtk_window_set_child(GTK_WINDOW(parent), nullptr);
    else if (popover && gtk_popover_get_child(GTK_POPOVER(popover)) == widget())
        gtk_popover_set_child(GTK_POPOVER(popover), nullptr);
    else
        gtk_widget_unparent(widget());
}

bool View::isDescendantOf(View const& other) const
{
    // GTK does not count a widget as its own ancestor, so the second test makes a view a
    // descendant of itself.
    return gtk_widget_is_ancestor(widget(), other.widget()) || widget() == other.widget();
}

void View::setCursorName(std::string const& name)
{
    gtk_widget_set_cursor_from_name(widget(), name.c_str());
}

// The widget takes ownership of the controller and the list keeps a borrowed pointer for the
// destructor. A controller added here must therefore not be removed from the widget elsewhere.
void View::addController(GtkEventController* controller)
{
    gtk_widget_add_controller(widget(), controller);
    mControllers.push_back(controller);
}

// Has to run inside a signal of the given controller, because the modifiers and the time are read
// from the event that the controller is handling. Without a handler the event is dropped.
void View::sendPointer(sPointerEvent::Kind kind, double x, double y, GtkEventController* controller,
                       int clickCount)
{
    if (!mPointerHandler)
        return;
    sPointerEvent event;
    event.mKind = kind;
    event.mX = x;
    // GTK counts y down from the top edge, so the widget's current height is needed to convert it
    // for the handler.
    event.mY = flipY(y, gtk_widget_get_height(widget()));
    // Only gestures know which button is involved. For the motion controller mButton keeps its
    // default value.
    if (GTK_IS_GESTURE_SINGLE(controller))
        event.mButton = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(controller));
    event.mClickCount = clickCount;
    event.mModifiers = toModifierFlags(gtk_event_controller_get_current_event_state(controller));
    event.mTime = gtk_event_controller_get_current_event_time(controller);
    mPointerHandler(event);
}

void View::setPointerHandler(std::function<void(sPointerEvent const&)> handler)
{
    // Decides whether controllers are needed: replacing one handler with another just swaps the
    // function, since sendPointer() reads it at each event.
    bool const attach = !mPointerHandler;
    mPointerHandler = std::move(handler);
    if (!attach || !mPointerHandler)
        return;
    using Kind = sPointerEvent::Kind;
    // Presses (with their click count) come from a click gesture; the moves
    // while a button is down and the release from a drag gesture, which unlike
    // the click gesture is not cancelled when the pointer travels.
    GtkGesture* click = gtk_gesture_click_new();
    // A gesture for single buttons listens to the primary one by default; 0 makes it accept any
    // button, and sendPointer() then reports which one it was.
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), 0);
    g_signal_connect(click, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int count, double x, double y, View* self)
                                {
                                    // Set before the handler runs. While it is true, the motion
                                    // controller stays silent, so that a move with a button down
                                    // is reported as a drag and not a second time as a plain move.
                                    self->mButtonDown = true;
                                    self->sendPointer(Kind::kDown, x, y, GTK_EVENT_CONTROLLER(gesture),
                                                      count);
                                }),
                     this);
    addController(GTK_EVENT_CONTROLLER(click));

    GtkGesture* drag = gtk_gesture_drag_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(drag), 0);
    g_signal_connect(drag, "drag-begin",
                     G_CALLBACK(+[](GtkGestureDrag*, double x, double y, View* self)
                                {
                                    // Later drag signals carry offsets from this point, not
                                    // positions, so it is kept to rebuild them. A start at (10,
                                    // 20) with an offset of (5, -3) gives (15, 17), still in GTK's
                                    // coordinates.
                                    self->mDragStartX = x;
                                    self->mDragStartY = y;
                                }),
                     this);
    g_signal_connect(drag, "drag-update",
                     G_CALLBACK(+[](GtkGestureDrag* gesture, double dx, double dy, View* self)
                                {
                                    self->sendPointer(Kind::kDrag, self->mDragStartX + dx,
                                                      self->mDragStartY + dy, GTK_EVENT_CONTROLLER(gesture),
                                                      0);
                                }),
                     this);
    g_signal_connect(drag, "drag-end",
                     G_CALLBACK(+[](GtkGestureDrag* gesture, double dx, double dy, View* self)
                                {
                                    // Cleared before the release is sent, so plain moves are
                                    // reported again from here on.
                                    self->mButtonDown = false;
                                    self->sendPointer(Kind::kUp, self->mDragStartX + dx,
                                                      self->mDragStartY + dy, GTK_EVENT_CONTROLLER(gesture),
                                                      0);
                                }),
                     this);
    addController(GTK_EVENT_CONTROLLER(drag));

    GtkEventController* motion = gtk_event_controller_motion_new();
    g_signal_connect(motion, "motion",
                     G_CALLBACK(+[](GtkEventControllerMotion* controller, double x, double y, View* self)
                                {
                                    if (!self->mButtonDown)
                                        self->sendPointer(Kind::kMove, x, y, GTK_EVENT_CONTROLLER(controller),
                                                          0);
                                }),
                     this);
    g_signal_connect(motion, "enter",
                     G_CALLBACK(+[](GtkEventControllerMotion* controller, double x, double y, View* self) {
                         self->sendPointer(Kind::kEnter, x, y, GTK_EVENT_CONTROLLER(controller), 0);
                     }),
                     this);
    // GTK gives no position when the pointer leaves, so zeros are passed; the coordinates of a
    // kLeave event say nothing about where it went.
    g_signal_connect(motion, "leave", G_CALLBACK(+[](GtkEventControllerMotion* controller, View* self) {
                         self->sendPointer(Kind::kLeave, 0, 0, GTK_EVENT_CONTROLLER(controller), 0);
                     }),
                     this);
    addController(motion);
}

void View::setScrollHandler(std::function<void(sScrollEvent const&)> handler)
{
    // As with the pointer, an existing handler is swapped without adding a second controller.
    bool const attach = !mScrollHandler;
    mScrollHandler = std::move(handler);
    if (!attach || !mScrollHandler)
        return;
    GtkEventController* scroll = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    // A local struct can reach the view's private members, and the lambdas below, which capture
    // nothing so that they convert to C callbacks, can call its static function.
    struct sPhase
    {
        static void send(View* self, GtkEventController* controller, double dx, double dy, unsigned phase)
        {
            self->mScrollHandler(
                {dx, dy, phase, toModifierFlags(gtk_event_controller_get_current_event_state(controller))});
        }
    };
    // A device that reports gestures (a touchpad) brackets its deltas with
    // begin and end; a wheel sends deltas alone, without a phase.
    g_signal_connect(scroll, "scroll-begin",
                     G_CALLBACK(+[](GtkEventControllerScroll* controller, View* self)
                                {
                                    // Marks the deltas that follow as part of a gesture. A
                                    // touchpad swipe arrives as began with zero deltas, then
                                    // changed with the real ones, then ended with zeros again.
                                    self->mScrolling = true;
                                    sPhase::send(self, GTK_EVENT_CONTROLLER(controller), 0, 0,
                                                 kScrollPhaseBegan);
                                }),
                     this);
    g_signal_connect(scroll, "scroll",
                     G_CALLBACK(+[](GtkEventControllerScroll* controller, double dx, double dy, View* self)
                                {
                                    sPhase::send(self, GTK_EVENT_CONTROLLER(controller), dx, dy,
                                                 self->mScrolling ? kScrollPhaseChanged : kScrollPhaseNone);
                                    // TRUE marks the event as handled, so a scrolled window around
                                    // this view does not scroll along with it.
                                    return TRUE;
                                }),
                     this);
    g_signal_connect(scroll, "scroll-end",
                     G_CALLBACK(+[](GtkEventControllerScroll* controller, View* self)
                                {
                                    self->mScrolling = false;
                                    sPhase::send(self, GTK_EVENT_CONTROLLER(controller), 0, 0,
                                                 kScrollPhaseEnded);
                                }),
                     this);
    addController(scroll);
}

void View::setKeyHandler(std::function<bool(sKeyEvent const&)> handler)
{
    bool const attach = !mKeyHandler;
    mKeyHandler = std::move(handler);
    if (!attach || !mKeyHandler)
        return;
    // Key events go to the widget with the focus and its ancestors, so without this a view with no
    // focusable child would not receive any.
    gtk_widget_set_focusable(widget(), TRUE);
    gtk_widget_set_focus_on_click(widget(), TRUE);
    // A view that takes keys takes the keyboard focus with a primary press, as
    // GTK's own controls do; the press goes on to the view's other handlers.
    GtkGesture* focusClick = gtk_gesture_click_new();
    g_signal_connect(focusClick, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double, double, gpointer)
                                {
                                    // The widget comes from the gesture, so this callback needs no
                                    // pointer to the view. Its focus-on-click setting is read at
                                    // each press, so turning that off later also stops the focus
                                    // from moving here.
                                    GtkWidget* const clicked =
                                        gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(gesture));
                                    if (gtk_widget_get_focus_on_click(clicked) &&
                                        !gtk_widget_has_focus(clicked))
                                        gtk_widget_grab_focus(clicked);
                                }),
                     nullptr);
    addController(GTK_EVENT_CONTROLLER(focusClick));
    GtkEventController* keys = gtk_event_controller_key_new();
    struct sKey
    {
        static gboolean send(View* self, bool down, unsigned value, unsigned code, GdkModifierType state)
        {
            // The handler's answer is returned to GTK: true ends the handling of the key, false
            // lets it go on to other widgets and shortcuts.
            return self->mKeyHandler({down, value, code, typedText(value), toModifierFlags(state)});
        }
    };
    g_signal_connect(
        keys, "key-pressed",
        G_CALLBACK(+[](GtkEventControllerKey*, unsigned value, unsigned code, GdkModifierType state,
                       View* self) { return sKey::send(self, true, value, code, state); }),
        this);
    // GTK's release signal has no return value, so the handler's answer is ignored for a key that
    // goes up.
    g_signal_connect(
        keys, "key-released",
        G_CALLBACK(+[](GtkEventControllerKey*, unsigned value, unsigned code, GdkModifierType state,
                       View* self) { sKey::send(self, false, value, code, state); }),
        this);
    addController(keys);
}

} // namespace platform::toolkit
