/*
 * Places up to five components as a top strip, a middle row and a bottom strip, and derives the
 * container's size limits from them. Each computation first reads the positions into one sRegions
 * through getComponentAt, so a skipped invisible component counts as absent and takes neither
 * space nor a gap. layoutContainer assigns the bounds, while the three update methods compute
 * sizes by matching rules: side components count with their preferred widths, strips with their
 * preferred heights. Without a container, these four methods do nothing.
 */
#include "ui/cBorderLayoutManager.h"

#include "ui/cContainer.h"

#include <algorithm>

namespace zopUI
{
namespace
{
// The five positions as read for one computation.
struct sRegions
{
    // readRegions fills these by position, so the order here must match the order there.
    cLayoutManager::ComponentPtr center, right, top, bottom, left;

    bool hasMiddle() const { return left || center || right; }
    int middleCount() const { return int(bool(left)) + int(bool(center)) + int(bool(right)); }
    // Gaps stacked vertically: below the top, between middle and bottom.
    int verticalGaps(int gap) const
    {
        // Top, middle and bottom give 1 + 1 - 0 = 2 gaps, middle and bottom alone give 1, and a
        // single region gives 0. With no region the sum is -1, which max turns into 0.
        return std::max(0, (int(hasMiddle()) + int(bool(bottom)) - (top ? 0 : 1)) * gap);
    }
};

sRegions readRegions(cBorderLayoutManager const& manager)
{
    return {manager.getComponentAt(kBorderCenter), manager.getComponentAt(kBorderRight),
            manager.getComponentAt(kBorderTop), manager.getComponentAt(kBorderBottom),
            manager.getComponentAt(kBorderLeft)};
}

int preferredWidth(cLayoutManager::ComponentPtr const& c)
{
    return c ? c->getPreferredSize().width : 0;
}
int preferredHeight(cLayoutManager::ComponentPtr const& c)
{
    return c ? c->getPreferredSize().height : 0;
}
int minimumWidth(cLayoutManager::ComponentPtr const& c)
{
    return c ? c->getMinimumSize().width : 0;
}
int minimumHeight(cLayoutManager::ComponentPtr const& c)
{
    return c ? c->getMinimumSize().height : 0;
}
// An absent component sets no limit, so it drops out of the minimum taken in updateMaximumSize; a
// 0 here would force the whole width to 0.
int maximumWidth(cLayoutManager::ComponentPtr const& c)
{
    return c ? c->getMaximumSize().width : kNoLimit;
}
} // namespace

void cBorderLayoutManager::addComponent(ComponentPtr const& component, int position, size_t index)
{
    setComponentPosition(component, position);
    if (auto const container = getContainer())
    {
        try
        {
            container->addComponent(component, index);
        }
        catch (...)
        {
            // A refused child must not stay recorded under the position.
            auto const found = mPositions.find(position);
            // The entry goes only if it still names this component and the container does not hold
            // it. A child that did get in before the exception keeps its position.
            if (found != mPositions.end() && found->second == component &&
                container->getComponentIndex(component) == cContainer::kAppend)
                mPositions.erase(found);
            throw;
        }
    }
    layoutContainer();
}

void cBorderLayoutManager::setComponentPosition(ComponentPtr const& component, int position)
{
    mPositions[position] = component;
    layoutContainer();
}

cLayoutManager::ComponentPtr cBorderLayoutManager::getComponentAt(int position) const
{
    auto const found = mPositions.find(position);
    if (found == mPositions.end() || !found->second)
        return nullptr;
    if (!getLayoutInvisibleComponents() && !found->second->isVisible())
        return nullptr;
    return found->second;
}

void cBorderLayoutManager::setGap(int gap)
{
    if (gap == mGap)
        return;
    mGap = gap;
    gapChanged.fire(gap);
}

void cBorderLayoutManager::setStretchComponents(bool stretch)
{
    if (stretch == mStretchComponents)
        return;
    mStretchComponents = stretch;
    stretchComponentsChanged.fire(stretch);
}

void cBorderLayoutManager::removePlacement(ComponentPtr const& component)
{
    // Looks at the values, not the keys, because the same component can be recorded under more
    // than one position.
    std::erase_if(mPositions, [&](auto const& entry) { return entry.second == component; });
}

void cBorderLayoutManager::layoutContainer()
{
    auto const container = getContainer();
    if (!container)
        return;
    sRegions const r = readRegions(*this);
    Bounds const a = container->getContentArea();
    int const g = mGap;
    int const nH = preferredHeight(r.top);
    int const sH = preferredHeight(r.bottom);
    int const wW = preferredWidth(r.left);
    int const eW = preferredWidth(r.right);
    // Example with a content area of 400 x 300 at the origin, gap 10, top 40, bottom 30, left 80
    // and right 60: the middle row starts at y 50 and is 300 - 40 - 10 - 30 - 10 = 210 high. The
    // centre starts at x 90 and is 400 - 80 - 10 - 60 - 10 = 240 wide.
    int const topGap = r.top ? g : 0;
    int const bottomGap = r.bottom && r.hasMiddle() ? g : 0;
    int const leftGap = r.left ? g : 0;
    int const rightGap = r.right && r.center ? g : 0;
    int const middleY = a.y + nH + topGap;
    // A container smaller than its edges leaves the middle no room, never a
    // negative size (the desktop refuses to draw those).
    int const middleH = std::max(0, a.height - nH - topGap - sH - bottomGap);
    int const centreX = a.x + wW + leftGap;
    int const centreW = std::max(0, a.width - wW - leftGap - eW - rightGap);
    bool const limit = !mStretchComponents;
    cLayoutPass const pass(*this);
    placeComponent(r.top, a.x, a.y, a.width, nH, limit);
    placeComponent(r.left, a.x, middleY, wW, middleH, limit);
    placeComponent(r.center, centreX, middleY, centreW, middleH, limit);
    // The right and bottom components are measured from the far edges, so they stay attached there
    // even when the middle has shrunk to 0.
    placeComponent(r.right, a.x + a.width - eW, middleY, eW, middleH, limit);
    placeComponent(r.bottom, a.x, a.y + a.height - sH, a.width, sH, limit);
}

void cBorderLayoutManager::updateMaximumSize()
{
    if (!getContainer())
        return;
    sRegions const r = readRegions(*this);
    // The additions saturate because a centre that is absent or unlimited contributes kNoLimit,
    // which a plain sum could overflow.
    int const middleW =
        saturatingAdd(saturatingAdd(preferredWidth(r.left), preferredWidth(r.right)), maximumWidth(r.center));
    int const w = std::min({maximumWidth(r.top), maximumWidth(r.bottom), middleW});
    int const width = saturatingAdd(w, std::max(0, (r.middleCount() - 1) * mGap));

    int middleMax = 0;
    if (r.hasMiddle())
    {
        auto height = [&](ComponentPtr const& c, int absent)
        { return c ? c->getMaximumSize().height : absent; };
        // Stretched components share one row height, so the smallest maximum decides and absent
        // ones count as unlimited. Otherwise the tallest one decides and absent ones count as 0.
        // Without a middle row the value stays 0.
        middleMax =
            mStretchComponents
                ? std::min({height(r.left, kNoLimit), height(r.center, kNoLimit), height(r.right, kNoLimit)})
                : std::max({height(r.left, 0), height(r.center, 0), height(r.right, 0)});
    }
    int const height = saturatingAdd(
        saturatingAdd(saturatingAdd(preferredHeight(r.top), preferredHeight(r.bottom)), middleMax),
        r.verticalGaps(mGap));
    setMaximumSize({width, height});
}

void cBorderLayoutManager::updateMinimumSize()
{
    if (!getContainer())
        return;
    sRegions const r = readRegions(*this);
    // Left 80, right 60, a centre minimum of 50 and gap 10 need 80 + 60 + 50 + 20 = 210, unless
    // the top or bottom needs more. With no middle the gap term is negative, and the strips'
    // values win.
    int const width = std::max({minimumWidth(r.top), minimumWidth(r.bottom),
                                preferredWidth(r.left) + preferredWidth(r.right) + minimumWidth(r.center) +
                                    (r.middleCount() - 1) * mGap});
    int const height =
        std::max(0, preferredHeight(r.top) + preferredHeight(r.bottom) +
                        std::max({minimumHeight(r.left), minimumHeight(r.center), minimumHeight(r.right)}) +
                        (int(r.hasMiddle()) + int(bool(r.bottom)) - (r.top ? 0 : 1)) * mGap);
    setMinimumSize({width, height});
}

void cBorderLayoutManager::updatePreferredSize()
{
    auto const container = getContainer();
    if (!container)
        return;
    sRegions const r = readRegions(*this);
    int width = 0;
    // When there is a middle row it alone sets the width; the top, or failing that the bottom,
    // counts only without one.
    if (r.hasMiddle())
        width = preferredWidth(r.left) + preferredWidth(r.center) + preferredWidth(r.right) +
                std::max(0, (r.middleCount() - 1) * mGap);
    else
        width = r.top ? preferredWidth(r.top) : preferredWidth(r.bottom);
    // One component stands for the row's height: the centre if present, then the left, then the
    // right. Top 40, centre 100, bottom 30 and gap 10 give 190.
    ComponentPtr const middle = r.center ? r.center : r.left ? r.left : r.right;
    int const height =
        preferredHeight(r.top) + preferredHeight(r.bottom) + preferredHeight(middle) + r.verticalGaps(mGap);
    container->setPreferredSize({width, height});
}

void cBorderLayoutManager::componentPreferredSizeChanged(Size const& size, Size const& old)
{
    // Both limits depend on the children's preferred sizes, so they are renewed before the base
    // class handles the change and the children are placed again.
    updateMinimumSize();
    updateMaximumSize();
    cLayoutManager::componentPreferredSizeChanged(size, old);
    layoutContainer();
}

} // namespace zopUI
