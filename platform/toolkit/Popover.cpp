#include "platform/toolkit/Popover.h"

#include "platform/toolkit/View.h"

#include <gtk/gtk.h>

#include <utility>
#include <vector>

namespace platform::toolkit
{

namespace
{
GtkPositionType position(Popover::Edge edge)
{
    switch (edge)
    {
    case Popover::Edge::kBottom:
        return GTK_POS_BOTTOM;
    case Popover::Edge::kLeft:
        return GTK_POS_LEFT;
    case Popover::Edge::kRight:
        return GTK_POS_RIGHT;
    default:
        return GTK_POS_TOP;
    }
}
void styleForCompositing(GdkDisplay* display, GtkCssProvider* style)
{
    char const* const sheet = gdk_display_is_composited(display)
                                  ? ""
                                  : "popover.background > contents, popover.background > arrow"
                                    " { box-shadow: none; border-radius: 0; }";
    gtk_css_provider_load_from_data(style, sheet, -1);
}
void collectShownPopovers(GtkWidget* widget, std::vector<ObjectRef<GtkWidget>>& popovers)
{
    if (GTK_IS_POPOVER(widget) && gtk_widget_get_visible(widget))
        popovers.push_back(ObjectRef<GtkWidget>::share(widget));
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        collectShownPopovers(child, popovers);
}
} // namespace

void drawPopoversForCompositing(GdkDisplay* display)
{
    static char const* const kStyleKey = "qrx-popover-compositing";
    if (!display || g_object_get_data(G_OBJECT(display), kStyleKey))
        return;
    GtkCssProvider* const style = gtk_css_provider_new();
    styleForCompositing(display, style);
    gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(style),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data_full(G_OBJECT(display), kStyleKey, style, g_object_unref);
    g_signal_connect(display, "notify::composited",
                     G_CALLBACK(+[](GdkDisplay* changed, GParamSpec*, GtkCssProvider* provider)
                                { styleForCompositing(changed, provider); }),
                     style);
}

void closePopoversOf(GtkWindow* window)
{
    if (!window)
        return;
    // Gathered first: a closed handler may take popovers out of the tree.
    std::vector<ObjectRef<GtkWidget>> popovers;
    collectShownPopovers(GTK_WIDGET(window), popovers);
    for (auto shown = popovers.rbegin(); shown != popovers.rend(); ++shown)
        if (gtk_widget_get_visible(shown->get()))
            gtk_popover_popdown(GTK_POPOVER(shown->get()));
}

Popover::Popover() : mPopover(ObjectRef<GtkWidget>::adopt(gtk_popover_new()))
{
    g_signal_connect(mPopover.get(), "show",
                     G_CALLBACK(+[](GtkWidget*, gpointer data)
                                {
                                    auto* self = static_cast<Popover*>(data);
                                    if (self->mOnShown)
                                        self->mOnShown();
                                }),
                     this);
    g_signal_connect(mPopover.get(), "closed",
                     G_CALLBACK(+[](GtkPopover*, gpointer data)
                                {
                                    auto* self = static_cast<Popover*>(data);
                                    if (self->mOnClosed)
                                        self->mOnClosed();
                                }),
                     this);
}

Popover::~Popover()
{
    g_signal_handlers_disconnect_by_data(mPopover.get(), this);
    gtk_popover_popdown(GTK_POPOVER(mPopover.get()));
    gtk_popover_set_child(GTK_POPOVER(mPopover.get()), nullptr);
    detach();
}

void Popover::setContentView(View& view)
{
    gtk_popover_set_child(GTK_POPOVER(mPopover.get()), view.widget());
}

void Popover::setContentSize(sSize const& size)
{
    GtkPopover* const popover = GTK_POPOVER(mPopover.get());
    GtkWidget* const child = gtk_popover_get_child(popover);
    if (!child)
        return;
    gtk_widget_set_size_request(child, int(size.mWidth), int(size.mHeight));
    // A popover on screen keeps its surface's size until it is presented again.
    if (gtk_widget_get_visible(mPopover.get()))
        gtk_popover_present(popover);
}

// GTK hides a shown popover whose autohide changes: one on screen comes back
// at once, and the hiding is not reported as a close.
void Popover::setAutoHide(bool autoHide)
{
    GtkPopover* const popover = GTK_POPOVER(mPopover.get());
    if (gtk_popover_get_autohide(popover) == autoHide)
        return;
    bool const shown = gtk_widget_get_visible(mPopover.get());
    std::function<void()> const onClosed = std::exchange(mOnClosed, {});
    std::function<void()> const onShown = std::exchange(mOnShown, {});
    if (shown)
        gtk_popover_popdown(popover);
    gtk_popover_set_autohide(popover, autoHide);
    if (shown)
        gtk_popover_popup(popover);
    mOnClosed = onClosed;
    mOnShown = onShown;
}

bool Popover::autoHide() const
{
    return gtk_popover_get_autohide(GTK_POPOVER(mPopover.get()));
}

void Popover::show(View const& anchor, sRect const& rect, Edge edge)
{
    if (mAnchor.get() != anchor.widget())
    {
        detach();
        mAnchor = ObjectRef<GtkWidget>::share(anchor.widget());
        gtk_widget_set_parent(mPopover.get(), mAnchor.get());
    }
    double const height = gtk_widget_get_height(mAnchor.get());
    GdkRectangle const target{int(rect.mX), int(flipY(rect.mY, height, rect.mHeight)), int(rect.mWidth),
                              int(rect.mHeight)};
    gtk_popover_set_pointing_to(GTK_POPOVER(mPopover.get()), &target);
    gtk_popover_set_position(GTK_POPOVER(mPopover.get()), position(edge));
    // The arrow's strip is transparent beside the arrow, which shows black
    // where the display does not composite: there the popover goes without.
    gtk_popover_set_has_arrow(GTK_POPOVER(mPopover.get()),
                              gdk_display_is_composited(gtk_widget_get_display(mPopover.get())));
    gtk_popover_popup(GTK_POPOVER(mPopover.get()));
}

void Popover::close()
{
    gtk_popover_popdown(GTK_POPOVER(mPopover.get()));
}

bool Popover::isShown() const
{
    return gtk_widget_get_visible(mPopover.get());
}

void Popover::detach()
{
    if (mAnchor.get())
        gtk_widget_unparent(mPopover.get());
    mAnchor = {};
}

} // namespace platform::toolkit
