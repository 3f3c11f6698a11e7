/*
 * Keeps controls placed against a shared area by anchors, margins and optional stretching or
 * relative sizes. Each layout listens to its control's mBoundsChanged, so a new area and a change
 * to the control's own bounds both end in apply. The layouts read the area through a plain pointer
 * to the manager, which must therefore outlive them.
 */
#include "ui/overlay/cOverlayControlLayoutManager.h"

#include "ui/overlay/cOverlayControl.h"

#include <algorithm>

namespace zopUI
{

// The control must not be null, since its bounds are read here. Its current position becomes
// mOrigin, the base for left and top anchors.
cOverlayControlLayout::cOverlayControlLayout(cOverlayControlLayoutManager& manager,
                                             std::shared_ptr<cOverlayControl> control, int32_t anchors,
                                             zopMath::Point2<int> const& margin, bool stretchWidth,
                                             bool stretchHeight)
    : mControl(std::move(control)), mManager(&manager), mAnchors(anchors),
      mMargin(margin), mOrigin{mControl->getBounds().x, mControl->getBounds().y}, mStretchWidth(stretchWidth),
      mStretchHeight(stretchHeight)
{
    connect();
}

cOverlayControlLayout::cOverlayControlLayout(cOverlayControlLayoutManager& manager,
                                             std::shared_ptr<cOverlayControl> control)
    : cOverlayControlLayout(manager, std::move(control), kAnchorRight | kAnchorBottom, {0, 0}, false, false)
{
}

cOverlayControlLayout::~cOverlayControlLayout()
{
    disconnect();
}

void cOverlayControlLayout::connect()
{
    if (mControl)
        mControl->mBoundsChanged.connect(this, [this](auto const&, auto const&) { apply(); });
}

void cOverlayControlLayout::disconnect()
{
    if (mControl)
        mControl->mBoundsChanged.disconnect(this);
}

void cOverlayControlLayout::apply()
{
    if (!mControl)
        return;
    // Size is settled before position, because centring and right or bottom anchors use the final
    // width and height. Stretching wins over a relative size; with neither, the control's own size
    // stays.
    zopMath::Rectangle<int> const& area = mManager->getArea();
    auto const W = static_cast<float>(area.width), H = static_cast<float>(area.height);
    zopMath::Rectangle<int> b = mControl->getBounds();
    if (mStretchWidth)
        b.width = area.width - mMargin.x;
    else if (mRelativeWidth > 0)
        b.width = static_cast<int>(mRelativeWidth * W);
    if (mStretchHeight)
        b.height = area.height - mMargin.y;
    else if (mRelativeHeight > 0)
        b.height = static_cast<int>(mRelativeHeight * H);
    // Left is tested before centre, and right is the fallback when neither flag is set. For an
    // area 800 wide, a control 100 wide and margin 10, centre gives 400 - 50 + 10 = 360. On the
    // right the margin is added too, so -10 gives 690, inside the edge.
    if (mAnchors & kAnchorLeft)
        b.x = mMargin.x + mOrigin.x;
    else if (mAnchors & kAnchorCenterX)
        b.x = static_cast<int>(W * 0.5f - static_cast<float>(b.width) * 0.5f) + mMargin.x;
    else
        b.x = area.width - b.width + mMargin.x;
    if (mAnchors & kAnchorTop)
        b.y = mMargin.y + mOrigin.y;
    else if (mAnchors & kAnchorCenterY)
        b.y = static_cast<int>(H * 0.5f - static_cast<float>(b.height) * 0.5f) + mMargin.y;
    else
        b.y = area.height - b.height + mMargin.y;
    // The change made here must not come back into apply.
    disconnect();
    mControl->setBounds(b);
    connect();
}

void cOverlayControlLayout::setControl(std::shared_ptr<cOverlayControl> control)
{
    // The old control must be disconnected while mControl still points to it, or its event would
    // keep a callback into this layout. The new control is not moved until apply next runs.
    disconnect();
    mControl = std::move(control);
    connect();
}

void cOverlayControlLayout::setMargin(zopMath::Point2<int> const& margin)
{
    if (margin.x == mMargin.x && margin.y == mMargin.y)
        return;
    mMargin = margin;
    apply();
}

void cOverlayControlLayoutManager::setArea(zopMath::Rectangle<int> const& area)
{
    if (area == mArea)
        return;
    // Stored first, because apply reads the area back from the manager.
    mArea = area;
    applyLayouts();
}

void cOverlayControlLayoutManager::applyLayouts()
{
    for (auto const& layout : mLayouts)
        layout->apply();
}

void cOverlayControlLayoutManager::addLayout(std::shared_ptr<cOverlayControl> const& control, int32_t anchors,
                                             zopMath::Point2<int> const& margin, bool stretchWidth,
                                             bool stretchHeight)
{
    if (!control)
        return;
    // Replaces earlier layouts of the same control; two of them would answer each other's
    // setBounds.
    removeLayouts(control);
    mLayouts.push_back(std::make_shared<cOverlayControlLayout>(*this, control, anchors, margin, stretchWidth,
                                                               stretchHeight));
    mLayouts.back()->apply();
}

std::shared_ptr<cOverlayControlLayout>
cOverlayControlLayoutManager::addLayout(std::shared_ptr<cOverlayControl> const& control)
{
    if (!control)
        return nullptr;
    removeLayouts(control);
    // Returned without being applied, so the caller can adjust it before the control moves.
    mLayouts.push_back(std::make_shared<cOverlayControlLayout>(*this, control));
    return mLayouts.back();
}

void cOverlayControlLayoutManager::removeLayouts(std::shared_ptr<cOverlayControl> const& control)
{
    std::erase_if(mLayouts, [&control](auto const& layout) { return layout->getControl() == control; });
}

} // namespace zopUI
