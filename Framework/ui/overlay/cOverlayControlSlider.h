#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cTextRegion;
}

namespace zopUI
{

// A slider with a value from 0 to 1 in 1000 steps, a track, an oval thumb and
// optional tick marks (styles 0 to 4) with labels; horizontal (orientation 1)
// or vertical. It can snap to the centres of its tick cells once laid out.
class cOverlayControlSlider : public cOverlayControl
{
public:
    struct sTickLabel
    {
        zopCore::cString text;
        Color color = Color::kClear;
    };
    using RectF = zopMath::Rectangle<float>;

    static constexpr int kSteps = 1000;
    static constexpr int kMaxTicks = 255;

    cOverlayControlSlider() : cOverlayControlSlider(Rect{0, 0, 10, 10}) {}
    explicit cOverlayControlSlider(Rect const& bounds);
    ~cOverlayControlSlider() override;

    zopCore::EventBase<bool> trackingChanged;
    zopCore::EventBase<float> valueChanged;
    zopCore::EventBase<int32_t> tickChanged;

    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    void hitTest(HitTestEventArg const& arg) override;
    void touch(TouchEventArg const& arg) override;
    void tapBehaviorRequest(TapBehaviorRequestArg& arg) override { arg.behavior = kEnableSingleTap; }
    void manipulation(ManipulationEventArg const& arg) override;

    float getValue() const { return static_cast<float>(mPosition) / kSteps; }
    void setValue(float value);
    int getPosition() const { return mPosition; }
    int getTickCount() const { return mTickCount; }
    // Throws "Can't set tickCount when using tick labels" while labels exist;
    // counts are limited to 255.
    void setTickCount(int count);
    std::vector<sTickLabel> const& getTickLabels() const { return mTickLabels; }
    // Throws "Too many tick labels" for more than 255 labels.
    void setTickLabels(std::vector<sTickLabel> const& labels);
    void setTickLabels(std::vector<zopCore::cString> const& texts);
    void setTickLabelText(size_t index, zopCore::cString const& text);
    void setTickLabelColor(size_t index, Color const& color);
    void selectTick(int index);
    int tickPosition(int index) const;
    int tickIndexAt(int position) const;
    bool isSnapToTicks() const { return mSnapToTicks; }
    void setSnapToTicks(bool snap);
    float snappedValue(int position) const;
    bool isTracking() const { return mTracking; }
    void setTracking(bool tracking);
    int getOrientation() const { return mOrientation; }
    void setOrientation(int orientation);
    bool getDrawsBackground() const { return mDrawsBackground; }
    void setDrawsBackground(bool draws);
    int getTickStyle() const { return mTickStyle; }
    void setTickStyle(int style);
    RectF const& getTrackRect() const { return mTrackRect; }
    RectF const& getThumbRect() const { return mThumbRect; }
    RectF const& getTickRect() const { return mTickRect; }
    RectF const& getLabelRect() const { return mLabelRect; }
    bool isThumbHot() const { return mThumbHot; }
    void computeGeometry();

private:
    bool horizontal() const { return mOrientation == 1; }
    // Snapping needs cells to snap to: ticks, a laid-out slider and a tick band.
    bool snaps() const;
    float tickLength() const { return horizontal() ? mTickRect.width : mTickRect.height; }
    bool hitsThumb(Point const& location, int32_t source) const;
    void jumpTo(Point const& location);
    float valueAt(Point const& location) const;
    void drawTicks(cOverlayControlRenderer& renderer);
    void drawTick(cOverlayControlRenderer& renderer, int index, float pos, float cell);
    void measureLabels(cOverlayControlRenderer& renderer);

    int mPosition = 0;
    int mPendingTick = -1;
    bool mTracking = false;
    int mOrientation = 1;
    bool mDrawsBackground = true;
    bool mSnapToTicks = false;
    int mTickStyle = 4;
    int mTickCount = 0;
    std::vector<sTickLabel> mTickLabels;
    float mLabelExtent = -1;
    std::shared_ptr<zopGraphics::cTextRegion> mLabelRegion;
    RectF mTrackRect;
    RectF mThumbRect;
    RectF mTickRect;
    RectF mLabelRect;
    bool mThumbHot = false;
    bool mLaidOut = false;
};

} // namespace zopUI
