/*
 * Puts one toolkit view behind the generic native view interface: most calls go straight to the
 * wrapped view, and the rest work on its GTK widget. Fonts become a small style sheet held by a
 * provider on the widget, and cursors come from a picture cache first and from named cursors
 * otherwise. The widget also carries a weak mark of its component, which windowComponentOfWidget
 * reads while climbing the widget tree. The context menu handler calls back into the view, so the
 * destructor takes it off the widget.
 */
#include "ui/native/cGtkView.h"

#include "graphics/cFont.h"
#include "platform/toolkit/FrameContainer.h"
#include "platform/toolkit/ObjectRef.h"
#include "ui/cCustomMouseCursor.h"
#include "ui/cWindow.h"

#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <map>

namespace zopUI
{

namespace
{
// In points; used when the family is missing and the font gives no size of at least 1.
constexpr int kSystemFontSize = 13;
// The weak pointer to the component a peer's widget shows.
constexpr char kComponentKey[] = "qrx-component";

// A family name as a CSS string: quoted, with quotes and backslashes escaped
// and line breaks dropped, so that no name can end the rule.
std::string cssString(std::string const& text)
{
    // The name A"B followed by a line break and C comes out as "A\"BC", outer quotes included.
    std::string quoted = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c != '\n' && c != '\r')
            quoted += c;
    }
    return quoted + "\"";
}
} // namespace

// An available family Sans at size 12 in bold gives: * { font-family: "Sans"; font-size: 12pt;
// font-weight: bold; }. With an available family and a size below 1 no size rule is written, so
// the widget keeps the size it would have anyway; without the family a size is written in either
// case.
std::string fontStyleSheet(zopGraphics::cFont const& font, bool familyAvailable)
{
    std::string sheet = "* {";
    if (familyAvailable)
    {
        sheet += " font-family: " + cssString(font.getName().toStdString()) + ";";
        if (font.getSize() >= 1)
            sheet += " font-size: " + std::to_string(font.getSize()) + "pt;";
    }
    else
        sheet +=
            " font-size: " + std::to_string(font.getSize() < 1 ? kSystemFontSize : font.getSize()) + "pt;";
    if (font.isBold())
        sheet += " font-weight: bold;";
    if (font.isItalic())
        sheet += " font-style: italic;";
    return sheet + " }";
}

// Compares whole names, ignoring the case of ASCII letters, against the families of Pango's
// default font map. An empty name is not available.
bool isFontFamilyAvailable(std::string const& family)
{
    if (family.empty())
        return false;
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    // Frees just the array; the families in it belong to the font map.
    g_free(families);
    return found;
}

// Kinds without a case of their own, such as 1 and 7, get the default arrow.
char const* cursorName(int kind)
{
    switch (kind)
    {
    case 2:
        return "pointer";
    case 3:
        return "grab";
    case 4:
        return "grabbing";
    case 5:
        return "ns-resize";
    case 6:
        return "ew-resize";
    case 8:
        return "text";
    case 9:
        return "crosshair";
    default:
        return "default";
    }
}

cGtkView::cGtkView(std::unique_ptr<platform::toolkit::View> view, Kind kind)
    : mView(std::move(view)), mKind(kind)
{
}

cGtkView::~cGtkView()
{
    // The widget may outlive the view: its controller must not call back.
    if (mContextMenuClick)
        gtk_widget_remove_controller(mView->widget(), mContextMenuClick);
    removeFromSuperview();
}

void cGtkView::setFrame(Bounds const& frame)
{
    mView->setFrame({double(frame.x), double(frame.y), double(frame.width), double(frame.height)});
}

void cGtkView::setHidden(bool hidden)
{
    mView->setHidden(hidden);
}

void cGtkView::setEnabled(bool enabled)
{
    if (mKind == kControl)
        gtk_widget_set_sensitive(mView->widget(), enabled);
}

void cGtkView::setFont(zopGraphics::cFont const& font)
{
    if (mKind != kControl)
        return;
    // The provider is attached to this widget's own style context once, so the sheet's * selector
    // does not reach child widgets.
    if (!mFontStyle)
    {
        mFontStyle = platform::toolkit::ObjectRef<GtkCssProvider>::adopt(gtk_css_provider_new());
        gtk_style_context_add_provider(gtk_widget_get_style_context(mView->widget()),
                                       GTK_STYLE_PROVIDER(mFontStyle.get()),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    std::string const sheet = fontStyleSheet(font, isFontFamilyAvailable(font.getName().toStdString()));
    // Loading replaces what the provider held, so a new font leaves no rule of the former one
    // behind.
    gtk_css_provider_load_from_data(mFontStyle.get(), sheet.c_str(), gssize(sheet.size()));
}

void cGtkView::setToolTip(zopCore::cString const& text)
{
    mView->setToolTip(text.toStdString());
}

namespace
{
// The desktop cursor of a picture cursor kind, made once per kind; none when
// the picture does not load.
GdkCursor* customCursor(int kind)
{
    // The map keeps its cursors for the life of the process, and callers get a borrowed pointer.
    // Failures are not stored, so a kind whose picture did not load is tried again on the next
    // call.
    static std::map<int, platform::toolkit::ObjectRef<GdkCursor>> cursors;
    auto const found = cursors.find(kind);
    if (found != cursors.end())
        return found->second.get();
    auto const custom = cCustomMouseCursor::find(kind);
    if (!custom)
        return nullptr;
    GError* error = nullptr;
    GdkTexture* const texture =
        gdk_texture_new_from_filename(custom->getPath().toStdString().c_str(), &error);
    if (!texture)
    {
        g_clear_error(&error);
        return nullptr;
    }
    zopMath::Point2<int> const hotSpot = custom->getHotSpot();
    GdkCursor* const cursor = gdk_cursor_new_from_texture(texture, hotSpot.x, hotSpot.y, nullptr);
    // The cursor holds its own reference to the texture, so the one from loading is given up here.
    g_object_unref(texture);
    return cursors.emplace(kind, platform::toolkit::ObjectRef<GdkCursor>::adopt(cursor)).first->second.get();
}
} // namespace

void cGtkView::setCursor(int kind)
{
    // A picture cursor takes precedence, even over a built-in kind with the same number.
    if (GdkCursor* const cursor = customCursor(kind))
        gtk_widget_set_cursor(mView->widget(), cursor);
    else
        mView->setCursorName(cursorName(kind));
}

void cGtkView::setNeedsDisplay()
{
    mView->setNeedsDisplay();
}

void cGtkView::makeFirstResponder()
{
    gtk_widget_grab_focus(mView->widget());
}

void cGtkView::setComponent(std::weak_ptr<cComponent> const& component)
{
    // The widget owns this heap copy: GLib runs the deleter when the mark is replaced or the
    // widget is finalized. Being weak, the mark does not keep the component alive.
    g_object_set_data_full(G_OBJECT(mView->widget()), kComponentKey, new std::weak_ptr<cComponent>(component),
                           [](gpointer data) { delete static_cast<std::weak_ptr<cComponent>*>(data); });
}

std::shared_ptr<cComponent> windowComponentOfWidget(GtkWidget* widget)
{
    for (; widget; widget = gtk_widget_get_parent(widget))
    {
        auto const* const marked =
            static_cast<std::weak_ptr<cComponent> const*>(g_object_get_data(G_OBJECT(widget), kComponentKey));
        // An expired mark, or a component whose root is not a window, does not end the search; the
        // climb goes on to the parent.
        auto component = marked ? marked->lock() : nullptr;
        if (component && std::dynamic_pointer_cast<cWindow>(component->getRootContainer()))
            return component;
    }
    return nullptr;
}

void cGtkView::setContextMenuPresenter(ContextMenuPresenter presenter)
{
    mContextMenuPresenter = std::move(presenter);
    // One controller serves all later presenters. Clearing the presenter leaves the controller in
    // place, and its handler then does nothing.
    if (mContextMenuClick || !mContextMenuPresenter)
        return;
    GtkGesture* const click = gtk_gesture_click_new();
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(click), GDK_BUTTON_SECONDARY);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(click), GTK_PHASE_CAPTURE);
    g_signal_connect(click, "pressed",
                     G_CALLBACK(+[](GtkGestureClick* gesture, int, double x, double y, gpointer self)
                                {
                                    auto const& show = static_cast<cGtkView*>(self)->mContextMenuPresenter;
                                    // The press is claimed, and so kept from the widget's other
                                    // handlers, just when the presenter returns true. Coordinates
                                    // are cut toward zero: 10.7 becomes 10.
                                    if (show && show({int(std::trunc(x)), int(std::trunc(y))}))
                                        gtk_gesture_set_state(GTK_GESTURE(gesture),
                                                              GTK_EVENT_SEQUENCE_CLAIMED);
                                }),
                     this);
    // The widget takes over the controller here; the pointer kept below is borrowed and serves to
    // remove it again.
    gtk_widget_add_controller(mView->widget(), GTK_EVENT_CONTROLLER(click));
    mContextMenuClick = GTK_EVENT_CONTROLLER(click);
}

void cGtkView::addSubview(cNativeView& child)
{
    // Does nothing unless this view wraps a FrameContainer and the child is a cGtkView too.
    auto* const container = viewAs<platform::toolkit::FrameContainer>();
    auto* const childView = dynamic_cast<cGtkView*>(&child);
    if (container && childView)
        container->addSubview(childView->view());
}

void cGtkView::removeFromSuperview()
{
    mView->removeFromSuperview();
}

bool cGtkView::hasSuperview() const
{
    // Any GTK parent counts, so a window's content view has a superview as well.
    return gtk_widget_get_parent(mView->widget()) != nullptr;
}

bool cGtkView::isDescendantOf(cNativeView const& other) const
{
    auto const* otherView = dynamic_cast<cGtkView const*>(&other);
    return otherView && mView->isDescendantOf(otherView->view());
}

std::optional<Location> cGtkView::getMousePosition() const
{
    GtkWidget* const widget = mView->widget();
    GtkNative* const native = gtk_widget_get_native(widget);
    // An unrealized widget has no surface to measure the pointer against.
    if (!native || !gtk_widget_get_realized(widget))
        return std::nullopt;
    GdkSeat* const seat = gdk_display_get_default_seat(gtk_widget_get_display(widget));
    GdkDevice* const pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    double x = 0;
    double y = 0;
    if (!pointer ||
        !gdk_surface_get_device_position(gtk_native_get_surface(native), pointer, &x, &y, nullptr))
        return std::nullopt;
    double originX = 0;
    double originY = 0;
    gtk_native_get_surface_transform(native, &originX, &originY);
    double viewX = 0;
    double viewY = 0;
    // Surface coordinates include the margin around the window's widget, which is subtracted
    // first. With the pointer at (126.5, 80) and an origin of (26, 23), the window position is
    // (100.5, 57); a widget placed at (20, 40) then gets (80.5, 17), returned as (80, 17). Outside
    // the widget but over the surface the result may be negative or exceed its size.
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(native), widget, x - originX, y - originY, &viewX,
                                          &viewY))
        return std::nullopt;
    return Location{int(std::trunc(viewX)), int(std::trunc(viewY))};
}

void* cGtkView::getNativeHandle() const
{
    return mView->widget();
}

float cGtkView::getBackingScaleFactor() const
{
    return float(mView->scaleFactor());
}

} // namespace zopUI
