/*
 * Keeps the settings of a text region and tells listeners when one of them really changes. Plain
 * values go through the shared change helper, while the font, bounds and shadow setters repeat its
 * steps by hand: compare, store, raise the revision, fire the specific event, then the general
 * one. Storing comes before firing, so a listener that reads the region back sees the new value
 * and the new revision.
 */
#include "graphics/cTextRegion.h"

#include "core/cStringTokenizer.h"

namespace zopGraphics
{

cTextRegion::cTextRegion(Alignment alignment) : mFont(std::make_shared<cFont>()), mAlignment(alignment) {}

// A null font is replaced by a default one. Together with setFont, which ignores null, this keeps
// mFont non-null, and the copy constructor dereferences it without a check.
cTextRegion::cTextRegion(std::shared_ptr<cFont> font, Alignment alignment, Color const& textColor,
                         Color const& backgroundColor, Color const& borderColor)
    : mBackgroundColor(backgroundColor), mBorderColor(borderColor),
      mFont(font ? std::move(font) : std::make_shared<cFont>()), mAlignment(alignment), mTextColor(textColor)
{
}

// The events and mRevision are not in the list, so a copy starts without listeners and at revision
// 0. A new setting has to be added here by hand, or copies get its default.
cTextRegion::cTextRegion(cTextRegion const& other)
    : mBackgroundColor(other.mBackgroundColor), mBorderColor(other.mBorderColor),
      mClearColor(other.mClearColor), mVisible(other.mVisible), mFlag(other.mFlag),
      mFont(std::make_shared<cFont>(*other.mFont)), mWordWrap(other.mWordWrap), mBounds(other.mBounds),
      mBoundsFixed(other.mBoundsFixed),
      mShadow(other.mShadow ? std::make_shared<cShadow>(*other.mShadow) : nullptr), mText(other.mText),
      mAlignment(other.mAlignment), mTextColor(other.mTextColor), mPadding(other.mPadding),
      mDebugOutline(other.mDebugOutline)
{
}

zopMath::Rectangle<float> cTextRegion::getBounds() const
{
    return {static_cast<float>(mBounds.x), static_cast<float>(mBounds.y), static_cast<float>(mBounds.width),
            static_cast<float>(mBounds.height)};
}

template <typename T, typename Event>
void cTextRegion::change(T& field, T const& value, Event& event)
{
    // An equal value fires nothing, which also ends the recursion when a listener sets the same
    // value again.
    if (field == value)
        return;
    field = value;
    ++mRevision;
    event.fire(field);
    mChangedEvent.fire();
}

void cTextRegion::setText(zopCore::cString const& text)
{
    change(mText, text, mTextChangedEvent);
}

void cTextRegion::setAlignment(Alignment alignment)
{
    change(mAlignment, alignment, mAlignmentChangedEvent);
}

void cTextRegion::setTextColor(Color const& color)
{
    change(mTextColor, color, mTextColorChangedEvent);
}

void cTextRegion::setBackgroundColor(Color const& color)
{
    change(mBackgroundColor, color, mBackgroundColorChangedEvent);
}

void cTextRegion::setBorderColor(Color const& color)
{
    change(mBorderColor, color, mBorderColorChangedEvent);
}

void cTextRegion::setClearColor(Color const& color)
{
    change(mClearColor, color, mClearColorChangedEvent);
}

void cTextRegion::setVisible(bool visible)
{
    change(mVisible, visible, mVisibilityChangedEvent);
}

void cTextRegion::setWordWrap(bool wrap)
{
    change(mWordWrap, wrap, mWordWrapChangedEvent);
}

void cTextRegion::setPadding(int32_t padding)
{
    change(mPadding, padding, mPaddingChangedEvent);
}

void cTextRegion::setFlag(bool flag)
{
    change(mFlag, flag, mFlagChangedEvent);
}

void cTextRegion::setFont(std::shared_ptr<cFont> font)
{
    // Fonts are compared by pointer, so another font object with equal settings still counts as a
    // change.
    if (!font || font == mFont)
        return;
    std::shared_ptr<cFont> old = std::exchange(mFont, std::move(font));
    ++mRevision;
    mFontChangedEvent.fire(mFont, old);
    mChangedEvent.fire();
}

void cTextRegion::setBounds(zopMath::Rectangle<float> const& bounds, bool fixed)
{
    // The new values are compared with the stored whole numbers: with x stored as 10, passing 10.0
    // is no change, while 10.5 is one and is stored as 10 again.
    if (bounds == getBounds() && fixed == mBoundsFixed)
        return;
    mBounds = {static_cast<int32_t>(bounds.x), static_cast<int32_t>(bounds.y),
               static_cast<int32_t>(bounds.width), static_cast<int32_t>(bounds.height)};
    mBoundsFixed = fixed;
    ++mRevision;
    mBoundsChangedEvent.fire(getBounds());
    mChangedEvent.fire();
}

void cTextRegion::setShadow(std::shared_ptr<cShadow> shadow)
{
    // Null is accepted here, unlike in setFont, and removes the shadow.
    if (shadow == mShadow)
        return;
    mShadow = std::move(shadow);
    ++mRevision;
    mShadowChangedEvent.fire(mShadow);
    mChangedEvent.fire();
}

uint32_t cTextRegion::getLineCount() const
{
    if (mText.isEmpty())
        return 0;
    // Without word wrap the answer is 1 even when the text contains line breaks.
    if (!mWordWrap)
        return 1;
    return static_cast<uint32_t>(zopCore::cStringTokenizer(mText, "\r\n").countTokens());
}

} // namespace zopGraphics
