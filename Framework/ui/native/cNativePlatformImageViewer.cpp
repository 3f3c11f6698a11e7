/*
 * Turns the viewer's image into a GTK picture once, when the view is created. The pixels come from
 * the image's native bitmap if it has one, else from a bitmap created from the image; they are
 * rewritten as RGBA, tinted on the way, and wrapped in a texture for the picture. The texture's
 * size then becomes the viewer's preferred size and the peer's minimum size.
 */
#include "ui/native/cNativePlatformImageViewer.h"

#include "imaging/cMacCGImage.h"
#include "imaging/cNativeImage.h"
#include "platform/toolkit/View.h"
#include "ui/cPlatformImageViewer.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <cmath>

namespace zopUI
{

namespace
{
// The image's pixels as straight-alpha RGBA rows; a tint keeps only each
// pixel's coverage, in the tint colour.
std::vector<uint8_t> rgbaPixels(platform::graphics2d::sBitmap const& bitmap,
                                zopMath::Color4<float> const& tint)
{
    bool const tinted = !(tint == zopMath::Color4<float>::kClear);
    zopMath::Color4<unsigned char> const ink(tint);
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(bitmap.mWidth) * bitmap.mHeight * 4);
    // Pixels are read as one packed run, so with 4 channels pixel 3 starts at byte 12; an
    // incomplete pixel at the end is left out.
    for (size_t index = 0; index + bitmap.mChannels <= bitmap.mPixels.size(); index += bitmap.mChannels)
    {
        uint8_t const* const pixel = &bitmap.mPixels[index];
        uint8_t const alpha = bitmap.hasAlpha() ? pixel[bitmap.mChannels - 1] : 255;
        // A pixel of alpha 200 under a tint alpha of 0.5 comes out at 100. The clamp keeps the
        // product within 0 to 255, so the cast to a byte cannot wrap.
        if (tinted)
            rgba.insert(rgba.end(), {ink.red, ink.green, ink.blue,
                                     uint8_t(std::lround(alpha * std::clamp(tint.alpha, 0.0f, 1.0f)))});
        else
            rgba.insert(rgba.end(), {pixel[0], pixel[1], pixel[2], alpha});
    }
    return rgba;
}

// A texture of the image; null for an empty one.
GdkTexture* newTexture(zopImaging::cImage const& image, zopMath::Color4<float> const& tint)
{
    auto const* const native = dynamic_cast<zopImaging::cNativeImage const*>(&image);
    platform::graphics2d::BitmapRef const bitmap = native && native->getNativeImage()
                                                       ? native->getNativeImage()
                                                       : zopImaging::cMacCGImage::createCGImage(image);
    // The conversion reads three colour bytes from each pixel, so a bitmap with fewer channels
    // must not reach it.
    if (!bitmap || bitmap->mWidth == 0 || bitmap->mHeight == 0 || bitmap->mChannels < 3)
        return nullptr;
    std::vector<uint8_t> const rgba = rgbaPixels(*bitmap, tint);
    GBytes* const bytes = g_bytes_new(rgba.data(), rgba.size());
    GdkTexture* const texture = gdk_memory_texture_new(
        int(bitmap->mWidth), int(bitmap->mHeight), GDK_MEMORY_R8G8B8A8, bytes, size_t(bitmap->mWidth) * 4);
    // g_bytes_new copied the pixels and the texture holds its own reference on the copy, so both
    // the vector and this reference can go.
    g_bytes_unref(bytes);
    return texture;
}
} // namespace

std::unique_ptr<cNativeView> cNativePlatformImageViewer::createView()
{
    GtkWidget* const picture = gtk_picture_new();
    auto const viewer = std::dynamic_pointer_cast<cPlatformImageViewer>(getComponent());
    Size size;
    if (viewer && viewer->getImage())
        if (GdkTexture* const texture = newTexture(*viewer->getImage(), viewer->getTintColor()))
        {
            gtk_picture_set_paintable(GTK_PICTURE(picture), GDK_PAINTABLE(texture));
            size = {gdk_texture_get_width(texture), gdk_texture_get_height(texture)};
            // The picture keeps its own reference on the texture.
            g_object_unref(texture);
        }
    if (viewer)
        viewer->setPreferredSize(size);
    setNativeMinimumSize(size);
    return std::make_unique<cGtkView>(std::make_unique<platform::toolkit::View>(picture));
}

} // namespace zopUI
