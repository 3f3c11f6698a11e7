/*
 * Builds a flat button that shows nothing but the desktop's stop symbol at a fixed side length.
 * The constructor pins the component's size, and makeButton dresses the base class's button with
 * style classes and gives it the symbol as its child. An inverted model gets a picture made from
 * the theme icon's pixels; when that can't be had, the plain symbolic icon is used instead.
 */
#include "ui/native/cNativeStopButton.h"

#include "imaging/cImage.h"
#include "platform/toolkit/Controls.h"
#include "platform/toolkit/Desktop.h"
#include "ui/ImageInversion.h"
#include "ui/cButton.h"

#include <gtk/gtk.h>

#include <utility>

namespace zopUI
{

namespace
{
char const* const kStopIcon = "process-stop-symbolic";
// Has to match the selector in the style sheet below, or the rules that remove the padding miss
// the button.
char const* const kStopClass = "qrx-stop-button";

// Without the button's padding and least size the symbol alone fills it.
void installStopStyle()
{
    static bool installed = false;
    // The sheet is added for the whole display, so one installation serves later buttons too. The
    // exchange returns the old flag, which is false just for the first call.
    if (std::exchange(installed, true))
        return;
    char const* const sheet = "button.qrx-stop-button { min-width: 0; min-height: 0; padding: 0; "
                              "border-width: 0; margin: 0; }";
    GtkCssProvider* const provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, sheet, -1);
    gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The display holds its own reference to the provider, so the one from its creation is given
    // up.
    g_object_unref(provider);
}

// The desktop's stop symbol with its colours inverted and its transparency
// kept: light on the dark backgrounds the inverted button stands on. Null
// when the theme has no stop symbol.
GtkWidget* newInvertedStopImage()
{
    auto const icon = platform::toolkit::themeIcon(kStopIcon, cNativeStopButton::kSide);
    if (!icon)
        return nullptr;
    zopImaging::cImage const plain({unsigned(icon->mWidth), unsigned(icon->mHeight)},
                                   zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8,
                                   icon->mRgba.data());
    auto const inverted = invertedImage(plain);
    // g_bytes_new copies the pixels, so the texture doesn't depend on the inverted image, which
    // goes when this function returns.
    GBytes* const bytes = g_bytes_new(inverted->getConstData(), inverted->getDataSize());
    GdkTexture* const texture = gdk_memory_texture_new(int(inverted->getWidth()), int(inverted->getHeight()),
                                                       GDK_MEMORY_R8G8B8A8, bytes, inverted->getRowBytes());
    g_bytes_unref(bytes);
    GtkWidget* const image = gtk_image_new_from_paintable(GDK_PAINTABLE(texture));
    g_object_unref(texture);
    return image;
}
} // namespace

cNativeStopButton::cNativeStopButton(cComponent& component) : cNativeButton(component)
{
    component.setMaximumSize({kSide, kSide});
    component.setMinimumSize({kSide, kSide});
}

std::unique_ptr<platform::toolkit::Button> cNativeStopButton::makeButton() const
{
    installStopStyle();
    auto button = cNativeButton::makeButton();
    GtkWidget* const widget = button->widget();
    gtk_widget_add_css_class(widget, "flat");
    gtk_widget_add_css_class(widget, kStopClass);
    auto const stop = std::dynamic_pointer_cast<cStopProgressButton>(model());
    // A model that isn't a cStopProgressButton counts as not inverted and takes the plain symbol.
    GtkWidget* const light = stop && stop->isInverted() ? newInvertedStopImage() : nullptr;
    if (light)
        gtk_button_set_child(GTK_BUTTON(widget), light);
    else
    {
        GtkWidget* const symbol = gtk_image_new_from_icon_name(kStopIcon);
        gtk_image_set_pixel_size(GTK_IMAGE(symbol), kSide);
        gtk_button_set_child(GTK_BUTTON(widget), symbol);
    }
    return button;
}

} // namespace zopUI
