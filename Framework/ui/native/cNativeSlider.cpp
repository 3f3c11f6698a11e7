/*
 * Links a GTK scale from 0 to 1 with a slider model, in both directions. A user's move arrives in
 * moved, which turns tracking on, writes the value to the model and shows the model's value again;
 * a change of the model arrives in valueChanged and moves the scale, with mUpdating set so that it
 * is not taken for a user's move. Presses are watched separately, so tracking lasts as long as the
 * button is held. Its end is posted to the main loop, at most one at a time, and is dropped if the
 * button is down again by then.
 */
#include "ui/native/cNativeSlider.h"

#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/Controls.h"
#include "ui/cSlider.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <functional>

namespace zopUI
{

using platform::toolkit::Slider;

namespace
{
// The theme pads a scale by 12 points on every side, more than the slider's
// height leaves room for; the trough keeps its own height in the middle.
char const* const kSliderStyle = "scale.horizontal { padding-top: 0; padding-bottom: 0; }";

void styleScale(GtkWidget* scale)
{
    // Built on the first call and then shared by all scales, so the style sheet is parsed once.
    static GtkCssProvider* const provider = []
    {
        GtkCssProvider* const made = gtk_css_provider_new();
        gtk_css_provider_load_from_data(made, kSliderStyle, -1);
        return made;
    }();
    gtk_style_context_add_provider(gtk_widget_get_style_context(scale), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

using Handler = std::function<void(bool)>;

// A handler the controller owns, called with true or false.
Handler* ownHandler(GtkEventController* controller, Handler handler)
{
    // The handler lives on the heap and is deleted with the controller's data. The returned
    // pointer is therefore valid for as long as the controller whose signals use it.
    auto* const owned = new Handler(std::move(handler));
    g_object_set_data_full(G_OBJECT(controller), "qrx-handler", owned,
                           [](gpointer data) { delete static_cast<Handler*>(data); });
    return owned;
}

// Presses and releases, watched without taking them from the scale's own
// gestures.
void watchPresses(GtkWidget* scale, Handler pressed)
{
    GtkEventController* const presses = gtk_event_controller_legacy_new();
    // In the capture phase the controller sees an event before the scale's own gestures, which
    // might otherwise claim it.
    gtk_event_controller_set_propagation_phase(presses, GTK_PHASE_CAPTURE);
    g_signal_connect(presses, "event",
                     G_CALLBACK(+[](GtkEventControllerLegacy*, GdkEvent* event, Handler* handler) -> gboolean
                                {
                                    GdkEventType const type = gdk_event_get_event_type(event);
                                    if (type == GDK_BUTTON_PRESS || type == GDK_BUTTON_RELEASE)
                                        (*handler)(type == GDK_BUTTON_PRESS);
                                    // Returning FALSE lets the event travel on; TRUE would stop it
                                    // here and the scale could not be dragged.
                                    return FALSE;
                                }),
                     ownHandler(presses, std::move(pressed)));
    // The widget takes ownership of the controller, so it is not released here.
    gtk_widget_add_controller(scale, presses);
}

// The pointer entering (true) and leaving (false) the scale.
void watchPointer(GtkWidget* scale, Handler inside)
{
    GtkEventController* const motion = gtk_event_controller_motion_new();
    // Both signals share one handler, which is attached to the controller once and so deleted
    // once.
    Handler* const handler = ownHandler(motion, std::move(inside));
    g_signal_connect(
        motion, "enter",
        G_CALLBACK(+[](GtkEventControllerMotion*, double, double, Handler* over) { (*over)(true); }),
        handler);
    g_signal_connect(motion, "leave",
                     G_CALLBACK(+[](GtkEventControllerMotion*, Handler* over) { (*over)(false); }), handler);
    gtk_widget_add_controller(scale, motion);
}
// The slider's tick marks, evenly spaced from 0 to 1: above for position 0,
// else below.
void showTickMarks(GtkScale* scale, cSlider const& slider)
{
    // Marks add up on a scale, so the old ones go before the new set is added.
    gtk_scale_clear_marks(scale);
    GtkPositionType const side = slider.getTickMarkPosition() == 0 ? GTK_POS_TOP : GTK_POS_BOTTOM;
    // Five marks fall at 0, 0.25, 0.5, 0.75 and 1. A single mark goes to 0, which also avoids
    // dividing by zero.
    for (size_t index = 0, count = slider.getTickMarkCount(); index < count; ++index)
        gtk_scale_add_mark(scale, count > 1 ? double(index) / double(count - 1) : 0.0, side, nullptr);
}
} // namespace

cNativeSlider::cNativeSlider(cComponent& component)
    : cNativeComponent(component), mSlider(std::dynamic_pointer_cast<cSlider>(getComponent()))
{
    if (auto model = mSlider.lock())
    {
        model->valueChanged.addConnection(this, &cNativeSlider::valueChanged);
        model->tickMarkPositionChanged.connect(this, [this](int) { updateTickMarks(); });
        model->tickMarkCountChanged.connect(this, [this](size_t) { updateTickMarks(); });
    }
}

cNativeSlider::~cNativeSlider()
{
    if (auto model = mSlider.lock())
    {
        model->valueChanged.removeConnection(this, &cNativeSlider::valueChanged);
        model->tickMarkPositionChanged.disconnect(this);
        model->tickMarkCountChanged.disconnect(this);
    }
}

// A slider is 25 high; it prefers 100 wide, and 21 high without tick marks.
std::unique_ptr<cNativeView> cNativeSlider::createView()
{
    auto const model = mSlider.lock();
    if (model)
    {
        bool const ticks = model->getTickMarkCount() != 0;
        // Only the preferred height depends on the tick marks; the limits below hold the height at
        // kHeight either way.
        model->setPreferredSize({100, ticks ? kHeight : 21});
        setNativeMinimumSize({getNativeMinimumSize().width, kHeight});
        setNativeMaximumSize({getNativeMaximumSize().width, kHeight});
    }
    auto control = std::make_unique<Slider>(0.0, 1.0, 0.001);
    // The value is set before the action is connected, so the starting value does not count as a
    // move by the user.
    if (model)
        control->setValue(model->getValue());
    control->setOnAction([this] { moved(); });
    GtkWidget* const scale = control->widget();
    styleScale(scale);
    std::weak_ptr<cNativeComponent> const weakSelf = weak_from_this();
    watchPresses(scale,
                 [this, weakSelf](bool pressed)
                 {
                     // A press that arrives after the peer is gone must not reach its members.
                     if (!weakSelf.expired())
                         pressChanged(pressed);
                 });
    watchPointer(scale,
                 [slider = mSlider](bool inside)
                 {
                     if (auto const owner = slider.lock())
                         owner->setMouseOver(inside);
                 });
    if (model)
        showTickMarks(GTK_SCALE(scale), *model);
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

void cNativeSlider::updateTickMarks()
{
    Slider* const control = toolkitView<Slider>(*this);
    auto const model = mSlider.lock();
    if (!control || !model)
        return;
    showTickMarks(GTK_SCALE(control->widget()), *model);
}

void cNativeSlider::pressChanged(bool pressed)
{
    // Set before the end is posted, because the posted step reads it to decide whether tracking
    // may stop.
    mPressed = pressed;
    if (!pressed)
        postTrackingEnd();
}

// Runs after the event being handled, so the value that event set comes first.
void cNativeSlider::postTrackingEnd()
{
    auto const model = mSlider.lock();
    // One pending end is enough, and none is needed when the model is not tracking, as after a
    // click that moved nothing.
    if (mEndPosted || !model || !model->isTracking())
        return;
    mEndPosted = true;
    std::weak_ptr<cNativeComponent> const weakSelf = shared_from_this();
    platform::foundation::MainLoop::main().post(
        [weakSelf, this]
        {
            if (weakSelf.expired())
                return;
            mEndPosted = false;
            // If the button went down again before this ran, tracking goes on and the next release
            // posts a new end.
            if (auto slider = mSlider.lock(); slider && !mPressed)
                slider->setTracking(false);
        });
}

void cNativeSlider::moved()
{
    auto model = mSlider.lock();
    Slider* control = toolkitView<Slider>(*this);
    // While showValue sets the control, the action it may trigger is ignored; otherwise a change
    // made by the program would start tracking.
    if (mUpdating || !model || !control)
        return;
    // Tracking starts before the value is written, so listeners to the value already find the
    // model tracking.
    if (!model->isTracking())
        model->setTracking(true);
    model->setValue(float(control->value()));
    // The model has the last word: if it keeps another value than the one it was given, the scale
    // moves to that value.
    showValue(model->getValue());
    // A move without a held button, such as one from the keyboard, has no release to end the
    // tracking, so the end is posted here.
    if (!mPressed)
        postTrackingEnd();
}

void cNativeSlider::valueChanged(float value)
{
    showValue(value);
}

void cNativeSlider::showValue(float value)
{
    Slider* control = toolkitView<Slider>(*this);
    // Compared as floats because the control works in doubles: its 0.1 and the model's 0.1f differ
    // as doubles but match once narrowed. Equal values leave the control alone.
    if (!control || float(control->value()) == value)
        return;
    mUpdating = true;
    control->setValue(value);
    mUpdating = false;
}

} // namespace zopUI
