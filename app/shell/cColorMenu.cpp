/*
 * Fills a menu with one radio item per colour and keeps track of the current one. Checking an item
 * and calling setColor from outside take the same path: setColor finds the entry, checks its item
 * and fires mColorChangedEvent. While it moves check marks, mSelecting keeps the items' callbacks
 * from calling it again.
 */
#include "app/shell/cColorMenu.h"

#include "ui/cMenu.h"
#include "ui/cMenuImageSet.h"
#include "ui/cMenuItem.h"

#include <cmath>

namespace Quoravex
{

namespace
{
constexpr char kSeparator[] = "<Separator>";
constexpr char kDefault[] = "<Default>";
// Without the terminating zero that sizeof counts, this is 9, so "<Default>Black" is shown as
// "Black".
constexpr int kDefaultLength = sizeof(kDefault) - 1;

bool isDefault(zopCore::cString const& name)
{
    return name.toStdString().starts_with(kDefault);
}

zopCore::cString visibleTitle(zopCore::cString const& name)
{
    return isDefault(name) ? zopCore::cString(name.toStdString().substr(kDefaultLength)) : name;
}

// A circle of the entry's colour, moved onto the byte grid, in a white rim.
std::shared_ptr<zopUI::cMenuImageSet> circleImage(cColorMenu::Entry const& entry)
{
    static auto const white = std::make_shared<zopUI::cImageSet::Color const>(255, 255, 255);
    // Rounds down to a whole byte step: 0.5 gives 127.5, then 127, and so 127/255, about 0.498.
    auto const onGrid = [](float channel) { return std::floor(channel * 255.0f) / 255.0f; };
    cColorMenu::Color const& color = entry.first;
    return zopUI::cMenuImageSet::generateImageSet(
        isDefault(entry.second) ? "tools/ColorCircleDefaultMenu" : "tools/ColorCircleMenu",
        {onGrid(color.red), onGrid(color.green), onGrid(color.blue)}, std::nullopt, white);
}
} // namespace

bool cColorMenu::isSeparator(Entry const& entry)
{
    return entry.second == kSeparator;
}

cColorMenu::cColorMenu(std::shared_ptr<zopUI::cMenu> menu, std::vector<Entry> const& colors)
    : mEntries(colors), mCurrent(colors.empty() ? -1 : 0), mMenu(std::move(menu))
{
    auto const group = std::make_shared<zopUI::cMenuItemGroup>();
    for (Entry const& entry : mEntries)
    {
        if (isSeparator(entry))
        {
            mMenu->addSeparator();
            continue;
        }
        auto const item =
            std::make_shared<zopUI::cMenuItem>(visibleTitle(entry.second), zopUI::kMenuItemRadio);
        item->setGroup(group);
        item->setImageSet(circleImage(entry));
        // Done before the callback is connected, so that the first check mark does not reach
        // setColor.
        item->setToggled(entry.first == mEntries.front().first);
        Color const color = entry.first;
        mItemConnections.emplace_back(item, item->checkedChanged,
                                      [this, color](bool checked)
                                      {
                                          if (checked && !mSelecting)
                                              setColor(color);
                                      });
        mItems.push_back(item);
        mMenu->addMenuComponent(item);
    }
}

cColorMenu::~cColorMenu() = default;

void cColorMenu::setColor(Color const& color)
{
    // mCurrent is -1 when no entry is current, so it is tested before it serves as an index.
    if (mCurrent >= 0 && mEntries[size_t(mCurrent)].first == color)
        return;
    // Counts items rather than entries, as separators have none in mItems. In red, separator,
    // blue, the entry of blue is 2 but its item is 1.
    size_t item = 0;
    for (size_t index = 0; index < mEntries.size(); ++index)
    {
        if (isSeparator(mEntries[index]))
            continue;
        if (mEntries[index].first == color)
        {
            // Set before the event fires: a listener that passes the same colour back to setColor
            // then meets the test at the top and returns at once.
            mCurrent = std::ptrdiff_t(index);
            mSelecting = true;
            mItems[item]->setToggled(true);
            mSelecting = false;
            mColorChangedEvent.fire(color);
            return;
        }
        ++item;
    }
    // No entry has the colour (a background colour given on the command line):
    // no item is checked rather than a wrong one.
    mCurrent = -1;
    // No event is fired on this path, so a colour outside the list is not announced to the menu's
    // listeners.
    mSelecting = true;
    for (auto const& entry : mItems)
        entry->setToggled(false);
    mSelecting = false;
}

} // namespace Quoravex
