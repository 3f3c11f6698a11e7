/*
 * Draws a round colour swatch with cairo and turns a primary click on it into a toggle of the
 * model. Changes of the model's selection, colour, image name or title, and of the enabled state,
 * just ask for a redraw, and the drawing reads what it needs from the model at that time. The only
 * state kept between draws is the last named image, so that its file is not read each time.
 */
#include "ui/native/cNativeColorSwatch.h"

#include "io/Resources.h"
#include "platform/toolkit/CairoView.h"
#include "ui/cToggleButton.h"
#include "ui/native/cGtkView.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <numbers>
#include <string>

namespace zopUI
{

namespace
{
// The ring of the selected swatch and the gap between it and the disc.
constexpr double kRingWidth = 2;
constexpr double kRingGap = 2;

// The title, a letter naming the colour, centred on the disc in the colour
// opposite the disc's, so that it reads on any colour.
void drawTitle(cairo_t* context, std::string const& title, zopMath::Color3<float> const& disc, double centreX,
               double centreY, double radius, double alpha)
{
    PangoLayout* const layout = pango_cairo_create_layout(context);
    PangoFontDescription* const font = pango_font_description_from_string("Sans Bold");
    // The absolute size makes the letter about as high as the disc's radius in pixels, whatever
    // the font resolution; the lower limit of 1 keeps the size above zero.
    pango_font_description_set_absolute_size(font, std::max(radius, 1.0) * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout has made its own copy of the description, so this one can be freed before the
    // text is drawn.
    pango_font_description_free(font);
    pango_layout_set_text(layout, title.c_str(), -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // A layout is drawn from its top left corner, so half its size is taken off the centre.
    cairo_move_to(context, centreX - width / 2.0, centreY - height / 2.0);
    // Each channel is turned round: a yellow disc of 1, 1, 0 gets a blue letter of 0, 0, 1.
    cairo_set_source_rgba(context, 1 - disc.red, 1 - disc.green, 1 - disc.blue, alpha);
    pango_cairo_show_layout(context, layout);
    g_object_unref(layout);
}
} // namespace

void cNativeColorSwatch::sSurfaceRelease::operator()(cairo_surface_t* surface) const
{
    // Gives up this owner's reference; cairo frees the surface when no other reference is left.
    cairo_surface_destroy(surface);
}

cNativeColorSwatch::cNativeColorSwatch(cComponent& component)
    : cNativeComponent(component), mSwatch(std::dynamic_pointer_cast<cCircularColorButton>(getComponent()))
{
    if (auto model = mSwatch.lock())
    {
        model->toggleStateChanged.addConnection(this, &cNativeColorSwatch::selectionChanged);
        model->buttonColorChanged.connect(this, [this](zopMath::Color3<float> const&) { redraw(); });
        model->colorImageNameChanged.connect(this, [this](zopCore::cString const&) { redraw(); });
        model->textChanged.connect(this, [this](zopCore::cString const&) { redraw(); });
    }
}

cNativeColorSwatch::~cNativeColorSwatch()
{
    if (auto model = mSwatch.lock())
    {
        model->toggleStateChanged.removeConnection(this, &cNativeColorSwatch::selectionChanged);
        model->buttonColorChanged.disconnect(this);
        model->colorImageNameChanged.disconnect(this);
        model->textChanged.disconnect(this);
    }
}

std::unique_ptr<cNativeView> cNativeColorSwatch::createView()
{
    auto view = std::make_unique<platform::toolkit::CairoView>();
    view->setDrawFunction([this](cairo_t* context, int width, int height) { draw(context, width, height); });
    view->setPointerHandler([this](platform::toolkit::sPointerEvent const& event) { pointer(event); });
    view->setCursorName("pointer");
    return std::make_unique<cGtkView>(std::move(view), cGtkView::kControl);
}

void cNativeColorSwatch::pointer(platform::toolkit::sPointerEvent const& event)
{
    // The click counts on the release, so pressing alone changes nothing.
    if (event.mKind != platform::toolkit::sPointerEvent::Kind::kUp || event.mButton != 1)
        return;
    auto const model = mSwatch.lock();
    // The area receives plain pointer events, so the enabled state, including that of the parents,
    // is tested here before toggling.
    if (!model || !model->isEnabledInHierarchy())
        return;
    auto const* view = toolkitView<platform::toolkit::CairoView>(*this);
    platform::toolkit::sSize const size = view ? view->size() : platform::toolkit::sSize{};
    // A release outside the area ends a press that was dragged away: no click.
    if (event.mX < 0 || event.mY < 0 || event.mX > size.mWidth || event.mY > size.mHeight)
        return;
    // No redraw is needed here: a change of the selection comes back through toggleStateChanged.
    model->toggle(false);
}

void cNativeColorSwatch::setEnabled(bool enabled)
{
    cNativeComponent::setEnabled(enabled);
    // The drawing fades a disabled swatch, so the area has to be painted again.
    redraw();
}

void cNativeColorSwatch::selectionChanged(bool)
{
    redraw();
}

void cNativeColorSwatch::redraw()
{
    if (auto* view = toolkitView<platform::toolkit::CairoView>(*this))
        view->setNeedsDisplay();
}

void cNativeColorSwatch::draw(cairo_t* context, int width, int height)
{
    auto const model = mSwatch.lock();
    if (!model || width <= 0 || height <= 0)
        return;
    double const centreX = width / 2.0, centreY = height / 2.0;
    double const outer = std::min(width, height) / 2.0;
    // In a 24 by 24 area outer is 12 and the disc's radius 8. The ring covers 10 to 12, which
    // leaves the gap from 8 to 10. In an area 6 high the result would be -1, so the radius is held
    // at 1.
    double const radius = std::max(outer - kRingWidth - kRingGap, 1.0);
    double const alpha = model->isEnabledInHierarchy() ? 1.0 : 0.4;

    if (model->colorImageName().isEmpty())
    {
        zopMath::Color3<float> const color = model->buttonColor();
        cairo_arc(context, centreX, centreY, radius, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(context, color.red, color.green, color.blue, alpha);
        // Keeps the circle as the current path, which the thin edge below strokes.
        cairo_fill_preserve(context);
        // A thin edge keeps a white or pale swatch visible on a light popup.
        cairo_set_source_rgba(context, 0, 0, 0, 0.25 * alpha);
        cairo_set_line_width(context, 1);
        cairo_stroke(context);
        if (std::string const title = model->text().toStdString(); !title.empty())
            drawTitle(context, title, color, centreX, centreY, radius, alpha);
    }
    else
        drawImage(context, centreX, centreY, radius);

    if (model->toggleState())
    {
        // A stroke lies half on each side of its path, so the path is moved in by half the ring's
        // width to keep the ring inside the area.
        cairo_arc(context, centreX, centreY, outer - kRingWidth / 2, 0, 2 * std::numbers::pi);
        cairo_set_source_rgba(context, 0.2, 0.45, 0.9, alpha);
        cairo_set_line_width(context, kRingWidth);
        cairo_stroke(context);
    }
}

void cNativeColorSwatch::drawImage(cairo_t* context, double centreX, double centreY, double radius)
{
    auto const model = mSwatch.lock();
    std::string const name = model->colorImageName().toStdString();
    if (name != mImageName)
    {
        // The name is noted before loading, so an image that is missing or cannot be read is not
        // tried again on every draw, only after the name changes.
        mImageName = name;
        mImage.reset();
        if (auto const path = zopIO::findResourcePath(model->colorImageName() + ".png"))
        {
            SurfacePtr image(cairo_image_surface_create_from_png(path->text().c_str()));
            // Cairo returns a surface object even when reading fails, so the status has to be
            // asked, not the pointer. A failed surface is released at the end of this block.
            if (cairo_surface_status(image.get()) == CAIRO_STATUS_SUCCESS)
                mImage = std::move(image);
        }
    }
    if (!mImage)
        return;
    int const imageWidth = cairo_image_surface_get_width(mImage.get());
    int const imageHeight = cairo_image_surface_get_height(mImage.get());
    if (imageWidth <= 0 || imageHeight <= 0)
        return;
    // The longer side fills the disc's diameter. With a radius of 8, an image of 64 by 32 is
    // scaled by 0.25 to 16 by 8 and centred.
    double const scale = 2 * radius / std::max(imageWidth, imageHeight);
    // Saved and restored around the clip and the scale, which would otherwise also apply to the
    // ring that draw() strokes next.
    cairo_save(context);
    cairo_arc(context, centreX, centreY, radius, 0, 2 * std::numbers::pi);
    cairo_clip(context);
    // Moved before scaling, so the offset is in the units of the area and not of the image.
    cairo_translate(context, centreX - imageWidth * scale / 2, centreY - imageHeight * scale / 2);
    cairo_scale(context, scale, scale);
    cairo_set_source_surface(context, mImage.get(), 0, 0);
    cairo_paint(context);
    cairo_restore(context);
}

} // namespace zopUI
