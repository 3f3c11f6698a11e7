#include "platform/toolkit/DisableableScrollView.h"

#include <gtk/gtk.h>

#include <cmath>

namespace platform::toolkit
{

namespace
{
gboolean keyPressed(GtkEventControllerKey*, guint keyValue, guint, GdkModifierType, gpointer data)
{
    return static_cast<DisableableScrollView*>(data)->takesKey(keyValue);
}

// Seen before the scrolled window scrolls; never taken, since a scroll
// controller that takes a wheel event keeps GTK's scrolled window from
// scrolling down with later ones.
gboolean wheelTurned(GtkEventControllerScroll* controller, double dx, double dy, gpointer data)
{
    static_cast<DisableableScrollView*>(data)->wheelTurned(
        dx, dy, gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_SURFACE);
    return FALSE;
}

void positionChanged(GtkAdjustment*, gpointer data)
{
    static_cast<DisableableScrollView*>(data)->keepPosition();
}

// One step of the wheel as GTK's scrolled windows take it: a page's size to the power 2/3.
void scrollBy(GtkAdjustment* adjustment, double delta, bool inPixels)
{
    if (!adjustment || delta == 0)
        return;
    double const step = inPixels ? 1.0 : std::pow(gtk_adjustment_get_page_size(adjustment), 2.0 / 3.0);
    gtk_adjustment_set_value(adjustment, gtk_adjustment_get_value(adjustment) + delta * step);
}
} // namespace

DisableableScrollView::DisableableScrollView() : View(gtk_scrolled_window_new())
{
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
    g_signal_connect(keys, "key-pressed", G_CALLBACK(keyPressed), this);
    addController(keys);
    GtkEventController* wheel = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    gtk_event_controller_set_propagation_phase(wheel, GTK_PHASE_CAPTURE);
    g_signal_connect(wheel, "scroll", G_CALLBACK(platform::toolkit::wheelTurned), this);
    addController(wheel);
    for (GtkAdjustment* adjustment : {gtk_scrolled_window_get_hadjustment(scrolledWindow()),
                                      gtk_scrolled_window_get_vadjustment(scrolledWindow())})
        g_signal_connect(adjustment, "value-changed", G_CALLBACK(positionChanged), this);
}

DisableableScrollView::~DisableableScrollView()
{
    for (GtkAdjustment* adjustment : {gtk_scrolled_window_get_hadjustment(scrolledWindow()),
                                      gtk_scrolled_window_get_vadjustment(scrolledWindow())})
        g_signal_handlers_disconnect_by_data(adjustment, this);
    if (mWheelEnd)
        g_source_remove(mWheelEnd);
}

GtkScrolledWindow* DisableableScrollView::scrolledWindow() const
{
    return GTK_SCROLLED_WINDOW(widget());
}

// The bars are hidden by a style of their own (the scrolled window fades its
// overlay bars through their opacity) and come back. Their policy stays: a
// scrolled window with external bars stops scrolling down with the wheel once
// it handled a wheel event.
void DisableableScrollView::setScrollingEnabled(bool enabled)
{
    mScrollingEnabled = enabled;
    if (!mHiddenBars)
    {
        mHiddenBars = ObjectRef<GtkCssProvider>::adopt(gtk_css_provider_new());
        gtk_css_provider_load_from_data(mHiddenBars.get(), "scrollbar { opacity: 0; }", -1);
    }
    for (GtkWidget* bar : {gtk_scrolled_window_get_hscrollbar(scrolledWindow()),
                           gtk_scrolled_window_get_vscrollbar(scrolledWindow())})
    {
        GtkStyleContext* style = gtk_widget_get_style_context(bar);
        gtk_style_context_remove_provider(style, GTK_STYLE_PROVIDER(mHiddenBars.get()));
        if (!enabled)
            gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(mHiddenBars.get()),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_widget_set_can_target(bar, enabled);
    }
}

bool DisableableScrollView::takesKey(unsigned keyValue) const
{
    if (mScrollingEnabled)
        return false;
    return keyValue == GDK_KEY_Page_Up || keyValue == GDK_KEY_Page_Down || keyValue == GDK_KEY_KP_Page_Up ||
           keyValue == GDK_KEY_KP_Page_Down;
}

// While scrolling is off, the position the wheel is about to change is kept
// until the event has been handled, and the turn goes to the view around.
void DisableableScrollView::wheelTurned(double dx, double dy, bool inPixels)
{
    if (mScrollingEnabled)
        return;
    mKeptX = gtk_adjustment_get_value(gtk_scrolled_window_get_hadjustment(scrolledWindow()));
    mKeptY = gtk_adjustment_get_value(gtk_scrolled_window_get_vadjustment(scrolledWindow()));
    mKeeping = true;
    if (!mWheelEnd)
        mWheelEnd = g_idle_add_full(
            G_PRIORITY_HIGH,
            +[](gpointer data)
            {
                auto* self = static_cast<DisableableScrollView*>(data);
                self->mKeeping = false;
                self->mWheelEnd = 0;
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
    passScrollOn(dx, dy, inPixels);
}

void DisableableScrollView::keepPosition()
{
    if (!mKeeping || mScrollingEnabled)
        return;
    GtkAdjustment* horizontal = gtk_scrolled_window_get_hadjustment(scrolledWindow());
    GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(scrolledWindow());
    if (gtk_adjustment_get_value(horizontal) != mKeptX)
        gtk_adjustment_set_value(horizontal, mKeptX);
    if (gtk_adjustment_get_value(vertical) != mKeptY)
        gtk_adjustment_set_value(vertical, mKeptY);
}

void DisableableScrollView::passScrollOn(double dx, double dy, bool inPixels)
{
    GtkWidget* parent = gtk_widget_get_parent(widget());
    GtkWidget* outer = parent ? gtk_widget_get_ancestor(parent, GTK_TYPE_SCROLLED_WINDOW) : nullptr;
    if (!outer)
        return;
    scrollBy(gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(outer)), dx, inPixels);
    scrollBy(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(outer)), dy, inPixels);
}

} // namespace platform::toolkit
