/*
 * Implements push, toggle and three-state buttons, and the group that keeps at most one of its
 * buttons on. Touch, mouse and key input set a visual state and lead to onClicked, which fires
 * clicked directly or first changes the value. Value changes pass through changing events that can
 * alter or veto them, and setToggled and setThreeState keep the two values in step with guard
 * flags. Visual state, value and enabled state together choose the image and colours when drawing.
 * Layout measures the base image and text, so hovering or pressing doesn't resize the button.
 */
#include "ui/overlay/cOverlayControlButton.h"

#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "ui/cKeyType.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "uibase/cImageButtonImageSet.h"
#include "uibase/cImageToggleButtonImageSet.h"
#include "utilities/cTimer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{

namespace
{
bool gTouchOnly = false;
constexpr int32_t kKeyReturn = 25;
} // namespace

cOverlayControlButton::cOverlayControlButton(Rect const& bounds, int32_t kind, bool tapFeedback)
    : cOverlayControl(bounds), mKind(kind),
      mTextRegion(std::make_shared<zopGraphics::cTextRegion>(static_cast<zopGraphics::Alignment>(33))),
      mTapFeedback(tapFeedback)
{
    // There is no parent yet, so the colour comes from the current theme. drawText sets it again
    // before each draw.
    mTextRegion->setTextColor(getColor(2));
}

cOverlayControlButton::cOverlayControlButton(int32_t kind, bool tapFeedback)
    : cOverlayControlButton(Rect{0, 0, 10, 10}, kind, tapFeedback)
{
}

cOverlayControlButton::~cOverlayControlButton()
{
    // The timer's callback captures this, so it must not fire once the button is going away.
    stopTimer();
}

bool cOverlayControlButton::isTouchOnly()
{
    return gTouchOnly;
}

void cOverlayControlButton::setTouchOnly(bool on)
{
    gTouchOnly = on;
}

void cOverlayControlButton::setKind(int32_t kind)
{
    if (kind == mKind)
        return;
    mKind = kind;
    repaint();
}

void cOverlayControlButton::setImageSet(std::shared_ptr<cImageSet> imageSet)
{
    mImageSet = std::move(imageSet);
    setNeedsLayout();
    repaint();
}

void cOverlayControlButton::setImageScale(float scale)
{
    // A NaN on either side counts as a change.
    if (scale == mImageScale)
        return;
    mImageScale = scale;
    setNeedsLayout();
}

void cOverlayControlButton::setImageAlignment(int32_t alignment)
{
    if (alignment == mImageAlignment)
        return;
    mImageAlignment = alignment;
    repaint();
}

void cOverlayControlButton::setText(zopCore::cString const& text)
{
    if (text == mText)
        return;
    mText = text;
    textChanged.fire(mText);
    setNeedsLayout();
    repaint();
}

// A key that was never set reads as false.
bool cOverlayControlButton::getOption(int32_t key) const
{
    auto found = mOptions.find(key);
    return found != mOptions.end() && found->second;
}

void cOverlayControlButton::setClickToggles(int32_t mask)
{
    if (mask == mClickToggles)
        return;
    mClickToggles = mask;
    clickTogglesChanged.fire(mask);
}

// toggleChanging may alter the proposed value, and if that ends equal to the current one nothing
// changes. The guard makes nested calls on the same button return at once, so listeners of either
// event can't toggle it again.
void cOverlayControlButton::setToggled(bool value)
{
    if (mTogglingGuard || value == mToggled)
        return;
    mTogglingGuard = true;
    bool proposed = value;
    toggleChanging.fire(proposed);
    if (proposed != mToggled)
    {
        mToggled = proposed;
        toggled.fire(proposed);
        // A direct toggle carries the three-state value along, where entry 0 belongs to on and
        // entry 1 to off. This is skipped when setThreeState started the change, as it stores the
        // value itself.
        if (mKind == kThreeState && !mInThreeStateChange)
            setThreeState(mThreeStateWhenToggled[proposed ? 0 : 1]);
        repaint();
    }
    mTogglingGuard = false;
}

// The toggled flag is changed first, and the new value is stored only if the flag ended as the
// value needs: off for 0, on for 1 and mMixedToggled for 2. A toggleChanging listener can
// therefore refuse the whole change. When setToggled is the caller, the nested setToggled returns
// at its guard and the check still passes if the flag already fits.
void cOverlayControlButton::setThreeState(int32_t value)
{
    if (value == mThreeState)
        return;
    bool veto = false;
    threeStateChanging.fire(value, veto);
    if (veto)
        return;
    mInThreeStateChange = true;
    bool refused = false;
    switch (value)
    {
    case 0:
        setToggled(false);
        refused = mToggled;
        break;
    case 1:
        setToggled(true);
        refused = !mToggled;
        break;
    case 2:
        setToggled(mMixedToggled);
        refused = mToggled != mMixedToggled;
        break;
    default:
        break;
    }
    if (!refused)
    {
        mThreeState = value;
        threeStateChanged.fire(value);
    }
    mInThreeStateChange = false;
    repaint();
}

void cOverlayControlButton::setToggleGroup(std::shared_ptr<cOverlayControlToggleButtonGroup> group)
{
    if (group == mToggleGroup)
        return;
    // weak_from_this gives null instead of throwing if no shared pointer owns the button, and the
    // group ignores a null button.
    auto self = std::static_pointer_cast<cOverlayControlButton>(weak_from_this().lock());
    if (mToggleGroup)
        mToggleGroup->removeButton(self);
    mToggleGroup = std::move(group);
    if (mToggleGroup)
        mToggleGroup->addButton(self);
}

void cOverlayControlButton::click()
{
    setFocused(true);
    onClicked();
}

void cOverlayControlButton::onClicked()
{
    if (mKind == kPush)
    {
        clicked.fire();
        return;
    }
    mInClick = true;
    clickToggle();
    mInClick = false;
}

// Bit 1 of mClickToggles lets a click switch on and bit 2 lets it switch off. With mask 1, a
// button that is on stays on but still fires clicked. A change that was allowed by the mask and
// then refused by a listener ends without clicked.
void cOverlayControlButton::clickToggle()
{
    if (mKind == kToggle)
    {
        bool const old = mToggled;
        if ((!old && (mClickToggles & 1)) || (old && (mClickToggles & 2)))
        {
            setToggled(!old);
            if (mToggled == old)
                return;
        }
        clicked.fire();
        return;
    }
    int32_t const old = mThreeState;
    // Clicks alternate between 1 and 2, and from 0 they go to 1. They don't lead back to 0, which
    // is left to doubleTapped.
    int32_t const target = old == 1 ? 2 : 1;
    if (mClickToggles & (old == 1 ? 2 : 1))
    {
        setThreeState(target);
        if (mThreeState == old)
            return;
    }
    clicked.fire();
}

// Asks for double taps only if one would have an effect: a handler is set, or the mask allows a
// three-state button to leave or reach 0.
bool cOverlayControlButton::wantsDoubleTap() const
{
    if (mDoubleTapHandler)
        return true;
    return mKind == kThreeState &&
           ((mThreeState != 0 && (mClickToggles & 2)) || (mThreeState == 0 && (mClickToggles & 1)));
}

void cOverlayControlButton::doubleTapped()
{
    // A handler that returns false ends the processing, and true lets the normal double-tap action
    // follow.
    if (mDoubleTapHandler && !mDoubleTapHandler(this))
        return;
    if (mKind != kThreeState)
    {
        onClicked();
        return;
    }
    int32_t const old = mThreeState;
    if (old != 0 && (mClickToggles & 2))
        setThreeState(0);
    else if (old == 0 && (mClickToggles & 1))
        setThreeState(1);
    // clicked fires only if the value really changed, so a masked or vetoed double tap stays
    // silent.
    if (mThreeState != old)
        clicked.fire();
}

void cOverlayControlButton::setVisualState(int32_t state)
{
    int32_t const old = mVisualState;
    mVisualState = state;
    // The state is stored even while the button is hidden, but a repaint is requested only for a
    // visible change.
    if (state != old && isVisible())
        repaint();
}

void cOverlayControlButton::startTimer()
{
    // The timer is created at the first tap that needs it, so buttons without tap feedback never
    // own one. When it fires, the pressed look ends.
    if (!mTapTimer)
    {
        mTapTimer = std::make_unique<zopUtilities::cTimer>(1, kTapFeedbackMilliseconds, false,
                                                           zopCore::cString("overlayButtonTapTimer"));
        mTapTimer->getFireEvent().connect(this, [this](zopUtilities::cTimer&) { setVisualState(kNormal); });
    }
    mTapTimer->start();
}

void cOverlayControlButton::stopTimer()
{
    if (mTapTimer)
        mTapTimer->stop();
}

void cOverlayControlButton::setMouseOver(bool over)
{
    // Leaving resets the look, but entering doesn't set the hover look here. That is done by
    // hitTest, which also knows whether the pointer is over the image.
    if (!over && isMouseOver())
        setVisualState(kNormal);
    cOverlayControl::setMouseOver(over);
}

void cOverlayControlButton::enabledChanged()
{
    cOverlayControl::enabledChanged();
    setVisualState(kNormal);
}

void cOverlayControlButton::showingChanged()
{
    repaint();
    setVisualState(kNormal);
    repaint();
}

// Returns 0 for a key it used and 1 for one it left alone, as the base class does.
int32_t cOverlayControlButton::keyEvent(cKeyEvent const& event)
{
    if (event.getKey() != kKeyReturn)
        return 1;
    setFocused(true);
    onClicked();
    return 0;
}

// Hover looks come from a mouse alone, and the touch-only switch turns them off for all buttons.
void cOverlayControlButton::hitTest(HitTestEventArg const& arg)
{
    if (gTouchOnly || !isEnabled() || arg.sourceType != kSourceMouse)
        return;
    bool const over =
        containsPoint({static_cast<float>(arg.location.x), static_cast<float>(arg.location.y)}, true);
    setVisualState(over ? kMouseOver : kNormal);
}

void cOverlayControlButton::touch(TouchEventArg const& arg)
{
    if (!isEnabled() || arg.fingerCount > 1)
        return;
    switch (arg.action)
    {
    case kTouchContact:
        setVisualState(kPressed);
        break;
    case kTouchHeld:
        longPressed();
        break;
    case kTouchTapped:
    case kTouchDoubleTapped:
        // A tap without a mouse button has no pointer left hovering, so it shows the pressed look
        // for a moment or goes back to normal. After a mouse click the pointer is still there,
        // hence the hover look.
        if (arg.mouseButtonType == kButtonNone)
        {
            setVisualState(mTapFeedback ? kPressed : kNormal);
            if (mTapFeedback)
                startTimer();
        }
        else
            setVisualState(kMouseOver);
        // The look is set before the action, so a listener that disables or hides the button has
        // the last word on its state. A right click counts as a long press.
        if (arg.action == kTouchDoubleTapped)
            doubleTapped();
        else if (arg.mouseButtonType == kButtonRight)
            longPressed();
        else
            onClicked();
        break;
    case kTouchNoTapped:
        setVisualState(kNormal);
        break;
    default:
        break;
    }
}

void cOverlayControlButton::tapBehaviorRequest(TapBehaviorRequestArg& arg)
{
    if (wantsDoubleTap())
        arg.behavior |= kWaitForDoubleTap;
    if (wantsLongPress())
        arg.behavior |= kEnableLongPress;
    auto const x = static_cast<float>(arg.location.x), y = static_cast<float>(arg.location.y);
    // The values are the touch position and what remains to the right and bottom edges: a touch at
    // (30, 10) in a 100 by 40 button gives 30, 10, 70, 30.
    arg.tapBounds = {x, y, static_cast<float>(getBounds().width) - x,
                     static_cast<float>(getBounds().height) - y};
}

bool cOverlayControlButton::containsPoint(zopMath::Point2<float> const& point, bool imageArea) const
{
    if (imageArea && mImageSet && mText.isEmpty())
    {
        // The base image is used rather than the one shown, so the sensitive area stays put when
        // the look changes. With text present, the whole button counts instead.
        Rect const r = getImageRect(getBaseImage().get());
        auto const px = static_cast<int>(point.x), py = static_cast<int>(point.y);
        return r.x <= px && px <= r.x + r.width && r.y <= py && py <= r.y + r.height;
    }
    return point.x >= 0 && point.x < static_cast<float>(getBounds().width) && point.y >= 0 &&
           point.y < static_cast<float>(getBounds().height);
}

// A disabled button takes precedence over a focused one in the border colour, and both matter just
// for the normal look.
void cOverlayControlButton::getStateColors(Color& fill, Color& border) const
{
    if (mVisualState == kPressed)
    {
        fill = getColor(1);
        border = getColor(6);
    }
    else if (mVisualState == kMouseOver)
        fill = border = getColor(6);
    else
    {
        fill = getColor(5);
        border = getColor(!isEnabled() ? 12 : isFocused() ? 11 : 10);
    }
}

cOverlayControlButton::Color cOverlayControlButton::getTextColor(int32_t state, bool enabled) const
{
    if (!mImageSet)
    {
        if (!enabled)
            return getColor(3);
        return getColor(state == kMouseOver && !gTouchOnly ? 26 : 20);
    }
    if (!enabled)
        return getColor(29);
    // The range check must come before state is used as an index into the three-entry tables
    // below.
    if (state < kNormal || state > kPressed)
        return getColor(0);
    static constexpr int32_t kPushIds[] = {20, 26, 23};
    if (mKind != kToggle && mKind != kThreeState)
        return getColor(kPushIds[state]);
    // Per look state: the colour for value 0, value 1 and value 2.
    static constexpr int32_t kValueIds[3][3] = {{20, 21, 22}, {26, 27, 28}, {23, 24, 25}};
    int32_t const value = mKind == kToggle ? (mToggled ? 1 : 0) : mThreeState;
    // Values other than 1 and 2 use the first column. A toggled button under the mouse gives value
    // 1 and colour 27.
    return getColor(kValueIds[state][value == 1 || value == 2 ? value : 0]);
}

namespace
{

int32_t threeStateImageState(cImageToggleButtonImageSet const& set, int32_t value, int32_t state,
                             bool enabled)
{
    if (!enabled)
        return value == 2 ? 5 : value == 1 ? 3 : 4;
    if (state == cOverlayControlButton::kPressed)
    {
        if (value == 2)
            return 11;
        if (value != 1)
            return 10;
        // The pressed image for value 1 is optional: without image 9 the code falls through and
        // returns 0, the normal image for that value.
        if (set.hasImage(9))
            return 9;
    }
    bool const hover = state == cOverlayControlButton::kMouseOver && !gTouchOnly;
    if (value == 2)
        return hover ? 8 : 2;
    if (value == 1)
        return hover ? 6 : 0;
    return hover ? 7 : 1;
}

} // namespace

cOverlayControlButton::ImagePtr cOverlayControlButton::getStateImage(int32_t state, bool enabled) const
{
    if (mKind == kPush)
    {
        auto const* set = dynamic_cast<cImageButtonImageSet const*>(mImageSet.get());
        if (!set)
            return nullptr;
        if (!enabled)
            return set->getImage(cImageButtonImageSet::kDisabled);
        if (state == kMouseOver)
            return set->getImage(gTouchOnly ? cImageButtonImageSet::kNormal
                                            : cImageButtonImageSet::kMouseOver);
        return set->getImage(state == kPressed ? cImageButtonImageSet::kPressed
                                               : cImageButtonImageSet::kNormal);
    }
    auto const* set = dynamic_cast<cImageToggleButtonImageSet const*>(mImageSet.get());
    if (!set)
        return nullptr;
    if (mKind == kThreeState)
        return set->getImage(threeStateImageState(*set, mThreeState, state, enabled));
    if (mKind != kToggle)
        return nullptr;
    // The arithmetic yields the same indices as threeStateImageState for values 1 and 0: disabled
    // 3 or 4, pressed 9 or 10, hover 6 or 7 and normal 0 or 1, with the toggled index first in
    // each pair.
    int32_t const t = mToggled ? 1 : 0;
    if (!enabled)
        return set->getImage(4 - t);
    if (state == kPressed)
        return set->getImage(10 - t);
    bool const hover = state == kMouseOver && !gTouchOnly;
    return set->getImage(t ^ (hover ? 7 : 1));
}

// A set may lack an image for a state, and the normal image then stands in for it.
cOverlayControlButton::ImagePtr cOverlayControlButton::getCurrentImage() const
{
    ImagePtr image = getStateImage(mVisualState, isEnabled());
    return image ? image : getStateImage(kNormal, isEnabled());
}

cOverlayControlButton::ImagePtr cOverlayControlButton::getBaseImage() const
{
    if (!mImageSet)
        return nullptr;
    if (mKind == kPush)
    {
        auto const* set = dynamic_cast<cImageButtonImageSet const*>(mImageSet.get());
        return set ? set->getImage(cImageButtonImageSet::kNormal) : nullptr;
    }
    auto const* set = dynamic_cast<cImageToggleButtonImageSet const*>(mImageSet.get());
    return set ? set->uncheckedImage() : nullptr;
}

// Gives the image's place in the button's own coordinates, for both drawing and containsPoint. A
// null image gives an empty rectangle.
cOverlayControlButton::Rect cOverlayControlButton::getImageRect(zopImaging::cImage const* image) const
{
    if (!image)
        return {};
    int const W = getBounds().width, H = getBounds().height;
    auto w = static_cast<int>(static_cast<float>(image->getWidth()) * mImageScale);
    auto h = static_cast<int>(static_cast<float>(image->getHeight()) * mImageScale);
    // Fitting keeps the proportions and can also enlarge: a 200 by 200 image in a 100 by 50 button
    // gets factor 0.25 and becomes 50 by 50. The size test prevents a division by zero.
    if (getOption(kOptionFitImage) && w > 0 && h > 0)
    {
        float const f = std::min(static_cast<float>(W) / static_cast<float>(w),
                                 static_cast<float>(H) / static_cast<float>(h));
        w = static_cast<int>(static_cast<float>(w) * f);
        h = static_cast<int>(static_cast<float>(h) * f);
    }
    int x = 0, y = 0;
    // If several bits are set, the lowest wins, and without a horizontal bit the image stays at
    // the left.
    if (mImageAlignment & 1)
        x = 0;
    else if (mImageAlignment & 2)
        x = (W - w) / 2;
    else if (mImageAlignment & 4)
        x = W - w - 1;
    // Vertical alignment applies only without text. With text the image stays at the top, as
    // layout reserves the room below it for the text.
    if (mText.isEmpty())
    {
        if (mImageAlignment & 8)
            y = 0;
        else if (mImageAlignment & 0x10)
            y = (H - h) / 2;
        else if (mImageAlignment & 0x20)
            y = H - h;
    }
    return {x, y, w, h};
}

void cOverlayControlButton::setFont(std::shared_ptr<zopGraphics::cFont> font)
{
    mFont = std::move(font);
    setNeedsLayout();
    repaint();
}

// Shared by measuring and drawing, so both use the same text and font. A font set on the button
// wins, otherwise the region's own font takes its size from the theme.
void cOverlayControlButton::prepareText()
{
    mTextRegion->setText(mText);
    if (mFont)
        mTextRegion->setFont(mFont);
    else
        mTextRegion->getFont()->setSize(getInt(4));
    // Measured unbounded; drawing sets the box again.
    mTextRegion->setBounds({}, false);
}

zopMath::Dimension2<int> cOverlayControlButton::measureText(cOverlayControlRenderer& renderer)
{
    prepareText();
    zopMath::Dimension2<float> const size = renderer.measureText(*mTextRegion);
    return {static_cast<int>(size.width), static_cast<int>(size.height)};
}

// The position is kept and just the size is fitted. An image with text is as wide as the wider of
// the two, and its height is the sum plus 3: a 32 by 32 image over 50 by 12 text gives 50 by 47.
// Without an image, a margin of 5 around 40 by 12 text gives 50 by 22.
void cOverlayControlButton::layout(cOverlayControlRenderer& renderer)
{
    if (getAutoSize() && mImageSet)
    {
        ImagePtr const base = getBaseImage();
        int const w = base ? static_cast<int>(static_cast<float>(base->getWidth()) * mImageScale) : 0;
        int const h = base ? static_cast<int>(static_cast<float>(base->getHeight()) * mImageScale) : 0;
        Rect const& b = getBounds();
        if (mText.isEmpty())
            setBounds({b.x, b.y, w, h});
        else
        {
            zopMath::Dimension2<int> const text = measureText(renderer);
            setBounds({b.x, b.y, std::max(w, text.width), h + text.height + 3});
        }
    }
    else if (getAutoSize() && !mText.isEmpty())
    {
        zopMath::Dimension2<int> const text = measureText(renderer);
        int const m = getInt(2);
        Rect const& b = getBounds();
        setBounds({b.x, b.y, text.width + 2 * m, text.height + 2 * m});
    }
    // This must stay last, because setBounds above marks the button as needing layout again and
    // the base method clears that mark.
    cOverlayControl::layout(renderer);
}

void cOverlayControlButton::drawText(cOverlayControlRenderer& renderer, int32_t alignment)
{
    prepareText();
    mTextRegion->setTextColor(getTextColor(mVisualState, isEnabled()));
    mTextRegion->setAlignment(static_cast<zopGraphics::Alignment>(alignment));
    // prepareText has just emptied the bounds, so the box must be set after it for the alignment
    // to refer to the whole button.
    mTextRegion->setBounds(
        {0, 0, static_cast<float>(getBounds().width), static_cast<float>(getBounds().height)}, false);
    renderer.drawTextRegion(*mTextRegion);
}

void cOverlayControlButton::drawBackground(cOverlayControlRenderer& renderer)
{
    Color fill, border;
    getStateColors(fill, border);
    int const W = getBounds().width, H = getBounds().height;
    auto const radius = static_cast<float>(getInt(14));
    renderer.setColor(fill);
    renderer.fillRect(0, 0, W, H, radius, false);
    renderer.setColor(border);
    renderer.drawRect(0, 0, W, H, getInt(0), radius, false);
}

// The box is the largest square that fits above the text: a 100 by 60 button with text 20 high
// gets a side of 40 at x 30. The two diagonal lines mark the toggled state.
void cOverlayControlButton::drawCheckBox(cOverlayControlRenderer& renderer)
{
    int const W = getBounds().width, H = getBounds().height;
    float const textHeight = static_cast<float>(measureText(renderer).height);
    float const box = std::min(static_cast<float>(W), static_cast<float>(H) - textHeight);
    float const x = (static_cast<float>(W) - box) * 0.5f;
    renderer.setColor(getColor(mVisualState == kMouseOver ? 26 : 20));
    renderer.drawRect(x, 0.0f, box, box, 2.0f, 0.0f, false);
    if (mToggled)
    {
        renderer.drawLine(2.0f, x, 0.0f, x + box - 2, box - 2);
        renderer.drawLine(2.0f, x, box - 2, x + box - 2, 0.0f);
    }
}

void cOverlayControlButton::drawDebugBounds(cOverlayControlRenderer& renderer)
{
    // Alpha and colour are not put back here, because paint restores both after draw.
    renderer.setAlpha(renderer.getAlpha() * 0.5f);
    renderer.setColor(Color::kWhite);
    renderer.drawRect(0, 0, getBounds().width, getBounds().height, 1, 0.0f, false);
    if (!mImageSet)
        return;
    renderer.setColor({1.0f, 0.0f, 0.0f, 1.0f});
    renderer.drawRect(getImageRect(getCurrentImage().get()), 1, false, 0.0f);
}

// The order of the calls is the stacking order: background, then image or check box, then text,
// with the debug frame on top. A push button without an image always gets a background, while
// other buttons need the option for it.
void cOverlayControlButton::draw(cOverlayControlRenderer& renderer)
{
    if (getOption(kOptionAlwaysDrawBackground) || (!mImageSet && mKind == kPush))
        drawBackground(renderer);
    if (mImageSet)
    {
        if (ImagePtr const image = getCurrentImage())
        {
            renderer.setColor(Color::kWhite);
            renderer.drawImage(*image, getImageRect(image.get()));
        }
        drawText(renderer, 34);
    }
    else if (mKind != kPush)
    {
        drawCheckBox(renderer);
        drawText(renderer, 34);
    }
    else
        drawText(renderer, 18);
    if (getDrawBounds())
        drawDebugBounds(renderer);
}

// The connections capture this and live in the buttons, which can outlast the group, so they are
// removed here.
cOverlayControlToggleButtonGroup::~cOverlayControlToggleButtonGroup()
{
    for (auto const& weak : mButtons)
        if (auto button = weak.lock())
            button->toggled.disconnect(this);
}

void cOverlayControlToggleButtonGroup::purge()
{
    std::erase_if(mButtons, [](auto const& weak) { return weak.expired(); });
}

void cOverlayControlToggleButtonGroup::addButton(std::shared_ptr<cOverlayControlButton> const& button)
{
    purge();
    if (!button || button->getKind() == cOverlayControlButton::kPush)
        return;
    // Members can be switched on by a click but not off, so clicking the active button doesn't
    // leave the group without a choice.
    button->setClickToggles(1);
    mButtons.push_back(button);
    // The raw pointer avoids a button holding itself alive through its own event. It stays valid
    // because the connection belongs to that button.
    cOverlayControlButton* const source = button.get();
    button->toggled.connect(this,
                            [this, source](bool on)
                            {
                                purge();
                                if (!on)
                                    return;
                                // A copy is walked because switching another button off fires its
                                // toggled event, whose handler calls purge on mButtons. Those
                                // nested calls return at the test for on, so the change doesn't
                                // spread further.
                                for (auto const& weak : std::vector(mButtons))
                                    if (auto other = weak.lock(); other && other.get() != source)
                                        other->setToggled(false);
                            });
}

void cOverlayControlToggleButtonGroup::removeButton(std::shared_ptr<cOverlayControlButton> const& button)
{
    purge();
    if (!button)
        return;
    button->toggled.disconnect(this);
    std::erase_if(mButtons, [&button](auto const& weak) { return weak.lock() == button; });
}

// The click mask doesn't apply here, so the group can end with no button on, unless a
// toggleChanging listener keeps one on.
void cOverlayControlToggleButtonGroup::switchAllOff()
{
    purge();
    for (auto const& weak : std::vector(mButtons))
        if (auto button = weak.lock())
            button->setToggled(false);
}

} // namespace zopUI
