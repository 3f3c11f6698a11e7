#include "ui/overlay/cOverlayControlDropDown.h"

#include "graphics/cTextRegion.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include <algorithm>
#include <cmath>

namespace zopUI
{

namespace
{
constexpr int32_t kKeyDown = 21;
constexpr int32_t kKeyReturn = 25;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyUp = 73;
} // namespace

cOverlayControlDropDown::cOverlayControlDropDown(Rect const& bounds)
    : cOverlayControl(bounds),
      mTextRegion(std::make_shared<zopGraphics::cTextRegion>(static_cast<zopGraphics::Alignment>(17))),
      mMenu(std::make_shared<cOverlayControlDropDownMenu>(*this))
{
    mTextRegion->setTextColor(Color::kWhite);
}

cOverlayControlDropDown::~cOverlayControlDropDown()
{
    // The list may still be shown by a controller; it must not reach back here.
    mMenu->detach();
}

void cOverlayControlDropDown::addItem(zopCore::cString const& item)
{
    mItems.push_back(item);
    if (mSelectedIndex == kNone || mSelectedIndex >= mItems.size())
        mSelectedIndex = 0;
    mMenu->setNeedsLayout();
    repaint();
}

void cOverlayControlDropDown::setSelectedIndex(unsigned long index)
{
    if (index >= mItems.size())
        return;
    mSelectedIndex = index;
    repaint();
    selectionChanged.fire(index);
}

bool cOverlayControlDropDown::isMenuShown()
{
    auto root = getRootContainer();
    return root && root->getCurrentPopup() == mMenu;
}

void cOverlayControlDropDown::openMenu()
{
    if (isMenuShown())
        return;
    auto root = getRootContainer();
    if (!root)
        return;
    Rect const b = root->getBoundsOf(shared_from_this());
    mMenu->setBounds({b.x, b.y + getBounds().height, mMenu->getBounds().width, mMenu->getBounds().height});
    mMenu->setHighlighted(-1);
    root->showPopup(mMenu, kPopupDismissOnOutsideTap);
    repaint();
}

void cOverlayControlDropDown::closeMenu()
{
    if (!isMenuShown())
        return;
    getRootContainer()->showPopup(nullptr, kPopupDismissOnOutsideTap);
    repaint();
}

void cOverlayControlDropDown::toggleMenu()
{
    if (isMenuShown())
        closeMenu();
    else
        openMenu();
}

void cOverlayControlDropDown::focusChanged(bool focused, std::shared_ptr<cOverlayControl> const& other)
{
    if (!focused)
        closeMenu();
    cOverlayControl::focusChanged(focused, other);
}

int32_t cOverlayControlDropDown::keyEvent(cKeyEvent const& event)
{
    if (event.getType() != 0)
        return 1;
    int32_t const key = event.getKey();
    if (!isMenuShown())
    {
        if (key != kKeyReturn && key != kKeyDown && key != kKeyUp)
            return 1;
        openMenu();
        return 0;
    }
    switch (key)
    {
    case kKeyDown:
        mMenu->moveHighlight(1);
        return 0;
    case kKeyUp:
        mMenu->moveHighlight(-1);
        return 0;
    case kKeyReturn:
        mMenu->chooseHighlighted();
        return 0;
    case kKeyEscape:
        closeMenu();
        return 0;
    default:
        return 1;
    }
}

void cOverlayControlDropDown::touch(TouchEventArg const& arg)
{
    if (arg.action == kTouchTapped)
        toggleMenu();
}

void cOverlayControlDropDown::draw(cOverlayControlRenderer& renderer)
{
    auto const W = static_cast<float>(getBounds().width), H = static_cast<float>(getBounds().height);
    int const L = getInt(0), p = getInt(2);
    renderer.setColor(getColor(5));
    renderer.fillRect(0, 0, getBounds().width, getBounds().height, 0, false);
    renderer.setColor(getColor(isMenuShown() ? 11 : 49));
    renderer.drawRect(0.0f, 0.0f, W - 1, H - 1, static_cast<float>(L), 0.0f, false);
    renderer.setColor(getColor(49));
    float const d = W - 2.0f * static_cast<float>(L) - 20, e = std::trunc(H / 2) - 5;
    renderer.drawLine(1.0f, d, e, d + 5, e + 10);
    renderer.drawLine(1.0f, d + 10, e, d + 5, e + 10);
    if (mSelectedIndex >= mItems.size())
        return;
    mTextRegion->setBounds({static_cast<float>(p), 0, W - 2.0f * static_cast<float>(p) - 30, H}, false);
    mTextRegion->setTextColor(getColor(0));
    mTextRegion->setText(mItems[mSelectedIndex]);
    renderer.drawTextRegion(*mTextRegion);
}

cOverlayControlDropDown::cOverlayControlDropDownMenu::cOverlayControlDropDownMenu(
    cOverlayControlDropDown& owner)
    : cOverlayControlDropDownMenu(owner, Rect{0, 0, 10, 10})
{
}

cOverlayControlDropDown::cOverlayControlDropDownMenu::cOverlayControlDropDownMenu(
    cOverlayControlDropDown& owner, Rect const& bounds)
    : cOverlayControl(bounds), mOwner(&owner)
{
    setNeedsLayout();
}

float cOverlayControlDropDown::cOverlayControlDropDownMenu::rowHeight() const
{
    return mRowSize.height + 2.0f * static_cast<float>(getInt(7) + getInt(8));
}

void cOverlayControlDropDown::cOverlayControlDropDownMenu::layout(cOverlayControlRenderer& renderer)
{
    if (itemCount() > 0)
    {
        mRowSize = {0, 0};
        mOwner->getTextRegion().setBounds({}, false);
        for (auto const& item : mOwner->getItems())
        {
            mOwner->getTextRegion().setText(item);
            zopMath::Dimension2<float> const size = renderer.measureText(mOwner->getTextRegion());
            mRowSize = {std::max(mRowSize.width, size.width),
                        std::max(mRowSize.height, size.height + static_cast<float>(getInt(8)))};
        }
        auto const n = static_cast<float>(itemCount());
        float const height = n * rowHeight();
        // As wide as the box, or as the widest text with its margins.
        float const width = std::max(static_cast<float>(mOwner->getBounds().width),
                                     mRowSize.width + 2.0f * static_cast<float>(getInt(2)));
        setSize({static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))});
    }
    cOverlayControl::layout(renderer);
}

void cOverlayControlDropDown::cOverlayControlDropDownMenu::draw(cOverlayControlRenderer& renderer)
{
    auto const W = static_cast<float>(getBounds().width), H = static_cast<float>(getBounds().height);
    auto const L = static_cast<float>(getInt(0)), p = static_cast<float>(getInt(2)),
               a = static_cast<float>(getInt(7)), b = static_cast<float>(getInt(8));
    Color background = getColor(5);
    background.alpha = 0.85f;
    renderer.setColor(background);
    renderer.fillRect(0.0f, 0.0f, W, H, 0.0f, false);
    renderer.setColor(getColor(11));
    renderer.drawRect(0.0f, 0.0f, W - 1, H - 1, L, 0.0f, false);
    if (!mOwner)
        return;
    auto const& items = mOwner->getItems();
    zopGraphics::cTextRegion& region = mOwner->getTextRegion();
    for (size_t i = 0; i < items.size(); ++i)
    {
        float const y = static_cast<float>(i) * rowHeight();
        if (static_cast<long>(i) == mHighlighted)
        {
            Color highlight = getColor(9);
            highlight.alpha = 0.6f;
            renderer.setColor(highlight);
            renderer.fillRect(L + p / 2, y + p / 2, W - 2 * L - p, rowHeight() - p,
                              static_cast<float>(getInt(16)), false);
        }
        region.setBounds({p, y + a + b, W - 2 * p, mRowSize.height}, false);
        region.setTextColor(getColor(0));
        region.setText(items[i]);
        renderer.drawTextRegion(region);
    }
}

void cOverlayControlDropDown::cOverlayControlDropDownMenu::setHighlighted(long row)
{
    if (row == mHighlighted)
        return;
    mHighlighted = row;
    repaint();
}

long cOverlayControlDropDown::cOverlayControlDropDownMenu::rowAt(Point const& point) const
{
    float const h = rowHeight();
    if (h <= 0 || point.y < 0)
        return -1;
    auto const row = static_cast<long>(static_cast<float>(point.y) / h);
    return row < static_cast<long>(itemCount()) ? row : -1;
}

void cOverlayControlDropDown::cOverlayControlDropDownMenu::moveHighlight(int delta)
{
    auto const n = static_cast<long>(itemCount());
    if (n == 0)
        return;
    long const target = mHighlighted + delta;
    setHighlighted(target < 0 ? n - 1 : target >= n ? 0 : target);
}

void cOverlayControlDropDown::cOverlayControlDropDownMenu::chooseHighlighted()
{
    if (mHighlighted < 0 || mHighlighted >= static_cast<long>(itemCount()))
        return;
    mOwner->setSelectedIndex(static_cast<unsigned long>(mHighlighted));
    mOwner->closeMenu();
}

void cOverlayControlDropDown::cOverlayControlDropDownMenu::hitTest(HitTestEventArg const& arg)
{
    setHighlighted(arg.location.x >= 0 ? rowAt(arg.location) : -1);
}

void cOverlayControlDropDown::cOverlayControlDropDownMenu::touch(TouchEventArg const& arg)
{
    if (arg.action != kTouchTapped)
        return;
    long const row = rowAt(arg.location);
    if (row < 0)
        return;
    setHighlighted(row);
    chooseHighlighted();
}

} // namespace zopUI
