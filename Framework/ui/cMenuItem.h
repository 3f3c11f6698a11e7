#pragma once

#include "ui/cKeyType.h"
#include "ui/cMenuComponent.h"

namespace zopUI
{

class cMenuImageSet;
class cMenuItemGroup;

// What choosing an item does to its checked flag, and how the flag shows.
enum MenuItemType : int32_t
{
    // Fires the selected event; no check mark.
    kMenuItemNormal = 0,
    // Inverts the flag; shows a check mark.
    kMenuItemCheck = 1,
    // Sets the flag when clear (choosing never clears it); shows a check mark.
    kMenuItemRadio = 2,
    // Inverts the flag; the title shows the state instead of a mark.
    kMenuItemTextToggle = 3
};

// A leaf of a menu: an item with its enabled and checked flags, key
// equivalent (the platform adds its command modifier), image set and radio
// group, or a separator (made by the kind-only constructor).
class cMenuItem : public cMenuComponent
{
public:
    using ImageSetPtr = std::shared_ptr<cMenuImageSet>;
    using GroupPtr = std::shared_ptr<cMenuItemGroup>;

    // A separator.
    explicit cMenuItem(MenuItemType type);
    cMenuItem(zopCore::cString title, MenuItemType type);
    cMenuItem(zopCore::cString title, KeyType key, MenuItemType type);
    cMenuItem(zopCore::cString title, KeyType key, bool shift, MenuItemType type);
    ~cMenuItem() override;

    zopCore::EventBase<bool> enabledChanged;
    zopCore::EventBase<bool&> enabledChanging;
    zopCore::EventBase<bool> checkedChanged;
    zopCore::EventBase<bool&> checkedChanging;
    zopCore::EventBase<KeyType> keyChanged;
    zopCore::EventBase<bool> shiftChanged;
    zopCore::EventBase<ImageSetPtr const&> imageSetChanged;
    // The user chose the item.
    zopCore::EventBase<cMenuItem const&> selected;
    // Validation just before the item shows: listeners get the enabled value
    // and the title and may change both.
    zopCore::EventBase<bool&, zopCore::cString&> update;

    MenuItemType type() const { return mType; }
    bool enabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    bool toggled() const { return mChecked; }
    void setToggled(bool checked);
    KeyType shortcut() const { return mKey; }
    void setShortcut(KeyType key);
    bool shiftModifier() const { return mShift; }
    void setShiftModifier(bool shift);
    ImageSetPtr imageSet() const { return mImageSet; }
    void setImageSet(ImageSetPtr imageSet);
    bool isSeparator() const { return mSeparator; }
    // The item stands in for the one before it while Option (Alt) is held.
    bool isAlternate() const { return mAlternate; }
    void setAlternate(bool alternate) { mAlternate = alternate; }
    GroupPtr group() const { return mGroup; }
    void setGroup(GroupPtr group);

    // Sets the title to the item's title and asks the update listeners in the
    // order they were added, stopping at the first that leaves the value
    // false. The item itself is not changed.
    bool validateEnabled(zopCore::cString& title) const;

protected:
    std::shared_ptr<cNativeMenuComponent> createNativeMenuComponent() override;

private:
    MenuItemType mType;
    bool mEnabled = true;
    bool mChecked = false;
    KeyType mKey = kKeyNone;
    bool mShift = false;
    ImageSetPtr mImageSet;
    bool mSeparator = false;
    bool mAlternate = false;
    GroupPtr mGroup;
};

// An item whose title shows its checked state.
class cTextToggleMenuItem : public cMenuItem
{
public:
    // The title is the unchecked text.
    explicit cTextToggleMenuItem(zopCore::cString title, KeyType key = kKeyNone, bool shift = false);

    zopCore::cString toggledText() const { return mCheckedText; }
    void setToggledText(zopCore::cString const& text);
    zopCore::cString untoggledText() const { return mUncheckedText; }
    void setUntoggledText(zopCore::cString const& text);

private:
    zopCore::cString mCheckedText;
    zopCore::cString mUncheckedText;
};

// Radio items of which at most one stays checked: checking one, by the user or
// in code, clears the others. The group holds its items weakly.
class cMenuItemGroup
{
public:
    cMenuItemGroup() = default;
    virtual ~cMenuItemGroup();
    cMenuItemGroup(cMenuItemGroup const&) = delete;
    cMenuItemGroup& operator=(cMenuItemGroup const&) = delete;

    // Called by cMenuItem::setGroup.
    void addMenuItem(std::shared_ptr<cMenuItem> const& item);
    void removeMenuItem(std::shared_ptr<cMenuItem> const& item);

private:
    void dropDeadItems();
    void uncheckOthers(cMenuItem const* checked);

    std::vector<std::weak_ptr<cMenuItem>> mItems;
};

} // namespace zopUI
