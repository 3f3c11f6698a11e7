/*
 * Sizes a text label and one control as a pair and places both inside it. Setters store the new
 * state and request another layout pass. layout then measures the text and passes its size to
 * layoutBeside or layoutStacked, which set the pair's own bounds and then the children's, relative
 * to the pair. The label string lives both in mLabel and in the text region, so the two have to
 * change together. The control may be null, and the code then handles the label alone.
 */
#include "ui/overlay/cOverlayControlLabeledControl.h"

#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"

#include <algorithm>

namespace zopUI
{
namespace
{
// Theme entries of the label: its text colour and font size.
constexpr int32_t kColorLabelText = 20;
constexpr int32_t kIntLabelFontSize = 4;
} // namespace

cOverlayControlLabeledControl::cOverlayControlLabeledControl(zopCore::cString const& label,
                                                             std::shared_ptr<cOverlayControl> control,
                                                             Rect const& bounds, int32_t labelWidth)
    : cOverlayControlContainer(bounds), mLabel(label), mControl(std::move(control)), mLabelWidth(labelWidth),
      mLabelRegion(std::make_shared<cOverlayControlTextRegion>())
{
    auto const& region = mLabelRegion->getTextRegion();
    region->setTextColor(getColor(kColorLabelText));
    region->setFont(std::make_shared<zopGraphics::cFont>("", getInt(kIntLabelFontSize), false, false));
}

cOverlayControlLabeledControl::cOverlayControlLabeledControl(Rect const& bounds, int32_t labelWidth)
    : cOverlayControlLabeledControl({}, nullptr, bounds, labelWidth)
{
}

cOverlayControlLabeledControl::~cOverlayControlLabeledControl() = default;

std::shared_ptr<zopGraphics::cTextRegion> const& cOverlayControlLabeledControl::getLabelTextRegion() const
{
    return mLabelRegion->getTextRegion();
}

void cOverlayControlLabeledControl::initialize()
{
    // The constructor only stores the label, so this is where the region first gets that text.
    // Adding the region before the control fixes the child order.
    mLabelRegion->getTextRegion()->setText(mLabel);
    addOverlayControl(mLabelRegion);
    if (mControl)
        addOverlayControl(mControl);
}

void cOverlayControlLabeledControl::changed()
{
    setNeedsLayout();
    repaint();
}

void cOverlayControlLabeledControl::setLabel(zopCore::cString const& label)
{
    if (label == mLabel)
        return;
    mLabel = label;
    mLabelRegion->getTextRegion()->setText(label);
    changed();
}

void cOverlayControlLabeledControl::setControl(std::shared_ptr<cOverlayControl> control)
{
    if (control == mControl)
        return;
    // Before initialization the control is merely stored, and initialize adds it later. After
    // that, the old control has to leave the container before mControl is overwritten, because the
    // pointer to it is lost then.
    if (isInitialized() && mControl)
        removeOverlayControl(mControl);
    mControl = std::move(control);
    if (isInitialized() && mControl)
        addOverlayControl(mControl);
    changed();
}

void cOverlayControlLabeledControl::setLabelPosition(int32_t position)
{
    if (position == mLabelPosition)
        return;
    mLabelPosition = position;
    changed();
}

void cOverlayControlLabeledControl::setLabelWidth(int32_t width)
{
    if (width == mLabelWidth)
        return;
    mLabelWidth = width;
    changed();
}

void cOverlayControlLabeledControl::setControlStretched(bool stretched)
{
    if (stretched == mStretchControl)
        return;
    mStretchControl = stretched;
    setNeedsLayout();
}

void cOverlayControlLabeledControl::layout(cOverlayControlRenderer& renderer)
{
    Rect const own = getBounds();
    if (mLabelPosition == kNoLabel)
    {
        // The region remains a child in this mode, so it is disabled here and enabled again once
        // another position is laid out. The pair keeps its x and y and takes the control's size,
        // or 0 by 0 without a control.
        mLabelRegion->setEnabled(false);
        if (mControl)
            setBounds({own.x, own.y, mControl->getBounds().width, mControl->getBounds().height});
        else
            setBounds({own.x, own.y, 0, 0});
        return;
    }
    mLabelRegion->setEnabled(true);
    auto const measured = renderer.measureText(*mLabelRegion->getTextRegion());
    Size const text{static_cast<int>(measured.width), static_cast<int>(measured.height)};
    if (mLabelPosition == kLabelLeft || mLabelPosition == kLabelRight)
        layoutBeside(text);
    else
        layoutStacked(text);
    layoutChildren(renderer, false);
}

void cOverlayControlLabeledControl::layoutBeside(Size const& text)
{
    Rect const own = getBounds();
    bool const left = mLabelPosition == kLabelLeft;
    auto const& region = mLabelRegion->getTextRegion();
    region->setAlignment(static_cast<zopGraphics::Alignment>(
        (left ? zopGraphics::kAlignLeft : zopGraphics::kAlignRight) | zopGraphics::kAlignVerticalCenter));
    // A non-zero mLabelWidth replaces the measured width even if the text is wider.
    int const labelWidth = mLabelWidth != 0 ? mLabelWidth : text.width;
    int rowHeight = std::max(text.height, own.height);
    int controlWidth = 0;
    if (mControl)
    {
        rowHeight = std::max(rowHeight, mControl->getBounds().height);
        // Stretching keeps the pair's width: with own width 200 and label width 60 the control
        // gets 200 - 60 - 8 = 132, and the sum below is 200 again. Unstretched, a control 100 wide
        // makes the pair 168.
        controlWidth = mStretchControl ? own.width - labelWidth - kGap : mControl->getBounds().width;
    }
    int const width = controlWidth + labelWidth + kGap;
    setBounds({own.x, own.y, width, rowHeight});
    // With a width of 168 and a label of 60, a left label puts the control at x 68; a right label
    // starts at x 108 and the control at 0. Both get the full row height.
    mLabelRegion->setBounds({left ? 0 : width - labelWidth, 0, labelWidth, rowHeight});
    if (mControl)
        mControl->setBounds({left ? labelWidth + kGap : 0, 0, controlWidth, rowHeight});
}

void cOverlayControlLabeledControl::layoutStacked(Size const& text)
{
    Rect const own = getBounds();
    bool const above = mLabelPosition == kLabelAbove;
    mLabelRegion->getTextRegion()->setAlignment(static_cast<zopGraphics::Alignment>(
        zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignVerticalCenter));
    int totalWidth = std::max(text.width, own.width);
    // Holds the gap plus the control's height, which is also the y of a label below. A control 30
    // high and text 20 high give 38 and a total height of 58; with the label above, the control
    // starts at y 28.
    int stackHeight = kGap;
    if (mControl)
    {
        totalWidth = std::max(totalWidth, mControl->getBounds().width);
        stackHeight += mControl->getBounds().height;
    }
    setBounds({own.x, own.y, totalWidth, stackHeight + text.height});
    mLabelRegion->setBounds({0, above ? 0 : stackHeight, totalWidth, text.height});
    if (mControl)
    {
        // Stacked, the control keeps its size and is centred: 100 wide in a total of 200 puts it
        // at x 50.
        Rect const control = mControl->getBounds();
        mControl->setBounds({(totalWidth - control.width) / 2, above ? text.height + kGap : 0, control.width,
                             control.height});
    }
}

} // namespace zopUI
