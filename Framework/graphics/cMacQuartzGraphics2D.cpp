/*
 * Draws 2D shapes, text and images through a platform canvas that is either owned off-screen or
 * handed in with setContext. Drawing belongs between beginDraw, which saves the canvas state and
 * applies the scale, and endDraw, which closes leftover clips and restores it. Without a canvas
 * the drawing calls do nothing, while text can still be measured and copyToImage throws. Filled
 * and stroked rounded shapes meet in roundedRect, and the three text queries and drawText share
 * textStyle. Line and image positions are flipped from bottom-up to top-down here; rectangles,
 * ovals, clips and text go to the canvas unflipped.
 */
#include "graphics/cMacQuartzGraphics2D.h"

#include "core/cExceptionBase.h"
#include "imaging/cMacCGImage.h"

#include <cmath>
#include <cstring>

namespace zopGraphics
{

// The base class's factory is defined here, so linking this file is what selects this surface. A
// second definition elsewhere in the program would clash with it.
std::unique_ptr<cGraphics2D> cGraphics2D::make(Size size, bool offscreen)
{
    return std::make_unique<cMacQuartzGraphics2D>(size, offscreen);
}

void cMacQuartzGraphics2D::beginDraw(zopMath::Rectangle<int>)
{
    // An off-screen canvas is kept between drawings while its size still matches, so earlier
    // pixels stay until clear is called. A size change replaces it and drops them.
    if (isOffscreen() &&
        (!mContext || mContext->getWidth() != getSize().width || mContext->getHeight() != getSize().height))
        mContext = std::make_shared<platform::graphics2d::cCanvas>(getSize().width, getSize().height);
    if (!mContext)
        return;
    // The saved state is what endDraw restores, so the scale does not pile up over repeated
    // drawings. At scale 2 a surface 200 pixels high is drawn on as 100 points.
    mContext->save();
    mContext->scale(getScale(), getScale());
}

void cMacQuartzGraphics2D::endDraw()
{
    if (!mContext)
        return;
    // Clips left open end with the drawing.
    for (; mClipDepth > 0; --mClipDepth)
        mContext->endClip();
    // The clips must be ended before this restore, since they were begun after the matching save
    // in beginDraw.
    mContext->restore();
}

void cMacQuartzGraphics2D::clipRect(int x, int y, int w, int h, bool)
{
    if (!mContext)
        return;
    // The last argument is the corner radius, so 0 gives square corners. The relative flag is
    // ignored.
    mContext->clip(x, y, w, h, 0);
    ++mClipDepth;
}

void cMacQuartzGraphics2D::endClip()
{
    // A call without an open clip is ignored, which keeps the count from going below zero and the
    // canvas from getting an unmatched endClip.
    if (!mContext || mClipDepth == 0)
        return;
    mContext->endClip();
    --mClipDepth;
}

int32_t cMacQuartzGraphics2D::createRoundedRectPath(float x, float y, float w, float h, float radius)
{
    mPaths.push_back({x, y, w, h, radius});
    // The size after the push is the new path's number: the first path gets 1, which leaves 0 free
    // to mean no path. After releasePaths numbering starts at 1 again, so old numbers must not be
    // kept.
    return static_cast<int32_t>(mPaths.size());
}

cMacQuartzGraphics2D::sPath const* cMacQuartzGraphics2D::findPath(int32_t path) const
{
    // The lower bound is tested before the cast, because a negative number would turn into a huge
    // index. The pointer is into mPaths and holds only until a path is added or the list is
    // cleared.
    return path >= 1 && static_cast<size_t>(path) <= mPaths.size() ? &mPaths[static_cast<size_t>(path) - 1]
                                                                   : nullptr;
}

int32_t cMacQuartzGraphics2D::copyPath(int32_t path)
{
    sPath const* found = findPath(path);
    // The fields are passed by value, so the push_back inside may move the list without harming
    // the copy. An unknown number gives 0.
    return found ? createRoundedRectPath(found->mX, found->mY, found->mWidth, found->mHeight, found->mRadius)
                 : 0;
}

void cMacQuartzGraphics2D::clipToPath(int32_t path)
{
    sPath const* found = findPath(path);
    if (!mContext || !found)
        return;
    // Counts as an open clip just like clipRect, so endClip or endDraw closes it. An unknown path
    // adds no clip and must not be matched by an endClip.
    mContext->clip(found->mX, found->mY, found->mWidth, found->mHeight, found->mRadius);
    ++mClipDepth;
}

zopMath::Rectangle<int> cMacQuartzGraphics2D::getPathBounds(int32_t path)
{
    sPath const* found = findPath(path);
    if (!found)
        return zopMath::Rectangle<int>::kZeroRectangle;
    // The casts cut toward zero: x 10.7 with width 5.9 gives 10 and 5, so the result can be
    // smaller than the path.
    return {static_cast<int>(found->mX), static_cast<int>(found->mY), static_cast<int>(found->mWidth),
            static_cast<int>(found->mHeight)};
}

platform::graphics2d::sColor cMacQuartzGraphics2D::currentColor() const
{
    Color const& c = getColor();
    return {c.red, c.green, c.blue, c.alpha};
}

void cMacQuartzGraphics2D::clear()
{
    if (!mContext)
        return;
    platform::graphics2d::sColor const color = currentColor();
    // The clear colour is passed as a null pointer; any other colour goes by the address of a
    // local that lives through the call.
    mContext->clear(getColor() == Color::kClear ? nullptr : &color);
}

void cMacQuartzGraphics2D::drawImage(zopImaging::cImage const& image, int x, int y, float scale, float alpha)
{
    drawImage(image, sImagePlacement{x, y, scale, alpha});
}

void cMacQuartzGraphics2D::drawImage(zopImaging::cImage const& image, int x, int y, int w, int, float alpha,
                                     int, int, int sw, int)
{
    // Only the ratio of w to sw sets the scale: w 50 and sw 200 draw the whole image at 0.25. The
    // height and the source origin play no part, and sw 0 gives scale 0 instead of a division by
    // zero.
    drawImage(image,
              sImagePlacement{x, y, sw == 0 ? 0.0f : static_cast<float>(w) / static_cast<float>(sw), alpha});
}

void cMacQuartzGraphics2D::drawImage(zopImaging::cImage const& image, sImagePlacement const& placement)
{
    if (!mContext || image.getWidth() == 0 || image.getHeight() == 0)
        return;
    // An image that is already a cMacCGImage supplies its own bitmap; any other kind is converted
    // for this call. The const_cast allows getCGImage to be called through the const reference.
    auto const* platformImage = dynamic_cast<zopImaging::cMacCGImage const*>(&image);
    auto const bitmap = platformImage ? const_cast<zopImaging::cMacCGImage*>(platformImage)->getCGImage()
                                      : zopImaging::cMacCGImage::createCGImage(image);
    // The bitmap's rows are top first whatever the image's row order; the
    // position is its bottom-left corner, measured from the bottom.
    float const w = static_cast<float>(image.getWidth()) * placement.mScale;
    // The height uses the absolute scale, so a negative scale turns only the width negative and
    // the vertical placement still works out.
    float const h = static_cast<float>(image.getHeight()) * std::fabs(placement.mScale);
    mContext->setAlpha(placement.mAlpha);
    // The flip turns the bottom edge into a top edge: with 100 points of height, mY 10 and h 30,
    // the top is at 60 and the bottom at 90, which is 10 from the bottom.
    mContext->drawBitmap(*bitmap, placement.mX, pointHeight() - static_cast<float>(placement.mY) - h, w, h);
    // Alpha is canvas state, so without this reset later drawing would inherit the image's
    // opacity.
    mContext->setAlpha(1.0);
}

void cMacQuartzGraphics2D::drawLine(int width, int x1, int y1, int x2, int y2)
{
    if (!mContext)
        return;
    // Positions are measured from the bottom; the half-pixel offset hits pixel
    // centres.
    float const height = pointHeight();
    // Save and restore keep the antialias change to this one line.
    mContext->save();
    mContext->setAntialias(false);
    // With a height of 100, y 0 becomes 99.5, the centre of the lowest row at scale 1.
    mContext->line(x1 + 0.5, height - (y1 + 0.5), x2 + 0.5, height - (y2 + 0.5), width, currentColor());
    mContext->restore();
}

void cMacQuartzGraphics2D::strokeRect(int x, int y, int w, int h, int lineWidth)
{
    if (!mContext)
        return;
    // The path is inset by half the line width so that the stroke stays inside
    // (x, y, w, h).
    int const o = lineWidth / 2;
    // With lineWidth 4 the offset is 2, so a 20 by 10 rectangle gives a path of 16 by 6.
    mContext->strokeRect(x + o, y + o, w - 2 * o, h - 2 * o, lineWidth, currentColor());
}

void cMacQuartzGraphics2D::fillRect(int x, int y, int w, int h)
{
    roundedRect(true, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                static_cast<float>(h), 0, 0);
}

void cMacQuartzGraphics2D::roundedRect(bool fill, float x, float y, float w, float h, float lineWidth,
                                       float radius)
{
    if (!mContext)
        return;
    // A stroke straddles its path, so the path moves in by half the line width: 100 by 50 with
    // lineWidth 4 becomes 96 by 46. A fill uses the full rectangle. The radius is passed on
    // unchanged.
    float const inset = fill ? 0.0f : lineWidth / 2;
    float const pw = w - 2 * inset, ph = h - 2 * inset;
    // A stroke at least as thick as the shape leaves no path, and nothing is drawn.
    if (pw <= 0 || ph <= 0)
        return;
    mContext->roundedRect(x + inset, y + inset, pw, ph, radius, fill, lineWidth, currentColor());
}

void cMacQuartzGraphics2D::strokeRoundedRect(float x, float y, float w, float h, float lineWidth,
                                             float radius)
{
    roundedRect(false, x, y, w, h, lineWidth, radius);
}

void cMacQuartzGraphics2D::fillRoundedRect(float x, float y, float w, float h, float radius)
{
    roundedRect(true, x, y, w, h, 0, radius);
}

void cMacQuartzGraphics2D::strokeOval(float x, float y, float w, float h, float lineWidth)
{
    // An oval is a rounded rectangle whose radius is half its width, which makes a circle when w
    // equals h.
    roundedRect(false, x, y, w, h, lineWidth, w / 2);
}

void cMacQuartzGraphics2D::strokeOval(int x, int y, int w, int h)
{
    // This overload always strokes 2 wide, and its radius is halved in integers: w 31 gives 15.
    roundedRect(false, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                static_cast<float>(h), 2, static_cast<float>(w / 2));
}

void cMacQuartzGraphics2D::fillOval(float x, float y, float w, float h)
{
    roundedRect(true, x, y, w, h, 0, w / 2);
}

platform::graphics2d::sTextStyle cMacQuartzGraphics2D::textStyle(cTextRegion const& region) const
{
    platform::graphics2d::sTextStyle style;
    // The system family at the region font's size.
    style.mSize = region.getFont() ? region.getFont()->getSize() : platform::graphics2d::getSystemFontSize();
    style.mWordWrap = region.getWordWrap();
    int const alignment = region.getAlignment();
    // The flags are tested in order, so right wins over centre when both are set, and left is the
    // fallback.
    style.mAlignment = (alignment & kAlignRight) ? 2 : (alignment & kAlignHorizontalCenter) ? 1 : 0;
    Color const& text = region.getTextColor();
    style.mColor = {text.red, text.green, text.blue, text.alpha};
    if (auto shadow = region.getShadow())
    {
        style.mShadow = true;
        style.mShadowColor = {shadow->getColor().red, shadow->getColor().green, shadow->getColor().blue,
                              shadow->getColor().alpha};
        style.mShadowX = shadow->getOffset().x;
        style.mShadowY = shadow->getOffset().y;
    }
    return style;
}

cGraphics2D::Size cMacQuartzGraphics2D::measureText(cTextRegion const& region)
{
    platform::graphics2d::cCanvas const& canvas = measuringCanvas();
    std::string const text = region.getText().replace("\r\n", "\n").toStdString();
    platform::graphics2d::sTextStyle const style = textStyle(region);
    zopMath::Rectangle<float> const bounds = region.getBounds();
    // Width 0 asks for the size without wrapping; only text wider than the region is then measured
    // again at the region's width.
    platform::graphics2d::sTextSize size = canvas.measureText(text, style, 0);
    if (region.getWordWrap() && bounds.width > 0 && size.mWidth > bounds.width)
        size = {bounds.width, canvas.measureText(text, style, bounds.width).mHeight};
    // Bounds of 0 or less mean no limit in that direction. Positive bounds cap the result even
    // when the text does not fit.
    if (bounds.width > 0 && bounds.width < size.mWidth)
        size.mWidth = bounds.width;
    if (bounds.height > 0 && bounds.height < size.mHeight)
        size.mHeight = bounds.height;
    // Rounding up keeps a fraction from being cut off: 41.2 becomes 42.
    return {static_cast<int>(std::ceil(size.mWidth)), static_cast<int>(std::ceil(size.mHeight))};
}

platform::graphics2d::cCanvas const& cMacQuartzGraphics2D::measuringCanvas() const
{
    // Measuring needs no drawn pixels.
    static platform::graphics2d::cCanvas const measurer(1, 1);
    return mContext ? *mContext : measurer;
}

std::vector<float> cMacQuartzGraphics2D::getCharacterBoundaries(cTextRegion const& region)
{
    // Unlike in measureText, "\r\n" is left as it is, so the boundaries line up with the units of
    // the region's own text.
    std::vector<double> const offsets =
        measuringCanvas().characterBoundaries(region.getText().toStdString(), textStyle(region));
    return {offsets.begin(), offsets.end()};
}

std::vector<zopMath::Rectangle<float>> cMacQuartzGraphics2D::getCharacterRects(cTextRegion const& region)
{
    std::vector<zopMath::Rectangle<float>> rects;
    for (auto const& box : measuringCanvas().characterBoxes(region.getText().toStdString(), textStyle(region),
                                                            region.getBounds().width))
        rects.push_back({static_cast<float>(box.mX), static_cast<float>(box.mY),
                         static_cast<float>(box.mWidth), static_cast<float>(box.mHeight)});
    return rects;
}

void cMacQuartzGraphics2D::drawText(cTextRegion const& region, zopMath::Vector2<float> position,
                                    zopMath::Vector2<float> size)
{
    // Text made only of white space is skipped along with invisible regions.
    if (!mContext || !region.isVisible() || region.getText().trim().isEmpty())
        return;
    // The same line-break conversion as in measureText, so that drawn and measured lines agree.
    std::string const text = region.getText().replace("\r\n", "\n").toStdString();
    mContext->drawText(text, textStyle(region), position.x, position.y, size.x, size.y);
}

void cMacQuartzGraphics2D::copyToImage(zopImaging::cImage& image)
{
    if (!isOffscreen() || !mContext)
        throw zopCore::cExceptionBase("No offscreen image.");
    platform::graphics2d::sBitmap const pixels = mContext->copyPixels();
    image.resize({pixels.mWidth, pixels.mHeight}, zopImaging::kColorSpaceRGBA, zopImaging::kComponentUInt8,
                 false);
    // Rows are copied one by one because the two buffers may have different row lengths in bytes.
    // The resize must come first, since it sets the image's size and format.
    for (unsigned row = 0; row < pixels.mHeight; ++row)
        std::memcpy(image.getWritableData() + size_t{row} * image.getRowBytes(),
                    pixels.mPixels.data() + row * pixels.getRowBytes(), pixels.getRowBytes());
    image.setModified(true);
}

} // namespace zopGraphics
