/*
 * Stands in for a real drawing surface and a real control so that tests can check what was asked
 * of them. The surface turns its drawing, clipping and path calls into lines of text in one shared
 * list, and a test reads that list back whole or filtered by name. Measurements come from fixed
 * arithmetic on the text length, so layout results do not depend on fonts. The probe control keeps
 * a similar list of the input it gets, and its drawing goes through a renderer.
 */
#pragma once

#include "graphics/cGraphics2D.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A surface that draws nothing and logs each call with its arguments; text
// measures 8 pixels per UTF-16 unit and 16 per line.
class cRecordingSurface : public zopGraphics::cGraphics2D
{
public:
    cRecordingSurface() : cGraphics2D({400, 300}, true) {}

    // In call order, name first and then the arguments, separated by spaces. Nothing here empties
    // it, so a test that wants one drawing only clears it before that drawing.
    std::vector<std::string> calls;

    void beginDraw(zopMath::Rectangle<int>) override {}
    void endDraw() override {}
    void clear() override { log("clear", getColor().alpha); }
    using cGraphics2D::drawImage;
    void drawImage(zopImaging::cImage const&, int x, int y, int w, int h, float alpha, int sx, int sy, int sw,
                   int sh) override
    {
        log("image", x, y, w, h, alpha, sx, sy, sw, sh);
    }
    void drawImage(zopImaging::cImage const&, zopGraphics::sImagePlacement const& p) override
    {
        log("placed", p.mX, p.mY, p.mScale, p.mAlpha);
    }
    void drawLine(int x1, int y1, int x2, int y2) override { log("line", x1, y1, x2, y2); }
    void strokeRect(int x, int y, int w, int h, int lineWidth) override
    {
        log("strokeRect", x, y, w, h, lineWidth);
    }
    // The alpha comes last and is read from the current color at the time of the call, so a color
    // set afterwards does not show.
    void fillRect(int x, int y, int w, int h) override { log("fillRect", x, y, w, h, getColor().alpha); }
    using cGraphics2D::fillRoundedRect;
    using cGraphics2D::strokeRoundedRect;
    void strokeRoundedRect(float x, float y, float w, float h, float lineWidth, float radius) override
    {
        log("strokeRounded", x, y, w, h, lineWidth, radius);
    }
    void fillRoundedRect(float x, float y, float w, float h, float radius) override
    {
        log("fillRounded", x, y, w, h, radius);
    }
    void strokeOval(float x, float y, float w, float h, float lineWidth) override
    {
        log("strokeOval", x, y, w, h, lineWidth);
    }
    void fillOval(float x, float y, float w, float h) override { log("fillOval", x, y, w, h); }
    void drawText(zopGraphics::cTextRegion const& region, zopMath::Vector2<float>,
                  zopMath::Vector2<float>) override
    {
        // Only the text is logged; region placement and both vectors are dropped, so a wrong
        // position goes unnoticed here.
        calls.push_back("text " + region.getText().toStdString());
    }
    Size measureText(zopGraphics::cTextRegion const& region) override
    {
        // "hello" measures 40 x 16. Line feeds count as units and add no height.
        return {8 * static_cast<int>(region.getText().length()), 16};
    }
    // Every UTF-16 unit 8 wide: boundaries 0, 8, 16 ... and one 8 x 16 box each.
    std::vector<float> getCharacterBoundaries(zopGraphics::cTextRegion const& region) override
    {
        // Holds one entry more than the text has units, so empty text still gives the single
        // boundary 0.
        std::vector<float> boundaries;
        for (int i = 0; i <= region.getText().length(); ++i)
            boundaries.push_back(8.0f * static_cast<float>(i));
        return boundaries;
    }
    std::vector<zopMath::Rectangle<float>> getCharacterRects(zopGraphics::cTextRegion const& region) override
    {
        // One box per unit and none for empty text, all on one line. A derived surface can
        // override this alone to simulate wrapping.
        std::vector<zopMath::Rectangle<float>> rects;
        for (int i = 0; i < region.getText().length(); ++i)
            rects.push_back({8.0f * static_cast<float>(i), 0, 8, 16});
        return rects;
    }
    void clipRect(int x, int y, int w, int h, bool) override { log("clip", x, y, w, h); }
    void endClip() override { calls.push_back("endClip"); }
    int32_t createRoundedRectPath(float x, float y, float w, float h, float radius) override
    {
        log("path", x, y, w, h, radius);
        // A fixed handle, so logs are predictable: a copy of 7 is 8, and two new paths share the
        // number 7.
        return 7;
    }
    int32_t copyPath(int32_t path) override
    {
        log("copyPath", path);
        return path + 1;
    }
    void unionPath(int32_t path, int32_t other) override { log("union", path, other); }
    void intersectPath(int32_t path, int32_t other) override { log("intersect", path, other); }
    void subtractPath(int32_t path, int32_t other) override { log("subtract", path, other); }
    void releasePaths() override { calls.push_back("releasePaths"); }
    void clipToPath(int32_t path) override { log("clipToPath", path); }
    void drawRectWithCornerRadii(float x, float y, float w, float h, float r1, float r2, float r3, float r4,
                                 float lineWidth) override
    {
        log("cornerRect", x, y, w, h, r1, r2, r3, r4, lineWidth, getColor().alpha);
    }
    // Every path lies at (30, 40), 50 x 60, on the surface.
    zopMath::Rectangle<int> getPathBounds(int32_t) override { return {30, 40, 50, 60}; }
    void copyToImage(zopImaging::cImage&) override {}

    // The calls whose name is the given one.
    std::vector<std::string> named(std::string const& name) const
    {
        std::vector<std::string> found;
        // The space after the name keeps "clip" from matching "clipToPath 7"; the equality test
        // catches calls without arguments, such as "endClip". A name may include leading arguments
        // too.
        for (auto const& call : calls)
            if (call.rfind(name + " ", 0) == 0 || call == name)
                found.push_back(call);
        return found;
    }

private:
    template <typename... Values>
    void log(char const* name, Values... values)
    {
        std::string line = name;
        ((line += " " + text(values)), ...);
        calls.push_back(line);
    }
    static std::string text(int value) { return std::to_string(value); }
    static std::string text(float value)
    {
        char buffer[32];
        // %g drops trailing zeros, so 8.0f reads "8" just like an int, and 0.5f reads "0.5". It
        // keeps six significant digits.
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    }
};

// A leaf control that records what reaches it and draws one filled rectangle.
class cProbeControl : public zopUI::cOverlayControl
{
public:
    using cOverlayControl::cOverlayControl;

    std::vector<std::string> events;
    // Set by the test to choose the answer of keepsFocusOnTouch.
    bool keepsFocus = false;
    int draws = 0;

    void draw(zopUI::cOverlayControlRenderer& renderer) override
    {
        ++draws;
        renderer.setColor({1, 0, 0, 1});
        // Starts at 0, 0 and takes only the size from the bounds, so the position has to come from
        // the renderer's translation.
        renderer.fillRect(0, 0, getBounds().width, getBounds().height, 0, false);
    }
    void hitTest(zopUI::HitTestEventArg const& arg) override { record("hit", arg.location); }
    void touch(zopUI::TouchEventArg const& arg) override
    {
        // The action number joins the name without a space: action 1 at (5, 6) gives "touch1 5,6".
        record("touch" + std::to_string(arg.action), arg.location);
    }
    void manipulation(zopUI::ManipulationEventArg const& arg) override
    {
        record("manipulation", arg.location);
    }
    void setMouseOver(bool over) override
    {
        // Recorded even when the state does not change, then passed on so that the base class
        // still keeps its own state.
        events.push_back(over ? "over" : "out");
        cOverlayControl::setMouseOver(over);
    }
    bool keepsFocusOnTouch() const override { return keepsFocus; }

private:
    void record(std::string const& name, zopMath::Point2<int> const& at)
    {
        events.push_back(name + " " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
};
