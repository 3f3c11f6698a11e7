#include "ui/native/GtkImages.h"

#include "imaging/ImageFiles.h"
#include "imaging/cImage.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "uibase/cImageSet.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace zopUI
{

platform::toolkit::ObjectRef<GdkTexture> newTexture(zopImaging::cImage const& image)
{
    zopIO::cBufferOutputStream stream;
    zopImaging::writeImage(image, stream, "image.png", 0);
    auto const buffer = stream.getBuffer();
    GBytes* const bytes = g_bytes_new(buffer->getData(), size_t(stream.getSize()));
    GdkTexture* const texture = gdk_texture_new_from_bytes(bytes, nullptr);
    g_bytes_unref(bytes);
    return platform::toolkit::ObjectRef<GdkTexture>::adopt(texture);
}

std::shared_ptr<zopImaging::cImage> imageOfTexture(GdkTexture* texture)
{
    if (!texture)
        return nullptr;
    GBytes* const bytes = gdk_texture_save_to_png_bytes(texture);
    gsize size = 0;
    auto const* data = static_cast<unsigned char const*>(g_bytes_get_data(bytes, &size));
    std::shared_ptr<zopImaging::cImage> image;
    try
    {
        zopIO::cBufferInputStream stream(std::make_shared<zopIO::ByteBuffer>(data, int(size)));
        image = zopImaging::readImage(stream, "capture.png");
    }
    catch (...)
    {
        image.reset();
    }
    g_bytes_unref(bytes);
    return image;
}

GtkWidget* newImageWidget(cImageSet const& images, int state, int pixelSize)
{
    auto const image = images.getImage(state);
    if (!image)
        return nullptr;
    auto const texture = newTexture(*image);
    if (!texture)
        return nullptr;
    GtkWidget* const picture = gtk_image_new_from_paintable(GDK_PAINTABLE(texture.get()));
    int const size = pixelSize > 0 ? pixelSize : int(std::max(image->getWidth(), image->getHeight()));
    gtk_image_set_pixel_size(GTK_IMAGE(picture), size);
    return picture;
}

} // namespace zopUI
