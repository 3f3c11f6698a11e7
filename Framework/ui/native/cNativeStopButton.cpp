#include "ui/native/cNativeStopButton.h"

#include "imaging/cImage.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Desktop.h"
#include "ui/ImageInversion.h"
#include "ui/cButton.h"

#include <gtk/gtk.h>

namespace zopUI
{

namespace
{
char const* const kStopIcon = "process-stop-symbolic";
constexpr int kStopIconSize = 16;

// The desktop's stop symbol with its colours inverted and its transparency
// kept: light on the dark backgrounds the inverted button stands on. Null
// when the theme has no stop symbol.
GtkWidget* newInvertedStopImage()
{
    auto const icon = platform::toolkit::themeIcon(kStopIcon, kStopIconSize);
    if (!icon)
        return nullptr;
    zopImaging::cImage const plain({unsigned(icon->mWidth), unsigned(icon->mHeight)},
                                   zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8,
                                   icon->mRgba.data());
    auto const inverted = invertedImage(plain);
    GBytes* const bytes = g_bytes_new(inverted->getConstData(), inverted->getDataSize());
    GdkTexture* const texture = gdk_memory_texture_new(int(inverted->getWidth()), int(inverted->getHeight()),
                                                       GDK_MEMORY_R8G8B8A8, bytes, inverted->getRowBytes());
    g_bytes_unref(bytes);
    GtkWidget* const image = gtk_image_new_from_paintable(GDK_PAINTABLE(texture));
    g_object_unref(texture);
    return image;
}
} // namespace

std::unique_ptr<platform::toolkit::Button> cNativeStopButton::makeButton() const
{
    auto button = cNativeButton::makeButton();
    GtkWidget* const widget = button->widget();
    gtk_widget_add_css_class(widget, "flat");
    auto const stop = std::dynamic_pointer_cast<cStopProgressButton>(model());
    GtkWidget* const light = stop && stop->isInverted() ? newInvertedStopImage() : nullptr;
    if (light)
        gtk_button_set_child(GTK_BUTTON(widget), light);
    else
        gtk_button_set_icon_name(GTK_BUTTON(widget), kStopIcon);
    return button;
}

} // namespace zopUI
