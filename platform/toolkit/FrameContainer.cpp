#include "platform/toolkit/FrameContainer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace platform::toolkit
{

namespace
{
struct sContainerWidget
{
    GtkWidget mParent;
};
struct sContainerWidgetClass
{
    GtkWidgetClass mParentClass;
};

GType containerType();
gpointer gParentClass = nullptr;

sRect storedFrame(GtkWidget* widget)
{
    auto const* frame = static_cast<sRect const*>(g_object_get_data(G_OBJECT(widget), "qrx-frame"));
    return frame ? *frame : sRect{};
}

void disposeContainer(GObject* object)
{
    while (GtkWidget* child = gtk_widget_get_first_child(GTK_WIDGET(object)))
        gtk_widget_unparent(child);
    G_OBJECT_CLASS(gParentClass)->dispose(object);
}

void measureContainer(GtkWidget* widget, GtkOrientation orientation, int, int* minimum, int* natural,
                      int* minimumBaseline, int* naturalBaseline)
{
    double extent = 0;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
    {
        if (!gtk_widget_get_visible(child) || GTK_IS_POPOVER(child))
            continue;
        sRect const frame = storedFrame(child);
        extent = std::max(extent, orientation == GTK_ORIENTATION_HORIZONTAL ? frame.mX + frame.mWidth
                                                                            : frame.mY + frame.mHeight);
    }
    *minimum = 0;
    *natural = int(std::ceil(extent));
    *minimumBaseline = *naturalBaseline = -1;
}

// Children's frames are measured from the bottom of the height the
// application's layout gave this view (its own frame). GTK may allocate more or
// less (a window's content, sized by the desktop); the difference is taken at
// the bottom, so that the children stay where the layout put them, counted
// from the top.
void allocateContainer(GtkWidget* widget, int, int allocated, int)
{
    double const laidOut = storedFrame(widget).mHeight;
    double const height = laidOut > 0 ? laidOut : allocated;
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
    {
        if (!gtk_widget_get_visible(child))
            continue;
        // A popover pointing into the container has a surface of its own, sized
        // by its content.
        if (GTK_IS_POPOVER(child))
        {
            gtk_popover_present(GTK_POPOVER(child));
            continue;
        }
        // GTK wants every child measured before it is allocated.
        int unused = 0;
        gtk_widget_measure(child, GTK_ORIENTATION_HORIZONTAL, -1, &unused, nullptr, nullptr, nullptr);
        sRect const frame = storedFrame(child);
        GtkAllocation const box{int(std::lround(frame.mX)),
                                int(std::lround(flipY(frame.mY, height, frame.mHeight))),
                                int(std::lround(frame.mWidth)), int(std::lround(frame.mHeight))};
        gtk_widget_size_allocate(child, &box, -1);
    }
}

void initContainerClass(gpointer klass, gpointer)
{
    gParentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->dispose = disposeContainer;
    GTK_WIDGET_CLASS(klass)->measure = measureContainer;
    GTK_WIDGET_CLASS(klass)->size_allocate = allocateContainer;
}

GType containerType()
{
    static GType const type =
        g_type_register_static_simple(GTK_TYPE_WIDGET, "QrxFrameContainer", sizeof(sContainerWidgetClass),
                                      initContainerClass, sizeof(sContainerWidget), nullptr, GTypeFlags(0));
    return type;
}
} // namespace

FrameContainer::FrameContainer() : View(GTK_WIDGET(g_object_new(containerType(), nullptr))) {}

void FrameContainer::addSubview(View& child)
{
    child.removeFromSuperview();
    gtk_widget_set_parent(child.widget(), widget());
}

} // namespace platform::toolkit
