#pragma once

#include "graphics/cGraphics2D.h"
#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "math/Color4.h"
#include "math/Dimension2.h"
#include "math/Point2.h"
#include "math/Rectangle.h"
#include "ui/overlay/OverlayRegion.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopUI
{

// Draws for the overlay controls onto one 2D surface. Controls draw in their
// own coordinates: the translation is added to every position (clips and paths
// excepted), and every colour and image is drawn with its alpha multiplied by
// the renderer's opacity. Positions are top-left based with y downwards
// throughout; lines and images are turned into the surface's bottom-up form.
class cOverlayControlRenderer
{
public:
    using Color = zopMath::Color4<float>;
    using Point = zopMath::Point2<int>;
    using Rect = zopMath::Rectangle<int>;
    using RectF = zopMath::Rectangle<float>;

    explicit cOverlayControlRenderer(std::shared_ptr<zopGraphics::cGraphics2D> graphics);
    virtual ~cOverlayControlRenderer() = default;
    static std::unique_ptr<cOverlayControlRenderer>
    create(std::shared_ptr<zopGraphics::cGraphics2D> graphics);

    float getAlpha() const { return mAlpha; }
    void setAlpha(float alpha) { mAlpha = alpha; }
    Point const& getTranslation() const { return mTranslation; }
    void setTranslation(Point const& translation) { mTranslation = translation; }
    sOverlayRegion const& getUpdateRegion() const { return mUpdateRegion; }
    void setUpdateRegion(sOverlayRegion const& region) { mUpdateRegion = region; }
    Color const& getColor() const { return mColor; }
    void setColor(Color const& color) { mColor = color; }

    virtual float getScaleFactor() const { return mGraphics->getScale(); }
    virtual zopGraphics::cGraphics2D* getGraphics() const { return mGraphics.get(); }
    virtual zopGraphics::cGraphics2D* getGraphics2D() const { return mGraphics.get(); }
    virtual void clear();
    virtual void getClipBounds(int& x, int& y, int& w, int& h);
    // Surface coordinates: the translation is not added.
    virtual void clip(int x, int y, int w, int h, float radius, bool relative);
    void clip(Rect const& r, bool relative, float radius)
    {
        clip(r.x, r.y, r.width, r.height, radius, relative);
    }
    virtual void endClip();

    virtual void drawLine(int width, int x1, int y1, int x2, int y2);
    void drawLine(int x1, int y1, int x2, int y2) { drawLine(1, x1, y1, x2, y2); }
    void drawLine(float x1, float y1, float x2, float y2);
    void drawLine(float width, float x1, float y1, float x2, float y2);
    virtual void drawRect(int x, int y, int w, int h, int lineWidth, float radius, bool relative);
    void drawRect(Rect const& r, int lineWidth, bool relative, float radius)
    {
        drawRect(r.x, r.y, r.width, r.height, lineWidth, radius, relative);
    }
    virtual void drawRect(float x, float y, float w, float h, float lineWidth, float radius, bool relative);
    void drawRect(RectF const& r, float lineWidth, float radius, bool relative)
    {
        drawRect(r.x, r.y, r.width, r.height, lineWidth, radius, relative);
    }
    // An outline whose corners have their own radii, each a fraction of the
    // height when relative.
    virtual void drawRect(float x, float y, float w, float h, float lineWidth, float radius1, float radius2,
                          float radius3, float radius4, bool relative);
    virtual void fillRect(int x, int y, int w, int h, float radius, bool relative);
    void fillRect(Rect const& r, bool relative, float radius)
    {
        fillRect(r.x, r.y, r.width, r.height, radius, relative);
    }
    virtual void fillRect(float x, float y, float w, float h, float radius, bool relative);
    void fillRect(RectF const& r, float radius, bool relative)
    {
        fillRect(r.x, r.y, r.width, r.height, radius, relative);
    }
    void drawOval(int x, int y, int w, int h, int lineWidth)
    {
        drawOval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h),
                 static_cast<float>(lineWidth));
    }
    void drawOval(Rect const& r, int lineWidth) { drawOval(r.x, r.y, r.width, r.height, lineWidth); }
    virtual void drawOval(float x, float y, float w, float h, float lineWidth);
    void drawOval(RectF const& r, float lineWidth) { drawOval(r.x, r.y, r.width, r.height, lineWidth); }
    void fillOval(int x, int y, int w, int h)
    {
        fillOval(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    }
    void fillOval(Rect const& r) { fillOval(r.x, r.y, r.width, r.height); }
    virtual void fillOval(float x, float y, float w, float h);
    void fillOval(RectF const& r) { fillOval(r.x, r.y, r.width, r.height); }
    // The image scaled into the rectangle, at the colour's alpha times the opacity.
    virtual void drawImage(zopImaging::cImage const& image, int x, int y, int w, int h);
    void drawImage(zopImaging::cImage const& image, Rect const& r)
    {
        drawImage(image, r.x, r.y, r.width, r.height);
    }
    // The image at its own size.
    void drawImage(zopImaging::cImage const& image, int x, int y);
    // The image at its natural size, scale 1; a rectangle gives only the position.
    virtual void drawImageAt(zopImaging::cImage const& image, int x, int y);
    void drawImageAt(zopImaging::cImage const& image, Rect const& r) { drawImageAt(image, r.x, r.y); }
    // The source rectangle of the image drawn into the destination.
    virtual void drawImage(zopImaging::cImage const& image, int x, int y, int w, int h, int sx, int sy,
                           int sw, int sh);
    void drawImage(zopImaging::cImage const& image, Rect const& destination, Rect const& source)
    {
        drawImage(image, destination.x, destination.y, destination.width, destination.height, source.x,
                  source.y, source.width, source.height);
    }
    virtual zopMath::Dimension2<int> measureTextRegion(zopGraphics::cTextRegion const& region);
    virtual zopMath::Dimension2<float> measureText(zopGraphics::cTextRegion const& region);
    virtual void drawTextRegion(zopGraphics::cTextRegion const& region);
    // The surface's character geometry of the region's text (no translation).
    virtual std::vector<float> getCharacterBoundaries(zopGraphics::cTextRegion const& region);
    virtual std::vector<RectF> getCharacterRects(zopGraphics::cTextRegion const& region);

    // Paths: made at translated positions, combined, clipped to and released
    // on the surface; their bounds come back in the caller's coordinates.
    virtual int32_t createRectPath(float x, float y, float w, float h);
    int32_t createRectPath(RectF const& r) { return createRectPath(r.x, r.y, r.width, r.height); }
    virtual int32_t copyPath(int32_t path) { return mGraphics->copyPath(path); }
    virtual void releasePaths() { mGraphics->releasePaths(); }
    virtual void subtractPath(int32_t path, int32_t other) { mGraphics->subtractPath(path, other); }
    virtual void intersectPath(int32_t path, int32_t other) { mGraphics->intersectPath(path, other); }
    virtual void unionPath(int32_t path, int32_t other) { mGraphics->unionPath(path, other); }
    virtual void clipToPath(int32_t path) { mGraphics->clipToPath(path); }
    virtual Rect getPathBounds(int32_t path);

private:
    void prepareColor();
    // The surface's bottom-up y of a top-down position.
    float flippedY(float y) const;
    Point translated(int x, int y) const { return {x + mTranslation.x, y + mTranslation.y}; }

    Point mTranslation;
    std::shared_ptr<zopGraphics::cGraphics2D> mGraphics;
    float mAlpha = 1.0f;
    sOverlayRegion mUpdateRegion;
    Color mColor = Color::kWhite;
};

} // namespace zopUI
