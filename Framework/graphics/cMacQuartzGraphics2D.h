#pragma once

#include "graphics/cGraphics2D.h"
#include "platform/graphics2d/Canvas.h"

#include <memory>
#include <vector>

namespace zopGraphics
{

// The 2D surface over the platform canvas: an owned off-screen canvas made at
// beginDraw (remade when the size changes), or a canvas handed in by a view.
class cMacQuartzGraphics2D : public cGraphics2D
{
public:
    using Context = std::shared_ptr<platform::graphics2d::cCanvas>;

    cMacQuartzGraphics2D(Size size, bool offscreen) : cGraphics2D(size, offscreen) {}

    void setContext(Context context) { mContext = std::move(context); }
    Context const& getContext() const { return mContext; }

    void beginDraw(zopMath::Rectangle<int> area) override;
    void endDraw() override;
    void clear() override;
    using cGraphics2D::drawImage;
    void drawImage(zopImaging::cImage const& image, int x, int y, float scale, float alpha) override;
    void drawImage(zopImaging::cImage const& image, int x, int y, int w, int h, float alpha, int sx, int sy,
                   int sw, int sh) override;
    void drawImage(zopImaging::cImage const& image, sImagePlacement const& placement) override;
    void drawLine(int x1, int y1, int x2, int y2) override { drawLine(1, x1, y1, x2, y2); }
    void drawLine(int width, int x1, int y1, int x2, int y2) override;
    void strokeRect(int x, int y, int w, int h, int lineWidth) override;
    void fillRect(int x, int y, int w, int h) override;
    using cGraphics2D::fillRoundedRect;
    using cGraphics2D::strokeRoundedRect;
    void strokeRoundedRect(float x, float y, float w, float h, float lineWidth, float radius) override;
    void fillRoundedRect(float x, float y, float w, float h, float radius) override;
    void strokeOval(float x, float y, float w, float h, float lineWidth) override;
    void strokeOval(int x, int y, int w, int h);
    void fillOval(float x, float y, float w, float h) override;
    void drawText(cTextRegion const& region, zopMath::Vector2<float> position,
                  zopMath::Vector2<float> size) override;
    Size measureText(cTextRegion const& region) override;

    // Character geometry as the text is set on this surface: one boundary per
    // UTF-16 unit plus the end, one rectangle per unit (lines wrapped in the
    // region's width when it wraps). It clips to rectangles and to
    // rounded-rectangle paths; the path set operations and corner-radii
    // outlines change nothing.
    std::vector<float> getCharacterBoundaries(cTextRegion const& region) override;
    std::vector<zopMath::Rectangle<float>> getCharacterRects(cTextRegion const& region) override;
    void clipRect(int x, int y, int w, int h, bool relative) override;
    void endClip() override;
    int32_t createRoundedRectPath(float x, float y, float w, float h, float radius) override;
    int32_t copyPath(int32_t path) override;
    void unionPath(int32_t, int32_t) override {}
    void intersectPath(int32_t, int32_t) override {}
    void subtractPath(int32_t, int32_t) override {}
    void releasePaths() override { mPaths.clear(); }
    void clipToPath(int32_t path) override;
    void drawRectWithCornerRadii(float, float, float, float, float, float, float, float, float) override {}
    zopMath::Rectangle<int> getPathBounds(int32_t path) override;
    void copyToImage(zopImaging::cImage& image) override;

private:
    // The canvas height in points.
    float pointHeight() const { return static_cast<float>(getSize().height) / getScale(); }
    platform::graphics2d::sColor currentColor() const;
    void roundedRect(bool fill, float x, float y, float w, float h, float lineWidth, float radius);
    platform::graphics2d::sTextStyle textStyle(cTextRegion const& region) const;
    // The canvas text is measured on: the surface's own, or a one-pixel one
    // before the surface has any.
    platform::graphics2d::cCanvas const& measuringCanvas() const;

    struct sPath
    {
        float mX, mY, mWidth, mHeight, mRadius;
    };
    sPath const* findPath(int32_t path) const;

    Context mContext;
    // Paths are numbered from 1 by their place in this list.
    std::vector<sPath> mPaths;
    // Clips begun and not yet ended.
    int mClipDepth = 0;
};

} // namespace zopGraphics
