#pragma once

#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "math/Color4.h"
#include "math/Dimension2.h"
#include "math/Rectangle.h"
#include "math/Vector2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{

struct sImagePlacement
{
    int32_t mX = 0;
    int32_t mY = 0;
    float mScale = 1.0f;
    float mAlpha = 1.0f;
};

// A fixed-size 2D canvas with a current colour. Rectangles, ovals and text take
// points from the top-left corner with y downwards; lines and images take
// positions from the bottom-left corner with y upwards. Drawing happens between
// beginDraw and endDraw; the base lays text regions out in their boxes.
class cGraphics2D
{
public:
    using Color = zopMath::Color4<float>;
    using Size = zopMath::Dimension2<int>;

    virtual ~cGraphics2D() = default;

    // A surface of the platform's kind.
    static std::unique_ptr<cGraphics2D> make(Size size, bool offscreen);

    virtual void setSize(Size size) { mSize = size; }
    virtual void setScale(float scale) { mScale = scale; }
    virtual void beginDraw(zopMath::Rectangle<int> area) = 0;
    virtual void endDraw() = 0;
    // Clears to transparent when the current colour is clear, else fills with it.
    virtual void clear() = 0;

    void drawImage(zopImaging::cImage const& image, int x, int y);
    virtual void drawImage(zopImaging::cImage const& image, int x, int y, float scale, float alpha);
    void drawImage(zopImaging::cImage const& image, int x, int y, int w, int h, float alpha);
    virtual void drawImage(zopImaging::cImage const& image, int x, int y, int w, int h, float alpha, int sx,
                           int sy, int sw, int sh) = 0;
    virtual void drawImage(zopImaging::cImage const& image, sImagePlacement const& placement) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    virtual void drawLine(int width, int x1, int y1, int x2, int y2) { drawLine(x1, y1, x2, y2); }
    virtual void strokeRect(int x, int y, int w, int h, int lineWidth) = 0;
    virtual void fillRect(int x, int y, int w, int h) = 0;
    void strokeRoundedRect(int x, int y, int w, int h, int lineWidth, int radius);
    virtual void strokeRoundedRect(float x, float y, float w, float h, float lineWidth, float radius) = 0;
    void fillRoundedRect(int x, int y, int w, int h, int radius);
    virtual void fillRoundedRect(float x, float y, float w, float h, float radius) = 0;
    virtual void strokeOval(float x, float y, float w, float h, float lineWidth) = 0;
    virtual void fillOval(float x, float y, float w, float h) = 0;

    virtual void drawTextRegion(cTextRegion const& region);
    virtual void drawText(cTextRegion const& region, zopMath::Vector2<float> position,
                          zopMath::Vector2<float> size) = 0;
    virtual Size measureText(cTextRegion const& region) = 0;
    virtual zopMath::Rectangle<int> getTextRect(cTextRegion const& region, Size textSize);
    virtual Size getTextInsets(cTextRegion const& region, Size textSize);

    // The x offset of every character boundary of the region's text, and one
    // rectangle per UTF-16 unit in region coordinates; empty where the surface
    // does not report them.
    virtual std::vector<float> getCharacterBoundaries(cTextRegion const& region) = 0;
    virtual std::vector<zopMath::Rectangle<float>> getCharacterRects(cTextRegion const& region) = 0;
    // The text's measured size as a rectangle at the origin, each side limited
    // to the maximum's when that is above 0.
    virtual zopMath::Rectangle<int> measureTextRegion(cTextRegion const& region, Size maximum);

    virtual void setColor(Color const& color) { mColor = color; }
    // The clip rectangle; four zeros where the surface does not clip.
    virtual void getClipBounds(int& x, int& y, int& w, int& h);

    // Clipping and paths. Paths are numbered; a clip lasts until endClip.
    virtual void clipRect(int x, int y, int w, int h, bool relative) = 0;
    virtual void endClip() = 0;
    virtual int32_t createRoundedRectPath(float x, float y, float w, float h, float radius) = 0;
    // A new path equal to the given one.
    virtual int32_t copyPath(int32_t path) = 0;
    // The first path becomes the union with, the common part with, or the part
    // outside the second path.
    virtual void unionPath(int32_t path, int32_t other) = 0;
    virtual void intersectPath(int32_t path, int32_t other) = 0;
    virtual void subtractPath(int32_t path, int32_t other) = 0;
    // Forgets every path made.
    virtual void releasePaths() = 0;
    virtual void clipToPath(int32_t path) = 0;
    // An outline whose four corners have their own radii.
    virtual void drawRectWithCornerRadii(float x, float y, float w, float h, float radius1, float radius2,
                                         float radius3, float radius4, float lineWidth) = 0;
    virtual zopMath::Rectangle<int> getPathBounds(int32_t path) = 0;

    virtual void setOffscreen(bool offscreen) { mOffscreen = offscreen; }
    // Resizes the image to the surface as 8-bit RGBA and copies the pixels, top
    // row first; throws "No offscreen image." without an off-screen bitmap.
    virtual void copyToImage(zopImaging::cImage& image) = 0;

    Size getSize() const { return mSize; }
    float getScale() const { return mScale; }
    Color const& getColor() const { return mColor; }
    bool isOffscreen() const { return mOffscreen; }

protected:
    cGraphics2D(Size size, bool offscreen) : mOffscreen(offscreen), mSize(size) {}

private:
    bool mOffscreen;
    Size mSize;
    float mScale = 1.0f;
    Color mColor = Color::kWhite;
};

// Rounds half away from zero.
int roundHalfAway(float value);

} // namespace zopGraphics
