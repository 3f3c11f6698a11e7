/*
 * Draws an image viewer in a GTK drawing area by way of an offscreen surface. A redraw runs
 * draw(), which sizes the surface in device pixels, lets the viewer paint on it, copies the pixels
 * into a fresh Cairo image and paints that image on the context, scaled back to view units. The
 * offscreen surface is kept between redraws; the Cairo image lives for one.
 */
#include "ui/native/cNativeImageViewer.h"

#include "graphics/cMacQuartzGraphics2D.h"
#include "platform/toolkit/CairoView.h"
#include "ui/cImageViewer.h"
#include "ui/native/cGtkView.h"

#include <cairo.h>

namespace zopUI
{

namespace
{
// Cairo's image surfaces hold premultiplied native-endian ARGB words.
void copyToSurface(platform::graphics2d::sBitmap const& pixels, cairo_surface_t* surface)
{
    // Direct writes to the surface's memory belong between the flush and mark_dirty, or Cairo may
    // work from stale contents.
    cairo_surface_flush(surface);
    unsigned char* const data = cairo_image_surface_get_data(surface);
    int const stride = cairo_image_surface_get_stride(surface);
    for (unsigned y = 0; y < pixels.mHeight; ++y)
    {
        // Cairo picks its own stride, so source and target rows are each addressed by their own
        // row length.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        uint8_t const* source = pixels.mPixels.data() + y * pixels.getRowBytes();
        for (unsigned x = 0; x < pixels.mWidth; ++x, source += 4)
        {
            uint32_t const alpha = source[3];
            // Adding 127 rounds to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100,
            // and at alpha 255 a value stays as it is.
            auto premultiply = [alpha](uint8_t value) { return (uint32_t(value) * alpha + 127) / 255; };
            row[x] = alpha << 24 | premultiply(source[0]) << 16 | premultiply(source[1]) << 8 |
                     premultiply(source[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
}
} // namespace

cNativeImageViewer::cNativeImageViewer(cComponent& viewer)
    : cNativeComponent(viewer), mViewer(std::dynamic_pointer_cast<cImageViewer>(getComponent()))
{
}

cNativeImageViewer::~cNativeImageViewer() = default;

std::unique_ptr<cNativeView> cNativeImageViewer::createView()
{
    auto view = std::make_unique<platform::toolkit::CairoView>();
    // Moving the unique_ptr into cGtkView leaves the view object where it is, so this pointer
    // stays good for the draw function the view holds.
    auto* const drawn = view.get();
    view->setDrawFunction([this, drawn](cairo_t* context, int width, int height)
                          { draw(context, width, height, drawn->scaleFactor()); });
    return std::make_unique<cGtkView>(std::move(view));
}

void cNativeImageViewer::draw(cairo_t* context, int width, int height, int scale)
{
    auto const viewer = mViewer.lock();
    if (!viewer || width <= 0 || height <= 0)
        return;
    zopGraphics::cGraphics2D::Size const size{width * scale, height * scale};
    if (!mSurface)
        mSurface = std::make_unique<zopGraphics::cMacQuartzGraphics2D>(size, true);
    mSurface->setSize(size);
    mSurface->setScale(float(scale));
    mSurface->beginDraw({0, 0, size.width, size.height});
    // A viewer that draws no background shows the view's own through it.
    mSurface->setColor(zopGraphics::cGraphics2D::Color::kClear);
    mSurface->clear();
    viewer->paint(*mSurface);
    mSurface->endDraw();
    platform::graphics2d::sBitmap const pixels = mSurface->getContext()->copyPixels();

    cairo_surface_t* const image =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pixels.mWidth), int(pixels.mHeight));
    copyToSurface(pixels, image);
    cairo_save(context);
    // At scale 2 a view of 100 by 50 has an image of 200 by 100; halving the context's scale maps
    // one image pixel to one device pixel.
    cairo_scale(context, 1.0 / scale, 1.0 / scale);
    cairo_set_source_surface(context, image, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
    cairo_surface_destroy(image);
}

} // namespace zopUI
