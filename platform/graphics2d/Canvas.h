#pragma once

#include "platform/graphics2d/Bitmap.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::graphics2d
{

struct sColor
{
    double mRed = 0, mGreen = 0, mBlue = 0, mAlpha = 0;
};

// How text is set: the default UI family at a size in points, wrapped at word
// boundaries within a width or cut off at the tail, aligned in its rectangle
// (0 natural/left, 1 centre, 2 right), with an optional shadow.
struct sTextStyle
{
    std::string mFamily;
    double mSize = 12;
    bool mBold = false;
    bool mItalic = false;
    bool mWordWrap = false;
    int mAlignment = 0;
    sColor mColor{1, 1, 1, 1};
    bool mShadow = false;
    sColor mShadowColor{0, 0, 0, 0.5};
    double mShadowX = 0, mShadowY = 0;
};

struct sTextSize
{
    double mWidth = 0, mHeight = 0;
};

struct sTextBox
{
    double mX = 0, mY = 0, mWidth = 0, mHeight = 0;
};

// The family used when none is named, and the default UI font size.
std::string const& getDefaultFamily();
double getSystemFontSize();

// An off-screen RGBA canvas with the origin at the top left and y downwards.
// Shapes and text are antialiased; pixels are read back with straight alpha.
class cCanvas
{
public:
    cCanvas(int width, int height);
    // Draws through a context the caller made (a view's, for one redraw), of
    // the given size in its units; the canvas holds a reference to it. Only a
    // context on an image surface has pixels to read back.
    cCanvas(cairo_t* context, int width, int height);
    ~cCanvas();
    cCanvas(cCanvas const&) = delete;
    cCanvas& operator=(cCanvas const&) = delete;

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }

    void save();
    void restore();
    void scale(double sx, double sy);
    void setAntialias(bool on);
    void setAlpha(double alpha) { mAlpha = alpha; }

    // Clears to transparent, or fills the whole canvas with the colour.
    void clear(sColor const* color);
    void fillRect(double x, double y, double w, double h, sColor const& color);
    void strokeRect(double x, double y, double w, double h, double lineWidth, sColor const& color);
    // A rectangle whose corners are quarter circles of the radius (0: square).
    void roundedRect(double x, double y, double w, double h, double radius, bool fill, double lineWidth,
                     sColor const& color);
    void line(double x1, double y1, double x2, double y2, double lineWidth, sColor const& color);
    // Restricts drawing to the rectangle (rounded with a radius above 0) within
    // the current clip, until the matching endClip.
    void clip(double x, double y, double w, double h, double radius);
    void endClip();
    // Draws the bitmap scaled into the rectangle at the current alpha.
    void drawBitmap(sBitmap const& bitmap, double x, double y, double w, double h);

    // Size of the text; with a wrap width above 0 and word wrap, lines break
    // within it.
    sTextSize measureText(std::string const& text, sTextStyle const& style, double wrapWidth) const;
    // The x offset of the boundary before every UTF-16 unit of the text and
    // after the last: one entry more than units, the first 0. A unit inside a
    // cluster (a combining mark, a surrogate's second half) shares the
    // cluster's boundary, so the offsets never decrease.
    std::vector<double> characterBoundaries(std::string const& text, sTextStyle const& style) const;
    // The box of the cluster that holds each UTF-16 unit, lines broken as
    // measureText breaks them.
    std::vector<sTextBox> characterBoxes(std::string const& text, sTextStyle const& style,
                                         double wrapWidth) const;
    // Draws the text into the rectangle: wrapped or cut at the tail, aligned.
    void drawText(std::string const& text, sTextStyle const& style, double x, double y, double w, double h);

    // The pixels as 8-bit RGBA rows, top first, straight alpha.
    sBitmap copyPixels() const;

private:
    void setSource(sColor const& color);
    void roundedPath(double x, double y, double w, double h, double radius);

    int mWidth;
    int mHeight;
    double mAlpha = 1.0;
    cairo_surface_t* mSurface;
    cairo_t* mContext;
};

} // namespace platform::graphics2d
