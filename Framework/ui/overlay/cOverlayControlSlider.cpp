/*
 * Keeps the value as a whole position from 0 to kSteps and converts between it, the track, tick
 * and thumb rectangles, and pointer locations. Touch and manipulation input ends in setValue,
 * which clamps, snaps, stores, fires the events and asks for a repaint. computeGeometry derives
 * the rectangles from the bounds, the position and the measured label extent; drawing, hit testing
 * and snapping read them. Snapping and tick selection need a tick band with a length, so they are
 * held back until the first layout, which catches up on them.
 */
#include "ui/overlay/cOverlayControlSlider.h"

#include "core/Rounding.h"
#include "core/cExceptionBase.h"
#include "graphics/cTextRegion.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{

namespace
{
constexpr float kThumb = 20.0f;

bool within(zopMath::Rectangle<float> const& r, float x, float y)
{
    return r.x <= x && x <= r.x + r.width && r.y <= y && y <= r.y + r.height;
}
} // namespace

cOverlayControlSlider::cOverlayControlSlider(Rect const& bounds)
    : cOverlayControl(bounds),
      mLabelRegion(std::make_shared<zopGraphics::cTextRegion>(static_cast<zopGraphics::Alignment>(17)))
{
    mLabelRegion->setTextColor(Color::kWhite);
    mLabelRegion->getFont()->setSize(getInt(4));
}

cOverlayControlSlider::~cOverlayControlSlider() = default;

bool cOverlayControlSlider::snaps() const
{
    return mSnapToTicks && mLaidOut && mTickCount > 0 && tickLength() > 0;
}

int cOverlayControlSlider::tickIndexAt(int position) const
{
    if (mTickCount == 0)
        return 0;
    // Position 600 with 4 ticks gives 2.4, cut to index 2. Position 1000 gives 4, one past the
    // last tick, hence the clamp.
    int const index =
        static_cast<int>(static_cast<float>(mTickCount) * static_cast<float>(position) / kSteps);
    return std::clamp(index, 0, mTickCount - 1);
}

// Answers the centre of a tick's cell in steps: with 4 ticks on a band 200 long a cell is 50, so
// index 2 gives 125 / 200, position 625. The index isn't checked here.
int cOverlayControlSlider::tickPosition(int index) const
{
    float const len = tickLength();
    if (mTickCount == 0 || len <= 0)
        return 0;
    float const cell = len / static_cast<float>(mTickCount);
    return static_cast<int>(kSteps * ((static_cast<float>(index) * cell + 0.5f * cell) / len));
}

float cOverlayControlSlider::snappedValue(int position) const
{
    if (mTickCount == 0 || tickLength() <= 0)
        return static_cast<float>(position) / kSteps;
    return static_cast<float>(tickPosition(tickIndexAt(position))) / kSteps;
}

void cOverlayControlSlider::setValue(float value)
{
    // Adding 0.5 before the cut rounds to the nearest step, so 0.3456 becomes 346. The clamp takes
    // in what valueAt gives for locations beyond the track.
    int p = std::clamp(static_cast<int>(value * kSteps + 0.5f), 0, kSteps);
    bool const snapping = snaps();
    if (snapping)
        p = tickPosition(tickIndexAt(p));
    if (p == mPosition)
        return;
    // Stored before the events fire, so that handlers reading the slider see the new value. An
    // unchanged position has already returned, so a drag within one tick cell fires nothing.
    mPosition = p;
    valueChanged.fire(getValue());
    if (snapping)
        tickChanged.fire(tickIndexAt(mPosition));
    repaint();
}

void cOverlayControlSlider::setTickCount(int count)
{
    // Labels decide the count while there are any. Setting an empty label list hands it back to
    // this method.
    if (!mTickLabels.empty())
        throw zopCore::cExceptionBase("Can't set tickCount when using tick labels");
    count = std::clamp(count, 0, kMaxTicks);
    if (count == mTickCount)
        return;
    mTickCount = count;
    if (mTickStyle != 4)
        repaint();
}

void cOverlayControlSlider::setTickLabels(std::vector<sTickLabel> const& labels)
{
    if (labels.size() > kMaxTicks)
        throw zopCore::cExceptionBase("Too many tick labels");
    // The caller may pass the very list that getTickLabels returns; copying it onto itself is
    // skipped.
    if (&labels != &mTickLabels)
        mTickLabels = labels;
    mTickCount = static_cast<int>(mTickLabels.size());
    // A negative extent makes the next layout measure the labels again.
    mLabelExtent = -1;
    repaint();
}

void cOverlayControlSlider::setTickLabels(std::vector<zopCore::cString> const& texts)
{
    std::vector<sTickLabel> labels;
    // kClear marks a label without a colour of its own; drawTick then takes the control's colour.
    for (auto const& text : texts)
        labels.push_back({text, Color::kClear});
    setTickLabels(labels);
}

void cOverlayControlSlider::setTickLabelText(size_t index, zopCore::cString const& text)
{
    if (index >= mTickLabels.size())
        return;
    mTickLabels[index].text = text;
    repaint();
}

void cOverlayControlSlider::setTickLabelColor(size_t index, Color const& color)
{
    if (index >= mTickLabels.size())
        return;
    mTickLabels[index].color = color;
    repaint();
}

void cOverlayControlSlider::selectTick(int index)
{
    // Before the first layout the tick band may have no length, and tickPosition would answer 0,
    // so the index waits for layout. A later call replaces it and a negative index cancels it.
    if (!mLaidOut)
    {
        mPendingTick = index;
        return;
    }
    mPendingTick = -1;
    if (index >= 0 && index < mTickCount)
        setValue(static_cast<float>(tickPosition(index)) / kSteps);
}

void cOverlayControlSlider::setSnapToTicks(bool snap)
{
    if (snap == mSnapToTicks)
        return;
    mSnapToTicks = snap;
    // Before the first layout there is no band to snap to; layout then does this step.
    if (snap && mLaidOut)
        setValue(snappedValue(mPosition));
}

void cOverlayControlSlider::setTracking(bool tracking)
{
    if (tracking == mTracking)
        return;
    mTracking = tracking;
    trackingChanged.fire(tracking);
}

void cOverlayControlSlider::setOrientation(int orientation)
{
    if (orientation == mOrientation)
        return;
    mOrientation = orientation;
    // Labels are measured by height or by width depending on the orientation, so the old extent no
    // longer holds.
    mLabelExtent = -1;
    repaint();
}

void cOverlayControlSlider::setDrawsBackground(bool draws)
{
    if (draws == mDrawsBackground)
        return;
    mDrawsBackground = draws;
    repaint();
}

void cOverlayControlSlider::setTickStyle(int style)
{
    if (style == mTickStyle)
        return;
    mTickStyle = style;
    repaint();
}

// Keeps the largest size over all labels, starting from the -1 that marks the extent as
// unmeasured. The added W leaves spare room and gives an empty text the size of one letter.
void cOverlayControlSlider::measureLabels(cOverlayControlRenderer& renderer)
{
    mLabelRegion->setBounds({}, false);
    for (auto const& label : mTickLabels)
    {
        mLabelRegion->setAlignment(static_cast<zopGraphics::Alignment>(33));
        mLabelRegion->setText(label.text + "W");
        zopMath::Dimension2<float> const size = renderer.measureText(*mLabelRegion);
        mLabelExtent = std::max(mLabelExtent, mOrientation != 0 ? size.height : size.width);
    }
}

void cOverlayControlSlider::layout(cOverlayControlRenderer& renderer)
{
    if (mLabelExtent < 0 && !mTickLabels.empty())
        measureLabels(renderer);
    // The order counts: the geometry gives the tick band its length, mLaidOut lets snaps and
    // selectTick use it, and only then are the held-back steps applied. The pending tick comes
    // last, so it wins over the snapped value.
    computeGeometry();
    bool const first = !mLaidOut;
    mLaidOut = true;
    if (first && mSnapToTicks)
        setValue(snappedValue(mPosition));
    if (mPendingTick >= 0)
        selectTick(mPendingTick);
}

void cOverlayControlSlider::computeGeometry()
{
    auto const W = static_cast<float>(getBounds().width), H = static_cast<float>(getBounds().height);
    float const L = mLabelExtent;
    // The track is 5 thick and stops 12 short of both ends: width 224 gives a track from 12 to
    // 212. The thumb reaches 10 past its centre, so it stays 2 inside the bounds.
    RectF r = horizontal() ? RectF{12, (H - 5) / 2, W - 24, 5} : RectF{(W - 5) / 2, 12, 5, H - 24};
    // A style without its own case leaves the tick band empty, which makes tickLength 0 and turns
    // snapping off.
    mTickRect = mLabelRect = {};
    switch (mTickStyle)
    {
    case 0:
        mTickRect = horizontal() ? RectF{r.x, r.y + 1, r.width, r.height - 2}
                                 : RectF{r.x + 1, r.y, r.width - 2, r.height};
        break;
    case 1:
    case 2:
    {
        float const m = kThumb / 2, o = kThumb + 11;
        float const extent = horizontal() ? H : W;
        // Thumb, ticks and labels need usable + 31 across the slider, and the track moves aside to
        // centre that block. For horizontal style 1 with height 60 and label extent 20, the labels
        // lie at 4.5 to 24.5, the ticks at 28.5 to 34.5 and the thumb at 35.5 to 55.5. At height
        // 40 the label band shrinks to 5.
        float const usable = extent < L + o ? extent - o - 4 : L;
        if (horizontal() && mTickStyle == 1)
        {
            r.y = (usable + o) / 2 + H / 2 - m - r.height / 2;
            mTickRect = {r.x, r.y + r.height / 2 - kThumb / 2 - 7, r.width, 6};
            mLabelRect = {r.x, mTickRect.y - 4 - usable, r.width, usable};
        }
        else if (mTickStyle == 1)
        {
            r.x = m + r.width / 2 + W / 2 - (usable + o) / 2;
            mTickRect = {r.x + r.width / 2 + m + 1, r.y, 6, r.height};
            mLabelRect = {mTickRect.x + 10, r.y, usable, r.height};
        }
        else if (horizontal())
        {
            r.y = m + r.height / 2 + H / 2 - (usable + o) / 2;
            mTickRect = {r.x, r.y + r.height / 2 + kThumb / 2 + 1, r.width, 6};
            mLabelRect = {r.x, mTickRect.y + 4, r.width, usable};
        }
        else
        {
            r.x = (o + usable) / 2 + W / 2 - m - r.width / 2;
            mTickRect = {r.x + r.width / 2 - m - 7, r.y, 6, r.height};
            mLabelRect = {mTickRect.x - 4 - usable, r.y, usable, r.height};
        }
        break;
    }
    case 3:
    {
        float const k = kThumb / 2 + 2 + 6;
        mTickRect = horizontal() ? RectF{r.x, r.y + r.height / 2 - k, r.width, 2 * k}
                                 : RectF{r.x + r.width / 2 - k, r.y, 2 * k, r.height};
        break;
    }
    default:
        break;
    }
    mTrackRect = r;
    float const fraction = static_cast<float>(mPosition) / kSteps;
    if (horizontal())
    {
        auto const c = static_cast<float>(zopCore::roundToInt(fraction * r.width));
        mThumbRect = {c + r.x - kThumb / 2, r.y + r.height / 2 - kThumb / 2, kThumb, kThumb};
    }
    else
    {
        // Vertical sliders have 0 at the bottom: position 250 on a track 200 long puts the thumb's
        // centre 150 below the track's top.
        auto const c = static_cast<float>(zopCore::roundToInt(r.height - fraction * r.height));
        mThumbRect = {r.x + r.width / 2 - kThumb / 2, c + r.y - kThumb / 2, kThumb, kThumb};
    }
}

void cOverlayControlSlider::draw(cOverlayControlRenderer& renderer)
{
    // Setters only ask for a repaint, so the rectangles are brought up to date here before
    // anything is drawn.
    computeGeometry();
    int const W = getBounds().width, H = getBounds().height;
    if (mDrawsBackground)
    {
        renderer.setColor(getColor(5));
        renderer.fillRect(0, 0, W, H, 0, true);
    }
    renderer.setColor(getColor(isEnabled() ? 40 : 29));
    renderer.fillRect(mTrackRect, 2, false);
    if (mTickStyle != 4)
        drawTicks(renderer);
    if (isEnabled())
    {
        renderer.setColor(getColor(mTracking ? 43 : mThumbHot ? 42 : 41));
        renderer.fillOval(mThumbRect);
        renderer.setColor(getColor(41));
        renderer.drawOval(mThumbRect, 2);
    }
    else
    {
        renderer.setColor(getColor(29));
        renderer.fillOval(mThumbRect);
    }
}

void cOverlayControlSlider::drawTicks(cOverlayControlRenderer& renderer)
{
    int const n = mTickCount;
    if (n == 0)
        return;
    float const len = tickLength();
    float const start = horizontal() ? mTickRect.x : mTickRect.y;
    float const cell = len / static_cast<float>(n);
    float const centre = start + len / 2;
    // Vertical sliders grow upwards: higher ticks sit above the centre.
    float const sign = horizontal() ? 1.0f : -1.0f;
    // Ticks go outwards in pairs from the centre, onto the cell centres that tickPosition answers.
    // Of 5 ticks, index 2 sits on the centre, then 3 and 1, then 4 and 0 follow.
    if (n % 2 == 1)
    {
        drawTick(renderer, n / 2, centre, cell);
        for (int k = 1; k <= (n - 1) / 2; ++k)
        {
            drawTick(renderer, n / 2 + k, centre + sign * static_cast<float>(k) * cell, cell);
            drawTick(renderer, n / 2 - k, centre - sign * static_cast<float>(k) * cell, cell);
        }
        return;
    }
    // An even count has no middle tick: of 4, indices 2 and 1 sit half a cell from the centre, 3
    // and 0 one and a half.
    for (int k = 0; k < n / 2; ++k)
    {
        float const offset = (static_cast<float>(k) + 0.5f) * cell;
        drawTick(renderer, n / 2 + k, centre + sign * offset, cell);
        drawTick(renderer, n / 2 - 1 - k, centre - sign * offset, cell);
    }
}

void cOverlayControlSlider::drawTick(cOverlayControlRenderer& renderer, int index, float pos, float cell)
{
    // A tick without a label, as when only a count was set, gets an empty one: its mark is drawn,
    // but no text.
    sTickLabel const label = static_cast<size_t>(index) < mTickLabels.size()
                                 ? mTickLabels[static_cast<size_t>(index)]
                                 : sTickLabel{};
    bool const ownColor = !(label.color == Color::kClear);
    mLabelRegion->setTextColor(ownColor ? label.color : getColor(0));
    mLabelRegion->setText(label.text);
    mLabelRegion->setBounds({}, false);
    float const lh = renderer.measureText(*mLabelRegion).height;
    renderer.setColor(ownColor ? label.color : mTickStyle == 0 ? Color::kBlack : getColor(41));
    RectF const& t = mTickRect;
    auto line = [&renderer](float x1, float y1, float x2, float y2)
    {
        renderer.drawLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                          static_cast<int>(y2));
    };
    auto drawLabel = [&](int alignment, RectF const& box)
    {
        if (label.text.isEmpty())
            return;
        mLabelRegion->setAlignment(static_cast<zopGraphics::Alignment>(alignment));
        mLabelRegion->setBounds(box, false);
        renderer.drawTextRegion(*mLabelRegion);
    };
    switch (mTickStyle)
    {
    case 0:
        if (horizontal())
            line(std::round(pos), t.y, std::round(pos), t.y + t.height);
        else
            line(t.x, pos, t.x + t.width, pos);
        break;
    case 1:
    case 2:
        if (horizontal())
            line(pos, t.y, pos, t.y + t.height - 1);
        else
            line(t.x, pos, t.x + t.width - 1, pos);
        // Beside a vertical slider the label box is one text line high and centred on the tick.
        // Below a horizontal one it is one cell wide, so neighbouring boxes meet without
        // overlapping.
        if (mTickStyle == 1 && !horizontal())
            drawLabel(17, {mLabelRect.x, pos - lh / 2, mLabelRect.width, lh});
        else if (mTickStyle == 2 && horizontal())
            drawLabel(10, {pos - cell / 2, mLabelRect.y, cell, mLabelRect.height});
        else if (mTickStyle == 2)
            drawLabel(20, {mLabelRect.x, pos - lh / 2, mLabelRect.width, lh});
        break;
    case 3:
        // Two short marks at the band's outer edges leave its middle free for the thumb.
        if (horizontal())
        {
            line(pos, t.y + 1, pos, t.y + 6);
            line(pos, t.y + t.height - 6, pos, t.y + t.height - 1);
        }
        else
        {
            line(t.x, pos, t.x + 6, pos);
            line(t.x + t.width - 6, pos, t.x + t.width, pos);
        }
        break;
    default:
        break;
    }
}

// The mouse must be on the thumb itself; other sources get 10 more on both sides in x and the
// control's whole height.
bool cOverlayControlSlider::hitsThumb(Point const& location, int32_t source) const
{
    auto const x = static_cast<float>(location.x), y = static_cast<float>(location.y);
    if (source == kSourceMouse)
        return within(mThumbRect, x, y);
    return mThumbRect.x - 10 <= x && x <= mThumbRect.x + mThumbRect.width + 10 && 0 <= y &&
           y <= static_cast<float>(getBounds().height);
}

void cOverlayControlSlider::hitTest(HitTestEventArg const& arg)
{
    bool const hot = hitsThumb(arg.location, arg.sourceType);
    if (hot == mThumbHot)
        return;
    mThumbHot = hot;
    repaint();
}

// With a track from 12 to 212, x 112 gives 0.5 and x 0 gives -0.06; keeping the result within 0 to
// 1 is left to setValue. Vertical values count from the bottom.
float cOverlayControlSlider::valueAt(Point const& location) const
{
    if (horizontal())
        return (static_cast<float>(location.x) - std::trunc(mTrackRect.x)) / mTrackRect.width;
    return 1.0f - (static_cast<float>(location.y) - std::trunc(mTrackRect.y)) / mTrackRect.height;
}

void cOverlayControlSlider::jumpTo(Point const& location)
{
    if (mThumbHot)
        return;
    // Tracking is on around the change, so listeners get the value between a start and an end, as
    // in a drag.
    setTracking(true);
    setValue(valueAt(location));
    setTracking(false);
    // The thumb has moved, so its rectangle must be renewed before testing whether it now lies
    // under the location.
    computeGeometry();
    mThumbHot = hitsThumb(location, kSourceMouse);
}

void cOverlayControlSlider::touch(TouchEventArg const& arg)
{
    if (!isEnabled() || arg.action != kTouchContact)
        return;
    if (!hitsThumb(arg.location, arg.sourceType))
        jumpTo(arg.location);
}

void cOverlayControlSlider::manipulation(ManipulationEventArg const& arg)
{
    if (arg.state == kManipulationBegan && !mTracking)
        setTracking(true);
    // Hovering moves the value relative to where it is, so a vertical delta of 2 adds 0.1;
    // otherwise the location sets it outright.
    float const value = arg.isHover() ? getValue() + 0.05f * arg.deltaTranslation.y : valueAt(arg.location);
    setValue(value);
    // Tracking ends after the last value is set, so valueChanged handlers still see isTracking as
    // true.
    if (arg.state == kManipulationEnded && mTracking)
        setTracking(false);
    // The thumb's colour depends on tracking, and setValue asks for no repaint when the position
    // stays the same.
    repaint();
}

} // namespace zopUI
