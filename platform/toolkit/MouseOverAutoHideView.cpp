/*
 * Fades the children of a box in when the pointer enters a tracked widget and out when it leaves.
 * A motion controller on that widget leads through mouseEntered or mouseExited to fadeTo, which
 * records the target and leaves an animated change to a frame callback running stepFade. The
 * controller and the tracking widget are not owned here, so weak pointers turn null when they go.
 */
#include "platform/toolkit/MouseOverAutoHideView.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::toolkit
{

namespace
{
void entered(GtkEventControllerMotion*, double, double, gpointer view)
{
    static_cast<MouseOverAutoHideView*>(view)->mouseEntered();
}

void left(GtkEventControllerMotion*, gpointer view)
{
    static_cast<MouseOverAutoHideView*>(view)->mouseExited();
}
} // namespace

MouseOverAutoHideView::MouseOverAutoHideView() : View(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0))
{
    setupTrackingArea();
    hide(false);
}

MouseOverAutoHideView::~MouseOverAutoHideView()
{
    // The controller and the frame callback hold a plain pointer to this view, and the tracking
    // widget may outlive it, so all these ties are cut here.
    removeTrackingArea();
    if (mTrackingView)
        g_object_remove_weak_pointer(G_OBJECT(mTrackingView), reinterpret_cast<gpointer*>(&mTrackingView));
    if (mFadeTick)
        gtk_widget_remove_tick_callback(widget(), mFadeTick);
}

void MouseOverAutoHideView::append(GtkWidget* child)
{
    GtkWidget* const first = gtk_widget_get_first_child(widget());
    // A child added in the middle of a fade takes the current opacity and joins at the next step;
    // a first child takes the target.
    gtk_widget_set_opacity(child, first ? gtk_widget_get_opacity(first) : mTarget);
    gtk_box_append(GTK_BOX(widget()), child);
}

void MouseOverAutoHideView::setEnabled(bool enabled)
{
    if (enabled == mEnabled)
        return;
    mEnabled = enabled;
    enabled ? setupTrackingArea() : removeTrackingArea();
}

void MouseOverAutoHideView::setTrackingView(GtkWidget* tracking)
{
    // Removed before mTrackingView changes, since setupTrackingArea keeps an existing controller
    // and would leave it on the old widget.
    removeTrackingArea();
    if (mTrackingView)
        g_object_remove_weak_pointer(G_OBJECT(mTrackingView), reinterpret_cast<gpointer*>(&mTrackingView));
    mTrackingView = tracking;
    if (mTrackingView)
        g_object_add_weak_pointer(G_OBJECT(mTrackingView), reinterpret_cast<gpointer*>(&mTrackingView));
    setupTrackingArea();
}

GtkWidget* MouseOverAutoHideView::trackedWidget() const
{
    return mTrackingView ? mTrackingView : widget();
}

void MouseOverAutoHideView::setupTrackingArea()
{
    if (mTrackingArea)
        return;
    mTrackingArea = gtk_event_controller_motion_new();
    g_signal_connect(mTrackingArea, "enter", G_CALLBACK(entered), this);
    g_signal_connect(mTrackingArea, "leave", G_CALLBACK(left), this);
    // The tracked widget holds the controller; the weak pointer learns when it goes with it.
    g_object_add_weak_pointer(G_OBJECT(mTrackingArea), reinterpret_cast<gpointer*>(&mTrackingArea));
    gtk_widget_add_controller(trackedWidget(), mTrackingArea);
}

void MouseOverAutoHideView::removeTrackingArea()
{
    if (!mTrackingArea)
        return;
    GtkEventController* const area = mTrackingArea;
    g_object_remove_weak_pointer(G_OBJECT(area), reinterpret_cast<gpointer*>(&mTrackingArea));
    mTrackingArea = nullptr;
    if (GtkWidget* const owner = gtk_event_controller_get_widget(area))
        gtk_widget_remove_controller(owner, area);
}

void MouseOverAutoHideView::mouseEntered()
{
    if (mEnabled)
        show(true);
}

void MouseOverAutoHideView::mouseExited()
{
    hide(true);
}

void MouseOverAutoHideView::show(bool animated)
{
    fadeTo(1.0, animated);
}

void MouseOverAutoHideView::hide(bool animated)
{
    fadeTo(0.0, animated);
}

void MouseOverAutoHideView::fadeTo(double opacity, bool animated)
{
    mTarget = opacity;
    if (!animated)
    {
        if (mFadeTick)
            gtk_widget_remove_tick_callback(widget(), mFadeTick);
        mFadeTick = 0;
        setChildrenOpacity(opacity);
        return;
    }
    // A fade starts from where the children are now, also in the middle of another one.
    GtkWidget* const first = gtk_widget_get_first_child(widget());
    mFrom = first ? gtk_widget_get_opacity(first) : opacity;
    // -1 makes stepFade take the next frame's time as the start. A running callback is kept and
    // follows the new values: leaving at opacity 0.4 sets mFrom to 0.4 and mTarget to 0, and half
    // a fade later the children are at 0.2.
    mFadeStart = -1;
    if (mFadeTick)
        return;
    mFadeTick = gtk_widget_add_tick_callback(
        widget(),
        [](GtkWidget*, GdkFrameClock* clock, gpointer view) -> gboolean
        {
            auto* self = static_cast<MouseOverAutoHideView*>(view);
            if (self->stepFade(gdk_frame_clock_get_frame_time(clock)))
                return G_SOURCE_CONTINUE;
            // The id is forgotten as the callback ends, so it is not removed a second time and the
            // next fade adds a new one.
            self->mFadeTick = 0;
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
}

bool MouseOverAutoHideView::stepFade(int64_t frameTime)
{
    if (mFadeStart < 0)
        mFadeStart = frameTime;
    // With 62500 of the 250000 microseconds gone, done is 0.25; a late frame is clamped to 1,
    // which reaches the target and ends the fade.
    double const done = std::clamp(double(frameTime - mFadeStart) / double(kFadeMicroseconds), 0.0, 1.0);
    setChildrenOpacity(mFrom + (mTarget - mFrom) * done);
    return done < 1.0;
}

void MouseOverAutoHideView::setChildrenOpacity(double opacity)
{
    for (GtkWidget* child = gtk_widget_get_first_child(widget()); child;
         child = gtk_widget_get_next_sibling(child))
        gtk_widget_set_opacity(child, opacity);
}

} // namespace platform::toolkit
