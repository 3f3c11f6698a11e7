#pragma once

// What window tests of the application need from a frame on GTK, and the plain
// panes they lay out.

#include "ui/cButton.h"
#include "ui/cWindow.h"
#include "ui/native/cNativeFrame.h"

#include <gtk/gtk.h>

#include <memory>
#include <vector>

namespace ui_test
{

// A named button standing in for a pane of the window.
inline std::shared_ptr<zopUI::cComponent> paneButton(char const* name)
{
    auto button = std::make_shared<zopUI::cButton>(name);
    button->initialize();
    return button;
}

// The frame's GTK window.
inline GtkWidget* frameWindow(zopUI::cFrame const& frame)
{
    auto const peer = std::dynamic_pointer_cast<zopUI::cNativeFrame>(frame.getNativeComponent());
    return GTK_WIDGET(peer->getToolkitWindow()->gtkWindow());
}

// The widget of the frame's content.
inline GtkWidget* frameContent(zopUI::cFrame const& frame)
{
    return static_cast<GtkWidget*>(frame.getNativeHandle());
}

// Whether the widget shows a picture with something in it: a themed icon, or
// a texture with a pixel that is not transparent. An empty or fully transparent
// picture, a text and a bare button show nothing.
inline bool showsPicture(GtkWidget* widget)
{
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child;
         child = gtk_widget_get_next_sibling(child))
        if (showsPicture(child))
            return true;
    if (!GTK_IS_IMAGE(widget))
        return false;
    GtkImage* const image = GTK_IMAGE(widget);
    if (gtk_image_get_storage_type(image) == GTK_IMAGE_ICON_NAME)
        return true;
    GdkPaintable* const paintable = gtk_image_get_paintable(image);
    if (!paintable || !GDK_IS_TEXTURE(paintable))
        return false;
    GdkTexture* const texture = GDK_TEXTURE(paintable);
    size_t const width = size_t(gdk_texture_get_width(texture)),
                 height = size_t(gdk_texture_get_height(texture));
    std::vector<guchar> pixels(width * height * 4);
    gdk_texture_download(texture, pixels.data(), width * 4);
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4)
        if (pixels[alpha] != 0)
            return true;
    return false;
}

} // namespace ui_test
