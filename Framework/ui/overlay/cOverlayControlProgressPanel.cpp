/*
 * Builds a title, a bar and a message once, and keeps them in step with a progress. Title and
 * progress may be set before or after the children exist: the setters store the value and pass it
 * on to a child that is there, and initialize picks up what was stored earlier. Message and
 * fraction events both lead to updateText, which composes the whole line again.
 */
#include "ui/overlay/cOverlayControlProgressPanel.h"

#include "core/cProgress.h"
#include "graphics/cFont.h"
#include "graphics/cTextRegion.h"
#include "ui/overlay/cOverlayControlProgressBar.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"

namespace zopUI
{
namespace
{

std::shared_ptr<cOverlayControlTextRegion> makeRegion(zopMath::Color4<float> const& color, int32_t alignment)
{
    auto control = std::make_shared<cOverlayControlTextRegion>();
    auto const& region = control->getTextRegion();
    region->setTextColor(color);
    region->setAlignment(static_cast<zopGraphics::Alignment>(alignment));
    region->setPadding(5);
    return control;
}

} // namespace

// The progress is shared and its listeners hold a bare `this`, so they must be gone before the
// panel is.
cOverlayControlProgressPanel::~cOverlayControlProgressPanel()
{
    detach();
}

void cOverlayControlProgressPanel::draw(cOverlayControlRenderer& renderer)
{
    // Laying out before each draw lets a changed panel size reach the children without a separate
    // request.
    layout(renderer);
    cOverlayControlContainer::draw(renderer);
}

void cOverlayControlProgressPanel::initialize()
{
    // A second run would add a second set of children.
    if (mChildrenMade)
        return;
    if (mFlags & kShowTitle)
    {
        mTitleRegion =
            makeRegion(getColor(0), zopGraphics::kAlignHorizontalCenter | zopGraphics::kAlignVerticalCenter);
        auto const& region = mTitleRegion->getTextRegion();
        // The font is copied before it is enlarged and made bold, so other users of the region's
        // font keep theirs.
        auto font = region->getFont() ? std::make_shared<zopGraphics::cFont>(*region->getFont())
                                      : std::make_shared<zopGraphics::cFont>();
        font->setSize(font->getSize() + 4);
        font->setBold(true);
        region->setFont(font);
        region->setText(mTitle);
        addOverlayControl(mTitleRegion);
    }
    mProgressBar = std::make_shared<cOverlayControlProgressBar>();
    mProgressBar->setProgress(mProgress);
    addOverlayControl(mProgressBar);
    mMessageRegion = makeRegion(getColor(0), zopGraphics::kAlignLeft | zopGraphics::kAlignTop);
    addOverlayControl(mMessageRegion);
    // From here on layoutChildren uses mProgressBar without a null check, so the flag may only be
    // set once the bar exists.
    mChildrenMade = true;
    // Earlier calls returned early for lack of a message region, so the text is filled in now.
    updateText();
}

void cOverlayControlProgressPanel::setTitle(zopCore::cString const& title)
{
    mTitle = title;
    if (mTitleRegion)
        mTitleRegion->getTextRegion()->setText(title);
}

// Leaves mProgress in place; the callers then replace it or are being destroyed.
void cOverlayControlProgressPanel::detach()
{
    if (!mProgress)
        return;
    mProgress->getMessageEvent().disconnect(this);
    mProgress->getProgressEvent().disconnect(this);
}

// The old progress is detached before the pointer changes, as detach works on mProgress. Null is
// accepted and leaves the panel listening to nothing.
void cOverlayControlProgressPanel::setProgress(std::shared_ptr<zopCore::cProgress> progress)
{
    detach();
    mProgress = std::move(progress);
    if (mProgressBar)
        mProgressBar->setProgress(mProgress);
    if (mProgress)
    {
        mProgress->getMessageEvent().connect(this, [this](zopCore::cString const&) { updateText(); });
        mProgress->getProgressEvent().connect(this, [this](float) { updateText(); });
    }
    updateText();
}

void cOverlayControlProgressPanel::updateText()
{
    if (!mMessageRegion || !mProgress)
        return;
    zopCore::cString text = mProgress->getMessage();
    if (mFlags & kShowPercentage)
    {
        if (!text.isEmpty())
            text += " - ";
        // The cast cuts the fraction off, so 0.999 shows as 99%. Without a message the percentage
        // stands alone.
        text += zopCore::cString::format("%d%%", static_cast<int>(mProgress->getProgress() * 100.0f));
    }
    mMessageRegion->getTextRegion()->setText(text);
}

// Places the children from top to bottom. With a title measured 22 high, the title takes 26, the
// bar starts at 42 and the message at 66, which leaves it 34 in a panel 100 high. Without a title
// the bar starts at 0 and the message at 24.
void cOverlayControlProgressPanel::layoutChildren(cOverlayControlRenderer& renderer, bool recursive)
{
    if (!mChildrenMade)
    {
        cOverlayControlContainer::layoutChildren(renderer, recursive);
        return;
    }
    int const w = getBounds().width;
    int const h = getBounds().height;
    int y = 0;
    if (mTitleRegion)
    {
        auto const& region = mTitleRegion->getTextRegion();
        region->setText(mTitle);
        // Measured again while no height is known, so an early empty title
        // does not fix the height at nothing.
        if (mTitleHeight == 0)
            mTitleHeight = renderer.measureText(*region).height;
        mTitleRegion->setBounds({0, 0, w, static_cast<int>(mTitleHeight) + 4});
        y = mTitleRegion->getBounds().height + 16;
    }
    mProgressBar->setBounds({0, y, w, 20});
    if (mMessageRegion)
    {
        int const top = y + 24;
        mMessageRegion->setBounds({0, top, w, h - top});
        updateText();
    }
    // Comes last, so that the base class works with the bounds just set.
    cOverlayControlContainer::layoutChildren(renderer, recursive);
}

} // namespace zopUI
