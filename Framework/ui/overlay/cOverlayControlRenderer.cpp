/*
 * Passes drawing calls from overlay controls on to a graphics surface. Controls draw in their own
 * coordinates; mTranslation moves shapes, images and text to their place on the surface, and
 * mAlpha fades them. Shapes combine the current colour with mAlpha just before drawing, whereas
 * images take only the alpha and text keeps its own colour. Lines and images also have their y
 * turned round, because the surface places those from the bottom.
 */
#include "ui/overlay/cOverlayControlRenderer.h"

namespace zopUI
{

namespace
{
// The radius rule: relative radii are a fraction of the height.
float effectiveRadius(float radius, bool relative, float height)
{
    // For example, a relative 0.1 at a height of 20 gives 2, while an absolute 10 stays 10 at any
    // height.
    return relative ? radius * height : radius;
}
} // namespace

cOverlayControlRenderer::cOverlayControlRenderer(std::shared_ptr<zopGraphics::cGraphics2D> graphics)
    : mGraphics(std::move(graphics))
{
}

std::unique_ptr<cOverlayControlRenderer>
cOverlayControlRenderer::create(std::shared_ptr<zopGraphics::cGraphics2D> graphics)
{
    return std::make_unique<cOverlayControlRenderer>(std::move(graphics));
}

// Combines the two alphas at drawing time and leaves mColor untouched, so fading never builds up
// from call to call. A colour alpha of 0.5 under an mAlpha of 0.5 is drawn at 0.25.
void cOverlayControlRenderer::prepareColor()
{
    mGraphics->setColor({mColor.red, mColor.green, mColor.blue, mColor.alpha * mAlpha});
}

// Dividing by the scale turns the surface height into the units controls use: 1200 at scale 2 is
// 600, so y 100 becomes 500.
float cOverlayControlRenderer::flippedY(float y) const
{
    return static_cast<float>(mGraphics->getSize().height) / mGraphics->getScale() - y;
}

void cOverlayControlRenderer::clear()
{
    prepareColor();
    mGraphics->clear();
}

void cOverlayControlRenderer::getClipBounds(int& x, int& y, int& w, int& h)
{
    mGraphics->getClipBounds(x, y, w, h);
}

void cOverlayControlRenderer::clip(int x, int y, int w, int h, float radius, bool relative)
{
    if (radius == 0)
    {
        mGraphics->clipRect(x, y, w, h, relative);
        return;
    }
    // The radius is cut to a whole number, as in the integer drawRect and fillRect, so 0.1 of a
    // height of 25 gives 2.
    auto const r =
        static_cast<float>(static_cast<int>(effectiveRadius(radius, relative, static_cast<float>(h))));
    mGraphics->clipToPath(mGraphics->createRoundedRectPath(static_cast<float>(x), static_cast<float>(y),
                                                           static_cast<float>(w), static_cast<float>(h), r));
}

void cOverlayControlRenderer::endClip()
{
    mGraphics->endClip();
}

void cOverlayControlRenderer::drawLine(int width, int x1, int y1, int x2, int y2)
{
    prepareColor();
    // Translation comes before the flip, because the flip is measured against the whole surface.
    // At a surface height of 600, y 0 becomes row 599 and y 599 becomes row 0.
    Point const a = translated(x1, y1), b = translated(x2, y2);
    // The surface measures line positions from the bottom edge of pixel rows.
    auto const row = [this](int y) { return static_cast<int>(flippedY(static_cast<float>(y))) - 1; };
    mGraphics->drawLine(width, a.x, row(a.y), b.x, row(b.y));
}

void cOverlayControlRenderer::drawLine(float x1, float y1, float x2, float y2)
{
    drawLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
}

void cOverlayControlRenderer::drawLine(float width, float x1, float y1, float x2, float y2)
{
    drawLine(static_cast<int>(width), static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
             static_cast<int>(y2));
}

void cOverlayControlRenderer::drawRect(int x, int y, int w, int h, int lineWidth, float radius, bool relative)
{
    prepareColor();
    Point const p = translated(x, y);
    // A radius below one becomes 0 here and gives square corners: 0.1 of a height of 9 is 0.9,
    // which is cut to 0.
    int const r = static_cast<int>(effectiveRadius(radius, relative, static_cast<float>(h)));
    if (r <= 0)
        mGraphics->strokeRect(p.x, p.y, w, h, lineWidth);
    else
        mGraphics->strokeRoundedRect(p.x, p.y, w, h, lineWidth, r);
}

// Keeps fractions for rounded corners, so a radius of 0.9 still counts as rounded, unlike in the
// integer version. Square corners go through the surface's integer call, and there the position is
// cut only after translation.
void cOverlayControlRenderer::drawRect(float x, float y, float w, float h, float lineWidth, float radius,
                                       bool relative)
{
    prepareColor();
    float const r = effectiveRadius(radius, relative, h);
    float const px = x + static_cast<float>(mTranslation.x), py = y + static_cast<float>(mTranslation.y);
    if (r > 0)
        mGraphics->strokeRoundedRect(px, py, w, h, lineWidth, r);
    else
        mGraphics->strokeRect(static_cast<int>(px), static_cast<int>(py), static_cast<int>(w),
                              static_cast<int>(h), static_cast<int>(lineWidth));
}

// Each corner has its own radius, and relative ones are all fractions of the height. There is no
// separate path for square corners.
void cOverlayControlRenderer::drawRect(float x, float y, float w, float h, float lineWidth, float radius1,
                                       float radius2, float radius3, float radius4, bool relative)
{
    prepareColor();
    mGraphics->drawRectWithCornerRadii(
        x + static_cast<float>(mTranslation.x), y + static_cast<float>(mTranslation.y), w, h,
        effectiveRadius(radius1, relative, h), effectiveRadius(radius2, relative, h),
        effectiveRadius(radius3, relative, h), effectiveRadius(radius4, relative, h), lineWidth);
}

void cOverlayControlRenderer::fillRect(int x, int y, int w, int h, float radius, bool relative)
{
    prepareColor();
    Point const p = translated(x, y);
    // The same cut to whole numbers as in the integer drawRect, so a frame and a fill of equal
    // height get equal corners.
    int const r = static_cast<int>(effectiveRadius(radius, relative, static_cast<float>(h)));
    if (r <= 0)
        mGraphics->fillRect(p.x, p.y, w, h);
    else
        mGraphics->fillRoundedRect(p.x, p.y, w, h, r);
}

void cOverlayControlRenderer::fillRect(float x, float y, float w, float h, float radius, bool relative)
{
    prepareColor();
    float const r = effectiveRadius(radius, relative, h);
    float const px = x + static_cast<float>(mTranslation.x), py = y + static_cast<float>(mTranslation.y);
    // Only a positive radius keeps fractional positions and sizes; otherwise they are cut to whole
    // units.
    if (r > 0)
        mGraphics->fillRoundedRect(px, py, w, h, r);
    else
        mGraphics->fillRect(static_cast<int>(px), static_cast<int>(py), static_cast<int>(w),
                            static_cast<int>(h));
}

void cOverlayControlRenderer::drawOval(float x, float y, float w, float h, float lineWidth)
{
    prepareColor();
    mGraphics->strokeOval(x + static_cast<float>(mTranslation.x), y + static_cast<float>(mTranslation.y), w,
                          h, lineWidth);
}

void cOverlayControlRenderer::fillOval(float x, float y, float w, float h)
{
    prepareColor();
    // The filled oval is one unit smaller each way than the size given, so 10 by 10 covers 9 by 9;
    // drawOval passes its size unchanged.
    mGraphics->fillOval(x + static_cast<float>(mTranslation.x), y + static_cast<float>(mTranslation.y), w - 1,
                        h - 1);
}

// The surface wants the image's lower edge, measured from the bottom: at a surface height of 600,
// an image at y 100 and 50 high gets 450. prepareColor is not needed, as the alpha goes along as
// an argument.
void cOverlayControlRenderer::drawImage(zopImaging::cImage const& image, int x, int y, int w, int h)
{
    Point const p = translated(x, y);
    int const bottom = static_cast<int>(flippedY(static_cast<float>(p.y + h)));
    mGraphics->drawImage(image, p.x, bottom, w, h, mColor.alpha * mAlpha);
}

void cOverlayControlRenderer::drawImage(zopImaging::cImage const& image, int x, int y)
{
    drawImage(image, x, y, static_cast<int>(image.getWidth()), static_cast<int>(image.getHeight()));
}

void cOverlayControlRenderer::drawImageAt(zopImaging::cImage const& image, int x, int y)
{
    Point const p = translated(x, y);
    // No target size is passed on here; the image's own height only serves to find its lower edge.
    int const bottom =
        static_cast<int>(flippedY(static_cast<float>(p.y) + static_cast<float>(image.getHeight())));
    mGraphics->drawImage(image, zopGraphics::sImagePlacement{p.x, bottom, 1.0f, mColor.alpha * mAlpha});
}

// Only the target is translated and flipped; the source rectangle, sx to sh, is handed over as
// given.
void cOverlayControlRenderer::drawImage(zopImaging::cImage const& image, int x, int y, int w, int h, int sx,
                                        int sy, int sw, int sh)
{
    Point const p = translated(x, y);
    int const bottom = static_cast<int>(flippedY(static_cast<float>(p.y + h)));
    mGraphics->drawImage(image, p.x, bottom, w, h, mColor.alpha * mAlpha, sx, sy, sw, sh);
}

// Only the size is kept from the measured rectangle, so the translation plays no part.
zopMath::Dimension2<int> cOverlayControlRenderer::measureTextRegion(zopGraphics::cTextRegion const& region)
{
    zopMath::Rectangle<int> const r = mGraphics->measureTextRegion(region, {0, 0});
    return {r.width, r.height};
}

zopMath::Dimension2<float> cOverlayControlRenderer::measureText(zopGraphics::cTextRegion const& region)
{
    zopGraphics::cGraphics2D::Size const size = mGraphics->measureText(region);
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

void cOverlayControlRenderer::drawTextRegion(zopGraphics::cTextRegion const& region)
{
    // The shift and the fade go into a copy. Callers reuse their regions, as menu rows do, and
    // changing the original would add the translation again on each draw.
    zopGraphics::cTextRegion copy(region);
    RectF bounds = copy.getBounds();
    bounds.x += static_cast<float>(mTranslation.x);
    bounds.y += static_cast<float>(mTranslation.y);
    copy.setBounds(bounds, copy.isBoundsFixed());
    Color text = copy.getTextColor();
    text.alpha *= mAlpha;
    copy.setTextColor(text);
    mGraphics->drawTextRegion(copy);
}

// The region goes in with its own bounds, without the translation that drawTextRegion adds.
std::vector<float> cOverlayControlRenderer::getCharacterBoundaries(zopGraphics::cTextRegion const& region)
{
    return mGraphics->getCharacterBoundaries(region);
}

std::vector<cOverlayControlRenderer::RectF>
cOverlayControlRenderer::getCharacterRects(zopGraphics::cTextRegion const& region)
{
    return mGraphics->getCharacterRects(region);
}

int32_t cOverlayControlRenderer::createRectPath(float x, float y, float w, float h)
{
    // A rounded path with radius 0 serves as the plain rectangle.
    return mGraphics->createRoundedRectPath(x + static_cast<float>(mTranslation.x),
                                            y + static_cast<float>(mTranslation.y), w, h, 0);
}

// Undoes the shift made by createRectPath: x 5 under a translation of 20 is stored as 25 and comes
// back as 5. This holds only while the translation is the same as when the path was made.
cOverlayControlRenderer::Rect cOverlayControlRenderer::getPathBounds(int32_t path)
{
    Rect bounds = mGraphics->getPathBounds(path);
    bounds.x -= mTranslation.x;
    bounds.y -= mTranslation.y;
    return bounds;
}

} // namespace zopUI
