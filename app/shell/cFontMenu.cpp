/*
 * Keeps a group of radio items in step with the size of one watched font. Choosing an item sets
 * the font's size from the item's title. The font's own events then come back here: the changing
 * event may put the old size back, the changed event moves the check mark. setFont cuts the event
 * connections while it swaps fonts and makes them again at the end.
 */
#include "app/shell/cFontMenu.h"

#include "graphics/cFont.h"
#include "ui/cMenu.h"
#include "ui/cMenuItem.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Quoravex
{

namespace
{
constexpr int kFallbackSize = 22;

// The title is the only record of an item's size, so titles must stay plain numbers: "22" gives
// 22, an empty title 0.
int titleSize(zopUI::cMenuComponent const& item)
{
    std::string const title = item.menuText().toStdString();
    return title.empty() ? 0 : std::atoi(title.c_str());
}
} // namespace

cFontMenu::cFontMenu(std::shared_ptr<zopUI::cMenu> menu)
    : mFont(std::make_shared<zopGraphics::cFont>()), mMenu(std::move(menu))
{
    followFont();
    for (int size : kSizes)
    {
        auto const item = std::make_shared<zopUI::cMenuItem>(std::to_string(size), zopUI::kMenuItemRadio);
        mItemConnections.emplace_back(item->selected,
                                      [this](zopUI::cMenuItem const& chosen) { onMenuItemSelected(chosen); });
        item->setToggled(size == mFont->getSize());
        mMenu->addMenuComponent(item);
    }
    onFontSizeChanged(mFont->getSize());
}

cFontMenu::~cFontMenu() = default;

void cFontMenu::followFont()
{
    mFontConnections.clear();
    mFontConnections.emplace_back(mFont->mSizeChangedEvent,
                                  [this](int32_t size) { onFontSizeChanged(size); });
    mFontConnections.emplace_back(mFont->mSizeChangingEvent,
                                  [this](int32_t& size, int32_t old) { onFontSizeChanging(size, old); });
}

int cFontMenu::findFontSize(int size)
{
    if (size < kSizes.front() || size > kSizes.back())
        return 0;
    // upper_bound finds the first larger entry and the step back gives the match: 30 finds 36 and
    // returns 28. For 48 it finds the end, and the last entry is returned.
    return *(std::upper_bound(kSizes.begin(), kSizes.end(), size) - 1);
}

void cFontMenu::setFont(std::shared_ptr<zopGraphics::cFont> const& font)
{
    if (!font)
        return;
    // Cut before the swap, so the old font can no longer move the check mark and the fallback
    // below is reported once, by the direct call.
    mFontConnections.clear();
    mFont = font;
    if (findFontSize(mFont->getSize()) != 0)
    {
        onFontSizeChanged(mFont->getSize());
    }
    else
    {
        mFont->setSize(kFallbackSize);
        onFontSizeChanged(kFallbackSize);
    }
    followFont();
}

void cFontMenu::onFontSizeChanged(int size)
{
    for (auto const& component : mMenu->menuComponents())
        if (auto const item = std::dynamic_pointer_cast<zopUI::cMenuItem>(component))
            item->setToggled(titleSize(*item) == size);
}

void cFontMenu::onFontSizeChanging(int& size, int oldSize)
{
    // The new size comes by reference, so writing the old one back refuses the change: 23 asked of
    // a font at 22 leaves 22.
    if (std::find(kSizes.begin(), kSizes.end(), size) == kSizes.end())
        size = oldSize;
}

void cFontMenu::onMenuItemSelected(zopUI::cMenuItem const& item)
{
    mFont->setSize(titleSize(item));
}

} // namespace Quoravex
