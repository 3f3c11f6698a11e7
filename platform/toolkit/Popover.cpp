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

// The Popover of a GTK popover made by one.
char const* const kPopoverKey = "qrx-popover";
// On a window whose showing and hiding are watched, and on a modal window
// counted as up.
char const* const kWatchedKey = "qrx-modal-watched";
char const* const kModalUpKey = "qrx-modal-up";

struct sModalWindows
{
    int mUp = 0;
    // The Popovers withdrawn while modal windows are up, in the order they went.
    std::vector<ObjectRef<GtkWidget>> mWithdrawn;
};

sModalWindows& modalWindows()
{
    // Never destroyed: popovers may still be held when the program ends.
    static auto* const windows = new sModalWindows;
    return *windows;
}

// The widget in the popover that holds its window's keyboard focus, or null.
GtkWidget* focusIn(GtkWidget* popover)
{
    GtkRoot* const root = gtk_widget_get_root(popover);
    GtkWidget* const focus = root ? gtk_root_get_focus(root) : nullptr;
    return focus && gtk_widget_is_ancestor(focus, popover) ? focus : nullptr;
}

Popover* popoverOf(GtkWidget* widget)
{
    return static_cast<Popover*>(g_object_get_data(G_OBJECT(widget), kPopoverKey));
}

// The popovers of every window but the modal one go, the innermost first
// (gathered first: a closed handler may take popovers out of the tree).
void modalWindowUp(GtkWidget* modal)
{
    ++modalWindows().mUp;
    std::vector<ObjectRef<GtkWidget>> popovers;
    GListModel* const toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
    {
        auto const window =
            ObjectRef<GtkWidget>::adopt(static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i)));
        if (window.get() != modal)
            collectShownPopovers(window.get(), popovers);
    }
    for (auto shown = popovers.rbegin(); shown != popovers.rend(); ++shown)
    {
        if (!gtk_widget_get_visible(shown->get()))
            continue;
        if (Popover* const popover = popoverOf(shown->get()))
        {
            popover->withdraw();
            modalWindows().mWithdrawn.push_back(*shown);
        }
        else
            gtk_popover_popdown(GTK_POPOVER(shown->get()));
    }
}

// The withdrawn Popovers come back, the outermost first, once no modal window
// is up.
void bringBackWithdrawn()
{
    sModalWindows& windows = modalWindows();
    if (windows.mUp > 0)
        return;
    auto const withdrawn = std::exchange(windows.mWithdrawn, {});
    for (auto popover = withdrawn.rbegin(); popover != withdrawn.rend(); ++popover)
        if (Popover* const shown = popoverOf(popover->get()))
            shown->bringBack();
}

// After the last modal window, on the main loop's next idle turn: a modal
// window that follows at once (a progress window after its file chooser)
// finds the popovers still away.
void modalWindowGone()
{
    if (--modalWindows().mUp > 0)
        return;
    g_idle_add(
        +[](gpointer) -> gboolean
        {
            bringBackWithdrawn();
            return G_SOURCE_REMOVE;
        },
        nullptr);
}

void watchWindow(GtkWidget* window)
{
    if (g_object_get_data(G_OBJECT(window), kWatchedKey))
        return;
    g_object_set_data(G_OBJECT(window), kWatchedKey, window);
    g_signal_connect(window, "map",
                     G_CALLBACK(+[](GtkWidget* shown, gpointer)
                                {
                                    if (!gtk_window_get_modal(GTK_WINDOW(shown)) ||
                                        g_object_get_data(G_OBJECT(shown), kModalUpKey))
                                        return;
                                    g_object_set_data(G_OBJECT(shown), kModalUpKey, shown);
                                    modalWindowUp(shown);
                                }),
                     nullptr);
    g_signal_connect(window, "unmap",
                     G_CALLBACK(+[](GtkWidget* hidden, gpointer)
                                {
                                    if (!g_object_steal_data(G_OBJECT(hidden), kModalUpKey))
                                        return;
                                    modalWindowGone();
                                }),
                     nullptr);
}
} // namespace

void takeFocusBackFrom(GtkWidget* popover)
{
    GtkRoot* const root = gtk_widget_get_root(popover);
    GtkWidget* const focus = root ? gtk_root_get_focus(root) : nullptr;
    if (focus && gtk_widget_is_ancestor(focus, popover))
        gtk_root_set_focus(root, nullptr);
}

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

void keepModalWindowsAbovePopovers()
{
    static bool watching = false;
    if (std::exchange(watching, true))
        return;
    GListModel* const toplevels = gtk_window_get_toplevels();
    g_signal_connect(toplevels, "items-changed",
                     G_CALLBACK(+[](GListModel* list, guint position, guint, guint added, gpointer)
                                {
                                    for (guint i = position; i < position + added; ++i)
                                        watchWindow(
                                            ObjectRef<GtkWidget>::adopt(
                                                static_cast<GtkWidget*>(g_list_model_get_item(list, i)))
                                                .get());
                                }),
                     nullptr);
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i)
        watchWindow(
            ObjectRef<GtkWidget>::adopt(static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i))).get());
}

ModalScope::ModalScope()
{
    modalWindowUp(nullptr);
}

ModalScope::~ModalScope()
{
    modalWindowGone();
}

Popover::Popover() : mPopover(ObjectRef<GtkWidget>::adopt(gtk_popover_new()))
{
    g_weak_ref_init(&mFocus, nullptr);
    keepModalWindowsAbovePopovers();
    g_object_set_data(G_OBJECT(mPopover.get()), kPopoverKey, this);
    g_signal_connect(mPopover.get(), "show",
                     G_CALLBACK(+[](GtkWidget*, gpointer data)
                                {
                                    auto* self = static_cast<Popover*>(data);
                                    if (self->mOnShown)
                                        self->mOnShown();
                                }),
                     this);
    g_signal_connect(mPopover.get(), "closed",
                     G_CALLBACK(+[](GtkPopover* closed, gpointer data)
                                {
                                    auto* self = static_cast<Popover*>(data);
                                    if (!self->mWithdrawn)
                                        takeFocusBackFrom(GTK_WIDGET(closed));
                                    if (self->mOnClosed)
                                        self->mOnClosed();
                                }),
                     this);
}

Popover::~Popover()
{
    g_object_set_data(G_OBJECT(mPopover.get()), kPopoverKey, nullptr);
    g_signal_handlers_disconnect_by_data(mPopover.get(), this);
    gtk_popover_popdown(GTK_POPOVER(mPopover.get()));
    gtk_popover_set_child(GTK_POPOVER(mPopover.get()), nullptr);
    detach();
    g_weak_ref_clear(&mFocus);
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
    mWithdrawn = false;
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

// A withdrawn popover is off the screen already: its closing is reported here.
void Popover::close()
{
    if (std::exchange(mWithdrawn, false))
    {
        if (mOnClosed)
            mOnClosed();
        return;
    }
    gtk_popover_popdown(GTK_POPOVER(mPopover.get()));
}

bool Popover::isShown() const
{
    return mWithdrawn || gtk_widget_get_visible(mPopover.get());
}

void Popover::withdraw()
{
    if (mWithdrawn || !gtk_widget_get_visible(mPopover.get()))
        return;
    mWithdrawn = true;
    g_weak_ref_set(&mFocus, focusIn(mPopover.get()));
    std::function<void()> const onClosed = std::exchange(mOnClosed, {});
    gtk_popover_popdown(GTK_POPOVER(mPopover.get()));
    mOnClosed = onClosed;
}

void Popover::bringBack()
{
    if (!mWithdrawn)
        return;
    if (!mAnchor.get() || !gtk_widget_get_mapped(mAnchor.get()))
    {
        close();
        return;
    }
    mWithdrawn = false;
    std::function<void()> const onShown = std::exchange(mOnShown, {});
    gtk_popover_popup(GTK_POPOVER(mPopover.get()));
    mOnShown = onShown;
    giveBackKeyboard();
}

// Hiding the popover took the keyboard from the widget in it that held it (GTK
// moves a window's focus out of what it hides): that widget gets it back, if
// it is still in the popover and can take it.
void Popover::giveBackKeyboard()
{
    auto* const focus = static_cast<GtkWidget*>(g_weak_ref_get(&mFocus));
    g_weak_ref_set(&mFocus, nullptr);
    if (!focus)
        return;
    if (gtk_widget_is_ancestor(focus, mPopover.get()) && gtk_widget_is_visible(focus) &&
        gtk_widget_is_sensitive(focus))
        gtk_widget_grab_focus(focus);
    g_object_unref(focus);
}

void Popover::detach()
{
    if (mAnchor.get())
        gtk_widget_unparent(mPopover.get());
    mAnchor = {};
}

} // namespace platform::toolkit
