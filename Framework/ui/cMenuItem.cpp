/*
 * Implements menu items whose setters announce changes through events, and the groups and
 * text-toggle items that build on those events. Both listen to checkedChanged: a group clears its
 * other items, a text-toggle item swaps its title. An item owns its group while the group lists
 * items weakly, so neither keeps the other alive in a cycle. Membership goes through setGroup,
 * which updates both sides.
 */
#include "ui/cMenuItem.h"

#include "ui/SetterPatterns.h"
#include "ui/cNativeComponentFactory.h"
#include "ui/cNativeMenuComponent.h"

#include <algorithm>

namespace zopUI
{

// Only this constructor marks a separator; an item given an empty title by the others remains an
// ordinary item.
cMenuItem::cMenuItem(MenuItemType type) : mType(type), mSeparator(true) {}

cMenuItem::cMenuItem(zopCore::cString title, MenuItemType type) : cMenuItem(std::move(title), kKeyNone, type)
{
}

cMenuItem::cMenuItem(zopCore::cString title, KeyType key, MenuItemType type)
    : cMenuItem(std::move(title), key, false, type)
{
}

cMenuItem::cMenuItem(zopCore::cString title, KeyType key, bool shift, MenuItemType type)
    : cMenuComponent(std::move(title)), mType(type), mKey(key), mShift(shift)
{
}

cMenuItem::~cMenuItem() = default;

void cMenuItem::setEnabled(bool enabled)
{
    changeVetoableProperty(mEnabled, enabled, enabledChanging, enabledChanged);
}

void cMenuItem::setToggled(bool checked)
{
    changeVetoableProperty(mChecked, checked, checkedChanging, checkedChanged);
}

void cMenuItem::setShortcut(KeyType key)
{
    changeProperty(mKey, key, keyChanged);
}

void cMenuItem::setShiftModifier(bool shift)
{
    changeProperty(mShift, shift, shiftChanged);
}

void cMenuItem::setImageSet(ImageSetPtr imageSet)
{
    changeProperty(mImageSet, std::move(imageSet), imageSetChanged);
}

void cMenuItem::setGroup(GroupPtr group)
{
    if (group == mGroup)
        return;
    // Needs a shared owner, so a group cannot be set from a constructor. It is taken before any
    // change, so a throw leaves the old group in place.
    auto const self = std::static_pointer_cast<cMenuItem>(shared_from_this());
    // The old group has to let go first, or its listener would go on clearing its items whenever
    // this one is checked.
    if (mGroup)
        mGroup->removeMenuItem(self);
    mGroup = std::move(group);
    if (mGroup)
        mGroup->addMenuItem(self);
}

bool cMenuItem::validateEnabled(zopCore::cString& title) const
{
    title = menuText();
    bool enabled = mEnabled;
    // Listeners write to the local copies, and the lambda reads the same local flag to decide
    // whether to go on; mEnabled and the stored title stay as they were.
    update.fire([&enabled] { return enabled; }, enabled, title);
    return enabled;
}

std::shared_ptr<cNativeMenuComponent> cMenuItem::createNativeMenuComponent()
{
    return cNativeComponentFactory::get().createMenuItem(
        std::static_pointer_cast<cMenuItem>(shared_from_this()));
}

// The base is built first and gets a copy of the title, so moving the title into the member
// afterwards is in order.
cTextToggleMenuItem::cTextToggleMenuItem(zopCore::cString title, KeyType key, bool shift)
    : cMenuItem(title, key, shift, kMenuItemTextToggle), mUncheckedText(std::move(title))
{
    checkedChanged.connect(this,
                           [this](bool checked) { setMenuText(checked ? mCheckedText : mUncheckedText); });
}

void cTextToggleMenuItem::setToggledText(zopCore::cString const& text)
{
    if (text == mCheckedText)
        return;
    mCheckedText = text;
    // Only the text of the current state is shown at once; the other one waits for the next change
    // of the flag.
    if (toggled())
        setMenuText(text);
}

void cTextToggleMenuItem::setUntoggledText(zopCore::cString const& text)
{
    if (text == mUncheckedText)
        return;
    mUncheckedText = text;
    if (!toggled())
        setMenuText(text);
}

// Items hold their group, so a group outlives the items that still name it;
// the listeners of items that left by going away are gone with them.
cMenuItemGroup::~cMenuItemGroup()
{
    // The listeners capture this group, so an item that was added directly and outlives it must
    // not keep one.
    for (auto const& entry : mItems)
        if (auto item = entry.lock())
            item->checkedChanged.disconnect(this);
}

void cMenuItemGroup::addMenuItem(std::shared_ptr<cMenuItem> const& item)
{
    dropDeadItems();
    if (!item)
        return;
    mItems.push_back(item);
    // A plain pointer, because a shared one stored in the item's own event would keep the item
    // alive forever. It is used only for comparison.
    cMenuItem const* const raw = item.get();
    item->checkedChanged.connect(this,
                                 [this, raw](bool checked)
                                 {
                                     // Clearing the others fires this handler with false, which
                                     // ends there. With A checked, checking B clears A, and A's
                                     // event does nothing more.
                                     if (checked)
                                         uncheckOthers(raw);
                                 });
}

void cMenuItemGroup::removeMenuItem(std::shared_ptr<cMenuItem> const& item)
{
    dropDeadItems();
    if (!item)
        return;
    item->checkedChanged.disconnect(this);
    std::erase_if(mItems, [&item](std::weak_ptr<cMenuItem> const& entry) { return entry.lock() == item; });
}

void cMenuItemGroup::dropDeadItems()
{
    std::erase_if(mItems, [](std::weak_ptr<cMenuItem> const& entry) { return entry.expired(); });
}

void cMenuItemGroup::uncheckOthers(cMenuItem const* checked)
{
    dropDeadItems();
    // A copy, since a listener to the unchecking may add or remove items and so change mItems
    // during the loop.
    auto const items = mItems;
    for (auto const& entry : items)
        if (auto item = entry.lock(); item && item.get() != checked)
            item->setToggled(false);
}

} // namespace zopUI
