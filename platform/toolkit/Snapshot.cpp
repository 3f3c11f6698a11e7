#include "platform/toolkit/Snapshot.h"

#include <gtk/gtk.h>

#include <stdexcept>

namespace platform::toolkit
{

ObjectRef<GdkTexture> snapshotWidget(GtkWidget* widget)
{
    return snapshotWidget(widget, gtk_widget_get_width(widget), gtk_widget_get_height(widget));
}

ObjectRef<GdkTexture> snapshotWidget(GtkWidget* widget, int width, int height)
{
    GtkNative* native = gtk_widget_get_native(widget);
    if (!native || !gtk_widget_get_mapped(widget) || width <= 0 || height <= 0 ||
        gtk_widget_get_width(widget) <= 0 || gtk_widget_get_height(widget) <= 0)
        return {};
    auto paintable = ObjectRef<GdkPaintable>::adopt(gtk_widget_paintable_new(widget));
    GtkSnapshot* snapshot = gtk_snapshot_new();
    gdk_paintable_snapshot(paintable.get(), snapshot, width, height);
    GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
    if (!node)
        return {};
    graphene_rect_t const bounds = GRAPHENE_RECT_INIT(0, 0, float(width), float(height));
    GdkTexture* texture = gsk_renderer_render_texture(gtk_native_get_renderer(native), node, &bounds);
    gsk_render_node_unref(node);
    return ObjectRef<GdkTexture>::adopt(texture);
}

void saveTexturePng(GdkTexture* texture, std::string const& path)
{
    if (!texture || !gdk_texture_save_to_png(texture, path.c_str()))
        throw std::runtime_error("Could not write the PNG file " + path);
}

} // namespace platform::toolkit
