/*
 * Draws shapes, bitmaps and text onto a cairo surface, with Pango laying out the text, and reads
 * the result back as straight-alpha pixels. A canvas makes its own image surface or shares the one
 * behind a context it is given; either way it holds one reference to the surface and one to the
 * context. Colours of shapes and text pass through setSource, which scales them by the canvas
 * alpha. Drawing and measuring text both start from makeLayout and so follow the same font rules,
 * and the per-character queries answer by UTF-16 unit although the text is UTF-8.
 */
#include "platform/graphics2d/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <cairo.h>
#include <pango/pangocairo.h>

namespace platform::graphics2d
{
namespace
{

// Builds the layout for one text and style; the caller owns it and must release it with
// g_object_unref. A wrapWidth or height of 0 or less means no limit. With a width, word-wrapped
// text breaks into lines, while other text is cut with an ellipsis.
PangoLayout* makeLayout(cairo_t* context, std::string const& text, sTextStyle const& style, double wrapWidth,
                        double height)
{
    PangoLayout* layout = pango_cairo_create_layout(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.mFamily.empty() ? getDefaultFamily().c_str()
                                                                  : style.mFamily.c_str());
    // The absolute size is in device units, not points, and Pango counts in 1/1024 units: a size
    // of 12.5 becomes 12800. Sizes below 1 are raised to 1.
    pango_font_description_set_absolute_size(font, std::max(style.mSize, 1.0) * PANGO_SCALE);
    pango_font_description_set_weight(font, style.mBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style.mItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description, so this one can go at once.
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    static constexpr PangoAlignment kAlignments[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT};
    // The clamp keeps the table index valid: negative values align left, values above 2 align
    // right.
    pango_layout_set_alignment(layout, kAlignments[std::clamp(style.mAlignment, 0, 2)]);
    if (wrapWidth > 0)
    {
        pango_layout_set_width(layout, static_cast<int>(wrapWidth * PANGO_SCALE));
        if (style.mWordWrap)
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        else
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    // The height only limits how many lines are filled before the ellipsis, so it is not set for
    // word-wrapped text.
    if (height > 0 && !style.mWordWrap)
        pango_layout_set_height(layout, static_cast<int>(height * PANGO_SCALE));
    return layout;
}

// The byte offset in the UTF-8 text of the code point that holds each UTF-16
// unit, a surrogate pair's two units sharing one.
std::vector<int> unitByteOffsets(std::string const& text)
{
    std::vector<int> offsets;
    // The byte count is an upper bound, since a code point that takes two units has four bytes in
    // UTF-8.
    offsets.reserve(text.size());
    for (char const* p = text.c_str(); *p;)
    {
        int const offset = static_cast<int>(p - text.c_str());
        gunichar const point = g_utf8_get_char_validated(p, -1);
        offsets.push_back(offset);
        // Code points from 0x10000 up take two UTF-16 units. For "a", U+1F600 and "b" the offsets
        // are 0, 1, 1, 5. The two error results are huge as unsigned values and would pass the
        // range test, so they are excluded first and count as one unit.
        if (point != static_cast<gunichar>(-1) && point != static_cast<gunichar>(-2) && point >= 0x10000)
            offsets.push_back(offset);
        p = g_utf8_next_char(p);
    }
    return offsets;
}

double toUnits(int pangoUnits)
{
    return static_cast<double>(pangoUnits) / PANGO_SCALE;
}

} // namespace

std::string const& getDefaultFamily()
{
    static std::string const family = "DejaVu Sans";
    return family;
}

double getSystemFontSize()
{
    return 13.0;
}

// Each initialiser reads members set before it, and C++ initialises in declaration order, so the
// class must declare the size, the surface and the context in this order. Negative sizes become 0.
cCanvas::cCanvas(int width, int height)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight)),
      mContext(cairo_create(mSurface))
{
}

// Takes its own references, so the caller keeps its context and the destructor can treat both
// kinds of canvas alike. Drawing goes into the caller's context and shares its transform, clip and
// source.
cCanvas::cCanvas(cairo_t* context, int width, int height)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mSurface(cairo_surface_reference(cairo_get_target(context))), mContext(cairo_reference(context))
{
}

cCanvas::~cCanvas()
{
    cairo_destroy(mContext);
    cairo_surface_destroy(mSurface);
}

// Saves the cairo state only; mAlpha is a member of the canvas and is not brought back by restore.
void cCanvas::save()
{
    cairo_save(mContext);
}

void cCanvas::restore()
{
    cairo_restore(mContext);
}

void cCanvas::scale(double sx, double sy)
{
    cairo_scale(mContext, sx, sy);
}

void cCanvas::setAntialias(bool on)
{
    cairo_set_antialias(mContext, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void cCanvas::setSource(sColor const& color)
{
    cairo_set_source_rgba(mContext, color.mRed, color.mGreen, color.mBlue, color.mAlpha * mAlpha);
}

// The source operator replaces the pixels instead of blending over them, so a translucent or null
// colour really clears what was there. The paint still respects the current clip, and the save and
// restore pair keeps the operator and colour from leaking into later drawing.
void cCanvas::clear(sColor const* color)
{
    cairo_save(mContext);
    cairo_set_operator(mContext, CAIRO_OPERATOR_SOURCE);
    if (color)
        setSource(*color);
    else
        cairo_set_source_rgba(mContext, 0, 0, 0, 0);
    cairo_paint(mContext);
    cairo_restore(mContext);
}

void cCanvas::fillRect(double x, double y, double w, double h, sColor const& color)
{
    setSource(color);
    cairo_rectangle(mContext, x, y, w, h);
    cairo_fill(mContext);
}

// Cairo centres the line on the edge: with a lineWidth of 2 and x at 10, the left side covers 9 to
// 11.
void cCanvas::strokeRect(double x, double y, double w, double h, double lineWidth, sColor const& color)
{
    setSource(color);
    cairo_set_line_width(mContext, lineWidth);
    cairo_rectangle(mContext, x, y, w, h);
    cairo_stroke(mContext);
}

void cCanvas::roundedPath(double x, double y, double w, double h, double radius)
{
    if (radius > 0)
    {
        // The radius is held to half the shorter side so that the arcs cannot overlap: 100 by 20
        // with radius 15 uses 10, which makes the short ends half circles.
        double const r = std::min(radius, std::min(w, h) / 2);
        // Without a new sub-path cairo would draw a line from the current point to the start of
        // the first arc.
        cairo_new_sub_path(mContext);
        cairo_arc(mContext, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(mContext, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(mContext, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(mContext, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(mContext);
    }
    else
        cairo_rectangle(mContext, x, y, w, h);
}

// The state saved here stays open until endClip, so the two calls must be paired and nest with
// save and restore. Other cairo state changed in between is undone by endClip too.
void cCanvas::clip(double x, double y, double w, double h, double radius)
{
    cairo_save(mContext);
    roundedPath(x, y, w, h, radius);
    cairo_clip(mContext);
}

void cCanvas::endClip()
{
    cairo_restore(mContext);
}

void cCanvas::roundedRect(double x, double y, double w, double h, double radius, bool fill, double lineWidth,
                          sColor const& color)
{
    setSource(color);
    roundedPath(x, y, w, h, radius);
    if (fill)
        cairo_fill(mContext);
    else
    {
        cairo_set_line_width(mContext, lineWidth);
        cairo_stroke(mContext);
    }
}

void cCanvas::line(double x1, double y1, double x2, double y2, double lineWidth, sColor const& color)
{
    setSource(color);
    cairo_set_line_width(mContext, lineWidth);
    cairo_move_to(mContext, x1, y1);
    cairo_line_to(mContext, x2, y2);
    cairo_stroke(mContext);
}

void cCanvas::drawBitmap(sBitmap const& bitmap, double x, double y, double w, double h)
{
    // A short pixel vector would be read past its end, and a zero scale would make the matrix
    // singular, which puts the cairo context into a lasting error state.
    if (bitmap.mWidth == 0 || bitmap.mHeight == 0 || w == 0 || h == 0 ||
        bitmap.mPixels.size() < bitmap.getRowBytes() * bitmap.mHeight)
        return;
    // Cairo takes premultiplied native-endian ARGB words.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(bitmap.mWidth),
                                                        static_cast<int>(bitmap.mHeight));
    unsigned char* target = cairo_image_surface_get_data(image);
    int const stride = cairo_image_surface_get_stride(image);
    for (unsigned row = 0; row < bitmap.mHeight; ++row)
        for (unsigned column = 0; column < bitmap.mWidth; ++column)
        {
            uint8_t const* p = bitmap.mPixels.data() + row * bitmap.getRowBytes() + column * bitmap.mChannels;
            bool const grey = bitmap.mChannels <= 2;
            // Grey bitmaps repeat their first channel for all three colours; the alpha, where
            // there is one, is the last channel.
            uint32_t const r = p[0], g = grey ? p[0] : p[1], b = grey ? p[0] : p[2];
            uint32_t const a = bitmap.hasAlpha() ? p[bitmap.mChannels - 1] : 255;
            // Adding 127 rounds the division to the nearest value: a component of 200 at alpha 128
            // gives (25600 + 127) / 255 = 100.
            uint32_t const word =
                a << 24 | (r * a + 127) / 255 << 16 | (g * a + 127) / 255 << 8 | (b * a + 127) / 255;
            std::memcpy(target + row * stride + column * 4, &word, 4);
        }
    // The pixels were written behind cairo's back, so it must be told before it uses the surface.
    cairo_surface_mark_dirty(image);
    cairo_save(mContext);
    // The image is painted at its own size from the origin; the translation and scale place it in
    // the target, so a 50 pixel wide bitmap drawn with w = 100 is doubled.
    cairo_translate(mContext, x, y);
    cairo_scale(mContext, w / bitmap.mWidth, h / bitmap.mHeight);
    cairo_set_source_surface(mContext, image, 0, 0);
    cairo_paint_with_alpha(mContext, mAlpha);
    cairo_restore(mContext);
    cairo_surface_destroy(image);
}

// The wrap width counts only for word-wrapped text. Other text is measured at its full natural
// width, without the ellipsis drawText may apply.
sTextSize cCanvas::measureText(std::string const& text, sTextStyle const& style, double wrapWidth) const
{
    PangoLayout* layout = makeLayout(mContext, text, style, style.mWordWrap ? wrapWidth : 0, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return {static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE};
}

// Gives the x position before each UTF-16 unit plus the end of the text, so the result has one
// entry more than there are units. The text is laid out without wrapping.
std::vector<double> cCanvas::characterBoundaries(std::string const& text, sTextStyle const& style) const
{
    PangoLayout* layout = makeLayout(mContext, text, style, 0, 0);
    std::vector<int> const offsets = unitByteOffsets(text);
    std::vector<double> boundaries;
    boundaries.reserve(offsets.size() + 1);
    double previous = 0;
    for (size_t unit = 0; unit < offsets.size(); ++unit)
    {
        int x = 0;
        pango_layout_index_to_line_x(layout, offsets[unit], 0, nullptr, &x);
        // The maximum keeps the positions from ever decreasing, even where the layout runs right
        // to left. The second half of a surrogate pair repeats the position of the first.
        previous = unit == 0 ? 0 : std::max(previous, toUnits(x));
        boundaries.push_back(previous);
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    boundaries.push_back(std::max(previous, toUnits(logical.x + logical.width)));
    g_object_unref(layout);
    return boundaries;
}

// Gives one box per UTF-16 unit, relative to the layout's top left corner; both units of a
// surrogate pair get the same box.
std::vector<sTextBox> cCanvas::characterBoxes(std::string const& text, sTextStyle const& style,
                                              double wrapWidth) const
{
    PangoLayout* layout = makeLayout(mContext, text, style, style.mWordWrap ? wrapWidth : 0, 0);
    std::vector<sTextBox> boxes;
    for (int const offset : unitByteOffsets(text))
    {
        PangoRectangle box;
        pango_layout_index_to_pos(layout, offset, &box);
        // Right-to-left runs report a negative width from the trailing edge.
        if (box.width < 0)
        {
            // A box at x = 50 with width -8 becomes x = 42 with width 8.
            box.x += box.width;
            box.width = -box.width;
        }
        boxes.push_back({toUnits(box.x), toUnits(box.y), toUnits(box.width), toUnits(box.height)});
    }
    g_object_unref(layout);
    return boxes;
}

void cCanvas::drawText(std::string const& text, sTextStyle const& style, double x, double y, double w,
                       double h)
{
    PangoLayout* layout = makeLayout(mContext, text, style, w, h);
    cairo_save(mContext);
    // Text and shadow are both cut at the rectangle, so a shadow offset cannot draw outside it.
    cairo_rectangle(mContext, x, y, w, h);
    cairo_clip(mContext);
    if (style.mShadow)
    {
        setSource(style.mShadowColor);
        // The shadow offset is measured with y upwards.
        cairo_move_to(mContext, x + style.mShadowX, y - style.mShadowY);
        pango_cairo_show_layout(mContext, layout);
    }
    setSource(style.mColor);
    cairo_move_to(mContext, x, y);
    pango_cairo_show_layout(mContext, layout);
    cairo_restore(mContext);
    g_object_unref(layout);
}

// Undoes the premultiplication and packs the rows, leaving out cairo's stride padding. A surface
// that is not an image in memory gives an empty bitmap.
sBitmap cCanvas::copyPixels() const
{
    if (cairo_surface_get_type(mSurface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    // Drawing cairo still holds back must reach the memory before it is read directly.
    cairo_surface_flush(mSurface);
    // A context handed in may draw into a smaller part of a larger surface.
    int const width = std::min(mWidth, cairo_image_surface_get_width(mSurface));
    int const height = std::min(mHeight, cairo_image_surface_get_height(mSurface));
    sBitmap bitmap{static_cast<unsigned>(width), static_cast<unsigned>(height), 4, {}};
    bitmap.mPixels.resize(bitmap.getRowBytes() * bitmap.mHeight);
    unsigned char const* source = cairo_image_surface_get_data(mSurface);
    int const stride = cairo_image_surface_get_stride(mSurface);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            uint32_t word;
            std::memcpy(&word, source + row * stride + column * 4, 4);
            uint32_t const a = word >> 24;
            uint8_t* out = bitmap.mPixels.data() + (static_cast<size_t>(row) * width + column) * 4;
            for (int channel = 0; channel < 3; ++channel)
            {
                // The shifts are 16, 8 and 0, which take red, green and blue from the ARGB word in
                // the order of the bitmap's channels.
                uint32_t const value = word >> (16 - 8 * channel) & 0xFF;
                out[channel] =
                    static_cast<uint8_t>(a == 0 ? 0 : std::min<uint32_t>(255, (value * 255 + a / 2) / a));
            }
            out[3] = static_cast<uint8_t>(a);
        }
    return bitmap;
}

} // namespace platform::graphics2d
