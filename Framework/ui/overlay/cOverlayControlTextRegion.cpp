/*
 * Lays out and draws a text region with an optional image in front of the text, and can shrink the
 * font until the text fits. The horizontal alignment asked for is kept in mHorizontalAlignment,
 * apart from the region's own, because layout may turn centred text into left-aligned text to make
 * room for the image. A text change puts the requested alignment and the largest font size back
 * and asks for a new layout. draw relies on the bounds and alignment that layout left in the
 * region.
 */
#include "ui/overlay/cOverlayControlTextRegion.h"

#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "imaging/cImage.h"
#include "ui/overlay/cOverlayControlRenderer.h"

namespace zopUI
{
namespace
{

// This is the key passed to getInt, not the width of the gap.
constexpr int32_t kIntImageGap = 12;

// The first set bit of 1, 2, 4, or of 8, 0x10, 0x20.
int32_t horizontalPart(int32_t alignment)
{
    for (int32_t bit : {1, 2, 4})
        if (alignment & bit)
            return bit;
    return 0;
}

int32_t verticalPart(int32_t alignment)
{
    for (int32_t bit : {8, 0x10, 0x20})
        if (alignment & bit)
            return bit;
    return 0;
}

} // namespace

cOverlayControlTextRegion::cOverlayControlTextRegion(Rect const& bounds) : cOverlayControl(bounds)
{
    setTextRegion(std::make_shared<zopGraphics::cTextRegion>());
}

cOverlayControlTextRegion::cOverlayControlTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region)
    : cOverlayControl(Rect{0, 0, 10, 10})
{
    setTextRegion(std::move(region));
}

cOverlayControlTextRegion::~cOverlayControlTextRegion()
{
    // The region is shared and can outlive this control, so its events must let go of this before
    // the control is gone.
    setTextRegion(nullptr);
}

void cOverlayControlTextRegion::setTextRegion(std::shared_ptr<zopGraphics::cTextRegion> region)
{
    if (mTextRegion)
    {
        mTextRegion->mTextChangedEvent.disconnect(this);
        mTextRegion->mAlignmentChangedEvent.disconnect(this);
    }
    mTextRegion = std::move(region);
    if (!mTextRegion)
        return;
    mTextRegion->mTextChangedEvent.connect(this, [this](zopCore::cString) { textChanged(); });
    // The region's current alignment becomes the request; later changes from outside replace it
    // through the event below.
    mHorizontalAlignment = horizontalPart(mTextRegion->getAlignment());
    mTextRegion->mAlignmentChangedEvent.connect(this,
                                                [this](zopGraphics::Alignment alignment)
                                                {
                                                    if (!mAdjustingAlignment)
                                                        mHorizontalAlignment = horizontalPart(alignment);
                                                });
}

// Nothing is measured here; the limits take effect at the next layout.
void cOverlayControlTextRegion::setAutoFontSize(int32_t maximum, int32_t minimum)
{
    mAutoFontSize = true;
    mMaxFontSize = maximum;
    mMinFontSize = minimum;
}

// The font keeps the size the last fitting gave it.
void cOverlayControlTextRegion::clearAutoFontSize()
{
    mAutoFontSize = false;
    mMaxFontSize = 0;
    mMinFontSize = 0;
}

void cOverlayControlTextRegion::setAlignmentKeepingRequest(int32_t alignment)
{
    // While the flag is up, the alignment event leaves mHorizontalAlignment alone. Without it, a
    // switch made by layout would overwrite the request and textChanged could not restore it.
    mAdjustingAlignment = true;
    mTextRegion->setAlignment(static_cast<zopGraphics::Alignment>(alignment));
    mAdjustingAlignment = false;
}

void cOverlayControlTextRegion::textChanged()
{
    // Fitting may have shrunk the font for the old text, so the new text starts again from the
    // largest size.
    if (mAutoFontSize && mTextRegion->getFont())
        mTextRegion->getFont()->setSize(mMaxFontSize);
    int32_t const alignment = mTextRegion->getAlignment();
    // True when the requested bit is missing from the region. With 2 requested and 0x11 in force,
    // the region gets 0x12: the horizontal part returns and the vertical part stays.
    if ((mHorizontalAlignment & ~alignment) != 0)
        setAlignmentKeepingRequest(mHorizontalAlignment | verticalPart(alignment));
    setNeedsLayout();
    repaint();
}

void cOverlayControlTextRegion::layout(cOverlayControlRenderer& renderer)
{
    cOverlayControl::layout(renderer);
    if (!mTextRegion)
        return;
    auto const width = static_cast<float>(getBounds().width);
    auto const height = static_cast<float>(getBounds().height);
    zopMath::Rectangle<float> r{0, 0, width, height};
    // The space the image takes before the text: an image 20 wide with a gap of 5 gives 25, and
    // without an image it is 0.
    float const lead =
        mImage ? static_cast<float>(mImage->getSize().x) + static_cast<float>(getInt(kIntImageGap)) : 0;
    if (mImage && mHorizontalAlignment == 1)
    {
        r.x = lead;
        r.width = width - r.x;
    }
    mTextRegion->setBounds(r, true);
    if (mImage && !mTextRegion->getText().isEmpty() && !(mTextRegion->getAlignment() & 1))
    {
        auto const textWidth = static_cast<float>(renderer.measureTextRegion(*mTextRegion).width);
        if (mHorizontalAlignment == 4 && width < lead + textWidth)
        {
            // The rectangle gives up on its left the amount by which image, gap and text together
            // exceed the control; its right edge stays in place.
            float const shift = lead + textWidth - width;
            r = {r.x + shift, r.y, r.width - shift, r.height};
        }
        else if (mHorizontalAlignment == 2)
        {
            // The margin left of centred text. If it is narrower than lead, the image would not
            // fit there.
            auto const t = static_cast<float>(static_cast<int>(width - textWidth) / 2);
            if (t < lead && lead / 2 < lead - t)
            {
                // When the text would have to move by more than half of lead, centring is given up
                // and the text starts right after the image. With width 100, text 90 and lead 25
                // the margin is 5, and the missing 20 exceeds 12.5.
                r = {lead, r.y, width - lead, r.height};
                setAlignmentKeepingRequest(1 | verticalPart(mTextRegion->getAlignment()));
            }
            else if (t < lead)
                r = {r.x + 2 * (lead - t), r.y, r.width - 2 * (lead - t), r.height};
        }
        mTextRegion->setBounds(r, true);
    }
    if (mAutoFontSize)
        fitFontSize(renderer, r.width, r.height);
}

void cOverlayControlTextRegion::fitFontSize(cOverlayControlRenderer& renderer, float width, float height)
{
    auto const font = mTextRegion->getFont();
    if (!font)
        return;
    int32_t size = mMaxFontSize;
    for (;;)
    {
        font->setSize(size);
        zopMath::Dimension2<float> const measured = renderer.measureText(*mTextRegion);
        if (measured.width <= width && measured.height <= height)
            break;
        // The smallest size is accepted without measuring: from 20 down to 12, the sizes 20 to 13
        // are tried and 12 is taken as it is, even if the text still overflows.
        if (--size <= mMinFontSize)
            break;
    }
    // Needed after the loop ends on a decrement, as that size has not reached the font yet.
    font->setSize(size);
}

void cOverlayControlTextRegion::draw(cOverlayControlRenderer& renderer)
{
    int const width = getBounds().width;
    int const height = getBounds().height;
    if (mTextRegion)
    {
        renderer.drawTextRegion(*mTextRegion);
        if (mImage && !mTextRegion->getText().isEmpty())
        {
            zopMath::Dimension2<int> const text = renderer.measureTextRegion(*mTextRegion);
            auto const imageWidth = static_cast<int>(mImage->getSize().x);
            auto const imageHeight = static_cast<int>(mImage->getSize().y);
            int const lead = getInt(kIntImageGap) + imageWidth;
            int32_t const alignment = mTextRegion->getAlignment();
            int const y = (alignment & 0x10)   ? height / 2 - imageHeight / 2
                          : (alignment & 0x20) ? height - imageHeight
                                               : 0;
            auto const b = mTextRegion->getBounds();
            int x = 0;
            // The image goes directly before the text. For centred text from 25 to 85 in bounds 10
            // to 100, with lead 25, this gives 55 - 30 - 25 = 0.
            if (mHorizontalAlignment == 2)
                x = static_cast<int>(b.x + b.width * 0.5f - static_cast<float>(text.width / 2)) - lead;
            else if (mHorizontalAlignment == 4)
                x = width - (lead + text.width);
            renderer.drawImage(*mImage, x, y, imageWidth, imageHeight);
        }
    }
    if (getDrawBounds())
    {
        // Scales the alpha in force instead of replacing it, so at 0.6 the outline is drawn at
        // 0.3.
        renderer.setAlpha(renderer.getAlpha() * 0.5f);
        renderer.setColor(Color::kWhite);
        renderer.drawRect(0, 0, width, height, 1, 0, false);
    }
}

} // namespace zopUI
