#include "ui/native/GtkImages.h"

#include "imaging/ImageFiles.h"
#include "io/cBufferOutputStream.h"
#include "uibase/cImageSet.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace zopUI
{

GtkWidget* newImageWidget(cImageSet const& images, int state, int pixelSize)
{
    auto const image = images.getImage(state);
    if (!image)
        return nullptr;
    zopIO::cBufferOutputStream stream;
    zopImaging::writeImage(*image, stream, "image.png", 0);
    auto const buffer = stream.getBuffer();
    GBytes* const bytes = g_bytes_new(buffer->getData(), size_t(stream.getSize()));
    GdkTexture* const texture = gdk_texture_new_from_bytes(bytes, nullptr);
    g_bytes_unref(bytes);
    if (!texture)
        return nullptr;
    GtkWidget* const picture = gtk_image_new_from_paintable(GDK_PAINTABLE(texture));
    g_object_unref(texture);
    int const size = pixelSize > 0 ? pixelSize : int(std::max(image->getWidth(), image->getHeight()));
    gtk_image_set_pixel_size(GTK_IMAGE(picture), size);
    return picture;
}

} // namespace zopUI
