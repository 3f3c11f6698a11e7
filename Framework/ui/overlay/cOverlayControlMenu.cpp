/*
 * Rows and the menu that stacks them work together here. A tap reaches the row, which fires its
 * selection event; the listener the menu put there asks for closing and then reports the chosen
 * row. Layout runs in two steps: title rows measure themselves, then the menu gives the rows a
 * common width. The rows share one text region, so its contents are only good for the row that set
 * them last, and a row fills it anew before measuring or drawing.
 */
#include "ui/overlay/cOverlayControlMenu.h"

#include "core/cExceptionBase.h"
#include "graphics/cTextRegion.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include <algorithm>

namespace zopUI
{

namespace
{

constexpr int32_t kTitleAlignment = 17;
constexpr int32_t kSeparatorColor = 10;
constexpr int32_t kTextColor = 20;
constexpr int32_t kPressedTextColor = 23;
constexpr int32_t kMouseOverTextColor = 26;
constexpr int32_t kDisabledTextColor = 29;
constexpr int32_t kMenuBackgroundColor = 51;
constexpr int32_t kMenuBorderColor = 52;
// This is a key handed to getInt, which yields the width; it is not itself a width.
constexpr int32_t kMenuLineWidth = 1;
// This one is no key: it goes to the renderer directly as an absolute radius.
constexpr float kMenuCornerRadius = 10;

// Every row draws its title through one text region (main thread only), made
// by the first row that needs it and kept to the end of the program.
zopGraphics::cTextRegion& sharedTitleRegion()
{
    static std::shared_ptr<zopGraphics::cTextRegion> region;
    if (!region)
        region =
            std::make_shared<zopGraphics::cTextRegion>(static_cast<zopGraphics::Alignment>(kTitleAlignment));
    return *region;
}

} // namespace

// Having no text is what makes the row a separator.
cOverlayControlMenuItem::cOverlayControlMenuItem() : cOverlayControl(Rect{0, 0, 10, 10}) {}

cOverlayControlMenuItem::cOverlayControlMenuItem(zopCore::cString text)
    : cOverlayControl(Rect{0, 0, 10, 10}), mText(std::move(text))
{
}

void cOverlayControlMenuItem::setRowState(int32_t state)
{
    // Hit tests set the same state again and again while the pointer moves inside a row, so an
    // unchanged state must not cause a repaint.
    if (state == mRowState)
        return;
    mRowState = state;
    repaint();
}

void cOverlayControlMenuItem::initialize()
{
    sharedTitleRegion();
}

// Takes the size of the title plus the padding on both sides: a title measured as 60 by 14 gives a
// row of 76 by 30. The origin stays at zero, because the menu places the row and widens it
// afterwards.
void cOverlayControlMenuItem::layout(cOverlayControlRenderer& renderer)
{
    if (!isSeparator())
    {
        zopGraphics::cTextRegion& region = sharedTitleRegion();
        region.setText(mText);
        region.setBounds({-1, -1, -1, -1}, false);
        zopMath::Dimension2<int> const size = renderer.measureTextRegion(region);
        setBounds({0, 0, size.width + 2 * kPadding, size.height + 2 * kPadding});
    }
    cOverlayControl::layout(renderer);
}

// A separator draws a line one unit high at half its height and stops 10 short of either side, so
// at a width of 100 it runs from 10 to 90. A title gets the full row height and is inset only at
// the sides, which leaves its vertical place to the region's alignment.
void cOverlayControlMenuItem::draw(cOverlayControlRenderer& renderer)
{
    auto const W = static_cast<float>(getBounds().width);
    auto const H = static_cast<float>(getBounds().height);
    if (isSeparator())
    {
        renderer.setColor(getColor(kSeparatorColor));
        renderer.fillRect(10.0f, H / 2, W - 20, 1.0f, 0.0f, false);
        return;
    }
    zopGraphics::cTextRegion& region = sharedTitleRegion();
    // Text and bounds are set on each draw, since another row may have used the shared region in
    // between.
    region.setText(mText);
    region.setBounds({static_cast<float>(kPadding), 0, W - 2 * kPadding, H}, false);
    // Being disabled outranks the row state, so a row disabled while pressed or hovered still
    // shows the disabled colour.
    if (!isEnabled())
        region.setTextColor(getColor(kDisabledTextColor));
    else if (mRowState == kRowPressed)
        region.setTextColor(getColor(kPressedTextColor));
    else if (mRowState == kRowMouseOver)
        region.setTextColor(getColor(kMouseOverTextColor));
    else if (mRowState == kRowNormal)
        region.setTextColor(getColor(kTextColor));
    renderer.drawTextRegion(region);
}

void cOverlayControlMenuItem::manipulationEnded()
{
    setRowState(kRowNormal);
}

// Only a mouse can hover, so other sources leave the state alone. The location is compared with
// the row's own size from zero, and the far edges are outside: in a row 76 wide, x from 0 to 75
// counts as over and 76 does not.
void cOverlayControlMenuItem::hitTest(HitTestEventArg const& arg)
{
    if (!isEnabled() || arg.sourceType != kSourceMouse)
        return;
    bool const over = arg.location.x >= 0 && arg.location.x < getBounds().width && arg.location.y >= 0 &&
                      arg.location.y < getBounds().height;
    setRowState(over ? kRowMouseOver : kRowNormal);
}

// Turns contact into the pressed look and a tap into a selection. Touches with more than one
// finger are ignored, as is a disabled row. The row must be owned by a shared_ptr, because the
// event passes on shared_from_this().
void cOverlayControlMenuItem::touch(TouchEventArg const& arg)
{
    if (!isEnabled() || arg.fingerCount > 1)
        return;
    switch (arg.action)
    {
    case kTouchContact:
        setRowState(kRowPressed);
        break;
    case kTouchTapped:
    case kTouchDoubleTapped:
        // After a mouse click the pointer still rests on the row, so it goes back to mouse over;
        // without a button it goes back to normal. The state is settled before the event, whose
        // listeners may close the menu.
        setRowState(arg.mouseButtonType == kButtonNone ? kRowNormal : kRowMouseOver);
        mSelected.fire(std::static_pointer_cast<cOverlayControlMenuItem>(shared_from_this()));
        break;
    case kTouchNoTapped:
        setRowState(kRowNormal);
        break;
    default:
        break;
    }
}

cOverlayControlMenu::cOverlayControlMenu() = default;

// Rows are shared and can outlive the menu, so the listeners registered under its address are
// taken off them here.
cOverlayControlMenu::~cOverlayControlMenu()
{
    for (ItemPtr const& item : mMenuItems)
        item->mSelected.disconnect(this);
}

// Puts the row in the list, makes it a child and listens for its selection. With three rows, index
// 1 makes the new one second, while 3 or kAppend puts it last. The row must not be null, and the
// menu must already be owned by a shared_ptr, so this cannot be called from a constructor.
void cOverlayControlMenu::addMenuItem(ItemPtr const& item, unsigned long index)
{
    // Refused before anything changes, so the list and the children stay alike.
    if (indexOfMenuItem(item) != mMenuItems.size() || item->mSelected.hasListener(this))
        throw zopCore::cExceptionBase("Duplicate identifier not allowed");
    if (index >= mMenuItems.size())
        mMenuItems.push_back(item);
    else
        mMenuItems.insert(mMenuItems.begin() + static_cast<long>(index), item);
    // The order on screen comes from mMenuItems, which layout walks, so the child needs no index
    // here.
    addOverlayControl(item);
    // The menu owns the row and the row owns this listener, so a strong pointer here would keep
    // both alive for good.
    std::weak_ptr<cOverlayControl> const weakSelf = shared_from_this();
    item->mSelected.connect(this,
                            [weakSelf](ItemPtr chosen)
                            {
                                // The locked pointer keeps the menu alive through both events,
                                // even if closing drops the last other owner.
                                auto self = std::static_pointer_cast<cOverlayControlMenu>(weakSelf.lock());
                                if (!self)
                                    return;
                                self->mCloseRequested.fire();
                                self->mItemSelected.fire(chosen);
                            });
    setNeedsLayout();
    repaint();
}

// Returns the new row so that the caller can attach listeners to it. An empty text yields a
// separator.
cOverlayControlMenu::ItemPtr cOverlayControlMenu::addMenuItem(zopCore::cString const& text,
                                                              unsigned long index)
{
    auto item = std::make_shared<cOverlayControlMenuItem>(text);
    addMenuItem(item, index);
    return item;
}

void cOverlayControlMenu::addSeparator()
{
    addMenuItem(std::make_shared<cOverlayControlMenuItem>(), kAppend);
}

// A row the menu does not hold is ignored. The reference must not point into mMenuItems itself,
// because it is used again after the erase.
void cOverlayControlMenu::removeMenuItem(ItemPtr const& item)
{
    if (indexOfMenuItem(item) == mMenuItems.size())
        return;
    item->mSelected.disconnect(this);
    std::erase(mMenuItems, item);
    removeOverlayControl(item);
    setNeedsLayout();
}

void cOverlayControlMenu::removeMenuItemAt(unsigned long index)
{
    // A copy of the pointer is passed, since erasing the list element would change what a
    // reference to it refers to.
    if (index < mMenuItems.size())
        removeMenuItem(ItemPtr(mMenuItems[index]));
}

unsigned long cOverlayControlMenu::indexOfMenuItem(ItemPtr const& item) const
{
    return static_cast<unsigned long>(std::find(mMenuItems.begin(), mMenuItems.end(), item) -
                                      mMenuItems.begin());
}

void cOverlayControlMenu::updateMenuItems()
{
    // The loop runs over a copy, so listeners may add or remove rows without invalidating it.
    for (ItemPtr const& item : std::vector(mMenuItems))
    {
        if (item->isSeparator())
            continue;
        // Listeners receive these two locals by reference and may overwrite them; with no listener
        // the old values are written back. A title emptied here turns the row into a separator,
        // which later updates skip.
        bool enabled = item->isEnabled();
        zopCore::cString text = item->getText();
        item->mUpdate.fire(enabled, text);
        item->setEnabled(enabled);
        item->setText(text);
    }
}

// Finds the widest and the highest row, then stacks them all with that width. Title rows of 76 by
// 30 and 120 by 32 with a separator between them land at y 0, 32 and 36, and the menu becomes 120
// by 68.
void cOverlayControlMenu::layout(cOverlayControlRenderer& renderer)
{
    // This has to come first, because the loop below reads the bounds that title rows take in
    // their own layout.
    layoutChildren(renderer, false);
    int width = 0;
    int height = 0;
    for (ItemPtr const& item : mMenuItems)
    {
        width = std::max(width, item->getBounds().width);
        height = std::max(height, item->getBounds().height);
    }
    int y = 0;
    for (ItemPtr const& item : mMenuItems)
    {
        int const rowHeight = item->isSeparator() ? cOverlayControlMenuItem::kSeparatorHeight : height;
        item->setBounds({0, y, width, rowHeight});
        y += rowHeight;
    }
    setSize({width, y});
}

void cOverlayControlMenu::initialize()
{
    setBackgroundColor(getColor(kMenuBackgroundColor));
    setBorderColor(getColor(kMenuBorderColor));
}

// Fill and outline use the same corner radius, so the border follows the background's corners.
void cOverlayControlMenu::drawShape(cOverlayControlRenderer& renderer, Rect const& rect, Color const& color,
                                    bool filled)
{
    renderer.setColor(color);
    if (filled)
        renderer.fillRect(rect, false, kMenuCornerRadius);
    else
        renderer.drawRect(rect, getInt(kMenuLineWidth), false, kMenuCornerRadius);
}

} // namespace zopUI
